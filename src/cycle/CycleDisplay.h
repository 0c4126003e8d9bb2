#pragma once

#include <QString>

// What the cycle and its stages tell the main window: the status text of a failed check, and
// bringing the window up while labels are drawn or sending it back to the tray afterwards.
class CycleDisplay
{
public:
    virtual ~CycleDisplay() = default;

    virtual void setStatus(const QString& text) = 0;
    // Shows the window, sets it to its normal state and shows it again.
    virtual void bringUp() = 0;
    // Minimizes the application and hides the window; the tray icon stays.
    virtual void minimizeAndHide() = 0;
};

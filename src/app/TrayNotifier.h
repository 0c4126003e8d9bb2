#pragma once

#include <QString>

// What the tray shows a user who does not open the window: notifications and the icon's
// tooltip. The tray icon implements it; tests record what it was told.
class TrayNotifier
{
public:
    virtual ~TrayNotifier() = default;

    // A notification near the tray icon; clicking it opens the window.
    virtual void notify(const QString& title, const QString& text) = 0;
    virtual void setSummary(const QString& text) = 0;
};

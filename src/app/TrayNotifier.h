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
    // The same with the information icon: nothing is wrong.
    virtual void inform(const QString& title, const QString& text) = 0;
    virtual void setSummary(const QString& text) = 0;
    // A problem lasts (files failing, a printer stopped, a check failing): the icon is marked
    // while it does, and the summary says which.
    virtual void setMarked(bool marked) = 0;
};

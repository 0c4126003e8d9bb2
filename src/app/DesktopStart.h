#pragma once

#include <QString>
#include <QStringList>

// How the menu entry and the session's autostart entry start the program: with kSwitch, which
// moves it into a folder of its own under the user's configuration folder before anything
// else, so it keeps its settings files there. A desktop entry cannot name that folder itself
// (it expands no variables); a start from a terminal, without the switch, stays in the folder
// it was started in.
class DesktopStart
{
public:
    static inline const QString kSwitch = QStringLiteral("--desktop-start");

    // $XDG_CONFIG_HOME/taluvoprint, by default ~/.config/taluvoprint.
    static QString folder();

    // With kSwitch among the arguments, creates `folder` when missing and makes it the current
    // folder. Returns what went wrong, the current folder left as it was; empty otherwise.
    static QString enterIfAsked(const QStringList& arguments, const QString& folder = DesktopStart::folder());
};

#pragma once

#include <QString>
#include <QStringList>

// How the menu entry and the session's autostart entry start the program: with kSwitch, which
// moves it into a folder of its own under the user's configuration folder before anything
// else, so it keeps its settings files there. A desktop entry cannot name that folder itself
// (it expands no variables); a start from a terminal or from an unpacked ZIP's folder, without
// the switch, stays in the folder it was started in, and kFolderSwitch names that folder for the
// session's entry.
class DesktopStart
{
public:
    static inline const QString kSwitch = QStringLiteral("--desktop-start");
    static inline const QString kFolderSwitch = QStringLiteral("--folder");

    // $XDG_CONFIG_HOME/taluvoprint, by default ~/.config/taluvoprint.
    static QString folder();

    // With kSwitch among the arguments, creates `folder` when missing and makes it the current
    // folder; with kFolderSwitch and a folder after it, makes that one current. Returns what went
    // wrong, the current folder left as it was; empty otherwise.
    static QString enterIfAsked(const QStringList& arguments, const QString& folder = DesktopStart::folder());

    // What the session's entry passes to start the program as this run was started: the desktop
    // start, or in the current folder.
    static QStringList argumentsOfThisStart(const QStringList& arguments, const QString& currentFolder);
};

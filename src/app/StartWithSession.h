#pragma once

#include "app/ErrorBox.h"

#include <QObject>
#include <QString>

class SessionStart;
class TrayIcon;

// The tray menu's "Iniciar com o sistema": ticked, it writes the per-user entry that starts the
// program with the user's session; unticked, it removes it. The tick shows whether the entry
// exists, read again whenever the menu opens, since the user may remove it by other means.
class StartWithSession : public QObject
{
    Q_OBJECT

public:
    // program: what the entry starts, with DesktopStart's switch.
    StartWithSession(TrayIcon& tray, SessionStart& entry, Dialogs& dialogs, QString program);

    void mnIniciarComSistemaClick();
    // Sets the tick from the entry.
    void refresh();

private:
    TrayIcon& m_tray;
    SessionStart& m_entry;
    ErrorBox m_errors;
    const QString m_program;
};

#pragma once

#include "app/ErrorBox.h"

#include <QObject>
#include <QString>
#include <QStringList>

class SessionStart;
class TrayIcon;

// The tray menu's "Iniciar com o sistema": ticked, it writes the per-user entry that starts the
// program with the user's session; unticked, it removes it. The tick shows whether the entry
// exists, read again whenever the menu opens, since the user may remove it by other means.
class StartWithSession : public QObject
{
    Q_OBJECT

public:
    // program and arguments: what the entry starts, as this run was started (see
    // DesktopStart::argumentsOfThisStart).
    StartWithSession(TrayIcon& tray, SessionStart& entry, Dialogs& dialogs, QString program,
                     QStringList arguments);

    void mnIniciarComSistemaClick();
    // Sets the tick from the entry.
    void refresh();

private:
    TrayIcon& m_tray;
    SessionStart& m_entry;
    ErrorBox m_errors;
    const QString m_program;
    const QStringList m_arguments;
};

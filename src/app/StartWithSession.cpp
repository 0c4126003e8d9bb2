/*
 * Ties a tick in the tray menu to a session-start entry: a click writes or removes the entry, and
 * the tick is then read back from it.
 */
#include "app/StartWithSession.h"

#include "app/TrayIcon.h"
#include "platform/SessionStart.h"

StartWithSession::StartWithSession(TrayIcon& tray, SessionStart& entry, Dialogs& dialogs, QString program,
                                   QStringList arguments)
    : m_tray(tray), m_entry(entry), m_errors(dialogs), m_program(std::move(program)),
      m_arguments(std::move(arguments))
{
    connect(m_tray.mnIniciarComSistema, &QAction::triggered, this,
            &StartWithSession::mnIniciarComSistemaClick);
    connect(m_tray.contextMenu(), &QMenu::aboutToShow, this, &StartWithSession::refresh);
    refresh();
}

void StartWithSession::mnIniciarComSistemaClick()
{
    // The click has already flipped the tick: it says what the user asked for.
    const bool wanted = m_tray.mnIniciarComSistema->isChecked();
    m_errors.guard([&] {
        if (wanted)
            m_entry.write(m_program, m_arguments);
        else
            m_entry.remove();
    });
    // The tick follows the entry, not the click: if no entry came to exist, it goes off again.
    refresh();
}

void StartWithSession::refresh()
{
    // setChecked() does not emit triggered(), so this cannot call the click handler again.
    m_errors.guard([this] { m_tray.mnIniciarComSistema->setChecked(m_entry.exists()); });
}

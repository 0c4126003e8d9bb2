#pragma once

#include <QMenu>
#include <QSystemTrayIcon>

// The tray icon and its right-click menu; clicking the icon itself does nothing.
class TrayIcon : public QSystemTrayIcon
{
    Q_OBJECT

public:
    explicit TrayIcon(QObject* parent);

    QAction* MenuItem1;  // "Abrir"
    QAction* mnMinimize; // "Minimizar"
    // "Iniciar com o sistema": checkable, handled by StartWithSession.
    QAction* mnIniciarComSistema;
    QAction* MenuItem3; // "Finalizar"

private:
    QMenu PopupMenu1;
};

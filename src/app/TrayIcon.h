#pragma once

#include "app/TrayNotifier.h"

#include <QMenu>
#include <QSystemTrayIcon>

// The tray icon and its right-click menu; a double click opens the window as "Abrir" does. Its
// notifications tell of failed files, its tooltip how the last cycle went.
class TrayIcon : public QSystemTrayIcon, public TrayNotifier
{
    Q_OBJECT

public:
    explicit TrayIcon(QObject* parent);
    void notify(const QString& title, const QString& text) override;
    void inform(const QString& title, const QString& text) override;
    void setSummary(const QString& text) override;
    void setMarked(bool marked) override;

    QAction* MenuItem1;  // "Abrir"
    QAction* mnMinimize; // "Minimizar"
    // "Iniciar com o sistema": checkable, handled by StartWithSession.
    QAction* mnIniciarComSistema;
    QAction* MenuItem3; // "Finalizar"

private:
    QMenu PopupMenu1;
    bool m_marked = false;
};

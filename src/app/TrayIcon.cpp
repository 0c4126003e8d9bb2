#include "app/TrayIcon.h"

#include "app/AppInfo.h"
#include "app/ImageList.h"

TrayIcon::TrayIcon(QObject* parent) : QSystemTrayIcon(QIcon(Pictures::kTrayIcon), parent)
{
    setObjectName(QStringLiteral("TrayIcon1"));
    setToolTip(kApplicationTitle);
    PopupMenu1.setObjectName(QStringLiteral("PopupMenu1"));
    MenuItem1 = PopupMenu1.addAction(QStringLiteral("Abrir"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    mnMinimize = PopupMenu1.addAction(QStringLiteral("Minimizar"));
    mnMinimize->setObjectName(QStringLiteral("mnMinimize"));
    mnIniciarComSistema = PopupMenu1.addAction(QStringLiteral("Iniciar com o sistema"));
    mnIniciarComSistema->setObjectName(QStringLiteral("mnIniciarComSistema"));
    mnIniciarComSistema->setCheckable(true);
    PopupMenu1.addSeparator();
    MenuItem3 = PopupMenu1.addAction(QStringLiteral("Finalizar"));
    MenuItem3->setObjectName(QStringLiteral("MenuItem3"));
    setContextMenu(&PopupMenu1);
}

void TrayIcon::notify(const QString& title, const QString& text)
{
    showMessage(title, text, QSystemTrayIcon::Warning);
}

void TrayIcon::setSummary(const QString& text)
{
    // Told after every cycle; a desktop's tray is only bothered when it changed.
    if (toolTip() != text)
        setToolTip(text);
}

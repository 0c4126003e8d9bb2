/*
 * Builds the tray menu once and turns the tray calls into QSystemTrayIcon's balloons, tooltip and
 * icon. The menu's actions are only created here; what they do is connected elsewhere through the
 * public pointers. Marking and the summary compare with the present state first, so repeating the
 * same call after each cycle leaves the desktop's tray alone.
 */
#include "app/TrayIcon.h"

#include "app/AppInfo.h"
#include "app/ImageList.h"

#include <QPainter>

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
    // setContextMenu does not take ownership: the menu is a member, and it owns the actions the
    // public pointers refer to.
    setContextMenu(&PopupMenu1);
}

void TrayIcon::notify(const QString& title, const QString& text)
{
    showMessage(title, text, QSystemTrayIcon::Warning);
}

void TrayIcon::inform(const QString& title, const QString& text)
{
    showMessage(title, text, QSystemTrayIcon::Information);
}

void TrayIcon::setMarked(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    // Each change starts from the plain picture, so unmarking restores it and marks never pile up.
    QIcon icon(Pictures::kTrayIcon);
    if (marked) {
        // A red disc with a white "!" in the lower right quarter, drawn at each size the tray asks.
        QIcon markedIcon;
        for (const int side : {16, 20, 24, 32, 48, 64}) {
            QPixmap picture = icon.pixmap(side, side);
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            // 0.45 + 0.55 makes the disc end at the lower right edge: at side 32 it starts at 14.4
            // and is 17.6 wide.
            const QRectF disc(side * 0.45, side * 0.45, side * 0.55, side * 0.55);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xD0, 0x1F, 0x1F));
            painter.drawEllipse(disc);
            QFont font = painter.font();
            font.setBold(true);
            // The cast cuts the fraction off: side 16 gives 7 pixels, side 64 gives 28.
            font.setPixelSize(qMax(6, static_cast<int>(side * 0.45)));
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(disc, Qt::AlignCenter, QStringLiteral("!"));
            // The painter must let go of the pixmap before the icon takes its copy.
            painter.end();
            markedIcon.addPixmap(picture);
        }
        icon = markedIcon;
    }
    setIcon(icon);
}

void TrayIcon::setSummary(const QString& text)
{
    // Told after every cycle; a desktop's tray is only bothered when it changed.
    if (toolTip() != text)
        setToolTip(text);
}

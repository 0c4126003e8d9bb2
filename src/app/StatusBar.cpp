/*
 * Wraps one label as a status bar and reports its clicks and new texts as signals. Text goes in
 * through setText(), which updates the label before announcing it, so a listener that calls text()
 * gets the new one.
 */
#include "app/StatusBar.h"

#include <QEvent>
#include <QLabel>

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent), m_panel(new QLabel(this))
{
    setObjectName(QStringLiteral("stsBar"));
    setSizeGripEnabled(false);
    m_panel->setObjectName(QStringLiteral("stsBarPanel"));
    m_panel->setFixedWidth(kPanelWidth);
    m_panel->setAlignment(Qt::AlignCenter);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Without this the label would not fill its background, and the white set below would not
    // show.
    m_panel->setAutoFillBackground(true);
    QPalette palette = m_panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_panel->setPalette(palette);
    // Arial Narrow comes with Office, not with Windows: a narrow face that is there stands in,
    // else Windows' own.
    QFont font(QStringLiteral("Arial Narrow"));
    font.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"),
                      QStringLiteral("Segoe UI"), QStringLiteral("Tahoma")});
    font.setPointSize(12);
    m_panel->setFont(font);
    addWidget(m_panel);
    // QLabel has no clicked signal, so the bar watches the label's mouse releases.
    m_panel->installEventFilter(this);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel && event->type() == QEvent::MouseButtonRelease)
        emit clicked();
    return QStatusBar::eventFilter(watched, event);
}

QString StatusBar::text() const
{
    return m_panel->text();
}

void StatusBar::setText(const QString& text)
{
    m_panel->setText(text);
    // Sent even when the text is the same as before.
    emit textChanged(text);
}

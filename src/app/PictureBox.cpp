/*
 * Paints an SVG scaled into the widget and turns a left-button release inside it into clicked()
 * while it is clickable.
 */
#include "app/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

PictureBox::PictureBox(const QString& objectName, const QString& svgPath, QWidget* parent)
    : QWidget(parent), m_path(svgPath)
{
    setObjectName(objectName);
}

void PictureBox::setClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The file is loaded anew at each paint and drawn as vectors, so it stays sharp at whatever
    // size rect() has.
    QSvgRenderer renderer(m_path);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, rect());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_clickable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

/*
 * Takes picture and geometry from the component at each change signal; painting draws only the
 * kept picture.
 */
#include "app/BarcodeView.h"

#include "labels/BarcodeComponent.h"

#include <QPainter>

BarcodeView::BarcodeView(const QString& objectName, BarcodeComponent& component, QWidget* parent)
    : QWidget(parent), m_component(component)
{
    setObjectName(objectName);
    connect(&m_component, &BarcodeComponent::changed, this, &BarcodeView::follow);
    // The signal brings only later changes.
    follow();
}

void BarcodeView::follow()
{
    m_area = m_component.areaImage();
    setGeometry(QRect(m_component.position(), m_component.size()));
    setVisible(m_component.isVisible());
    // Also false under a hidden parent; showing that later paints the new m_area.
    if (isVisible())
        repaint();
}

void BarcodeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_area);
}

#pragma once

#include <QImage>
#include <QWidget>

class BarcodeComponent;

// Shows a header barcode component on screen: its place, size, visibility and symbol follow
// the component, and a change is painted at once, since a cycle keeps the event loop busy.
class BarcodeView : public QWidget
{
    Q_OBJECT

public:
    BarcodeView(const QString& objectName, BarcodeComponent& component, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    BarcodeComponent& m_component;
    QImage m_area;
};

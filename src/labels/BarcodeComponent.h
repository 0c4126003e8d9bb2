#pragma once

#include "labels/BarcodeSymbol.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>

// A barcode component of the window's header: its text, place, size and settings, and the
// pixels it shows in its area. The header widgets paint it; the label stages take pictures of it.
class BarcodeComponent : public QObject
{
    Q_OBJECT

public:
    using Kind = BarcodeSymbol::Kind;

    // scale and barHeight matter for Code 128 only.
    BarcodeComponent(Kind kind, const QByteArray& text, QPoint position, QSize size, int scale = 1,
                     int barHeight = 60);

    Kind kind() const { return m_kind; }
    QByteArray text() const { return m_text; }
    void setText(const QByteArray& text);
    QPoint position() const { return m_position; }
    int left() const { return m_position.x(); }
    int top() const { return m_position.y(); }
    void setPosition(QPoint position);
    QSize size() const { return m_size; }
    int scale() const { return m_scale; }
    void setScale(int scale);
    int barHeight() const { return m_barHeight; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    // What the component shows in its own area: white, the symbol block centred, cut where it
    // is larger than the area.
    QImage areaImage() const;

    // The barcode picture: the component's size, pixel (x, y) showing area pixel
    // (x + left, y + top), white beyond the area.
    QImage picture() const;

signals:
    void changed();

private:
    Kind m_kind;
    QByteArray m_text;
    QPoint m_position;
    QSize m_size;
    int m_scale;
    int m_barHeight;
    bool m_visible = true;
};

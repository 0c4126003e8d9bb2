/*
 * Keeps a barcode's state and turns it into pixels. Each setter emits changed() even when the
 * value stays the same. Nothing is cached: areaImage() encodes the text anew on every call and
 * picture() shifts the result by the position, so text, scale and position must be set before a
 * picture is taken.
 */
#include "labels/BarcodeComponent.h"

#include <QPainter>

namespace {

constexpr int kBlockMargin = 4;

// Fills the module rectangle, cut to the image.
void fillModule(QImage& image, int x, int y, int w, int h)
{
    // Modules of a block larger than the area can lie partly or wholly outside; the cut keeps the
    // row and column indexes below inside the image.
    const QRect cell = QRect(x, y, w, h).intersected(image.rect());
    for (int row = cell.top(); row <= cell.bottom(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = cell.left(); col <= cell.right(); ++col)
            line[col] = qRgb(0, 0, 0);
    }
}

} // namespace

BarcodeComponent::BarcodeComponent(Kind kind, const QByteArray& text, QPoint position, QSize size, int scale,
                                   int barHeight)
    : m_kind(kind), m_text(text), m_position(position), m_size(size), m_scale(scale), m_barHeight(barHeight)
{
}

void BarcodeComponent::setText(const QByteArray& text)
{
    m_text = text;
    emit changed();
}

void BarcodeComponent::setPosition(QPoint position)
{
    m_position = position;
    emit changed();
}

void BarcodeComponent::setScale(int scale)
{
    m_scale = scale;
    emit changed();
}

void BarcodeComponent::setVisible(bool visible)
{
    m_visible = visible;
    emit changed();
}

QImage BarcodeComponent::areaImage() const
{
    QImage image(m_size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const BarcodeSymbol symbol = BarcodeSymbol::encode(m_kind, m_text);
    if (symbol.isEmpty())
        return image;

    const int W = m_size.width();
    const int H = m_size.height();
    if (m_kind == Kind::Code128) {
        const int blockWidth = kBlockMargin + symbol.width * m_scale + kBlockMargin;
        const int blockHeight = kBlockMargin + m_barHeight + kBlockMargin;
        const int x0 = (W - blockWidth) / 2 + kBlockMargin; // C++ division truncates toward zero
        // For bcALM, 58 high with bars of 60, blockHeight is 68 and y0 is -10 / 2 + 4 = -1, so the
        // bars fill the full height.
        const int y0 = (H - blockHeight) / 2 + kBlockMargin;
        for (int m = 0; m < symbol.width; ++m)
            if (symbol.rows[0][m])
                fillModule(image, x0 + m * m_scale, y0, m_scale, m_barHeight);
    } else {
        const int n = symbol.width;
        // At least one pixel per module, even in a tiny area. With 99 pixels and 33 modules, f is
        // 3, block 107 and x0 0: the margin goes, the modules all fit.
        const int f = qMax(1, W / n);
        const int block = kBlockMargin + n * f + kBlockMargin;
        const int x0 = (W - block) / 2 + kBlockMargin;
        const int y0 = (H - block) / 2 + kBlockMargin;
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col)
                if (symbol.rows[row][col])
                    fillModule(image, x0 + col * f, y0 + row * f, f, f);
    }
    return image;
}

QImage BarcodeComponent::picture() const
{
    QImage picture(m_size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // At (24, 8) the area's first 24 columns and 8 rows are lost, so moving the component changes
    // what is printed.
    painter.drawImage(-left(), -top(), areaImage());
    return picture;
}

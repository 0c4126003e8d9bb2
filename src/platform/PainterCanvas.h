#pragma once

#include "platform/Canvas.h"

class QPainter;

// A page canvas over a painter that is already drawing on a device: positions are the device's
// pixels, and font points are converted at the device's vertical resolution.
class PainterCanvas : public Canvas
{
public:
    explicit PainterCanvas(QPainter& painter) : m_painter(painter) {}

    void drawText(int x, int y, const QByteArray& utf8Text, const QString& face, int points,
                  bool bold) override;
    void drawImage(int x, int y, const QImage& picture) override;

private:
    QPainter& m_painter;
};

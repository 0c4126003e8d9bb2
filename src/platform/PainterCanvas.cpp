#include "platform/PainterCanvas.h"

#include <QFont>
#include <QPainter>

void PainterCanvas::drawText(int x, int y, const QByteArray& utf8Text, const QString& face, int points,
                             bool bold)
{
    QFont font(face);
    font.setPointSize(points); // the painter's device converts at its own vertical resolution
    font.setBold(bold);
    m_painter.setFont(font);
    m_painter.setPen(Qt::black);
    // An empty rectangle that does not clip: the text's cell starts at (x, y) and runs on freely.
    m_painter.drawText(QRect(x, y, 0, 0),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                       QString::fromUtf8(utf8Text));
}

void PainterCanvas::drawImage(int x, int y, const QImage& picture)
{
    m_painter.drawImage(QPoint(x, y), picture);
}

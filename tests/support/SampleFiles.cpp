/*
 * Makes a PDF whose coloured areas tests can look for, and reads the process's memory use from
 * /proc.
 */
#include "support/SampleFiles.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace SampleLabels {

void writePdf(const QString& path)
{
    constexpr int kPageHeight = 842;
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(595, kPageHeight), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 72 dots an inch one painter unit is one point, so the rectangles below are given in
    // points.
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < 2; ++page) {
        if (page > 0)
            writer.newPage();
        // PDF boxes count y from the bottom; the painter from the top.
        painter.fillRect(QRect(27, kPageHeight - 575, 263, 425), kLabelColour[page]);
        painter.fillRect(QRect(290, kPageHeight - 575, 265, 425), kDanfeColour[page]);
    }
}

} // namespace SampleLabels

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // From a line such as "VmRSS:   5120 kB", cutting the six-character label and trimming leaves
    // "5120 kB", whose first word gives 5120.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

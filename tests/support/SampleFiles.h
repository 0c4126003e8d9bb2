#pragma once

#include <QColor>
#include <QString>

// A marketplace label PDF of two A4 pages: on each, the label half (left of x = 290 pt) and the
// DANFE half (right of it) filled with colours of their own, so each half and page can be told.
namespace SampleLabels {
inline const QColor kLabelColour[] = {Qt::red, Qt::green};
inline const QColor kDanfeColour[] = {Qt::blue, Qt::yellow};
void writePdf(const QString& path);
} // namespace SampleLabels

// The process's resident memory in KiB from the kernel's own account; 0 where there is none.
qint64 residentKiB();

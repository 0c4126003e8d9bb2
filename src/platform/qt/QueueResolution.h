#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Dots per inch a document for the printer is drawn at. On CUPS: the DefaultResolution of the
// queue's PPD; for a queue without a PPD its IPP printer-resolution-default; 203 (the common
// label printer) where the queue names none. Where the two directions differ the vertical one counts, since font points are
// converted at it. Nothing where the system's own driver already draws at the printer's resolution.
std::optional<int> documentResolution(const QString& printerName);

inline constexpr int kUnreportedResolution = 203;

// The vertical resolution of a PPD's "*DefaultResolution:" line ("203dpi", "300x600dpi",
// "80dpcm"); nothing when the PPD has no usable one.
std::optional<int> ppdDefaultResolution(const QByteArray& ppd);

#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <optional>

enum class DecodeFormat
{
    Code128,
    QrCode,
};

// Decodes the one barcode in the region of the image (the whole image by default) with
// zxing-cpp; a white margin is added around the region so that a tight crop still reads.
std::optional<QByteArray> decodeBarcode(const QImage& image, DecodeFormat format, QRect region = {});

// A text of lower-case letters that the QR Code encoder gives a symbol of the given number of
// modules a side; empty when the search finds none.
QByteArray qrTextOfModules(int modules);

// The smallest rectangle holding every dark pixel of the region; empty when there is none.
QRect darkBounds(const QImage& image, QRect region = {});

inline bool isDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

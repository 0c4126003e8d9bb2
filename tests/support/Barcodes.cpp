/*
 * Gives tests pixel-level checks on barcode images: reading a symbol back, finding a text whose QR
 * symbol has a wanted size, and measuring where the dark pixels lie. Decoding works on a padded
 * grayscale copy, so the caller's image is left untouched. An empty region means the whole image
 * both when decoding and when measuring.
 */
#include "support/Barcodes.h"

#include "labels/BarcodeSymbol.h"

#include <QPainter>
#define ZX_USE_UTF8 // text() as UTF-8
#ifdef TALUVO_HAVE_ZXING
#include <ZXing/ReadBarcode.h>
#else
#include <gtest/gtest.h>
#endif

namespace {

constexpr int kQuietMargin = 40;

} // namespace

std::optional<QByteArray> decodeBarcode(const QImage& image, DecodeFormat format, QRect region)
{
    if (region.isNull())
        region = image.rect();
    // The margin goes on both sides of each axis: a 100 by 50 region becomes 180 by 130.
    QImage padded(region.size() + QSize(2 * kQuietMargin, 2 * kQuietMargin), QImage::Format_Grayscale8);
    padded.fill(Qt::white);
    {
        QPainter painter(&padded);
        painter.drawImage(QPoint(kQuietMargin, kQuietMargin), image, region);
    }

#ifdef TALUVO_HAVE_ZXING
    ZXing::DecodeHints hints;
    hints.setFormats(format == DecodeFormat::Code128 ? ZXing::BarcodeFormat::Code128
                                                     : ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    // The view only points into the padded pixels, so that image must outlive the read. Scan lines
    // are padded to four bytes, hence the explicit stride: a width of 181 takes 184 bytes.
    const ZXing::ImageView view(padded.constBits(), padded.width(), padded.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(padded.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    const std::string text = result.text();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
#else
    Q_UNUSED(format);
    ADD_FAILURE() << "this build has no barcode decoder (zxing-cpp)";
    return std::nullopt;
#endif
}

QByteArray qrTextOfModules(int modules)
{
    // Tries lengths 1, 4, 7 up to 199 and returns the first match.
    for (int length = 1; length <= 200; length += 3) {
        QByteArray text;
        for (int i = 0; i < length; ++i)
            text += char('a' + i % 26);
        if (BarcodeSymbol::encode(BarcodeSymbol::Kind::QrCode, text).width == modules)
            return text;
    }
    return {};
}

QRect darkBounds(const QImage& image, QRect region)
{
    if (region.isNull())
        region = image.rect();
    QRect bounds;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (isDark(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

/*
 * Has libzint render the text into a bitmap in memory, one pixel per module, and reads the modules
 * back from the pixels. The text is tried as Unicode first and as raw bytes second. Empty text and
 * whatever still fails give a symbol of width 0, so callers test isEmpty() instead of handling
 * errors.
 */
#include "labels/BarcodeSymbol.h"

#include <QLoggingCategory>
#include <memory>
#include <zint.h>

Q_LOGGING_CATEGORY(lcBarcodes, "taluvo.barcodes", QtInfoMsg) // debug lines on request (QT_LOGGING_RULES)

namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using SymbolPtr = std::unique_ptr<zint_symbol, SymbolDeleter>;

} // namespace

BarcodeSymbol BarcodeSymbol::encode(Kind kind, const QByteArray& utf8Text)
{
    BarcodeSymbol result;
    if (utf8Text.isEmpty())
        return result;

    SymbolPtr symbol(ZBarcode_Create());
    if (!symbol)
        return result;
    symbol->symbology = kind == Kind::Code128 ? BARCODE_CODE128 : BARCODE_QRCODE;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->scale = 0.5f; // one bitmap pixel per module
    const auto* data = reinterpret_cast<const unsigned char*>(utf8Text.constData());
    int code = ZBarcode_Encode(symbol.get(), data, static_cast<int>(utf8Text.size()));
    // Codes below ZINT_ERROR are warnings, and their symbol is kept. The retry starts on a new
    // symbol so that nothing of the failed attempt carries over.
    if (code >= ZINT_ERROR) {
        // Bytes that are not UTF-8 text, or not Latin-1 for Code 128, are encoded as they are.
        symbol.reset(ZBarcode_Create());
        symbol->symbology = kind == Kind::Code128 ? BARCODE_CODE128 : BARCODE_QRCODE;
        symbol->input_mode = DATA_MODE;
        symbol->show_hrt = 0;
        symbol->scale = 0.5f;
        code = ZBarcode_Encode(symbol.get(), data, static_cast<int>(utf8Text.size()));
    }
    if (code < ZINT_ERROR)
        code = ZBarcode_Buffer(symbol.get(), 0);
    if (code >= ZINT_ERROR) {
        qCDebug(lcBarcodes) << "encoder rejected" << utf8Text << symbol->errtxt;
        return result;
    }

    const int width = symbol->bitmap_width;
    // Code 128 bars are alike over their whole height, so one row holds everything.
    const int rows = kind == Kind::Code128 ? 1 : symbol->bitmap_height;
    // Unequal widths mean that a pixel is not one module, and the bitmap cannot be read as
    // modules.
    if (width != symbol->width || !symbol->bitmap)
        return result;
    result.width = width;
    result.rows.assign(static_cast<size_t>(rows), std::vector<bool>(static_cast<size_t>(width)));
    // Pixels take three bytes and the first decides: at width 21, x = 2 in row 1 is byte (21 + 2)
    // * 3 = 69.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            result.rows[y][x] = symbol->bitmap[(y * width + x) * 3] < 128;
    return result;
}

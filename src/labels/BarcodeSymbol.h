#pragma once

#include <QByteArray>
#include <vector>

// A barcode as libzint encodes it: rows of modules, true for a dark module.
struct BarcodeSymbol
{
    enum class Kind
    {
        Code128,
        QrCode,
    };

    int width = 0; // in modules
    std::vector<std::vector<bool>> rows;

    bool isEmpty() const { return width == 0; }

    // Encodes UTF-8 text; an empty symbol when the encoder rejects it (never its error text).
    static BarcodeSymbol encode(Kind kind, const QByteArray& utf8Text);
};

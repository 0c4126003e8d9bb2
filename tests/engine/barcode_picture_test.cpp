#include "labels/HeaderBarcodes.h"
#include "support/Barcodes.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Checks every pixel of a Code 128 picture: dark exactly where a dark module's bar falls, the
// bars s pixels to a module from firstBar, barHeight tall from barTop, cut to the part of the
// picture that shows the component's area.
void expectCode128Picture(const QImage& picture, QRect showsArea, const BarcodeSymbol& symbol, int firstBar,
                          int barTop, int scale, int barHeight)
{
    int mismatches = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int offset = x - firstBar;
            const bool inBars = showsArea.contains(x, y) && y >= barTop && y < barTop + barHeight &&
                                offset >= 0 && offset < symbol.width * scale;
            const bool expected = inBars && symbol.rows[0][offset / scale];
            if (isDark(picture.pixel(x, y)) != expected && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " should be " << (expected ? "dark" : "white");
        }
    }
    EXPECT_EQ(mismatches, 0);
}

struct BcCase
{
    const char* code;
    int modules; // 11 per character (start, data, code-set changes, check) + 13 for the stop
};

void PrintTo(const BcCase& c, std::ostream* os)
{
    *os << c.code;
}

class BcPicture : public ::testing::TestWithParam<BcCase>
{
};

TEST_P(BcPicture, BarsSpanTheCentredBlockAndTheRestIsWhite)
{
    const BcCase& c = GetParam();
    HeaderBarcodes header;
    header.bc.setText(c.code);
    const QImage picture = header.bc.picture();
    const BarcodeSymbol symbol = BarcodeSymbol::encode(BarcodeSymbol::Kind::Code128, c.code);
    ASSERT_EQ(symbol.width, c.modules);
    ASSERT_EQ(picture.size(), QSize(344, 88));

    // 2 pixels to a module, 60 tall: from x = 148 - m to 148 + m and y = 6 to 66.
    expectCode128Picture(picture, QRect(0, 0, 320, 80), symbol, 148 - c.modules, 6, 2, 60);
    EXPECT_FALSE(darkBounds(picture).intersects(QRect(320, 0, 24, 88)));
    EXPECT_FALSE(darkBounds(picture).intersects(QRect(0, 80, 344, 8)));
    if (c.modules <= 148) {
        EXPECT_EQ(darkBounds(picture), QRect(148 - c.modules, 6, 2 * c.modules, 60));
        EXPECT_EQ(decodeBarcode(picture, DecodeFormat::Code128), QByteArray(c.code));
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, BcPicture,
                         ::testing::Values(BcCase{"A", 46},              // start, A, check
                                           BcCase{"TALUVO", 101},        // the header's own text
                                           BcCase{"MLB7K2X9Q", 134},     // a Full label code
                                           BcCase{"ABCDEFGHIJ", 145},    // the widest that prints whole
                                           BcCase{"ABCDEFGHIJK", 156},   // loses 8 columns on the left
                                           BcCase{"ABCDEFGHIJKLMN", 189} // cut at both sides
                                           ),
                         [](const auto& info) { return std::string(info.param.code); });

TEST(BarcodePicture, WiderThanTheAreaIsCutAtBothSidesWithTruncatingCentring)
{
    // bcALM at 0,0 with scale 1: a 233-module block of 241 pixels in 208 starts at
    // (208 - 241) div 2 = -16, so its first bar would be at -12; bars 60 tall in 58 fill it.
    HeaderBarcodes header;
    header.bcALM.setPosition({0, 0});
    const QByteArray code = "ABCDEFGHIJKLMNOPQR";
    header.bcALM.setText(code);
    const BarcodeSymbol symbol = BarcodeSymbol::encode(BarcodeSymbol::Kind::Code128, code);
    ASSERT_EQ(symbol.width, 233);
    const QImage picture = header.bcALM.picture();
    ASSERT_EQ(picture.size(), QSize(208, 58));
    EXPECT_EQ(picture, header.bcALM.areaImage());
    expectCode128Picture(picture, picture.rect(), symbol, -12, -1, 1, 60);
}

TEST(BarcodePicture, EmptyOrRejectedCodeGivesAWhitePicture)
{
    HeaderBarcodes header;
    for (const QByteArray& code : {QByteArray(), QByteArray(100, 'A')}) { // over zint's Code 128 limit
        header.bc.setText(code);
        EXPECT_TRUE(darkBounds(header.bc.picture()).isNull()) << code.size();
    }
}

TEST(BarcodePicture, BytesThatAreNotUtf8StillEncode)
{
    // A code read from a file saved in Windows-1252: "Aç" as the single byte E7.
    HeaderBarcodes header;
    header.bc.setText("A\xE7");
    EXPECT_EQ(decodeBarcode(header.bc.picture(), DecodeFormat::Code128), "A\xC3\xA7");
    header.qr.setText("A\xE7");
    EXPECT_TRUE(decodeBarcode(header.qr.areaImage(), DecodeFormat::QrCode).has_value());
}

TEST(BarcodePicture, QrBlockIsCentredWithModulesOfNinetyNineDivN)
{
    // Where the first module starts in the 99 x 99 area, by symbol size.
    const std::map<int, int> firstModule{{21, 7}, {25, 12}, {29, 6}, {33, 0}, {37, 12}, {45, 4}, {49, 1}};
    HeaderBarcodes header;
    for (const auto& [n, start] : firstModule) {
        SCOPED_TRACE(n);
        const QByteArray text = qrTextOfModules(n);
        ASSERT_FALSE(text.isEmpty());
        header.qr.setText(text);
        const QImage area = header.qr.areaImage();
        const int f = std::max(1, 99 / n);
        // The finder pattern's dark outer ring starts the symbol at the top-left.
        EXPECT_EQ(darkBounds(area).topLeft(), QPoint(qMax(0, start), qMax(0, start)));
        if (start >= 0 && start + n * f <= 99) {
            EXPECT_EQ(darkBounds(area), QRect(start, start, n * f, n * f));
            EXPECT_EQ(decodeBarcode(area, DecodeFormat::QrCode), text);
        }
        // At Left 5, Top 5 the picture shows the area moved up and left by 5, white beyond it.
        header.qr.setPosition({5, 5});
        const QImage picture = header.qr.picture();
        EXPECT_EQ(picture.copy(0, 0, 94, 94), area.copy(5, 5, 94, 94));
        EXPECT_TRUE(darkBounds(picture, QRect(94, 0, 5, 99)).isNull());
        EXPECT_TRUE(darkBounds(picture, QRect(0, 94, 99, 5)).isNull());
        header.qr.setPosition({408, 5});
    }
}

} // namespace

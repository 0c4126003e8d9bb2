// The tests' decoder of the graphics CUPS's ZPL driver sends (tests/support/ZplGraphic), on
// hand-made data; the thermal-printer tests decode the driver's real output with it.
#include "support/ZplGraphic.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A row of the picture as hex digits, four pixels each, a dark pixel a 1 bit from the left.
QByteArray rowHex(const QImage& image, int y)
{
    QByteArray hex;
    for (int x = 0; x < image.width(); x += 4) {
        int nibble = 0;
        for (int bit = 0; bit < 4; ++bit)
            nibble = nibble << 1 | (qGray(image.pixel(x + bit, y)) < 128 ? 1 : 0);
        hex += "0123456789ABCDEF"[nibble];
    }
    return hex;
}

} // namespace

TEST(ZplGraphic, DecodesZebraCompressedHexRowByRow)
{
    const struct
    {
        const char* name;
        QByteArray job;
        QList<QByteArray> rows; // empty: malformed, a null picture
    } cases[] = {
        {"plain hex, first pixel the high bit", "~DGR:A.GRF,4,2,80F001A5", {"80F0", "01A5"}},
        {"G..Y repeat 1..19 times", "~DGR:A.GRF,12,12,GAY5JC", {"A" + QByteArray(19, '5') + "CCCC"}},
        {"g..z repeat 20..400 times, counts add up",
         "~DGR:A.GRF,420,210,gH8iXF,zgF",
         {QByteArray(22, '8') + QByteArray(78, 'F') + QByteArray(320, '0'), QByteArray(420, 'F')}},
        {"',' and '!' fill the rest of the row", "~DGR:A.GRF,6,3,8,\n3!", {"800000", "3FFFFF"}},
        {"':' repeats the row before", "~DGR:A.GRF,6,2,0F0F::", {"0F0F", "0F0F", "0F0F"}},
        {"after other commands, up to the next one",
         "^XA^XZ\n~DGR:CUPS.GRF,2,2,F0F0\r\n^XA^FO0,0^XZ",
         {"F0F0"}},
        {"no graphic", "^XA^FDnada^FS^XZ", {}},
        {"data short of the byte count", "~DGR:A.GRF,4,2,F0F0^XA", {}},
        {"a count before ','", "~DGR:A.GRF,2,2,H,", {}},
        {"':' with no row before", "~DGR:A.GRF,2,1,:F0", {}},
        {"digits beyond the row", "~DGR:A.GRF,2,2,K0", {}},
        {"lower-case hex", "~DGR:A.GRF,1,1,ff", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = zplGraphic(c.job);
        if (c.rows.isEmpty()) {
            EXPECT_TRUE(image.isNull());
            continue;
        }
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.height(), c.rows.size());
        for (int y = 0; y < image.height(); ++y)
            EXPECT_EQ(rowHex(image, y), c.rows.at(y)) << "row " << y;
    }
}

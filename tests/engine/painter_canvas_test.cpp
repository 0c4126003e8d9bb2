#include "platform/LabelFonts.h"
#include "platform/PainterCanvas.h"
#include "support/Barcodes.h"

#include <QFontInfo>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

constexpr double kInchesPerMetre = 1 / 0.0254;

// Draws one text on a white page of the given resolution and returns the page.
QImage drawnPage(const QByteArray& text, int points, bool bold, int dpiX = 203, int dpiY = 203,
                 QPoint at = {50, 40})
{
    QImage page(900, 300, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(dpiX * kInchesPerMetre));
    page.setDotsPerMeterY(qRound(dpiY * kInchesPerMetre));
    page.fill(Qt::white);
    QPainter painter(&page);
    PainterCanvas canvas(painter);
    canvas.drawText(at.x(), at.y(), text, QStringLiteral("Tahoma"), points, bold);
    return page;
}

TEST(PainterCanvas, TahomaIsAvailable)
{
    registerLabelFonts();
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Tahoma"))).family(), "Tahoma");
}

TEST(PainterCanvas, TextCellStartsAtThePointInBlack)
{
    registerLabelFonts();
    const QImage page = drawnPage("H", 8, true);
    const QRect ink = darkBounds(page);
    ASSERT_FALSE(ink.isNull()); // an empty cell that does not clip still shows the text
    // The cell's top-left is (50, 40): the letter's ink starts just right of and below it.
    EXPECT_GE(ink.left(), 50);
    EXPECT_LE(ink.left(), 54);
    EXPECT_GE(ink.top(), 40);
    EXPECT_LE(ink.top(), 40 + 10);
    EXPECT_EQ(page.pixel(ink.center()), qRgb(0, 0, 0));
}

TEST(PainterCanvas, PointsFollowTheVerticalResolution)
{
    registerLabelFonts();
    // Tahoma's capital H is 1493/2048 of the em: 8 points at 203 dpi make about 16 pixels.
    const int at203 = darkBounds(drawnPage("H", 8, false)).height();
    EXPECT_NEAR(at203, 1493.0 / 2048 * 8 / 72 * 203, 1.5);
    EXPECT_NEAR(darkBounds(drawnPage("H", 8, false, 203, 406)).height(), 2 * at203, 2);
    EXPECT_NEAR(darkBounds(drawnPage("H", 8, false, 406, 203)).height(), at203, 1);
}

TEST(PainterCanvas, BoldIsWiderAndLongTextRunsOn)
{
    registerLabelFonts();
    EXPECT_GT(darkBounds(drawnPage("MMMMMMMM", 6, true)).width(),
              darkBounds(drawnPage("MMMMMMMM", 6, false)).width());
    const QImage page = drawnPage(QByteArray(80, 'W'), 6, false, 203, 203, {700, 40});
    EXPECT_GE(darkBounds(page).right(), 895); // not wrapped: it runs to the page's edge
    EXPECT_LE(darkBounds(page).bottom(), 40 + 30);
}

// Label text is UTF-8: "ÇÃO" comes out as its three letters, as wide as "CAO", not as the five
// glyphs that its bytes read as Latin-1 would give; the accents reach above and below.
TEST(PainterCanvas, AccentedTextComesOutAsItsLetters)
{
    registerLabelFonts();
    const QRect accented = darkBounds(drawnPage("\xC3\x87\xC3\x83O", 12, false));
    const QRect plain = darkBounds(drawnPage("CAO", 12, false));
    EXPECT_NEAR(accented.width(), plain.width(), 3);
    EXPECT_LT(accented.top(), plain.top());
    EXPECT_GT(accented.bottom(), plain.bottom());
}

} // namespace

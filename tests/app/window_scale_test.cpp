#include "app/TForm1.h"
#include "app/WindowScale.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

const QSize kClient(TForm1::kClientWidth, TForm1::kClientHeight);

// A window's title bar and borders with its resizing border, as Windows 10 gives them at 100,
// 125, 150 and 200 %.
const QMargins kFrame96(8, 31, 8, 8);
const QMargins kFrame120(9, 38, 9, 9);
const QMargins kFrame144(11, 45, 11, 11);
const QMargins kFrame192(15, 61, 15, 15);

struct ScaleCase
{
    const char* what;
    ScreenRoom screen;
    double low;  // the factor expected, within [low, high]
    double high;
};

const ScaleCase kCases[] = {
    {"1920 x 1080 at 150 %, taskbar 60 high: lowered to fit the height", {144, {1920, 1020}, kFrame144}, 1.33, 1.35},
    {"1366 x 768 at 100 %, taskbar 40 high: the status bar above it", {96, {1366, 728}, kFrame96}, 0.95, 0.97},
    {"1366 x 768 at 125 %, taskbar 48 high", {120, {1366, 718}, kFrame120}, 0.93, 0.95},
    {"3840 x 2160 at 200 %: room to spare", {192, {3840, 2080}, kFrame192}, 2.0, 2.0},
    {"1920 x 1080 at 100 %: never above the user's scale", {96, {1920, 1040}, kFrame96}, 1.0, 1.0},
    {"1280 x 1024 at 150 %: lowered by the width", {144, {1280, 984}, kFrame144}, 1.02, 1.03},
    {"a screen too small for any sense: no lower than half", {96, {320, 200}, kFrame96}, 0.5, 0.5},
};

} // namespace

// The window with its frame, at the factor chosen, lies inside the work area, and one hundredth
// more would not (unless it is at the user's scale or at the floor of half).
TEST(WindowScale, UserScaleLoweredOnlyAsFarAsTheWindowMustBeToFitTheWorkArea)
{
    for (const ScaleCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const double factor = windowScaleOn(c.screen, kClient);
        EXPECT_GE(factor, c.low);
        EXPECT_LE(factor, c.high);
        auto fits = [&](double f) {
            const QMargins& frame = c.screen.frame;
            return std::ceil(kClient.width() * f) + frame.left() + frame.right() <= c.screen.workArea.width() &&
                   std::ceil(kClient.height() * f) + frame.top() + frame.bottom() <= c.screen.workArea.height();
        };
        if (factor > 0.5) {
            EXPECT_TRUE(fits(factor)) << factor;
        }
        if (factor < c.screen.dpi / 96.0 && factor > 0.5) {
            EXPECT_FALSE(fits(factor + 0.01)) << factor;
        }
    }
}

// Every screen gets its own factor, in the order Qt lists them: a window moved to a screen at
// another scale, or a smaller one, is drawn at that screen's factor.
TEST(WindowScale, EachScreenGetsItsOwnFactorInQtsOrder)
{
    const QList<ScreenRoom> screens = {
        {144, {1920, 1020}, kFrame144},
        {96, {1366, 728}, kFrame96},
        {192, {3840, 2080}, kFrame192},
    };
    EXPECT_EQ(screenScaleFactors(screens, kClient), "1.34;0.96;2.00");
    // Lowered to exactly 1 from 150 %: a factor of 1 would stand for none, and Qt would draw the
    // window at 1.5, past the work area. At 100 % it is the factor Qt takes anyway.
    EXPECT_EQ(screenScaleFactors({{144, {1920, 772}, kFrame144}, {96, {1920, 1040}, kFrame96}}, kClient),
              "0.999;1.00");
    EXPECT_EQ(screenScaleFactors({}, kClient), "");
}

#include "app/TForm1.h"
#include "app/WindowScale.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The offscreen platform, unless a test run asks for another (the Windows one under Wine
    // draws the window at the system's resolution).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    scaleWindowToScreens({TForm1::kClientWidth, TForm1::kClientHeight});
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

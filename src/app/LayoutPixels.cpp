#include "app/LayoutPixels.h"

#include <QByteArray>
#include <QtGlobal>

void keepLayoutPixels()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
    // Points are turned into pixels at the screens' logical resolution, which Qt takes from
    // this setting over the system's: 96 is the resolution the layout was drawn at.
    qputenv("QT_FONT_DPI", QByteArrayLiteral("96"));
}

/*
 * Loads Wine's two Tahoma files into Qt's font database, skipping a missing file silently and
 * logging one that will not load.
 */
#include "platform/LabelFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFonts, "taluvo.fonts", QtInfoMsg) // debug lines on request (QT_LOGGING_RULES)

void registerLabelFonts()
{
    // A static's initialiser runs once, even with several threads calling, so later calls add no
    // font again.
    static const bool registered = [] {
        for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
            const QString path = QString::fromLatin1(file);
            if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) < 0)
                qCWarning(lcFonts) << "cannot load" << path;
        }
        return true;
    }();
    Q_UNUSED(registered);
}

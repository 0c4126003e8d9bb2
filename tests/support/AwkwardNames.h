#pragma once

#include <QString>

// Text in quotes, as users put it in file and folder names: double quotes, which Windows names
// cannot hold; single ones there.
inline QString quoted(const QString& text)
{
#ifdef Q_OS_WIN
    return u'\'' + text + u'\'';
#else
    return u'"' + text + u'"';
#endif
}

// The settings loader takes any bytes: the lines it reads, written back and read again, give
// the same values, and no list ever holds more patterns than it has slots.
#include "settings/SettingsFiles.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> lines = SettingsFiles::splitLines(bytes);
    for (const QByteArray& line : lines)
        if (line.contains('\r') || line.contains('\n'))
            std::abort();

    Settings::Patterns patterns;
    qint32 count = -1;
    SettingsFiles::loadPatterns(lines, patterns, count);
    if (count < 0 || count > Settings::kPatternSlots || count > lines.size())
        std::abort();

    // Lines written with CR LF read back as the same lines.
    QByteArray written;
    for (const QByteArray& line : lines)
        written += line + "\r\n";
    if (SettingsFiles::splitLines(written) != lines)
        std::abort();
    return 0;
}

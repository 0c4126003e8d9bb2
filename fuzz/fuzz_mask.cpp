// The mask matcher against a plain table-driven matcher of the same rules: "*" any run,
// "?" one character, ";" between masks, letter case ignored, everything else literal.
#include "cycle/WildcardMask.h"

#include <QString>
#include <cstdlib>
#include <vector>

namespace {

// Table-driven matching: row i, column j tells whether the first i mask characters match the
// first j name characters. Slow and plainly right, unlike a backtracking expression.
bool referencePart(const QString& mask, const QString& name)
{
    const qsizetype m = mask.size();
    const qsizetype n = name.size();
    std::vector<std::vector<bool>> match(size_t(m + 1), std::vector<bool>(size_t(n + 1), false));
    match[0][0] = true;
    for (qsizetype i = 1; i <= m; ++i) {
        const QChar c = mask.at(i - 1);
        for (qsizetype j = 0; j <= n; ++j) {
            if (c == QLatin1Char('*'))
                match[i][j] = match[i - 1][j] || (j > 0 && match[i][j - 1]);
            else if (j > 0 && (c == QLatin1Char('?') || c.toLower() == name.at(j - 1).toLower()))
                match[i][j] = match[i - 1][j - 1];
        }
    }
    return match[m][n];
}

bool reference(const QString& mask, const QString& name)
{
    for (const QString& part : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (referencePart(part, name))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // mask, a NUL byte, then the name; ASCII letters only fold the same way in both.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = bytes.indexOf('\0');
    if (split < 0)
        return 0;
    const QString mask = QString::fromLatin1(bytes.left(split));
    const QString name = QString::fromLatin1(bytes.mid(split + 1));
    if (mask.size() > 64 || name.size() > 128)
        return 0;
    for (const QString& s : {mask, name})
        for (const QChar c : s)
            if (c.unicode() >= 128)
                return 0;
    const WildcardMask matcher(mask);
    const bool expected = reference(mask, name);
    if (matcher.matchesFolded(caseFolded(name)) != expected)
        std::abort();
    return 0;
}

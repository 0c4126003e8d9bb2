// The mask matcher against a regular-expression rendering of the same rules: "*" any run,
// "?" one character, ";" between masks, letter case ignored, everything else literal.
#include "cycle/WildcardMask.h"

#include <QRegularExpression>
#include <cstdlib>

namespace {

bool reference(const QString& mask, const QString& name)
{
    for (const QString& part : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString pattern;
        bool afterStar = false;
        for (const QChar c : part) {
            // A run of "*" means one "*"; collapsed, it spares the expression heavy backtracking.
            if (c == QLatin1Char('*') && !afterStar)
                pattern += QStringLiteral(".*");
            else if (c == QLatin1Char('?'))
                pattern += QLatin1Char('.');
            else if (c != QLatin1Char('*'))
                pattern += QRegularExpression::escape(QString(c));
            afterStar = c == QLatin1Char('*');
        }
        const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                    QRegularExpression::CaseInsensitiveOption |
                                        QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = re.match(name);
        if (match.hasMatch())
            return true;
    }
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
    if (matcher.matches(name) != expected || matcher.matchesFolded(caseFolded(name)) != expected)
        std::abort();
    return 0;
}

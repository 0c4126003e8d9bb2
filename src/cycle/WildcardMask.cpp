#include "cycle/WildcardMask.h"

namespace {

inline char16_t fold(char16_t c)
{
    if (c < 128)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return QChar(c).toCaseFolded().unicode();
}

} // namespace

WildcardMask::WildcardMask(const QString& mask)
{
    for (const QString& part : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        Pattern pattern;
        pattern.folded = part.toCaseFolded();
        const qsizetype star = pattern.folded.lastIndexOf(QLatin1Char('*'));
        const QString tail = pattern.folded.mid(star + 1);
        if (!tail.contains(QLatin1Char('?')))
            pattern.tail = tail;
        m_patterns.append(pattern);
    }
}

bool WildcardMask::matches(QStringView fileName) const
{
    const qsizetype nameSize = fileName.size();
    const char16_t* name = reinterpret_cast<const char16_t*>(fileName.utf16());
    for (const Pattern& pattern : m_patterns) {
        // Most names of a tree fail on their ending, which is cheap to test first, backwards.
        const qsizetype tailSize = pattern.tail.size();
        if (tailSize > nameSize)
            continue;
        const char16_t* tail = reinterpret_cast<const char16_t*>(pattern.tail.utf16());
        qsizetype i = tailSize;
        while (i > 0 && fold(name[nameSize - tailSize + i - 1]) == tail[i - 1])
            --i;
        if (i == 0 && globMatch(pattern.folded, fileName))
            return true;
    }
    return false;
}

// Iterative glob match: on a mismatch, retry from the last "*" one character further on.
bool WildcardMask::globMatch(QStringView pattern, QStringView name)
{
    qsizetype p = 0, n = 0;
    qsizetype starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size()) {
            const char16_t pc = pattern[p].unicode();
            if (pc == u'*') {
                starP = p++;
                starN = n;
                continue;
            }
            if (pc == u'?' || pc == fold(name[n].unicode())) {
                ++p;
                ++n;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP + 1;
        n = ++starN;
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

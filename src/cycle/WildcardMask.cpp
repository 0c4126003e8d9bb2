/*
 * Folds text and matches names against masks, comparing UTF-16 units directly. The constructor
 * folds a mask, cuts it at ";" into patterns and each pattern at "*" into segments; a name matches
 * when one pattern does. Nothing is folded during matching, so an unfolded name would miss.
 */
#include "cycle/WildcardMask.h"

namespace {

// Whether the segment (folded, "?" for any character) stands at name[at].
inline bool segmentAt(const std::u16string& segment, const char16_t* name, qsizetype at)
{
    const char16_t* s = segment.data();
    for (qsizetype i = 0, n = qsizetype(segment.size()); i < n; ++i)
        if (s[i] != u'?' && s[i] != name[at + i])
            return false;
    return true;
}

} // namespace

QString caseFolded(const QString& text)
{
    QString folded;
    appendCaseFolded(text, folded);
    return folded;
}

void appendCaseFolded(QStringView text, QString& to)
{
    const qsizetype start = to.size();
    // This may move the buffer, so the text must not be a view of `to`, and the write pointer is
    // taken afterwards.
    to.resize(start + text.size());
    const auto* from = reinterpret_cast<const char16_t*>(text.utf16());
    auto* folded = reinterpret_cast<char16_t*>(to.data()) + start;
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = from[i];
        // Beyond ASCII, folding may change the length, so what was written is dropped and Qt folds
        // the whole text.
        if (c >= 128) {
            to.resize(start);
            to.append(text.toString().toCaseFolded());
            return;
        }
        folded[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    }
}

bool isCaseFolded(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 128 || (c >= u'A' && c <= u'Z'))
            return false;
    return true;
}

WildcardMask::WildcardMask(const QString& mask)
{
    // "a;;b" gives two patterns; a mask with no parts gives none and so matches no name.
    for (const QString& part : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        Pattern pattern;
        // Empty segments are kept: "*.pdf" gives "" and ".pdf", so the first and last always stand
        // for the name's two ends. A split gives at least one segment, which matches() relies on.
        for (const QString& segment : part.toCaseFolded().split(QLatin1Char('*')))
            pattern.segments.emplace_back(reinterpret_cast<const char16_t*>(segment.utf16()),
                                          size_t(segment.size()));
        pattern.hasStar = pattern.segments.size() > 1;
        m_patterns.append(pattern);
    }
}

bool WildcardMask::matchesFolded(QStringView foldedName) const
{
    for (const Pattern& pattern : m_patterns)
        if (matches(pattern, foldedName))
            return true;
    return false;
}

// With only "*" and "?", taking each middle segment at its first place is never worse than a
// later one, so one pass from left to right decides.
bool WildcardMask::matches(const Pattern& pattern, QStringView foldedName)
{
    const char16_t* name = reinterpret_cast<const char16_t*>(foldedName.utf16());
    const qsizetype size = foldedName.size();
    const std::u16string& first = pattern.segments.front();
    const auto firstSize = qsizetype(first.size());
    if (!pattern.hasStar)
        return firstSize == size && segmentAt(first, name, 0);

    // The two ends must not overlap: "ab*ba" fails on "aba", as 2 + 2 > 3. Testing the lengths
    // first also keeps size - lastSize from going below zero.
    const std::u16string& last = pattern.segments.back();
    const auto lastSize = qsizetype(last.size());
    // Most names of a tree fail on their ending, which is tested first.
    if (firstSize + lastSize > size || !segmentAt(last, name, size - lastSize) || !segmentAt(first, name, 0))
        return false;

    // For "a*b*c" on "axbyc", the search runs from 1 to 4, finds "b" at 2 and goes on from 3.
    qsizetype at = firstSize;
    const qsizetype end = size - lastSize;
    for (size_t i = 1; i + 1 < pattern.segments.size(); ++i) {
        const std::u16string& segment = pattern.segments[i];
        const auto segmentSize = qsizetype(segment.size());
        // A literal first character rejects most places with one comparison. An empty segment, as
        // "**" gives, counts as "?" and fits at once without reading the name.
        const char16_t lead = segment.empty() ? u'?' : segment.front();
        while (at + segmentSize <= end &&
               ((lead != u'?' && name[at] != lead) || !segmentAt(segment, name, at)))
            ++at;
        if (at + segmentSize > end)
            return false;
        at += segmentSize;
    }
    return true;
}

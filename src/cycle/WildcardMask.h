#pragma once

#include <QList>
#include <QString>
#include <string>
#include <vector>

// The text case-folded as QString::toCaseFolded does it, quicker for the plain ASCII names
// that make up nearly every source tree.
QString caseFolded(const QString& text);
// The same, appended to a buffer.
void appendCaseFolded(QStringView text, QString& to);
// Whether folding leaves the text as it is; only plain ASCII without capitals is known to.
bool isCaseFolded(QStringView text);

// A file-name mask as the file search takes it: "*" any run of characters, "?" one
// character, ";" between several masks, letter case ignored; every other character, brackets
// and backslashes included, stands for itself. A cycle matches every name of the source tree
// against a dozen masks, so this is a plain glob match rather than a regular expression.
class WildcardMask
{
public:
    explicit WildcardMask(const QString& mask);

    // The name must be case-folded already (caseFolded): the search folds each name once per
    // walk rather than once per mask.
    bool matchesFolded(QStringView foldedName) const;

private:
    // A mask as the texts between its stars, case-folded: the name must begin with the first
    // and end with the last, and hold the others in order between them.
    struct Pattern
    {
        std::vector<std::u16string> segments;
        bool hasStar = false;
    };
    static bool matches(const Pattern& pattern, QStringView foldedName);

    QList<Pattern> m_patterns;
};

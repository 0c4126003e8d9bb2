#pragma once

#include <QList>
#include <QString>

// A file-name mask as the file search takes it: "*" any run of characters, "?" one
// character, ";" between several masks, letter case ignored; every other character, brackets
// and backslashes included, stands for itself. A cycle matches every name of the source tree
// against a dozen masks, so this is a plain glob match rather than a regular expression.
class WildcardMask
{
public:
    explicit WildcardMask(const QString& mask);

    bool matches(QStringView fileName) const;

private:
    struct Pattern
    {
        QString folded; // the mask, case-folded
        QString tail;   // the literal text after the last "*", which every match ends with
    };
    static bool globMatch(QStringView pattern, QStringView name);

    QList<Pattern> m_patterns;
};

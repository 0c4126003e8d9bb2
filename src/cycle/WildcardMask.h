#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

// A file-name mask as the file search takes it: "*" any run of characters, "?" one
// character, ";" between several masks, letter case ignored. Every other character is literal.
class WildcardMask
{
public:
    explicit WildcardMask(const QString& mask);

    bool matches(const QString& fileName) const;

private:
    QList<QRegularExpression> m_patterns;
};

/*
 * Puts text on one line and reads it back: backslash, line feed and carriage return each become a
 * backslash and a second character. Both directions return text without anything to convert
 * unchanged.
 */
#include "cycle/LineEscape.h"

QString escapedForLine(const QString& text)
{
    // Most texts have nothing to escape: kept as they are, without a copy.
    if (!text.contains(QLatin1Char('\\')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        // The backslash is doubled so that a literal backslash followed by n reads back as those
        // two characters, not as a line feed.
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else
            escaped += c;
    }
    return escaped;
}

std::optional<QString> unescapedLine(const QString& line)
{
    if (!line.contains(QLatin1Char('\\')))
        return line;
    QString plain;
    plain.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != QLatin1Char('\\')) {
            plain += line[i];
            continue;
        }
        // Steps on to the character after the backslash; a line ending in a lone backslash is
        // malformed and gives no text, as does an unknown second character.
        if (++i == line.size())
            return std::nullopt;
        if (line[i] == QLatin1Char('\\'))
            plain += QLatin1Char('\\');
        else if (line[i] == QLatin1Char('n'))
            plain += QLatin1Char('\n');
        else if (line[i] == QLatin1Char('r'))
            plain += QLatin1Char('\r');
        else
            return std::nullopt;
    }
    return plain;
}

#pragma once

#include <QByteArray>

// Where the line that begins at `start` ends, and where the next one begins: a line ends at
// CR LF, LF or CR, and a terminator at the very end begins no further line.
struct LineSpan
{
    qsizetype end;  // just past the line's last byte, before its terminator
    qsizetype next; // just past the terminator
};

inline LineSpan lineAt(const QByteArray& bytes, qsizetype start)
{
    qsizetype end = start;
    while (end < bytes.size() && bytes.at(end) != '\r' && bytes.at(end) != '\n')
        ++end;
    qsizetype next = end;
    if (next < bytes.size())
        next += bytes.at(next) == '\r' && next + 1 < bytes.size() && bytes.at(next + 1) == '\n' ? 2 : 1;
    return {end, next};
}

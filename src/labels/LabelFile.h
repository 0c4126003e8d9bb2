#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

class LabelFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A label file read line by line, byte for byte. A line ends at CR LF, LF or CR; a terminator
// at the very end does not start a further line, an empty line before the end does count, and
// a Ctrl-Z byte at the start of a line ends the file.
class LabelFile
{
public:
    // Reads the whole file and closes it; throws LabelFileError when it cannot be opened or read.
    explicit LabelFile(const QString& path);

    // Builds a walk over bytes already in memory.
    static LabelFile fromBytes(const QByteArray& bytes);

    // The next line without its terminator; false when the file has no more lines.
    bool readLine(QByteArray& line);
    bool atEnd() const;

private:
    LabelFile() = default;

    QByteArray m_bytes;
    qsizetype m_position = 0;
};

/*
 * Loads the whole file at once, so that opening and reading errors surface in the constructor and
 * never halfway through printing. After that readLine() only moves m_position through the bytes.
 */
#include "labels/LabelFile.h"

#include "platform/TextLines.h"

#include <QFile>

namespace {

constexpr char kCtrlZ = '\x1A';

} // namespace

LabelFile::LabelFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LabelFileError(
            QStringLiteral("Não foi possível abrir %1: %2").arg(path, file.errorString()).toStdString());
    m_bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw LabelFileError(
            QStringLiteral("Não foi possível ler %1: %2").arg(path, file.errorString()).toStdString());
}

LabelFile LabelFile::fromBytes(const QByteArray& bytes)
{
    LabelFile file;
    file.m_bytes = bytes;
    return file;
}

bool LabelFile::atEnd() const
{
    // The size is tested first because at() needs a valid index. m_position stands at a line
    // start, so a Ctrl-Z inside a line is plain data.
    return m_position >= m_bytes.size() || m_bytes.at(m_position) == kCtrlZ;
}

bool LabelFile::readLine(QByteArray& line)
{
    if (atEnd())
        return false;
    const LineSpan span = lineAt(m_bytes, m_position);
    line = m_bytes.mid(m_position, span.end - m_position);
    m_position = span.next;
    return true;
}

#include "labels/LabelFile.h"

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
    return m_position >= m_bytes.size() || m_bytes.at(m_position) == kCtrlZ;
}

bool LabelFile::readLine(QByteArray& line)
{
    if (atEnd())
        return false;
    qsizetype end = m_position;
    while (end < m_bytes.size() && m_bytes.at(end) != '\r' && m_bytes.at(end) != '\n')
        ++end;
    line = m_bytes.mid(m_position, end - m_position);
    m_position = end;
    if (m_position < m_bytes.size()) {
        const bool crlf = m_bytes.at(m_position) == '\r' && m_position + 1 < m_bytes.size() &&
                          m_bytes.at(m_position + 1) == '\n';
        m_position += crlf ? 2 : 1;
    }
    return true;
}

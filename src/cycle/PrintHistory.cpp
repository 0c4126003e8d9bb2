#include "cycle/PrintHistory.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMap>
#include <QStringConverter>
#include <optional>

Q_LOGGING_CATEGORY(lcHistory, "taluvo.history", QtInfoMsg)

namespace {

// A line is the entry's number, a tab and its text, with backslashes and line breaks escaped
// (a path may hold a line break).
QByteArray lineOf(int number, const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else
            escaped += c;
    }
    return QByteArray::number(number) + '\t' + escaped.toUtf8() + '\n';
}

std::optional<QString> unescaped(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\')) {
            plain += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        if (text[i] == QLatin1Char('\\'))
            plain += QLatin1Char('\\');
        else if (text[i] == QLatin1Char('n'))
            plain += QLatin1Char('\n');
        else if (text[i] == QLatin1Char('r'))
            plain += QLatin1Char('\r');
        else
            return std::nullopt;
    }
    return plain;
}

// The entries of a history file in order, each with its last text; nothing when the file is
// not one.
std::optional<QStringList> entriesOf(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    QMap<int, QString> entries;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty() && i == lines.size() - 1)
            break; // after the last line's end
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        bool isNumber = false;
        const int number = line.left(tab).toInt(&isNumber);
        const std::optional<QString> entry = unescaped(line.mid(tab + 1));
        if (tab < 0 || !isNumber || number < 0 || !entry)
            return std::nullopt;
        entries.insert(number, *entry);
    }
    return entries.values();
}

} // namespace

PrintHistory::PrintHistory(PrintLog& log, QString path) : m_log(log), m_path(std::move(path)), m_file(m_path) {}

void PrintHistory::restore()
{
    QStringList entries;
    if (QFileInfo::exists(m_path)) {
        QFile file(m_path);
        std::optional<QStringList> read;
        if (file.open(QIODevice::ReadOnly))
            read = entriesOf(file.readAll());
        if (read) {
            entries = read->mid(qMax<qsizetype>(0, read->size() - kRestoredEntries));
        } else {
            file.close();
            m_setAside = m_path + QStringLiteral(".danificado-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            if (!QFile::rename(m_path, m_setAside))
                m_setAside.clear();
            qCWarning(lcHistory) << "the history file could not be read; set aside as" << m_setAside;
        }
    }

    for (const QString& text : entries)
        m_log.add(text);
    // Written anew once, compact: from here on only appended to.
    if (reopen(QIODevice::WriteOnly | QIODevice::Truncate)) {
        for (int i = 0; i < m_log.count(); ++i)
            write(i, m_log.text(i));
    }
    m_next = m_log.count();
    m_numbers.clear();
    for (int i = 0; i < m_next; ++i)
        m_numbers.append(i);

    connect(&m_log, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { entriesAdded(first, last); });
    connect(&m_log, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    textChanged(from.row(), to.row());
            });
    connect(&m_log, &QAbstractItemModel::modelReset, this, [this] { cleared(); });
}

bool PrintHistory::reopen(QIODevice::OpenMode mode)
{
    m_file.close();
    if (m_file.open(mode))
        return true;
    qCWarning(lcHistory) << "the history file cannot be written:" << m_file.errorString();
    return false;
}

void PrintHistory::write(int number, const QString& text)
{
    if (!m_file.isOpen())
        return;
    // Each line reaches the disk at once, so a crash loses no entry.
    if (m_file.write(lineOf(number, text)) < 0 || !m_file.flush())
        qCWarning(lcHistory) << "the history file cannot be written:" << m_file.errorString();
}

void PrintHistory::entriesAdded(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        m_numbers.insert(row, m_next);
        write(m_next++, m_log.text(row));
    }
}

void PrintHistory::textChanged(int first, int last)
{
    for (int row = first; row <= last; ++row)
        write(m_numbers.at(row), m_log.text(row));
}

void PrintHistory::cleared()
{
    m_numbers.clear();
    m_next = 0;
    reopen(QIODevice::WriteOnly | QIODevice::Truncate);
}

#include "cycle/PrintHistory.h"

#include "cycle/LineEscape.h"
#include "platform/DiskFlush.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QStringConverter>
#include <cstdio>
#include <optional>

Q_LOGGING_CATEGORY(lcHistory, "taluvo.history", QtInfoMsg)

namespace {

// A line is the entry's number, a tab and its text, escaped (a path may hold a line break). The
// line that adds an entry has the time it was made after its number, with a blank between (UTC,
// ISO 8601); a line that changes the text has none, and the entry keeps its time. Files written
// before entries had times have none anywhere, and their entries come back without one. A line
// of the number alone withdraws the entry: a repeated failure folded into its first one.
// "2026-12-15T17:30:00.250Z": ISO 8601, written and read by hand, as a year of entries is read
// and written again at every start.
QByteArray timeField(const QDateTime& made)
{
    const QDateTime utc = made.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    char field[32];
    const int size = std::snprintf(field, sizeof field, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", d.year(),
                                   d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
    return QByteArray(field, size);
}

QDateTime timeOf(QStringView field)
{
    static constexpr char kForm[] = "0000-00-00T00:00:00.000Z";
    if (field.size() != qsizetype(sizeof kForm) - 1)
        return {};
    int parts[7] = {};
    int part = 0;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char expected = kForm[i];
        const QChar c = field[i];
        if (expected != '0') {
            if (c != QLatin1Char(expected))
                return {};
            ++part;
        } else if (c.isDigit() && c.unicode() < 0x80) {
            parts[part] = parts[part] * 10 + (c.unicode() - '0');
        } else {
            return {};
        }
    }
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5], parts[6]);
    if (!date.isValid() || !time.isValid())
        return {};
    // Qt::UTC, not a QTimeZone: a time zone object would make every entry's time an allocation
    // of its own.
    return QDateTime(date, time, Qt::UTC);
}

QByteArray lineOf(int number, const QString& text, const QDateTime& made = {})
{
    QByteArray line = QByteArray::number(number);
    if (made.isValid())
        line += ' ' + timeField(made);
    return line + '\t' + escapedForLine(text).toUtf8() + '\n';
}

QByteArray withdrawalOf(int number)
{
    return QByteArray::number(number) + '\n';
}

struct ReadHistory
{
    QList<PrintLog::Restored> entries; // in order, each with its last text
    int linesRead = 0;
    int linesDamaged = 0;
};

// Every line stands on its own: one torn by a power cut (cut inside a letter, followed by the
// zero bytes a file system leaves) costs that line only.
ReadHistory entriesOf(const QByteArray& bytes)
{
    ReadHistory read;
    QMap<int, PrintLog::Restored> entries;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            ++read.linesDamaged; // written whole or not at all, so a last line without its end is torn
            break;
        }
        const QByteArray raw = bytes.mid(start, end - start);
        start = end + 1;
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString line = utf8.decode(raw);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        const QStringView head = QStringView(line).left(tab < 0 ? line.size() : tab);
        const qsizetype blank = head.indexOf(QLatin1Char(' '));
        bool isNumber = false;
        const int number = (blank < 0 ? head : head.left(blank)).toInt(&isNumber);
        const QDateTime made = blank < 0 ? QDateTime() : timeOf(head.mid(blank + 1));
        const std::optional<QString> text = tab < 0 ? QString() : unescapedLine(line.mid(tab + 1));
        if (utf8.hasError() || raw.contains('\0') || !isNumber || number < 0 || !text ||
            (blank >= 0 && (!made.isValid() || tab < 0))) {
            ++read.linesDamaged;
            continue;
        }
        ++read.linesRead;
        if (tab < 0) {
            entries.remove(number);
        } else {
            PrintLog::Restored& entry = entries[number];
            entry.text = *text;
            if (made.isValid())
                entry.made = made;
        }
    }
    read.entries = entries.values();
    return read;
}

} // namespace

PrintHistory::PrintHistory(PrintLog& log, QString path) : m_log(log), m_path(std::move(path)), m_file(m_path)
{
}

void PrintHistory::restore()
{
    QList<PrintLog::Restored> entries;
    bool mayWrite = true;
    if (QFileInfo::exists(m_path)) {
        QFile file(m_path);
        const bool opened = file.open(QIODevice::ReadOnly);
        const ReadHistory read = opened ? entriesOf(file.readAll()) : ReadHistory{};
        file.close();
        if (read.linesDamaged > 0)
            qCWarning(lcHistory) << read.linesDamaged << "damaged lines of the history file were left out";
        if (opened && (read.linesRead > 0 || read.linesDamaged == 0)) {
            entries = read.entries;
            if (mayWrite)
                entries = archived(entries);
        } else {
            // Nothing in it can be read: kept under another name for whoever wants to look.
            const QString aside =
                m_path + QStringLiteral(".danificado-") +
                m_log.clock().now().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            if (QFile::rename(m_path, aside)) {
                m_setAside = aside;
                qCWarning(lcHistory) << "the history file could not be read; set aside as" << aside;
            } else {
                mayWrite = false; // never written over: it may still be read by hand
                qCWarning(lcHistory)
                    << "the history file can be neither read nor set aside; not kept this time";
            }
        }
    }

    m_log.addRestored(entries);
    // Written anew once, compact, through a file that replaces the old one only when whole; from
    // here on only appended to.
    if (mayWrite) {
        QSaveFile compact(m_path);
        if (compact.open(QIODevice::WriteOnly)) {
            for (int i = 0; i < m_log.count(); ++i)
                compact.write(lineOf(i, m_log.text(i), m_log.madeAt(i)));
        }
        if (compact.commit())
            reopen(QIODevice::WriteOnly | QIODevice::Append);
        else
            qCWarning(lcHistory) << "the history file cannot be written:" << compact.errorString();
    }
    m_next = m_log.count();
    m_numbers.clear();
    for (int i = 0; i < m_next; ++i)
        m_numbers.append(i);

    connect(&m_log, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { entriesAdded(first, last); });
    connect(&m_log, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { entriesWithdrawn(first, last); });
    connect(&m_log, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    textChanged(from.row(), to.row());
            });
    connect(&m_log, &QAbstractItemModel::modelReset, this, [this] { cleared(); });
    // On the disk before the journal lets the file go: a power cut then costs no entry of it. A
    // file that only repeated its failure wrote nothing, and costs no disk write.
    connect(&m_log, &PrintLog::fileEnded, this, [this] {
        if (!m_unsynced || !m_file.isOpen())
            return;
        m_unsynced = false;
        if (!flushToDisk(m_file))
            qCWarning(lcHistory) << "the history file cannot be written:" << m_file.errorString();
    });
}

QString PrintHistory::archivePath(QDate month) const
{
    const QFileInfo history(m_path);
    return history.dir().filePath(history.completeBaseName() + QLatin1Char('-') +
                                  month.toString(QStringLiteral("yyyy-MM")) + QLatin1Char('.') +
                                  history.suffix());
}

QList<PrintLog::Restored> PrintHistory::archived(const QList<PrintLog::Restored>& entries) const
{
    const QDateTime line = m_log.clock().now().addDays(-kArchiveAfterDays);
    QMap<QDate, QByteArray> months; // the first of each month, local time
    for (const PrintLog::Restored& entry : entries) {
        if (!entry.made.isValid() || entry.made >= line)
            continue;
        const QDateTime local = entry.made.toLocalTime();
        months[QDate(local.date().year(), local.date().month(), 1)] +=
            local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + '\t' +
            escapedForLine(entry.text).toUtf8() + '\n';
    }
    // Each month's lines on the disk before the entries leave the working history; a month that
    // cannot be written keeps its entries there.
    QSet<QDate> written;
    for (auto month = months.cbegin(); month != months.cend(); ++month) {
        QFile archive(archivePath(month.key()));
        if (archive.open(QIODevice::WriteOnly | QIODevice::Append) && archive.write(month.value()) >= 0 &&
            flushToDisk(archive))
            written.insert(month.key());
        else
            qCWarning(lcHistory) << "the history archive cannot be written:" << archive.fileName()
                                 << archive.errorString();
    }
    if (written.isEmpty())
        return entries;
    QList<PrintLog::Restored> kept;
    kept.reserve(entries.size());
    for (const PrintLog::Restored& entry : entries) {
        const QDate local = entry.made.isValid() ? entry.made.toLocalTime().date() : QDate();
        if (!entry.made.isValid() || entry.made >= line ||
            !written.contains(QDate(local.year(), local.month(), 1)))
            kept.append(entry);
    }
    return kept;
}

bool PrintHistory::reopen(QIODevice::OpenMode mode)
{
    m_file.close();
    if (m_file.open(mode))
        return true;
    qCWarning(lcHistory) << "the history file cannot be written:" << m_file.errorString();
    return false;
}

void PrintHistory::write(const QByteArray& line)
{
    if (!m_file.isOpen())
        return;
    // Each line reaches the system at once, so a crash of the program loses no entry.
    if (m_file.write(line) < 0 || !m_file.flush())
        qCWarning(lcHistory) << "the history file cannot be written:" << m_file.errorString();
    m_unsynced = true;
}

void PrintHistory::entriesAdded(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        m_numbers.insert(row, m_next);
        write(lineOf(m_next++, m_log.text(row), m_log.madeAt(row)));
    }
}

void PrintHistory::entriesWithdrawn(int first, int last)
{
    for (int row = first; row <= last; ++row)
        write(withdrawalOf(m_numbers.at(row)));
    m_numbers.remove(first, last - first + 1);
}

void PrintHistory::textChanged(int first, int last)
{
    for (int row = first; row <= last; ++row)
        write(lineOf(m_numbers.at(row), m_log.text(row)));
}

void PrintHistory::cleared()
{
    m_numbers.clear();
    m_next = 0;
    reopen(QIODevice::WriteOnly | QIODevice::Truncate);
}

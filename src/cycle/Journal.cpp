#include "cycle/Journal.h"

#include "platform/DiskFlush.h"
#include "platform/ReplaceFile.h"

#include <QByteArrayList>
#include <cerrno>
#include <map>
#include <optional>
#include <system_error>

namespace {

// Fields are percent-encoded, so a record is one line of blank-separated words whatever a
// path holds.
QByteArray field(const QString& text)
{
    return text.toUtf8().toPercentEncoding();
}

QString text(const QByteArray& field)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field));
}

constexpr char kClaim = 'C';
constexpr char kHanded = 'H';
constexpr char kEnded = 'E';
constexpr char kNotHanded = 'N';
constexpr char kReprint = 'R';
constexpr char kClosed = 'D';
constexpr char kTorn = 'T'; // an earlier version's mark of a record cut short
const QString kReprintPart = QStringLiteral("reimpressão");

qsizetype fieldCount(char record)
{
    switch (record) {
    case kClaim:
        return 7;
    case kHanded:
    case kReprint:
        return 4;
    case kEnded:
    case kNotHanded:
        return 3;
    case kClosed:
    case kTorn:
        return 2;
    default:
        return -1;
    }
}

// The disk's error as the user reads it; the system's own text where there are no words for it.
QString inWords(int error, const QString& systemText)
{
    switch (static_cast<std::errc>(error)) {
    case std::errc::no_space_on_device:
        return QStringLiteral("o disco está cheio");
    case std::errc::io_error:
        return QStringLiteral("o disco falhou ao gravar");
    case std::errc::read_only_file_system:
        return QStringLiteral("o disco só permite leitura");
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
        return QStringLiteral("sem permissão para gravar");
    default:
        return systemText;
    }
}

} // namespace

bool Journal::writeToDisk(QFile& file, const QByteArray& bytes)
{
    return file.write(bytes) == bytes.size() && flushToDisk(file);
}

bool Journal::OpenFile::interrupted() const
{
    for (const QString& part : handed)
        if (!ended.contains(part))
            return true;
    return false;
}

Journal::Journal(const QString& path, RecordWriter writer) : m_file(path), m_writer(std::move(writer))
{
    // A journal that cannot be opened fails its first record.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        m_failure = m_file.fileName() + QStringLiteral(": ") + m_file.errorString();
}

std::vector<Journal::OpenFile> Journal::readBack()
{
    if (!m_failure.isEmpty())
        return {};
    m_file.seek(0);
    const QByteArray content = m_file.readAll();
    std::map<Id, OpenFile> open;
    Id last = 0;
    const QByteArrayList lines = content.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArrayList words = lines.at(i).split(' ');
        bool numbered = false;
        const Id id = words.size() >= 2 ? words.at(1).toULongLong(&numbered) : 0;
        if (!numbered)
            continue; // nothing tells which file it was about
        last = std::max(last, id);
        const char record = words.at(0).size() == 1 ? words.at(0).at(0) : '\0';
        // The last line has no line end when the program died while writing it.
        const bool complete = i + 1 < lines.size() && words.size() == fieldCount(record);
        const auto file = open.find(id);
        if (!complete) {
            if (file == open.end())
                continue;
            // Its step never began, as each is recorded first and on the disk before it: a
            // hand-over cut short sent nothing.
            file->second.torn = true;
            continue;
        }
        const QByteArray line = lines.at(i) + '\n';
        switch (record) {
        case kClaim: {
            bool kindRead = false, sizeRead = false, timeRead = false;
            OpenFile claimed;
            claimed.id = id;
            claimed.kind = static_cast<FileKind>(words.at(2).toInt(&kindRead));
            claimed.stamp.size = words.at(3).toLongLong(&sizeRead);
            claimed.stamp.modified = QDateTime::fromMSecsSinceEpoch(words.at(4).toLongLong(&timeRead));
            claimed.path = text(words.at(5));
            claimed.newName = text(words.at(6));
            if (kindRead && sizeRead && timeRead) {
                open[id] = claimed;
                m_kept[id] = line;
            }
            break;
        }
        case kReprint: {
            OpenFile reprint;
            reprint.id = id;
            reprint.reprint = true;
            reprint.path = reprint.newName = text(words.at(2));
            reprint.handed = {kReprintPart};
            open[id] = reprint;
            m_kept[id] = line;
            break;
        }
        case kHanded:
            if (file != open.end())
                file->second.handed.append(text(words.at(2)));
            break;
        case kEnded:
            if (file != open.end())
                file->second.ended.append(text(words.at(2)));
            break;
        case kNotHanded:
            if (file != open.end())
                file->second.handed.removeAll(text(words.at(2)));
            break;
        case kClosed:
            if (file != open.end())
                open.erase(file);
            m_kept.erase(id);
            break;
        case kTorn:
            if (file != open.end())
                file->second.torn = true;
            break;
        }
        if (record != kClaim && record != kReprint && record != kClosed && open.count(id))
            m_kept[id] += line;
    }
    m_next = last + 1;
    std::erase_if(m_kept, [&](const auto& kept) { return !open.count(kept.first); });
    std::vector<OpenFile> files;
    for (auto& [id, file] : open) {
        m_open.insert(id);
        files.push_back(std::move(file));
    }
    // Told by the first record when it fails.
    try {
        if (m_open.isEmpty()) {
            emptyIfNothingOpen();
        } else if (!content.isEmpty() && !content.endsWith('\n')) {
            // The cut-short record goes, so that nothing appended completes it into another;
            // what it told stays told.
            if (!m_file.resize(content.lastIndexOf('\n') + 1))
                fail();
        }
    } catch (const JournalError&) {
    }
    return files;
}

Journal::Id Journal::claiming(const QString& path, const QString& newName, const FileStamp& stamp,
                              FileKind kind)
{
    const Id id = m_next++;
    append(id, QByteArray(1, kClaim) + ' ' + QByteArray::number(id) + ' ' +
                   QByteArray::number(static_cast<int>(kind)) + ' ' + QByteArray::number(stamp.size) + ' ' +
                   QByteArray::number(stamp.modified.toMSecsSinceEpoch()) + ' ' + field(path) + ' ' +
                   field(newName));
    m_open.insert(id);
    return id;
}

Journal::Id Journal::reprinting(const QString& file, const QString& printer)
{
    const Id id = m_next++;
    append(id,
           QByteArray(1, kReprint) + ' ' + QByteArray::number(id) + ' ' + field(file) + ' ' + field(printer));
    m_open.insert(id);
    return id;
}

void Journal::handing(Id id, const QString& part, const QString& printer)
{
    append(id,
           QByteArray(1, kHanded) + ' ' + QByteArray::number(id) + ' ' + field(part) + ' ' + field(printer));
}

void Journal::ended(Id id, const QString& part)
{
    append(id, QByteArray(1, kEnded) + ' ' + QByteArray::number(id) + ' ' + field(part));
}

void Journal::notHanded(Id id, const QString& part)
{
    append(id, QByteArray(1, kNotHanded) + ' ' + QByteArray::number(id) + ' ' + field(part));
}

void Journal::closed(Id id) noexcept
{
    m_kept.erase(id);
    if (!m_open.remove(id) || !m_failure.isEmpty())
        return;
    try {
        if (m_open.isEmpty()) {
            emptyIfNothingOpen();
        } else {
            append(id, QByteArray(1, kClosed) + ' ' + QByteArray::number(id));
            compactIfLarge();
        }
    } catch (...) {
        // Told by the next record; until then the file's records read as still open, which
        // only ever holds a part back.
    }
}

void Journal::append(Id id, const QByteArray& record)
{
    if (!m_failure.isEmpty())
        throw JournalError(m_failure.toStdString());
    errno = 0;
    const QByteArray line = record + '\n';
    if (!m_writer(m_file, line))
        fail();
    if (record.front() == kClaim || record.front() == kReprint)
        m_kept[id] = line;
    else if (record.front() != kClosed && m_open.contains(id))
        m_kept[id] += line;
}

void Journal::compactIfLarge()
{
    // A record that stays open (a file whose folder is away, a stage switched off) keeps the
    // journal from being emptied: past a size, it is written anew with the open records alone.
    QByteArray open;
    for (const auto& [id, lines] : m_kept)
        open += lines;
    if (m_file.size() < kCompactAbove || open.size() * 2 > m_file.size())
        return;
    const QString path = m_file.fileName();
    const QString compacted = path + QStringLiteral(".novo");
    QFile next(compacted);
    // On the disk whole before it takes the journal's place; until then the journal stands.
    if (!next.open(QIODevice::WriteOnly | QIODevice::Truncate) || next.write(open) != open.size() ||
        !flushToDisk(next)) {
        next.close();
        QFile::remove(compacted);
        return;
    }
    next.close();
    m_file.close();
    if (!replaceFile(compacted, path))
        QFile::remove(compacted);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        fail();
}

void Journal::emptyIfNothingOpen()
{
    if (!m_open.isEmpty() || m_file.size() == 0 || !m_failure.isEmpty())
        return;
    errno = 0;
    if (!m_file.resize(0) || !flushToDisk(m_file))
        fail();
}

void Journal::fail()
{
    const int error = errno;
    m_failure = m_file.fileName() + QStringLiteral(": ") + inWords(error, m_file.errorString());
    throw JournalError(m_failure.toStdString());
}

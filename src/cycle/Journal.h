#pragma once

#include "cycle/FileStamp.h"
#include "cycle/HandledName.h"

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

// A record that could not be written (a full disk): what it was to record must not happen.
class JournalError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One append-only file of the steps a user could lose or repeat: each file claimed, each part
// of it handed to a printer or a print command, the end of each, and the end of the file's
// work. Every record is on the disk before its step, so that a start after a kill or a power
// cut knows what the run before left half done. It is emptied whenever no file is open.
class Journal
{
public:
    static inline const QString kFileName = QStringLiteral("taluvoprint.journal");
    // Past this size, with most of it closed, the journal is written anew with its open records.
    static constexpr qint64 kCompactAbove = 64 * 1024;

    // Writes a record's bytes through to the disk; false when the write or the flush fails.
    using RecordWriter = std::function<bool(QFile&, const QByteArray&)>;
    static bool writeToDisk(QFile& file, const QByteArray& bytes);

    explicit Journal(const QString& path, RecordWriter writer = writeToDisk);

    using Id = quint64;

    // A file the run before claimed and whose work it never ended.
    struct OpenFile
    {
        Id id = 0;
        QString path;    // its found name
        QString newName; // the name it was claimed under
        FileKind kind = FileKind::LabelPdf;
        FileStamp stamp;
        QStringList handed; // its parts handed over, ended or not
        QStringList ended;
        bool torn = false;    // a record of it was cut short: its step never began
        bool reprint = false; // a reprint from the log: newName is the file it sent

        // Parts handed over whose end was never recorded: they may have printed.
        bool interrupted() const;
    };

    // What the file holds from the run before, read once before the first record; the files
    // it left open stay open here until closed.
    std::vector<OpenFile> readBack();

    // Each throws JournalError when its record cannot be written.
    Id claiming(const QString& path, const QString& newName, const FileStamp& stamp, FileKind kind);
    void handing(Id id, const QString& part, const QString& printer);
    void ended(Id id, const QString& part);
    // The part's hand-over did not happen after all (its command could not be started).
    void notHanded(Id id, const QString& part);
    // A file sent again from the log, handed to `printer`; closed() ends it. The run after a
    // kill counts one left open as interrupted and sends nothing again.
    Id reprinting(const QString& file, const QString& printer);
    // The file's work is over. Never throws: a failure shows at the next record.
    void closed(Id id) noexcept;

    // Why records can no longer be written, in words a user reads; empty while they can.
    const QString& failure() const { return m_failure; }

private:
    void append(Id id, const QByteArray& record);
    void emptyIfNothingOpen();
    void compactIfLarge();
    [[noreturn]] void fail();

    QFile m_file;
    RecordWriter m_writer;
    QSet<Id> m_open;
    std::map<Id, QByteArray> m_kept; // the records of each open file, as written
    Id m_next = 1;
    QString m_failure; // once set, every record throws it
};

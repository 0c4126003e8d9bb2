#pragma once

#include "cycle/PrintLog.h"

#include <QFile>
#include <QObject>
#include <QString>

// Keeps the print log's entries in a text file, so that they outlive a restart: one line per
// entry written as the entry is added, with the time it was made, and one more line whenever its
// text changes or it is withdrawn (the last line of an entry is its text). Clearing the log
// empties the file. At start the entries older than 90 days move into one archive file per month
// beside it (taluvoprint-historico-2026-09.txt: the time and the text, a line each), the others
// come back into the log, unticked and in order, and the file is written anew, compact, and
// appended to from then on.
class PrintHistory : public QObject
{
public:
    static constexpr int kArchiveAfterDays = 90;
    static inline const QString kFileName = QStringLiteral("taluvoprint-historico.txt");

    // path: the history file. The log must be empty; restore() fills it.
    // The log's clock tells which entries are old enough to archive.
    PrintHistory(PrintLog& log, QString path);

    // Brings the last entries back into the log and follows it from then on. Damaged lines are
    // left out; a file of which nothing can be read is set aside under another name and a new
    // one begun; nothing here stops the program's start.
    void restore();

    // Where a damaged file was set aside at the last restore; empty when none was.
    QString setAside() const { return m_setAside; }

    // The archive file of the month `month` falls in.
    QString archivePath(QDate month) const;

private:
    // The entries that stay in the working history, the older ones written to their archives.
    QList<PrintLog::Restored> archived(const QList<PrintLog::Restored>& entries) const;
    void entriesAdded(int first, int last);
    void textChanged(int first, int last);
    void cleared();
    void entriesWithdrawn(int first, int last);
    void write(const QByteArray& line);
    bool reopen(QIODevice::OpenMode mode);

    PrintLog& m_log;
    QString m_path;
    QString m_setAside;
    QFile m_file;
    QList<int> m_numbers; // each log entry's number in the file
    int m_next = 0;
    bool m_unsynced = false; // lines written since the file was last put on the disk
};

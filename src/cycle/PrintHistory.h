#pragma once

#include "cycle/PrintLog.h"

#include <QFile>
#include <QObject>
#include <QString>

// Keeps the print log's entries in a text file, so that they outlive a restart: one line per
// entry written as the entry is added, and one more line whenever its text changes or it is
// withdrawn (the last line of an entry is its text). Clearing the log empties the file. At start
// the last entries come back into the log, unticked and in order; the file is then written
// anew, compact, and appended to from then on.
class PrintHistory : public QObject
{
public:
    static constexpr int kRestoredEntries = 1000;
    static inline const QString kFileName = QStringLiteral("taluvoprint-historico.txt");

    // path: the history file. The log must be empty; restore() fills it.
    PrintHistory(PrintLog& log, QString path);

    // Brings the last entries back into the log and follows it from then on. Damaged lines are
    // left out; a file of which nothing can be read is set aside under another name and a new
    // one begun; nothing here stops the program's start.
    void restore();

    // Where a damaged file was set aside at the last restore; empty when none was.
    QString setAside() const { return m_setAside; }

private:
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

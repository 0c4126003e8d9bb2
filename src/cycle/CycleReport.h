#pragma once

#include "cycle/FileStamp.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QString>
#include <utility>

class PrintLog;

// What the cycles did, read from the print log for a user who sees only the tray: the files
// whose handling failed, each failure told once while its file lies where it failed, and when a
// file was last handled. The window calls begin() and end() around each cycle; end() looks at
// the files on disk and may run on another thread.
class CycleReport
{
public:
    struct Failure
    {
        QString path;  // the file as the cycle found it
        QString error; // the log's error text without its leading blank; empty for a rejected content
        friend bool operator==(const Failure&, const Failure&) = default;
    };

    struct Outcome
    {
        QList<Failure> newFailures; // in the log's order
        int failingFiles = 0;       // files that failed and still lie where they were found
        QDateTime lastHandled;      // invalid until a file was handled
    };

    CycleReport(PrintLog& log, const Clock& clock);
    ~CycleReport();
    CycleReport(const CycleReport&) = delete;
    CycleReport& operator=(const CycleReport&) = delete;

    void begin();
    Outcome end();

    // The error text an entry ends with, without its leading blank; empty when it has none.
    static QString errorOf(const QString& entryText);

private:
    PrintLog& m_log;
    const Clock& m_clock;
    QMetaObject::Connection m_inserted;
    QMetaObject::Connection m_removed;
    QMetaObject::Connection m_reset;
    QMutex m_mutex; // over what the log's changes write, on the log's thread
    bool m_watching = false;
    QList<std::pair<int, QString>> m_added; // this cycle's entries with their first text
    struct Told
    {
        QString error;
        FileStamp file;
        friend bool operator==(const Told&, const Told&) = default;
    };
    QHash<QString, Told> m_failing; // path -> the failure last told, and of which file
    QDateTime m_lastHandled;
};

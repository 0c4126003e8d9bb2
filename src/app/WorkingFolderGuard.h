#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QString>

// One running copy for each working folder: copies started from one folder would scan the same
// tree and print its files twice. The first copy holds a lock file beside the settings files,
// where every copy using that folder looks, whoever started it, and listens; a later start from
// the same folder asks it to bring its window up and ends. Copies started from other folders
// run side by side. A start with kEndSwitch asks the copy running in its folder to end instead,
// as an installer must before it replaces the program's files.
class WorkingFolderGuard : public QObject
{
    Q_OBJECT

public:
    static inline const QString kEndSwitch = QStringLiteral("--end-running-copy");

    explicit WorkingFolderGuard(const QString& workingFolder);
    ~WorkingFolderGuard() override;

    enum class Claim
    {
        Run,        // the only copy for its folder, answering later starts; or the lock cannot
                    // be made at all, which must not keep the program from working
        Raised,     // another copy runs there and has brought its window up
        NotReached, // another copy holds the lock but did not answer: another user's, or busy
    };
    Claim claim();

    // What a start with kEndSwitch ends with; its exit code.
    enum class Ending
    {
        Ended = 0,       // a copy ran, and its process is gone
        NoneRunning = 1, // no copy runs
        NotEnded = 2,    // a copy runs and did not answer, or is still running
    };
    // Asks the copy running in this folder to end as at a session's end (it finishes the file
    // at hand, within 8 s), then every other copy of this program file, whoever started it
    // (Windows only), and waits until their processes are gone.
    Ending endRunningCopy();

    // The lock file's path for a folder, and the name the running copy listens on.
    static QString lockPathOf(const QString& workingFolder);
    static QString keyOf(const QString& workingFolder);

signals:
    // Another start from this folder wants the window up.
    void raiseRequested();
    // Another start from this folder wants this copy to end.
    void endRequested();

private:
    Ending endCopyOfThisFolder();
    bool tookOwnNumbersLock();
    void listen();
    void answer(QLocalSocket* socket);
    // Sends the request to the running copy and tells whether it gave the answer.
    bool askRunningCopy(const char* request, const char* answer);
    // The running copy's process number, from its lock; 0 when unknown.
    qint64 runningCopy();

    const QString m_key;
    QLockFile m_lock;
    QLocalServer m_server;
};

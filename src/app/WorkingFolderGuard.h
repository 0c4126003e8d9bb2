#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// One running copy for each working folder: copies started from one folder would scan the same
// tree and print its files twice. The first copy holds a lock file beside the settings files,
// where every copy using that folder looks, whoever started it, and listens; a later start from
// the same folder asks it to bring its window up and ends. Copies started from other folders
// run side by side.
class WorkingFolderGuard : public QObject
{
    Q_OBJECT

public:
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

    // The lock file's path for a folder, and the name the running copy listens on.
    static QString lockPathOf(const QString& workingFolder);
    static QString keyOf(const QString& workingFolder);

signals:
    // Another start from this folder wants the window up.
    void raiseRequested();

private:
    bool tookOwnNumbersLock();
    void listen();
    bool askRunningCopy();

    const QString m_key;
    QLockFile m_lock;
    QLocalServer m_server;
};

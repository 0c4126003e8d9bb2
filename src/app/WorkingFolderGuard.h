#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// One running copy for each working folder: copies started from one folder would scan the same
// tree and print its files twice. The first copy holds a lock and listens; a later start from
// the same folder asks it to bring its window up and ends. The key is the folder's canonical
// path, so copies started from other folders, of the same user or not, run side by side.
class WorkingFolderGuard : public QObject
{
    Q_OBJECT

public:
    explicit WorkingFolderGuard(const QString& workingFolder);
    ~WorkingFolderGuard() override;

    // True when this copy is to run: it is the only one for its folder and answers later starts
    // (or the lock cannot be made at all, which must not keep the program from working). False
    // when another copy runs there; it has been asked to bring its window up.
    bool claim();

    // The lock file's and the server's name for a folder.
    static QString keyOf(const QString& workingFolder);

signals:
    // Another start from this folder wants the window up.
    void raiseRequested();

private:
    bool tookOwnNumbersLock();
    void listen();
    void askRunningCopy();

    const QString m_key;
    QLockFile m_lock;
    QLocalServer m_server;
};

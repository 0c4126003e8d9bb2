#include "app/WorkingFolderGuard.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>

Q_LOGGING_CATEGORY(lcInstance, "taluvo.instance", QtInfoMsg)

namespace {

// How long a second start keeps trying to reach the running copy, which may be starting too.
constexpr int kReachMs = 3000;

} // namespace

WorkingFolderGuard::WorkingFolderGuard(const QString& workingFolder)
    : m_key(keyOf(workingFolder)), m_lock(QDir(QDir::tempPath()).filePath(m_key + QStringLiteral(".lock")))
{
    // A live copy holds its lock all day: the lock is stale only when its process is gone,
    // never by its age.
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            emit raiseRequested();
        }
    });
}

WorkingFolderGuard::~WorkingFolderGuard() = default;

QString WorkingFolderGuard::keyOf(const QString& workingFolder)
{
    const QFileInfo folder(workingFolder);
    const QString canonical = folder.canonicalFilePath();
    const QString path = canonical.isEmpty() ? folder.absoluteFilePath() : canonical;
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("taluvoprint-") + QString::fromLatin1(hash.left(24));
}

bool WorkingFolderGuard::claim()
{
    // A lock left by a crashed copy names a process that is gone: tryLock removes it.
    if (m_lock.tryLock(0) || tookOwnNumbersLock()) {
        listen();
        return true;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        qCWarning(lcInstance) << "no lock for this folder, running without one:" << m_lock.fileName();
        return true;
    }
    askRunningCopy();
    return false;
}

bool WorkingFolderGuard::tookOwnNumbersLock()
{
    // A lock naming this very process is a crashed copy's whose process number the system gave
    // out again after a restart (Wine hands out the same low numbers in every session); QLockFile
    // would take it for a live copy, as one of the same name runs under that number.
    qint64 pid = 0;
    return m_lock.error() == QLockFile::LockFailedError && m_lock.getLockInfo(&pid, nullptr, nullptr) &&
           pid == QCoreApplication::applicationPid() && m_lock.removeStaleLockFile() && m_lock.tryLock(0);
}

void WorkingFolderGuard::listen()
{
    // Holding the lock, any socket of that name is a crashed copy's.
    QLocalServer::removeServer(m_key);
    if (!m_server.listen(m_key))
        qCWarning(lcInstance) << "later starts cannot reach this copy:" << m_server.errorString();
}

void WorkingFolderGuard::askRunningCopy()
{
    const QDeadlineTimer deadline(kReachMs);
    QLocalSocket socket;
    while (!deadline.hasExpired()) {
        socket.connectToServer(m_key);
        if (socket.waitForConnected(250)) {
            socket.write("raise\n");
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(1000);
            return;
        }
        socket.abort();
        QThread::msleep(100); // the running copy may hold its lock and not yet listen
    }
    qCWarning(lcInstance) << "the copy running in this folder did not answer:" << socket.errorString();
}

#include "app/WorkingFolderGuard.h"

#include "platform/RunningCopies.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Q_LOGGING_CATEGORY(lcInstance, "taluvo.instance", QtInfoMsg)

namespace {

// How long a second start keeps trying to reach the running copy, which may be starting too.
constexpr int kReachMs = 3000;
// The requests a later start sends, and the running copy's answers, given before it acts.
constexpr char kRaise[] = "raise\n";
constexpr char kRaised[] = "raised\n";
constexpr char kEnd[] = "end\n";
constexpr char kEnding[] = "ending\n";
// How long an ending start waits for the running copy's process to go: it finishes the file at
// hand within 8 s and puts it back within one more.
constexpr int kEndWaitMs = 20000;

} // namespace

WorkingFolderGuard::WorkingFolderGuard(const QString& workingFolder)
    : m_key(keyOf(workingFolder)), m_lock(lockPathOf(workingFolder))
{
    // A live copy holds its lock all day: the lock is stale only when its process is gone,
    // never by its age.
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
            answer(socket); // the request may have come with the connection
        }
    });
}

void WorkingFolderGuard::answer(QLocalSocket* socket)
{
    if (!socket->canReadLine())
        return;
    const bool ending = socket->readLine() == kEnd;
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    // The answer goes out first: bringing the window up may take seconds (a first show under a
    // busy session does), and the later start must not take that for a copy that does not answer.
    socket->write(ending ? kEnding : kRaised);
    socket->waitForBytesWritten(100);
    socket->disconnectFromServer();
    QMetaObject::invokeMethod(
        this, ending ? &WorkingFolderGuard::endRequested : &WorkingFolderGuard::raiseRequested,
        Qt::QueuedConnection);
}

WorkingFolderGuard::~WorkingFolderGuard() = default;

QString WorkingFolderGuard::lockPathOf(const QString& workingFolder)
{
    return QDir(workingFolder).filePath(QStringLiteral("taluvoprint.lock"));
}

QString WorkingFolderGuard::keyOf(const QString& workingFolder)
{
    const QFileInfo folder(workingFolder);
    const QString canonical = folder.canonicalFilePath();
    const QString path = canonical.isEmpty() ? folder.absoluteFilePath() : canonical;
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("taluvoprint-") + QString::fromLatin1(hash.left(24));
}

WorkingFolderGuard::Claim WorkingFolderGuard::claim()
{
    // A lock left by a crashed copy names a process that is gone: tryLock removes it.
    if (m_lock.tryLock(0) || tookOwnNumbersLock()) {
        listen();
        return Claim::Run;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        qCWarning(lcInstance) << "no lock for this folder, running without one:" << m_lock.fileName();
        return Claim::Run;
    }
#ifdef Q_OS_WIN
    // Windows lets the running copy bring its window to the front only when the foreground
    // process, this start the user just made, allows it.
    if (const qint64 pid = runningCopy())
        AllowSetForegroundWindow(static_cast<DWORD>(pid));
#endif
    return askRunningCopy(kRaise, kRaised) ? Claim::Raised : Claim::NotReached;
}

WorkingFolderGuard::Ending WorkingFolderGuard::endRunningCopy()
{
    // Copies of this program file started from other folders, or by another user: an installer
    // elevated with an administrator's password (a standard user's usual way) runs as that
    // administrator, in that user's folder, and the seller's copy holds the files it replaces.
    const QList<qint64> copies = RunningCopies::of(QCoreApplication::applicationFilePath());
    // One out of reach (in another user's session) is told before any copy is asked to end.
    const qint64 ofThisFolder = runningCopy();
    for (const qint64 copy : copies)
        if (copy != ofThisFolder && !RunningCopies::hasWindow(copy)) {
            qCWarning(lcInstance) << "a copy of this program runs out of reach, as process" << copy;
            return Ending::NotEnded;
        }
    const Ending here = endCopyOfThisFolder();
    if (here == Ending::NotEnded)
        return here;
    const QDeadlineTimer deadline(kEndWaitMs);
    bool ended = here == Ending::Ended;
    for (const qint64 copy : copies) {
        if (!RunningCopies::isRunning(copy))
            continue; // the one of this folder, gone already
        if (!RunningCopies::endAsForAnInstaller(copy, deadline))
            return Ending::NotEnded;
        ended = true;
    }
    return ended ? Ending::Ended : Ending::NoneRunning;
}

WorkingFolderGuard::Ending WorkingFolderGuard::endCopyOfThisFolder()
{
    auto free = [this] {
        if (!m_lock.tryLock(0) && !tookOwnNumbersLock())
            return m_lock.error() != QLockFile::LockFailedError; // no lock at all: none to end
        m_lock.unlock();
        return true;
    };
    if (free())
        return Ending::NoneRunning;
    const qint64 pid = runningCopy();
    if (!askRunningCopy(kEnd, kEnding))
        return Ending::NotEnded;
    const QDeadlineTimer deadline(kEndWaitMs);
    while (!free()) {
        if (deadline.hasExpired())
            return Ending::NotEnded;
        QThread::msleep(100);
    }
#ifdef Q_OS_WIN
    // Its lock goes a moment before its process does, which holds the program's files open.
    if (pid > 0) {
        if (const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid))) {
            const DWORD waited =
                WaitForSingleObject(process, static_cast<DWORD>(qMax<qint64>(0, deadline.remainingTime())));
            CloseHandle(process);
            if (waited != WAIT_OBJECT_0)
                return Ending::NotEnded;
        }
    }
#else
    Q_UNUSED(pid);
#endif
    qCInfo(lcInstance) << "the copy running in this folder has ended";
    return Ending::Ended;
}

qint64 WorkingFolderGuard::runningCopy()
{
    qint64 pid = 0;
    return m_lock.getLockInfo(&pid, nullptr, nullptr) ? pid : 0;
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

bool WorkingFolderGuard::askRunningCopy(const char* request, const char* answer)
{
    const QDeadlineTimer deadline(kReachMs);
    QLocalSocket socket;
    while (!deadline.hasExpired()) {
        socket.connectToServer(m_key);
        if (socket.waitForConnected(250)) {
            socket.write(request);
            // A copy stuck in a long step takes the connection but does not answer.
            while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState) {
                const qint64 left = deadline.remainingTime();
                if (left <= 0)
                    break;
                socket.waitForReadyRead(static_cast<int>(qMin<qint64>(left, 250)));
            }
            const bool answered = socket.canReadLine() && socket.readLine() == answer;
            socket.abort();
            if (answered)
                return true;
            qCWarning(lcInstance) << "the copy running in this folder took the call but did not answer";
            return false;
        }
        socket.abort();
        QThread::msleep(100); // the running copy may hold its lock and not yet listen
    }
    qCWarning(lcInstance) << "the copy running in this folder did not answer:" << socket.errorString();
    return false;
}

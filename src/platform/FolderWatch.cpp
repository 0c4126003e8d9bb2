#include "platform/FolderWatch.h"

#include <QByteArray>
#include <QFile>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

FolderWatch::FolderWatch() : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // A quarter of what the system allows the user; 8192, the smallest default, where unknown.
    QFile limit(QStringLiteral("/proc/sys/fs/inotify/max_user_watches"));
    bool known = limit.open(QIODevice::ReadOnly);
    const qsizetype allowed = known ? limit.readAll().trimmed().toLongLong(&known) : 0;
    m_share = (known ? allowed : 8192) / 4;
}

FolderWatch::~FolderWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FolderWatch::watch(int fd)
{
    if (m_fd < 0)
        return -1;
    // Through the open descriptor, so that a folder replaced meanwhile is not the one watched.
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
    const int watch = ::inotify_add_watch(m_fd, path.constData(),
                                          IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                              IN_DELETE_SELF | IN_MOVE_SELF | IN_CLOSE_WRITE | IN_ONLYDIR);
    if (watch < 0 || m_watches.contains(watch))
        return watch; // a folder watched already keeps its watch
    if (m_watches.size() >= m_share) {
        ::inotify_rm_watch(m_fd, watch);
        return -1;
    }
    m_watches.insert(watch);
    return watch;
}

FolderWatch::Notices FolderWatch::takeNotices()
{
    Notices notices;
    if (m_fd < 0)
        return notices;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t size = ::read(m_fd, buffer, sizeof buffer);
        if (size < 0 && errno == EINTR)
            continue;
        if (size <= 0)
            break; // EAGAIN: nothing more queued
        for (ssize_t at = 0; at < size;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            if (event.mask & IN_Q_OVERFLOW) {
                notices.lost = true;
            } else {
                if (event.mask & ~IN_CLOSE_WRITE)
                    notices.watches.insert(event.wd);
                if ((event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) && !(event.mask & IN_ISDIR) &&
                    event.len > 0) {
                    // The name is padded with zeros up to the length given.
                    const char* name = buffer + at + sizeof(inotify_event);
                    notices.closed.append(
                        {event.wd, QFile::decodeName(QByteArray(name, qstrnlen(name, event.len)))});
                }
            }
            if (event.mask & IN_IGNORED)
                m_watches.remove(event.wd); // the system dropped it: the folder is gone
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
    return notices;
}

void FolderWatch::keepOnly(const QSet<int>& inUse)
{
    for (auto it = m_watches.begin(); it != m_watches.end();) {
        if (inUse.contains(*it)) {
            ++it;
        } else {
            ::inotify_rm_watch(m_fd, *it);
            it = m_watches.erase(it);
        }
    }
}

#elif defined(Q_OS_WIN)
#include "platform/FolderStamp.h"

#include <QDir>
#include <windows.h>

#include <optional>
#include <utility>
#include <vector>

struct FolderWatch::Tree
{
    HANDLE folder = INVALID_HANDLE_VALUE;
    QString root; // case-folded
    OVERLAPPED waiting{};
    bool pending = false;
    bool lost = false; // changes went untold since the last notices were taken
    // 64 KiB, the most a call may ask for on a share; DWORD-aligned as the call requires.
    std::vector<DWORD> buffer = std::vector<DWORD>(16384);
};

namespace {

constexpr DWORD kChanges =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE;

} // namespace

FolderWatch::FolderWatch()
{
    // Manual reset: it stays set, as a descriptor stays readable, until the notices are taken.
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event)
        m_fd = reinterpret_cast<qintptr>(event);
}

FolderWatch::~FolderWatch()
{
    stopTree();
    if (m_fd != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_fd));
}

void FolderWatch::stopTree()
{
    if (!m_tree)
        return;
    if (m_tree->pending) {
        // The system writes into the buffer until the call has ended.
        CancelIoEx(m_tree->folder, &m_tree->waiting);
        DWORD size = 0;
        GetOverlappedResult(m_tree->folder, &m_tree->waiting, &size, TRUE);
    }
    CloseHandle(m_tree->folder);
    m_tree.reset();
    m_folders.clear();
}

void FolderWatch::issue()
{
    Tree& tree = *m_tree;
    tree.waiting = OVERLAPPED{};
    tree.waiting.hEvent = reinterpret_cast<HANDLE>(m_fd);
    ResetEvent(tree.waiting.hEvent);
    tree.pending =
        ReadDirectoryChangesW(tree.folder, tree.buffer.data(), DWORD(tree.buffer.size() * sizeof(DWORD)),
                              TRUE, kChanges, nullptr, &tree.waiting, nullptr);
    // Refused (a share that tells nothing): the stamps still tell the folders, and the next
    // watchTree() tries again.
}

namespace {

// Which folder the handle holds, as its volume and file index.
std::optional<std::pair<quint64, quint64>> identityOf(HANDLE folder)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(folder, &info))
        return std::nullopt;
    return std::pair<quint64, quint64>{info.dwVolumeSerialNumber,
                                       (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

} // namespace

void FolderWatch::watchTree(const QString& realRoot)
{
    const QString root = realRoot.toCaseFolded();
    if (m_tree && m_tree->root == root && m_tree->pending) {
        // A root removed and made again under its name is another folder, whose changes the
        // old one's watch never tells.
        const std::optional<FolderStamp> now = folderStamp(realRoot);
        const auto held = identityOf(m_tree->folder);
        if (now && held && held->first == now->device && held->second == now->identity)
            return;
    }
    const bool wasLost = m_tree && m_tree->lost;
    stopTree();
    if (realRoot.isEmpty() || m_fd == -1)
        return;
    const std::wstring native = QDir::toNativeSeparators(realRoot).toStdWString();
    // Sharing everything: the user may still rename or remove what is inside the tree.
    const HANDLE folder = CreateFileW(
        native.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return;
    m_tree = std::make_unique<Tree>();
    m_tree->folder = folder;
    m_tree->root = root;
    m_tree->lost = wasLost;
    issue();
}

int FolderWatch::watch(const QString& realPath)
{
    // A root whose notices the system refused (a share that tells nothing) tells no folder.
    if (!m_tree || !m_tree->pending)
        return -1;
    const QString path = realPath.toCaseFolded();
    QString within;
    if (path != m_tree->root) {
        const QString prefix =
            m_tree->root.endsWith(QLatin1Char('/')) ? m_tree->root : m_tree->root + QLatin1Char('/');
        if (!path.startsWith(prefix))
            return -1;
        within = path.mid(prefix.size());
    }
    const auto known = m_folders.constFind(within);
    if (known != m_folders.constEnd())
        return *known;
    return m_folders[within] = ++m_lastWatch;
}

FolderWatch::Notices FolderWatch::takeNotices()
{
    Notices notices;
    if (!m_tree)
        return notices;
    Tree& tree = *m_tree;
    const bool wasTelling = tree.pending;
    // Each call ended gives what it gathered; changes meanwhile wait in the system for the next.
    for (int calls = 0; tree.pending && calls < 64; ++calls) {
        DWORD size = 0;
        if (!GetOverlappedResult(tree.folder, &tree.waiting, &size, FALSE)) {
            if (GetLastError() == ERROR_IO_INCOMPLETE)
                break;
            tree.lost = true; // ERROR_NOTIFY_ENUM_DIR: more than the buffer held; or the root gone
            issue();
            continue;
        }
        if (size == 0)
            tree.lost = true;
        const auto* bytes = reinterpret_cast<const char*>(tree.buffer.data());
        for (DWORD at = 0; at < size;) {
            const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(bytes + at);
            const QString path = QDir::fromNativeSeparators(
                QString::fromWCharArray(change->FileName, int(change->FileNameLength / sizeof(WCHAR))));
            const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
            const int folder = m_folders.value(slash < 0 ? QString() : path.first(slash).toCaseFolded(), -1);
            const QString name = path.mid(slash + 1);
            switch (change->Action) {
            case FILE_ACTION_REMOVED:
            case FILE_ACTION_RENAMED_OLD_NAME:
                if (const int gone = m_folders.value(path.toCaseFolded(), -1); gone >= 0)
                    notices.watches.insert(gone);
                break;
            case FILE_ACTION_ADDED:
            case FILE_ACTION_RENAMED_NEW_NAME:
            case FILE_ACTION_MODIFIED:
                // Written or moved in; whether a writer still holds it open is asked of the file.
                if (folder >= 0)
                    notices.closed.append({folder, name});
                break;
            default:
                break;
            }
            if (folder >= 0 && change->Action != FILE_ACTION_MODIFIED)
                notices.watches.insert(folder);
            if (change->NextEntryOffset == 0)
                break;
            at += change->NextEntryOffset;
        }
        issue();
    }
    notices.lost = std::exchange(tree.lost, false);
    if (!tree.pending) {
        // The system stopped telling (a share gone away): what changed until the next watch
        // goes untold.
        notices.lost = notices.lost || wasTelling;
        stopTree(); // opened again by the next watchTree()
    }
    return notices;
}

void FolderWatch::keepOnly(const QSet<int>& inUse)
{
    m_folders.removeIf([&](const auto& folder) { return !inUse.contains(folder.value()); });
}

#else

FolderWatch::FolderWatch() = default;
FolderWatch::~FolderWatch() = default;

int FolderWatch::watch(int)
{
    return -1;
}

FolderWatch::Notices FolderWatch::takeNotices()
{
    return {};
}

void FolderWatch::keepOnly(const QSet<int>&) {}

#endif

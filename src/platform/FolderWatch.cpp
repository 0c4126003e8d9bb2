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
                                          IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                              IN_MOVE_SELF | IN_CLOSE_WRITE | IN_ONLYDIR);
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
                if ((event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) && !(event.mask & IN_ISDIR) && event.len > 0) {
                    // The name is padded with zeros up to the length given.
                    const char* name = buffer + at + sizeof(inotify_event);
                    notices.closed.append({event.wd, QFile::decodeName(QByteArray(name, qstrnlen(name, event.len)))});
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

#include "support/HangingMount.h"

#include <QFile>
#include <utility>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

// A FUSE mount whose daemon is this very object, which never reads its requests: the kernel
// holds every look at the mount until the device is closed, which fails them all.
HangingMount::HangingMount()
{
    m_device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (m_device < 0) {
        m_problem = QStringLiteral("/dev/fuse: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    const std::string options = "fd=" + std::to_string(m_device) +
                                ",rootmode=40000,user_id=" + std::to_string(::getuid()) +
                                ",group_id=" + std::to_string(::getgid());
    if (::mount("taluvo-test", QFile::encodeName(m_dir.path()).constData(), "fuse", MS_NOSUID | MS_NODEV,
                options.c_str()) != 0) {
        m_problem = QStringLiteral("no mount: ") + QString::fromLocal8Bit(std::strerror(errno));
        ::close(std::exchange(m_device, -1));
        return;
    }
    m_mounted = true;
}

HangingMount::~HangingMount()
{
    release();
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void HangingMount::release()
{
    const int device = std::exchange(m_device, -1);
    if (device >= 0)
        ::close(device);
}

#else

HangingMount::HangingMount() : m_problem(QStringLiteral("a FUSE mount is made on Linux only")) {}
HangingMount::~HangingMount() = default;
void HangingMount::release() {}

#endif

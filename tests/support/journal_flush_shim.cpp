// Loaded before the C library (LD_PRELOAD), it makes the disk fail the print journal's flushes:
// with TALUVO_JOURNAL_FLUSH_FAILS_FROM=N, the Nth fdatasync of a file named taluvoprint.journal
// (or its compacted copy) and every later one fail with EIO. TALUVO_JOURNAL_FLUSH_COUNT names a
// file that gets one line per such flush, failed or not, so that a healthy run tells how many
// there are. Other files' flushes go through untouched.
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

std::atomic<long> journalFlushes{0};

bool isJournal(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t size = ::readlink(link, path, sizeof path - 1);
    if (size <= 0)
        return false;
    path[size] = '\0';
    return std::strstr(path, "taluvoprint.journal") != nullptr;
}

} // namespace

extern "C" int fdatasync(int fd)
{
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fdatasync"));
    if (!isJournal(fd))
        return real(fd);
    const long flush = ++journalFlushes;
    if (const char* count = std::getenv("TALUVO_JOURNAL_FLUSH_COUNT")) {
        if (FILE* file = std::fopen(count, "a")) {
            std::fputs("flush\n", file);
            std::fclose(file);
        }
    }
    const char* from = std::getenv("TALUVO_JOURNAL_FLUSH_FAILS_FROM");
    if (from && flush >= std::atol(from)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

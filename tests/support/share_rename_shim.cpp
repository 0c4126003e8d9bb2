// Loaded before the C library (LD_PRELOAD), it makes this machine's disk behave like a network
// share for renames: renameat2 refuses its flags as the Linux NFS and SMB clients do, and, with
// TALUVO_SHARE_LINKS=none, hard links are refused as on SMB.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

extern "C" int renameat2(int, const char*, int, const char*, unsigned int flags)
{
    if (flags != 0) {
        errno = EINVAL;
        return -1;
    }
    errno = ENOSYS; // nothing of the program asks for a rename without flags through it
    return -1;
}

extern "C" int link(const char*, const char*)
{
    const char* links = std::getenv("TALUVO_SHARE_LINKS");
    if (links && std::strcmp(links, "none") == 0) {
        errno = EPERM;
        return -1;
    }
    // A share with links: they would work, and a claim that uses them is what the test catches.
    std::fputs("link() called: a claim must not link and unlink\n", stderr);
    std::abort();
}

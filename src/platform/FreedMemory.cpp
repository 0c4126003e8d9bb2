/*
 * Calls glibc's malloc_trim where it exists and compiles to an empty function elsewhere.
 */
#include "platform/FreedMemory.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX) && defined(__GLIBC__)
#include <malloc.h>
#endif

void releaseFreedMemory()
{
#if defined(Q_OS_LINUX) && defined(__GLIBC__)
    malloc_trim(0);
#endif
}

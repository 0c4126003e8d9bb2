/*
 * Answers from the platform built for, without probing for a console.
 */
#include "platform/ConsoleReach.h"

#include <QtGlobal>

bool standardErrorReachesTheUser()
{
#ifdef Q_OS_WIN
    return false;
#else
    return true;
#endif
}

/*
 * Picks the autostart implementation at compile time, so callers see just the SessionStart
 * interface and own the object.
 */
#include "platform/SessionStart.h"

#ifdef Q_OS_WIN
#include "platform/windows/RunKeyAutostart.h"
#else
#include "platform/XdgAutostart.h"
#endif

std::unique_ptr<SessionStart> systemSessionStart()
{
#ifdef Q_OS_WIN
    return std::make_unique<RunKeyAutostart>();
#else
    return std::make_unique<XdgAutostart>();
#endif
}

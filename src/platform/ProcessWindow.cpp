#include "platform/ProcessWindow.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

void hideProcessWindow(QProcess& process)
{
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* args) { args->flags |= CREATE_NO_WINDOW; });
#else
    Q_UNUSED(process);
#endif
}

#include "platform/ProcessWindow.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

void hideProcessWindow(QProcess& process)
{
#ifdef Q_OS_WIN
    // CREATE_NO_WINDOW hides console programs only; a windowed one (SumatraPDF) is told to
    // start hidden through its start-up information.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        args->flags |= CREATE_NO_WINDOW;
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_HIDE;
    });
#else
    Q_UNUSED(process);
#endif
}

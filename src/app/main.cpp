#include "app/AppInfo.h"
#include "app/DesktopStart.h"
#include "app/ImageList.h"
#include "app/WindowScale.h"
#include "app/SessionEnd.h"
#include "app/StartWithSession.h"
#include "app/TForm1.h"
#include "app/TrayIcon.h"
#include "app/TrayNotices.h"
#include "app/WorkingFolderGuard.h"
#include "cycle/DisplaySignals.h"
#include "cycle/FileClaims.h"
#include "cycle/LogTexts.h"
#include "cycle/PrintHistory.h"
#include "cycle/SharedWalk.h"
#include "engine/Engine.h"
#include "platform/AllocatorTuning.h"
#include "platform/ConsoleReach.h"
#include "platform/EndSignals.h"
#include "platform/HeadlessDisplay.h"
#include "platform/ProgramLauncher.h"
#include "platform/SessionStart.h"
#include "platform/SystemRandom.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtPrinters.h"
#include "platform/qt/SystemPrinterQueues.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Q_LOGGING_CATEGORY(lcStart, "taluvo.start", QtInfoMsg) // QT_LOGGING_RULES="taluvo.start.debug=true"

namespace {

// How long the file at hand may take to finish once the program is told to end, and what it
// takes to put it back after that: the program is gone within 10 s.
constexpr std::chrono::seconds kEndWithin{8};
constexpr std::chrono::seconds kEndMargin{1};

int run(int argc, char* argv[])
{
    keepFreedMemoryForReuse();
    const bool headless = selectOffscreenWithoutDisplay();
    scaleWindowToScreens({TForm1::kClientWidth, TForm1::kClientHeight});

    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    // Closing the window only hides it: the program ends through "Finalizar" alone.
    QApplication::setQuitOnLastWindowClosed(false);
    if (const QString problem = DesktopStart::enterIfAsked(QCoreApplication::arguments()); !problem.isEmpty())
        std::cerr << problem.toStdString() << std::endl;
    if (headless)
        std::cerr << "Taluvo Print: nenhuma tela encontrada (sem X nem Wayland); os ciclos rodam sem janela."
                  << std::endl;
    // A second copy in the same working folder would print the same files again: it brings the
    // running copy's window up instead, and ends before it builds a window or runs a cycle.
    WorkingFolderGuard guard(QDir::currentPath());
    // An installer replacing the program's files ends the copy running here first.
    if (QCoreApplication::arguments().contains(WorkingFolderGuard::kEndSwitch))
        return static_cast<int>(guard.endRunningCopy());
    switch (guard.claim()) {
    case WorkingFolderGuard::Claim::Run:
        break;
    case WorkingFolderGuard::Claim::Raised:
        std::cerr << "Taluvo Print: já está aberto nesta pasta; a janela dele foi trazida à frente."
                  << std::endl;
        return 0;
    case WorkingFolderGuard::Claim::NotReached: {
        // Another user's copy, or one too busy to answer: the window did not come up, and a
        // user who saw nothing happen would start it again and again.
        const QString text = QStringLiteral(
            "O Taluvo Print já está aberto nesta pasta, mas não respondeu: pode ter sido aberto por "
            "outro usuário ou estar ocupado. Esta cópia não vai rodar, para não imprimir os mesmos "
            "arquivos duas vezes.");
        std::cerr << "Taluvo Print: " << text.toStdString() << std::endl;
        if (!standardErrorReachesTheUser())
            QtDialogs(kApplicationTitle).error(text);
        return 1;
    }
    }

    QtPrinters printers;       // the cycles'
    QtPrinters windowPrinters; // the "Configurar Impressora" button's, on the window's thread
    QtDialogs dialogs(kApplicationTitle);
    QtDesktop desktop;
    SystemRandom random;
    SystemClock clock;
    const SystemFolderTimeTrust folderTimes;
    // One listing of the source tree serves all of a cycle's searches; idle cycles read again
    // only the folders that changed.
    SharedWalk finder(clock, folderTimes);
    ProgramLauncher programs({QCoreApplication::applicationDirPath()});
    // Requested when the program is told to end; the cycle and its programs follow it.
    StopRequest stop;
    CycleProgress progress(stop);
    // Windows: where Ghostscript's and SumatraPDF's own installers put them.
    const std::unique_ptr<InstallPlaces> installPlaces = systemInstallPlaces();
    programs.setInstallPlaces(installPlaces.get());
    programs.setStopRequest(&stop);
    programs.setWatcher(&progress);

    const bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    // A window owned by another, hidden one gets no taskbar button of its own. Without a tray
    // the taskbar is the only way back to a minimised window, so the window keeps its button.
    QWidget taskbarOwner;
    if (trayAvailable)
        taskbarOwner.winId();

    Settings settings;
    PrintLog log(clock);
    HeaderBarcodes header;
    DisplaySignals display;
    // Beside the settings: what a killed run left half done is finished by this one.
    Journal journal(QDir::current().filePath(Journal::kFileName));
    FileClaims claims(random, journal, clock);
    Engine engine({settings, log, header, display, printers, random, clock, finder, programs, dialogs,
                   desktop, claims, progress});
    TForm1 Form1(engine, windowPrinters, display, QDir::currentPath(), trayAvailable,
                 trayAvailable ? &taskbarOwner : nullptr);
    QApplication::setWindowIcon(QIcon(Pictures::kAppIcon));
    const std::unique_ptr<SessionStart> sessionStart = systemSessionStart();
    // The session starts this copy as it was started now: its settings are those of this folder.
    StartWithSession startWithSession(
        Form1.trayIcon(), *sessionStart, dialogs, QCoreApplication::applicationFilePath(),
        DesktopStart::argumentsOfThisStart(QCoreApplication::arguments(), QDir::currentPath()));
    const SystemPrinterQueues queues;
    Form1.setPrinterQueues(queues);
    Form1.FormCreate();
    if (const int interrupted = claims.interruptedCount())
        Form1.trayIcon().notify(TrayNotices::kInterruptedTitle, TrayNotices::interruptedRun(interrupted));
    Form1.followNotices(finder.noticeDescriptor());
    // The print log of earlier runs comes back before the first cycle.
    PrintHistory history(log, QDir::current().filePath(PrintHistory::kFileName));
    history.restore();
    for (const QString& reprinted : claims.interruptedReprints())
        log.add(LogTexts::kReprint + reprinted + LogTexts::kInterrupted);
    // On the disk before their records close: a kill right now still leaves them named.
    log.markFileEnded();
    claims.interruptedReprintsNamed();
    // The program starts in the tray; where there is none, it must not start unreachable.
    if (!trayAvailable)
        Form1.MenuItem1Click();
    QObject::connect(&guard, &WorkingFolderGuard::raiseRequested, &Form1, [&Form1] {
        qCDebug(lcStart) << "started again from this folder: bringing the window up";
        Form1.MenuItem1Click();
    });
    // A session's end or a shutdown ends the program as "Finalizar" does, and so does an
    // installer about to replace its files.
    EndSignals endSignals(&stop, kEndWithin);
    QObject::connect(&endSignals, &EndSignals::endRequested, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&guard, &WorkingFolderGuard::endRequested, &app, [&stop] {
        qCDebug(lcStart) << "asked to end by a later start from this folder";
        stop.request(StopRequest::Clock::now() + kEndWithin);
        QCoreApplication::exit(0);
    });
#if defined(Q_OS_WIN) && !defined(QT_NO_SESSIONMANAGER)
    // Windows asks before the session ends, and the program may be ended soon after its answer:
    // the file at hand is finished first. The end comes when Windows says the session ends, and
    // another program may cancel it meanwhile. (Linux sessions send SIGTERM.)
    SessionEnd sessionEnd(Form1, stop, kEndWithin);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &sessionEnd,
                     [&sessionEnd](QSessionManager&) { sessionEnd.query(); });
#endif
    QTimer::singleShot(0, [] { qCDebug(lcStart) << "ready"; }); // the benchmark times start-up by it
    const int status = app.exec();
    // The file at hand is finished if its programs end in time, and otherwise put back as it was
    // found; the files not yet begun are left for the next start.
    stop.request(StopRequest::Clock::now() + kEndWithin);
    if (!Form1.finishWork(kEndWithin + kEndMargin)) {
        // Never kept from ending: the session would kill it anyway, with less in order.
        std::cerr << "Taluvo Print: o trabalho em andamento não terminou a tempo." << std::endl;
        std::_Exit(status);
    }
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    const int status = run(argc, argv);
#ifdef Q_OS_WIN
    // Everything is saved and closed by now. What Windows does next to end a process, calling
    // each library's unload code, was seen to hang for good under Wine (about one end in six),
    // holding the program's files while an installer waits for them: the process ends here.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
#endif
    return status;
}

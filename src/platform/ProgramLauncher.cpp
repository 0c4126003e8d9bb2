#include "platform/ProgramLauncher.h"

#include "platform/HelperNames.h"
#include "platform/ProcessEnd.h"
#include "platform/ProcessWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>

Q_LOGGING_CATEGORY(lcPrograms, "taluvo.programs", QtInfoMsg) // debug lines on request (QT_LOGGING_RULES)

ProgramLauncher::ProgramLauncher(QStringList ownFolders, std::chrono::milliseconds bound)
    : m_ownFolders(std::move(ownFolders)), m_bound(bound)
{
}

namespace {

QString withoutSurroundingQuotes(const QString& program)
{
    const QLatin1Char quote('"');
    if (program.size() >= 2 && program.startsWith(quote) && program.endsWith(quote))
        return program.sliced(1, program.size() - 2);
    return program;
}

} // namespace

// The wording follows the lookup in resolve and findNear, so a change to the places searched there
// needs a change here.
QString ProgramLauncher::placesLooked(const QString& given) const
{
    const QString program = withoutSurroundingQuotes(given);
    if (program.contains(QLatin1Char('/')) || program.contains(QDir::separator()))
        return QStringLiteral("em %1").arg(QDir::toNativeSeparators(program));
    if (m_places && hasInstallPlaces(program))
        return QStringLiteral("na pasta do programa, na pasta de trabalho, no PATH nem onde o instalador o coloca");
    return QStringLiteral("na pasta do programa, na pasta de trabalho nem no PATH");
}

QString ProgramLauncher::resolve(const QString& given) const
{
    const QString program = withoutSurroundingQuotes(given);
    if (program.isEmpty())
        return {};
    // A name with a separator is a path: it is checked as it stands, a relative one against the
    // working folder, and never searched for elsewhere.
    if (program.contains(QLatin1Char('/')) || program.contains(QDir::separator())) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    // A program found nearby ends the search; without install places an empty result ends it too,
    // as the last step dereferences m_places.
    if (const QString near = findNear(program); !near.isEmpty() || !m_places)
        return near;
    // A Ghostscript saved under the other console name: the one installed is the one to run.
    if (const QString other = otherGhostscriptName(program); !other.isEmpty())
        if (const QString near = findNear(other); !near.isEmpty())
            return near;
    return findInstalled(program, *m_places);
}

QString ProgramLauncher::findNear(const QString& program) const
{
    // The program's own folder, then the working folder, then the search path, as Windows
    // looks a program up (where a name without an extension also finds its ".exe"): a
    // spooler kept beside the settings files is found too. In each folder any name the helper
    // goes by will do, the one asked for first.
    const QStringList names = helperNames(program);
    const QStringList nearFolders = m_ownFolders + QStringList{QDir::currentPath()};
    const QStringList pathFolders =
        qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QStringList& folders : {nearFolders, pathFolders}) {
        for (const QString& folder : folders) {
            for (const QString& name : names)
                if (const QString found = QStandardPaths::findExecutable(name, {folder}); !found.isEmpty())
                    return found;
            // Checked within each folder, so a versioned download in an early folder wins over a
            // plain name in a later one.
            if (const QString versioned = newestVersionedHelper(program, folder); !versioned.isEmpty())
                return versioned;
        }
    }
    return {};
}

// Polls every 10 ms for up to half a second and returns at once when the request is already there.
// It asks requested(), not deadlinePassed() as stopDue does, since a helper may die before the
// deadline.
bool ProgramLauncher::endArrives() const
{
    using namespace std::chrono;
    constexpr milliseconds kGrace{500};
    if (!m_stop)
        return false;
    const steady_clock::time_point until = steady_clock::now() + kGrace;
    while (!m_stop->requested() && steady_clock::now() < until)
        QThread::msleep(10);
    return m_stop->requested();
}

ProgramResult ProgramLauncher::ExecutarPrograma(const QString& program, const QStringList& items) const
{
    if (stopDue())
        return {0, false, false, true};
    const QString path = resolve(program);
    if (path.isEmpty()) {
        if (withoutSurroundingQuotes(program).isEmpty())
            throw ProgramStartError("Nenhum programa informado");
        throw ProgramNotFound(withoutSurroundingQuotes(program), placesLooked(program));
    }

    QProcess process;
    process.setProgram(path);
    process.setArguments(items);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    hideProcessWindow(process);
    qCDebug(lcPrograms) << "starting" << path << items;
    process.start();
    if (!process.waitForStarted(-1)) {
        // The stages tell such a file's error without the reason: it is kept here.
        qCWarning(lcPrograms) << path << "could not be started:" << process.errorString();
        throw ProgramStartError(QStringLiteral("Não foi possível iniciar %1: %2")
                                    .arg(program, process.errorString())
                                    .toStdString());
    }

    using namespace std::chrono;
    constexpr milliseconds kSlice{100};
    const steady_clock::time_point started = steady_clock::now();
    seconds told{0};
    for (;;) {
        const milliseconds ran = duration_cast<milliseconds>(steady_clock::now() - started);
        const milliseconds wait = std::clamp(m_bound - ran, milliseconds{1}, kSlice);
        if (waitForProcessEnd(process, static_cast<int>(wait.count()))) {
            ProgramResult result{process.exitCode(), process.exitStatus() == QProcess::CrashExit, false};
            // A session's end signals the program and its helpers at once, in no set order: a
            // helper that died by a signal while the program's own end arrives was ended by the
            // end, not by its file.
            if (result.crashed && endArrives()) {
                qCWarning(lcPrograms) << path << "ended with the program";
                result.stopped = true;
            }
            return result;
        }
        const steady_clock::duration elapsed = steady_clock::now() - started;
        const bool stopping = stopDue();
        if (stopping || elapsed >= m_bound) {
            if (stopping)
                qCWarning(lcPrograms) << path << "was ended: the program is ending";
            else
                qCWarning(lcPrograms)
                    << path << "did not end within" << m_bound.count() << "ms and was ended";
            process.kill();
            waitForProcessEnd(process, -1);
            return {process.exitCode(), true, !stopping, stopping};
        }
        const seconds whole = duration_cast<seconds>(elapsed);
        if (m_watcher && whole > told) {
            told = whole;
            m_watcher->programRunning(program, items, whole);
        }
    }
}

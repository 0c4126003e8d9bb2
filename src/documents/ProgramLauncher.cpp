/*
 * Runs an external program to its end and reports how it ended. ExecutarPrograma has resolve turn
 * the name into a full path, starts that path and blocks the calling thread until the program
 * exits or outlives m_bound. A failed lookup, a failed start and an overrun all throw
 * ProgramStartError; a non-zero exit code or a crash comes back in the result.
 */
#include "documents/ProgramLauncher.h"

#include "platform/ProcessWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcPrograms, "taluvo.programs", QtInfoMsg) // debug lines on request (QT_LOGGING_RULES)

ProgramLauncher::ProgramLauncher(QStringList ownFolders, std::chrono::milliseconds bound)
    : m_ownFolders(std::move(ownFolders)), m_bound(bound)
{
}

QString ProgramLauncher::resolve(const QString& program) const
{
    if (program.isEmpty())
        return {};
    const QFileInfo given(program);
    // A name with a separator is taken as a path and never searched for: "tools/x.exe" counts only
    // relative to the current folder, not to m_ownFolders.
    if (program.contains(QLatin1Char('/')) || program.contains(QDir::separator()))
        return given.isFile() && given.isExecutable() ? given.absoluteFilePath() : QString();
    for (const QString& folder : m_ownFolders) {
        const QFileInfo candidate(QDir(folder).filePath(program));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(program);
}

ProgramResult ProgramLauncher::ExecutarPrograma(const QString& program, const QStringList& items) const
{
    const QString path = resolve(program);
    if (path.isEmpty())
        throw ProgramStartError(QStringLiteral("Programa não encontrado: %1").arg(program).toStdString());

    QProcess process;
    process.setProgram(path);
    process.setArguments(items);
    // A program that reads its input meets the end of file at once instead of waiting for the
    // bound.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    hideProcessWindow(process);
    qCDebug(lcPrograms) << "starting" << path << items;
    process.start();
    if (!process.waitForStarted(-1))
        throw ProgramStartError(QStringLiteral("Não foi possível iniciar %1: %2")
                                    .arg(program, process.errorString())
                                    .toStdString());
    if (!process.waitForFinished(static_cast<int>(m_bound.count()))) {
        process.kill();
        // Waits without limit for the killed process to be gone, so that QProcess is not destroyed
        // while it still runs.
        process.waitForFinished(-1);
        throw ProgramStartError(
            QStringLiteral("%1 não terminou a tempo e foi encerrado").arg(program).toStdString());
    }
    return {process.exitCode(), process.exitStatus() == QProcess::CrashExit};
}

#include "platform/ProgramLauncher.h"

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

namespace {

QString withoutSurroundingQuotes(const QString& program)
{
    const QLatin1Char quote('"');
    if (program.size() >= 2 && program.startsWith(quote) && program.endsWith(quote))
        return program.sliced(1, program.size() - 2);
    return program;
}

} // namespace

QString ProgramLauncher::resolve(const QString& given) const
{
    const QString program = withoutSurroundingQuotes(given);
    if (program.isEmpty())
        return {};
    if (program.contains(QLatin1Char('/')) || program.contains(QDir::separator())) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    // The program's own folder, then the working folder, then the search path, as Windows
    // looks a program up (where a name without an extension also finds its ".exe"): a
    // spooler kept beside the settings files is found too.
    const QString near = QStandardPaths::findExecutable(program, m_ownFolders + QStringList{QDir::currentPath()});
    return near.isEmpty() ? QStandardPaths::findExecutable(program) : near;
}

ProgramResult ProgramLauncher::ExecutarPrograma(const QString& program, const QStringList& items) const
{
    const QString path = resolve(program);
    if (path.isEmpty())
        throw ProgramStartError(QStringLiteral("Programa não encontrado: %1").arg(program).toStdString());

    QProcess process;
    process.setProgram(path);
    process.setArguments(items);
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
        qCWarning(lcPrograms) << path << "did not end within" << m_bound.count() << "ms and was ended";
        process.kill();
        process.waitForFinished(-1);
        return {process.exitCode(), true, true};
    }
    return {process.exitCode(), process.exitStatus() == QProcess::CrashExit, false};
}

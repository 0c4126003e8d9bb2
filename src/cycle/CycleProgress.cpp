/*
 * Turns what the stages and the program launcher report into the status texts sent out through
 * working(). A stage's Files object counts its paths, then begin() stores the current file's name
 * and tells its position. programRunning() reads that stored name to say which file a slow program
 * is busy with. Files' destructor empties it, so a program run after the stage is not told with
 * that stage's last file.
 */
#include "cycle/CycleProgress.h"

#include "cycle/HandledName.h"

#include <QMutexLocker>

namespace {

// The name without its folders, whichever separator the path was written with.
QString fileNameOf(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

} // namespace

CycleProgress::CycleProgress(const StopRequest& stop, QObject* parent) : QObject(parent), m_stop(stop) {}

CycleProgress::Files::Files(CycleProgress& progress, const QStringList& paths) : m_progress(progress)
{
    for (const QString& path : paths)
        m_count += !isHandledPath(path);
}

CycleProgress::Files::~Files()
{
    m_progress.setFile({});
}

bool CycleProgress::Files::begin(const QString& path)
{
    if (m_progress.stopRequested())
        return false;
    ++m_position;
    const QString name = fileNameOf(path);
    m_progress.setFile(name);
    // The total is never told below the position: with 2 files counted and a third begun, the text
    // reads "3 de 3".
    emit m_progress.working(
        QStringLiteral("Imprimindo %1 de %2: %3")
            .arg(QString::number(m_position), QString::number(std::max(m_count, m_position)), name));
    return true;
}

void CycleProgress::setFile(const QString& name)
{
    const QMutexLocker lock(&m_mutex);
    m_fileName = name;
}

QString CycleProgress::programLabel(const QString& program)
{
    QString name = fileNameOf(program);
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.sliced(1, name.size() - 2);
    else if (name.endsWith(QLatin1Char('"')))
        name.chop(1); // the closing quote of a quoted path whose folders were cut
    // Just the comparisons use the lowered stem: "GSWIN64C.EXE" becomes "gswin64c" and matches
    // "gs", while an unknown program is told with its own case and extension.
    QString stem = name.toLower();
    if (stem.endsWith(QLatin1String(".exe")))
        stem.chop(4);
    if (stem.startsWith(QLatin1String("gs")))
        return QStringLiteral("Ghostscript");
    if (stem == QLatin1String("sumatra") || stem == QLatin1String("sumatrapdf"))
        return QStringLiteral("SumatraPDF");
    return name;
}

void CycleProgress::programRunning(const QString& program, const QStringList& items, std::chrono::seconds elapsed)
{
    if (elapsed < kTellAfter)
        return;
    QString name;
    {
        // The name is copied and the lock released before working() is emitted: the mutex is not
        // recursive, so a directly connected slot that led back here would deadlock.
        const QMutexLocker lock(&m_mutex);
        name = m_fileName;
    }
    // A program run outside a stage (a reprint) works on the file it is given last.
    if (name.isEmpty() && !items.isEmpty())
        name = fileNameOf(items.last());
    emit working(QStringLiteral("%1 trabalhando há %2 s em %3")
                     .arg(programLabel(program), QString::number(static_cast<qint64>(elapsed.count())), name));
}

#include "cycle/WriteSettling.h"

#include "cycle/HandledName.h"
#include "platform/FileInUse.h"

#include <QFileInfo>
#include <algorithm>

namespace WriteSettling {

namespace {

// Within the span either way: a time slightly ahead of the clock (a share's own clock) counts
// as recent too, one far ahead is not trusted to mean anything.
bool within(const QDateTime& time, const QDateTime& now, qint64 spanMs)
{
    const qint64 age = time.msecsTo(now);
    return age > -spanMs && age < spanMs;
}

} // namespace

bool isStillBeingWritten(const QString& path, const QDateTime& now)
{
    const QFileInfo file(path);
    if (!file.exists())
        return false; // the stages report a file that vanished
    const QDateTime changed = file.lastModified();
    if (within(changed, now, kQuietMs))
        return true;
    if (file.size() == 0 && within(changed, now, kEmptyMs))
        return true;
    for (const char* partial : {".part", ".crdownload"})
        if (QFileInfo::exists(path + QLatin1String(partial)))
            return true;
    return isOpenForWritingElsewhere(path);
}

bool keepSettled(QStringList& paths, const QDateTime& now)
{
    bool anyToHandle = false;
    const auto settled = std::remove_if(paths.begin(), paths.end(), [&](const QString& path) {
        if (isHandledPath(path))
            return false;
        if (isStillBeingWritten(path, now))
            return true;
        anyToHandle = true;
        return false;
    });
    paths.erase(settled, paths.end());
    return anyToHandle;
}

} // namespace WriteSettling

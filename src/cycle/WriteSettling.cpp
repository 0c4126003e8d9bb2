#include "cycle/WriteSettling.h"

#include "cycle/HandledName.h"
#include "platform/FileInUse.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// How long the clock has run from `since` to `now`; a clock set back counts as no time.
qint64 elapsedMs(const QDateTime& since, const QDateTime& now)
{
    return qMax<qint64>(0, since.msecsTo(now));
}

} // namespace

WriteSettling::WriteSettling(const Clock& clock, FileFinder& finder) : m_clock(clock), m_finder(finder) {}

WriteSettling::Look& WriteSettling::look(const QString& path, qint64 size, const QDateTime& modified,
                                         const QDateTime& now)
{
    Look& look = m_looks[path];
    // A clock set back would otherwise hold every file for as long as it went back.
    if (look.size != size || look.modified != modified || look.unchangedSince > now)
        look = {size, modified, now, now, false};
    look.lastLook = now;
    return look;
}

bool WriteSettling::hasRunningPartial(const QString& path, const QDateTime& now)
{
    for (const char* suffix : {".part", ".crdownload"}) {
        const QFileInfo partial(path + QLatin1String(suffix));
        if (!partial.exists())
            continue;
        const Look& seen = look(partial.filePath(), partial.size(), partial.lastModified(), now);
        if (elapsedMs(seen.unchangedSince, now) < kAbandonedPartialMs)
            return true;
    }
    return false;
}

bool WriteSettling::isStillBeingWritten(const QString& path, const QDateTime& now, bool closed)
{
    const QFileInfo file(path);
    if (!file.exists()) {
        m_looks.remove(path);
        return false; // the stages report a file that vanished
    }
    Look& seen = look(path, file.size(), file.lastModified(), now);
    if (hasRunningPartial(path, now))
        return true;
    const qint64 quiet = elapsedMs(seen.unchangedSince, now);
    // A browser closes its empty placeholder long before the download is over.
    if (file.size() == 0)
        return quiet < kEmptyMs;
    if (!seen.complete && !closed && quiet < kQuietMs)
        return true;
    // Closed by one writer, or left alone for a while, yet still open in another program.
    if (isOpenForWritingElsewhere(path))
        return true;
    seen.complete = true;
    return false;
}

void WriteSettling::forgetOld(const QDateTime& now)
{
    if (m_lastForgetting.isValid() && qAbs(m_lastForgetting.msecsTo(now)) < kForgetMs)
        return;
    m_lastForgetting = now;
    // Either way: after the clock was set back, whatever it dated is stale too.
    m_looks.removeIf([&](const auto& entry) { return qAbs(entry.value().lastLook.msecsTo(now)) >= kForgetMs; });
    m_closed.removeIf([&](const auto& entry) { return qAbs(entry.value().msecsTo(now)) >= kForgetMs; });
}

bool WriteSettling::keepSettled(QStringList& paths)
{
    const QDateTime now = m_clock.now();
    for (const QString& path : m_finder.takeClosedFiles())
        m_closed.insert(path, now);
    bool anyToHandle = false;
    const auto settled = std::remove_if(paths.begin(), paths.end(), [&](const QString& path) {
        if (isHandledPath(path))
            return false;
        const bool closed = m_closed.remove(path);
        if (isStillBeingWritten(path, now, closed))
            return true;
        anyToHandle = true;
        return false;
    });
    paths.erase(settled, paths.end());
    forgetOld(now);
    return anyToHandle;
}

#include "cycle/HeldFiles.h"

namespace {

// A file not tried for this long was let go or removed long ago.
constexpr qint64 kForgetMs = 10 * 60 * 1000;

} // namespace

bool HeldFiles::refusedQuietly(const QString& path, const FileStamp& stamp)
{
    const QDateTime now = m_clock.now();
    m_held.removeIf([&](const auto& held) { return qAbs(held.value().last.msecsTo(now)) >= kForgetMs; });
    Held& held = m_held[path];
    // A clock set back would otherwise keep the file quiet for as long as it went back.
    if (!held.since.isValid() || held.stamp != stamp || held.since > now)
        held = {stamp, now, now};
    held.last = now;
    return held.since.msecsTo(now) < kQuietMs;
}

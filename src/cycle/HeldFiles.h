#pragma once

#include "cycle/FileStamp.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QHash>
#include <QString>

// A file another program holds open for a moment (an antivirus scanning a fresh download, a
// viewer) refuses its new name; nothing of it ran, so every cycle tries it again. Only a file
// held past kQuietMs is news to the user.
class HeldFiles
{
public:
    static constexpr qint64 kQuietMs = 30000;

    explicit HeldFiles(const Clock& clock) : m_clock(clock) {}

    // Its claim was refused just now: true while that has lasted less than kQuietMs. A new file
    // under the same name starts anew.
    bool refusedQuietly(const QString& path, const FileStamp& stamp);
    // Claimed or gone: a later refusal starts anew.
    void forget(const QString& path) { m_held.remove(path); }

private:
    struct Held
    {
        FileStamp stamp;
        QDateTime since;
        QDateTime last;
    };
    const Clock& m_clock;
    QHash<QString, Held> m_held;
};

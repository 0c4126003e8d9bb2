#include "cycle/CycleReport.h"

#include "cycle/LogTexts.h"
#include "cycle/PrintLog.h"

#include <QFileInfo>

CycleReport::CycleReport(PrintLog& log, const Clock& clock) : m_log(log), m_clock(clock)
{
    // A stage adds a file's entry as its bare path and later rewrites it, so the path is kept
    // from the moment the entry is added.
    m_inserted =
        QObject::connect(&log, &PrintLog::rowsInserted, [this](const QModelIndex&, int first, int last) {
            const QMutexLocker lock(&m_mutex);
            if (!m_watching)
                return;
            for (int row = first; row <= last; ++row)
                m_added.append({row, m_log.text(row)});
        });
    // A repeated failure's entries are withdrawn: its first entry was told already.
    m_removed =
        QObject::connect(&log, &PrintLog::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            const QMutexLocker lock(&m_mutex);
            m_added.removeIf([&](const auto& added) { return added.first >= first && added.first <= last; });
            for (auto& added : m_added)
                if (added.first > last)
                    added.first -= last - first + 1;
        });
    m_reset = QObject::connect(&log, &PrintLog::modelReset, [this] {
        const QMutexLocker lock(&m_mutex);
        m_added.clear();
    });
}

CycleReport::~CycleReport()
{
    QObject::disconnect(m_inserted);
    QObject::disconnect(m_removed);
    QObject::disconnect(m_reset);
}

void CycleReport::begin()
{
    const QMutexLocker lock(&m_mutex);
    m_added.clear();
    m_watching = true;
}

CycleReport::Outcome CycleReport::end()
{
    QList<std::pair<int, QString>> added;
    {
        const QMutexLocker lock(&m_mutex);
        m_watching = false;
        added = std::exchange(m_added, {});
    }
    Outcome outcome;
    for (const auto& [row, path] : std::as_const(added)) {
        if (row >= m_log.count())
            continue;
        const QString text = m_log.text(row);
        const QString error = errorOf(text);
        if (!error.isEmpty() || text.startsWith(LogTexts::kFaulty)) {
            // A new download under the name of a failing file is another file: its failure is news.
            const Told now{error, FileStamp::of(path)};
            const auto told = m_failing.constFind(path);
            if (told == m_failing.cend() || *told != now)
                outcome.newFailures.append({path, error});
            m_failing.insert(path, now);
        } else if (text.startsWith(LogTexts::kProcessed)) {
            m_lastHandled = m_clock.now();
            m_failing.remove(path);
        }
    }
    // A file given its new name or taken away fails no more; one put there again is news.
    m_failing.removeIf([](const auto& failing) { return !QFileInfo::exists(failing.key()); });
    outcome.failingFiles = static_cast<int>(m_failing.size());
    outcome.lastHandled = m_lastHandled;
    return outcome;
}

QString CycleReport::errorOf(const QString& entryText)
{
    // An error text followed by its cause, such as a program that was not found.
    for (const QString* error : LogTexts::kErrorTexts) {
        const qsizetype at = entryText.lastIndexOf(*error + LogTexts::kCauseSeparator);
        if (at >= 0)
            return entryText.mid(at + 1);
    }
    for (const QString* error : LogTexts::kErrorTexts) {
        for (const QString& text : {*error, *error + LogTexts::kTimedOut}) {
            if (entryText.endsWith(text))
                return text.mid(1);
        }
    }
    return {};
}

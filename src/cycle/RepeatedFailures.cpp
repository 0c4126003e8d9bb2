#include "cycle/RepeatedFailures.h"

#include "cycle/CycleReport.h"

#include <QFileInfo>
#include <QScopeGuard>

RepeatedFailures::RepeatedFailures(PrintLog& log) : m_log(log)
{
    // The path is read from an entry as it is added, before the stage rewrites it.
    m_inserted =
        QObject::connect(&log, &PrintLog::rowsInserted, [this](const QModelIndex&, int first, int last) {
            if (!m_watching)
                return;
            for (int row = first; row <= last; ++row)
                m_added.append({row, m_log.text(row)});
        });
    // A stage that a stop caught takes back the entries of the file it put back.
    m_removed =
        QObject::connect(&log, &PrintLog::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            if (!m_watching)
                return;
            const int removed = last - first + 1;
            m_added.removeIf([&](const std::pair<int, QString>& added) {
                return added.first >= first && added.first <= last;
            });
            for (auto& added : m_added)
                if (added.first > last)
                    added.first -= removed;
        });
    m_reset = QObject::connect(&log, &PrintLog::modelReset, [this] {
        m_added.clear();
        m_failing.clear();
    });
    log.setHolder(this);
}

bool RepeatedFailures::holds(const QString& firstText)
{
    return m_watching && m_failing.contains(firstText);
}

bool RepeatedFailures::drops(const QString& firstText, const QStringList& texts)
{
    const auto last = m_failing.constFind(firstText);
    if (last == m_failing.cend())
        return false;
    // The same error on the same file, its entry still shown; the new name in the text is drawn
    // anew every time.
    const QString error = CycleReport::errorOf(texts.constFirst());
    // A failure that left the file under its new name is never taken again under its found
    // name: whatever is found there now is a new download, and news.
    return !error.isEmpty() && last->error == error && last->file.exists() &&
           last->file == FileStamp::of(firstText) && last->entry < m_log.count() &&
           m_log.text(last->entry) == last->text;
}

RepeatedFailures::~RepeatedFailures()
{
    m_log.setHolder(nullptr);
    QObject::disconnect(m_inserted);
    QObject::disconnect(m_removed);
    QObject::disconnect(m_reset);
}

void RepeatedFailures::begin()
{
    m_added.clear();
    m_watching = true;
}

void RepeatedFailures::end()
{
    m_log.settleHeld();
    m_watching = false;
    // The files shown: a repeat was held and dropped, so each is a success or news.
    for (const auto& [row, path] : std::exchange(m_added, {})) {
        if (!PrintLog::beginsAFile(path))
            continue;
        const QString text = m_log.text(row);
        const QString error = CycleReport::errorOf(text);
        if (error.isEmpty()) {
            m_failing.remove(path);
            continue;
        }
        m_failing.insert(path, {row, text, error, FileStamp::of(path)});
        // A file that failed under its new name, part of it printed, is taken again from that
        // name: its repeats fold into this entry too.
        const QString nameNow = text.left(text.size() - error.size() - 1);
        if (nameNow != path && QFileInfo(nameNow).isFile())
            m_failing.insert(nameNow, {row, text, error, FileStamp::of(nameNow)});
    }
}

Stage::End FoldingStage::run(const QStringList& paths, const CycleInputs& inputs)
{
    m_repeats.begin();
    const auto fold = qScopeGuard([this] { m_repeats.end(); });
    return m_stage.run(paths, inputs);
}

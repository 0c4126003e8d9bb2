#include "cycle/RepeatedFailures.h"

#include "cycle/CycleReport.h"

#include <QScopeGuard>

namespace {

// A file's entries: the one added with its bare path, then the detail entries ("--- ...").
bool beginsAFile(const QString& firstText)
{
    return !firstText.startsWith(QLatin1String("--- "));
}

} // namespace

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
    m_removed = QObject::connect(&log, &PrintLog::rowsRemoved, [this](const QModelIndex&, int first, int last) {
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
}

RepeatedFailures::~RepeatedFailures()
{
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
    m_watching = false;
    const QList<std::pair<int, QString>> added = std::exchange(m_added, {});
    int withdrawn = 0;
    for (qsizetype i = 0; i < added.size(); ++i) {
        const auto& [firstRow, path] = added[i];
        if (!beginsAFile(path))
            continue;
        qsizetype next = i + 1;
        while (next < added.size() && !beginsAFile(added[next].second))
            ++next;
        const int row = firstRow - withdrawn;
        const int size = static_cast<int>(next - i);
        const QString text = m_log.text(row);
        const QString error = CycleReport::errorOf(text);
        if (error.isEmpty()) {
            m_failing.remove(path);
            continue;
        }
        // The same error on the same file; the new name in the text is drawn anew every time.
        const FileStamp file = FileStamp::of(path);
        const auto last = m_failing.constFind(path);
        if (last != m_failing.cend() && last->error == error && last->file == file && last->entry < m_log.count() &&
            m_log.text(last->entry) == last->text) {
            m_log.withdraw(row, size);
            withdrawn += size;
        } else {
            m_failing.insert(path, {row, text, error, file});
        }
    }
}

Stage::End FoldingStage::run(const QStringList& paths, const CycleInputs& inputs)
{
    m_repeats.begin();
    const auto fold = qScopeGuard([this] { m_repeats.end(); });
    return m_stage.run(paths, inputs);
}

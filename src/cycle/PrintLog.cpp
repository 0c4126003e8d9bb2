/*
 * Keeps the log as two lists read as one sequence: the shown entries, which are the model's rows,
 * then the entries held for one file. Stage calls are carried over to the log's thread by
 * onOwnThread, so neither list needs a lock. add() asks the holder about a file's first entry and
 * sends that file's later entries the same way; settling then drops the held list or moves it into
 * the rows, where the usual model signals tell the view and the history. Model signals are sent
 * for shown rows only, and fileEnded() comes after a file's rows are in.
 */
#include "cycle/PrintLog.h"

#include "cycle/LogTexts.h"
#include "cycle/SearchFold.h"

#include <QThread>
#include <algorithm>
#include <type_traits>
#include <utility>

template <typename Work> auto PrintLog::onOwnThread(Work work) const
{
    using Result = decltype(work());
    // A blocking queued call to one's own thread would deadlock, so the work runs directly here.
    // This also lets work already on the log's thread call other methods of the log. From
    // elsewhere the log's thread must be running its event loop, or the caller waits forever.
    if (QThread::currentThread() == thread())
        return work();
    auto* self = const_cast<PrintLog*>(this);
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(self, work, Qt::BlockingQueuedConnection);
    } else {
        // The result is made before the call and filled in by it, so the result type needs a
        // default value. Work may capture the caller's arguments by reference because the caller
        // stays blocked until it ends.
        Result result{};
        QMetaObject::invokeMethod(self, work, Qt::BlockingQueuedConnection, &result);
        return result;
    }
}

namespace {

const SystemClock kSystemClock;

} // namespace

PrintLog::PrintLog(QObject* parent) : PrintLog(kSystemClock, parent) {}

// The clock is kept by reference and must outlive the log.
PrintLog::PrintLog(const Clock& clock, QObject* parent) : QAbstractListModel(parent), m_clock(clock) {}

PrintLog::Entry PrintLog::newEntry(const QString& text, bool ticked, QString firstText, QDateTime made) const
{
    return {text, ticked, std::move(firstText), std::move(made), foldedForSearch(text)};
}

PrintLog::Entry& PrintLog::entryAt(int index)
{
    // With 3 shown and 2 held, index 4 is m_held[1]. The index is not checked here: it must be
    // below count().
    return index < m_entries.size() ? m_entries[index] : m_held[index - m_entries.size()];
}

const PrintLog::Entry& PrintLog::entryAt(int index) const
{
    return index < m_entries.size() ? m_entries.at(index) : m_held.at(index - m_entries.size());
}

void PrintLog::setHolder(Holder* holder)
{
    onOwnThread([this, holder] { m_holder = holder; });
}

void PrintLog::settleHeld()
{
    onOwnThread([this] { settleHeldHere(); });
}

void PrintLog::markFileEnded()
{
    // While entries are held the signal waits: settleHeldHere() sends it once they are shown, and
    // sends none when they are dropped.
    onOwnThread([this] {
        if (m_held.isEmpty())
            emit fileEnded();
    });
}

void PrintLog::settleHeldHere()
{
    if (m_held.isEmpty())
        return;
    // Emptied before anything is shown, so that no entry is counted in both lists and setText()
    // below finds the new rows.
    const QList<Entry> held = std::exchange(m_held, {});
    QStringList texts;
    for (const Entry& entry : held)
        texts << entry.text;
    if (m_holder && m_holder->drops(held.constFirst().firstText, texts))
        return;
    // Shown as they were made: added with their first texts, then changed.
    const int first = static_cast<int>(m_entries.size());
    // The held entries take the rows right after the shown ones, so the index add() returned for
    // each stays valid.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(held.size()) - 1);
    for (const Entry& entry : held)
        m_entries.append(newEntry(entry.firstText, entry.ticked, {}, entry.made));
    endInsertRows();
    // A follower gets the insertion with the first text, then a change: the history writes one
    // line with the time and a second with the final text.
    for (int i = 0; i < held.size(); ++i)
        if (held.at(i).text != held.at(i).firstText)
            setText(first + i, held.at(i).text);
    emit fileEnded();
}

int PrintLog::add(const QString& text)
{
    return onOwnThread([this, &text] {
        const bool newFile = beginsAFile(text);
        if (newFile)
            settleHeldHere();
        // Once a file's first entry is held, its details follow without asking the holder again. A
        // new file finds the list empty here, as the one before was just settled.
        if (!m_held.isEmpty() || (newFile && m_holder && m_holder->holds(text))) {
            m_held.append(newEntry(text, false, text, m_clock.now()));
            return static_cast<int>(m_entries.size() + m_held.size()) - 1;
        }
        const int row = static_cast<int>(m_entries.size());
        beginInsertRows(QModelIndex(), row, row);
        m_entries.append(newEntry(text, false, {}, m_clock.now()));
        endInsertRows();
        return row;
    });
}

void PrintLog::addRestored(const QList<Restored>& entries)
{
    // An insertion of no rows would give beginInsertRows() a last row before the first.
    if (entries.isEmpty())
        return;
    onOwnThread([this, &entries] {
        settleHeldHere();
        const int first = static_cast<int>(m_entries.size());
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(entries.size()) - 1);
        m_entries.reserve(first + entries.size());
        for (const Restored& entry : entries)
            m_entries.append(newEntry(entry.text, false, {}, entry.made));
        endInsertRows();
    });
}

bool PrintLog::holds(int index, const QByteArray& needle) const
{
    return onOwnThread([this, index, &needle] { return entryAt(index).folded.contains(needle); });
}

QDateTime PrintLog::madeAt(int index) const
{
    return onOwnThread([this, index] { return entryAt(index).made; });
}

int PrintLog::endOfGroup(int index) const
{
    return onOwnThread([this, index] {
        const int count = static_cast<int>(m_entries.size() + m_held.size());
        int end = index + 1;
        // An interrupted reprint named at start follows whichever file came last: not a detail.
        auto isDetail = [this](int i) {
            const QString& text = entryAt(i).text;
            return !beginsAFile(text) && !text.startsWith(LogTexts::kReprint);
        };
        // For a file at 4 with details at 5 and 6 and the next file at 7, the end is 7. Asked
        // about a detail, it gives index + 1, the entry alone.
        if (beginsAFile(entryAt(index).text))
            while (end < count && isDetail(end))
                ++end;
        return end;
    });
}

QString PrintLog::text(int index) const
{
    return onOwnThread([this, index] { return entryAt(index).text; });
}

void PrintLog::setText(int index, const QString& text)
{
    onOwnThread([this, index, &text] {
        Entry& entry = entryAt(index);
        entry.text = text;
        // Searches compare against the folded text, so it must change together with the text.
        entry.folded = foldedForSearch(text);
        // A held entry has no row to report; its changed text is announced when it is shown.
        if (index >= m_entries.size())
            return;
        const QModelIndex changed = this->index(index);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    });
}

void PrintLog::appendText(int index, const QString& suffix)
{
    // Reading and writing in one piece of work keeps a change from another thread from falling in
    // between.
    onOwnThread([this, index, &suffix] { setText(index, text(index) + suffix); });
}

bool PrintLog::isTicked(int index) const
{
    return onOwnThread([this, index] { return entryAt(index).ticked; });
}

void PrintLog::setTicked(int index, bool ticked)
{
    onOwnThread([this, index, ticked] {
        entryAt(index).ticked = ticked;
        if (index >= m_entries.size())
            return;
        const QModelIndex changed = this->index(index);
        emit dataChanged(changed, changed, {Qt::CheckStateRole});
    });
}

void PrintLog::clear()
{
    onOwnThread([this] {
        beginResetModel();
        m_entries.clear();
        // Held entries go without the holder being asked, and indexes handed out earlier no longer
        // count.
        m_held.clear();
        endResetModel();
    });
}

void PrintLog::withdraw(int first, int count)
{
    if (count <= 0)
        return;
    onOwnThread([this, first, count] {
        const int shown = static_cast<int>(m_entries.size());
        const int end = first + count;
        // The range may span both lists. With 5 shown and 3 held, withdrawing 2 from index 4
        // removes the first held entry, then row 4.
        if (end > shown)
            m_held.remove(std::max(first, shown) - shown, end - std::max(first, shown));
        if (first < shown) {
            beginRemoveRows(QModelIndex(), first, std::min(end, shown) - 1);
            m_entries.remove(first, std::min(end, shown) - first);
            endRemoveRows();
        }
    });
}

bool PrintLog::beginsAFile(const QString& entryText)
{
    return !entryText.startsWith(QLatin1String("--- "));
}

QString PrintLog::pathOf(const QString& entryText)
{
    return LogTexts::pathOf(entryText);
}

bool PrintLog::hasEntryBeginning(const QString& beginning) const
{
    // Held entries are searched too, though the view does not show them.
    return onOwnThread([this, &beginning] {
        auto begins = [&beginning](const Entry& entry) { return entry.text.startsWith(beginning); };
        return std::any_of(m_entries.cbegin(), m_entries.cend(), begins) ||
               std::any_of(m_held.cbegin(), m_held.cend(), begins);
    });
}

int PrintLog::count() const
{
    return onOwnThread([this] { return static_cast<int>(m_entries.size() + m_held.size()); });
}

int PrintLog::rowCount(const QModelIndex& parent) const
{
    // Counts the shown rows only, unlike count(); a valid parent has none, as the list is flat.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant PrintLog::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry& entry = m_entries.at(index.row());
    if (role == Qt::DisplayRole)
        return entry.text;
    if (role == Qt::CheckStateRole)
        return entry.ticked ? Qt::Checked : Qt::Unchecked;
    if (role == MadeRole)
        return entry.made;
    return {};
}

bool PrintLog::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    // The user's tick on a file's entry goes to its details as well.
    const bool ticked = value.toInt() == Qt::Checked;
    // Ticking a detail changes that row alone.
    const int end = endOfGroup(index.row());
    for (int row = index.row(); row < end; ++row)
        setTicked(row, ticked);
    return true;
}

Qt::ItemFlags PrintLog::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
}

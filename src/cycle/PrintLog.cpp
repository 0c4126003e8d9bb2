#include "cycle/PrintLog.h"

#include "cycle/LogTexts.h"

#include <QThread>
#include <type_traits>

template <typename Work> auto PrintLog::onOwnThread(Work work) const
{
    using Result = decltype(work());
    if (QThread::currentThread() == thread())
        return work();
    auto* self = const_cast<PrintLog*>(this);
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(self, work, Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(self, work, Qt::BlockingQueuedConnection, &result);
        return result;
    }
}

int PrintLog::add(const QString& text)
{
    return onOwnThread([this, &text] {
        const int row = static_cast<int>(m_entries.size());
        beginInsertRows(QModelIndex(), row, row);
        m_entries.append({text, false});
        endInsertRows();
        return row;
    });
}

QString PrintLog::text(int index) const
{
    return onOwnThread([this, index] { return m_entries.at(index).text; });
}

void PrintLog::setText(int index, const QString& text)
{
    onOwnThread([this, index, &text] {
        m_entries[index].text = text;
        const QModelIndex changed = this->index(index);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    });
}

void PrintLog::appendText(int index, const QString& suffix)
{
    onOwnThread([this, index, &suffix] { setText(index, text(index) + suffix); });
}

bool PrintLog::isTicked(int index) const
{
    return onOwnThread([this, index] { return m_entries.at(index).ticked; });
}

void PrintLog::setTicked(int index, bool ticked)
{
    onOwnThread([this, index, ticked] {
        m_entries[index].ticked = ticked;
        const QModelIndex changed = this->index(index);
        emit dataChanged(changed, changed, {Qt::CheckStateRole});
    });
}

void PrintLog::clear()
{
    onOwnThread([this] {
        beginResetModel();
        m_entries.clear();
        endResetModel();
    });
}

void PrintLog::withdraw(int first, int count)
{
    if (count <= 0)
        return;
    onOwnThread([this, first, count] {
        beginRemoveRows(QModelIndex(), first, first + count - 1);
        m_entries.remove(first, count);
        endRemoveRows();
    });
}

QString PrintLog::pathOf(const QString& entryText)
{
    return entryText.mid(LogTexts::kPrefixLength);
}

int PrintLog::count() const
{
    return onOwnThread([this] { return static_cast<int>(m_entries.size()); });
}

int PrintLog::rowCount(const QModelIndex& parent) const
{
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
    return {};
}

bool PrintLog::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags PrintLog::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
}

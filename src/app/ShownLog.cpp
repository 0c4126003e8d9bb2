/*
 * Filters the print log by a folded search text and builds each shown line from the log's entry.
 * setSearch() folds the text once and has the rows filtered again; filterAcceptsRow() then tests
 * each entry against that needle.
 */
#include "app/ShownLog.h"

#include "cycle/SearchFold.h"

namespace {

const QString kDetailIndent = QStringLiteral("    ");

} // namespace

ShownLog::ShownLog(PrintLog& log, QObject* parent) : QSortFilterProxyModel(parent), m_log(log)
{
    setSourceModel(&log);
}

void ShownLog::setSearch(const QString& text)
{
    // The text is kept as typed for search(), while the needle loses the blanks around it.
    if (text == m_search)
        return;
    m_search = text;
    m_needle = foldedForSearch(text.trimmed());
    invalidateRowsFilter();
}

bool ShownLog::shows(int row) const
{
    return mapFromSource(m_log.index(row)).isValid();
}

bool ShownLog::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (m_needle.isEmpty())
        return true;
    return m_log.holds(sourceRow, m_needle);
}

QString ShownLog::timeText(const QDateTime& made, const QDateTime& now)
{
    if (!made.isValid())
        return {};
    const QDateTime local = made.toLocalTime();
    if (local.date() == now.toLocalTime().date())
        return local.toString(QStringLiteral("HH:mm"));
    return local.toString(QStringLiteral("dd/MM/yyyy"));
}

QVariant ShownLog::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QSortFilterProxyModel::data(index, role);
    const QModelIndex entry = mapToSource(index);
    const QString text = m_log.data(entry, Qt::DisplayRole).toString();
    // An entry made today at 14:32 that does not begin a file reads "14:32", two spaces, four more
    // as indent, then its text.
    const QString time = timeText(m_log.data(entry, PrintLog::MadeRole).toDateTime(), m_log.clock().now());
    const QString indent = PrintLog::beginsAFile(text) ? QString() : kDetailIndent;
    return time.isEmpty() ? indent + text : time + QStringLiteral("  ") + indent + text;
}

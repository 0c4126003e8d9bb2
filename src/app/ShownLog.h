#pragma once

#include "cycle/PrintLog.h"

#include <QSortFilterProxyModel>

// The print log as lstPrint shows it: narrowed to the entries whose text holds what the user
// searches for (letter case and accents aside), each with the time it was made before its text:
// hours and minutes when made today, the date when earlier, nothing when not known. A file's
// details are set in under it.
class ShownLog : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ShownLog(PrintLog& log, QObject* parent = nullptr);

    void setSearch(const QString& text);
    QString search() const { return m_search; }
    // Whether the log's entry at `row` is shown.
    bool shows(int row) const;

    // "14:32" for an entry made on `now`'s day, "14/12/2026" for one made earlier, in local time.
    static QString timeText(const QDateTime& made, const QDateTime& now);

    QVariant data(const QModelIndex& index, int role) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    PrintLog& m_log;
    QString m_search;
    QByteArray m_needle; // folded
};

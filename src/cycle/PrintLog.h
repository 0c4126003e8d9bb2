#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

// The print log: entries of text with a tick each, added at the end, so an index stays valid
// until the log is cleared or entries before it are withdrawn (only between stages, when no
// stage holds an index). lstPrint shows it. The cycle writes it from its own thread: every
// call made elsewhere runs on the log's thread, the caller waiting, so the list and the view
// never see a half-made change.
class PrintLog : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int add(const QString& text);
    QString text(int index) const;
    void setText(int index, const QString& text);
    void appendText(int index, const QString& suffix);
    bool isTicked(int index) const;
    void setTicked(int index, bool ticked);
    int count() const;
    void clear();
    // Takes back `count` entries from `first` on.
    void withdraw(int first, int count);

    // The path an entry names: its text from the 29th character on.
    static QString pathOf(const QString& entryText);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    template <typename Work> auto onOwnThread(Work work) const;

    struct Entry
    {
        QString text;
        bool ticked = false;
    };
    QList<Entry> m_entries;
};

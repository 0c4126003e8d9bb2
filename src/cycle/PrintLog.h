#pragma once

#include "platform/Clock.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The print log: entries of text with a tick each, added at the end, so an index stays valid
// until the log is cleared or entries before it are withdrawn (only between stages, when no
// stage holds an index). lstPrint shows it. The cycle writes it from its own thread: every
// call made elsewhere runs on the log's thread, the caller waiting, so the list and the view
// never see a half-made change.
//
// The entries of a file that may only repeat a failure already shown are held back, off the
// view and whatever follows it (the history, the tray's report), until the handling of the
// file is over: then they are dropped, or shown as if just made. A held entry has its index
// after the shown ones, so the stage handling the file sees no difference.
class PrintLog : public QAbstractListModel
{
    Q_OBJECT

public:
    // A role beside the text and the tick: when the entry was made (invalid for one restored
    // from a history without times).
    enum Role
    {
        MadeRole = Qt::UserRole + 1,
    };

    explicit PrintLog(QObject* parent = nullptr);
    explicit PrintLog(const Clock& clock, QObject* parent = nullptr);
    const Clock& clock() const { return m_clock; }

    // Decides which files' entries are held, and what becomes of them. Called on the log's thread.
    class Holder
    {
    public:
        virtual ~Holder() = default;
        // Whether to hold the entries of the file whose handling adds this first entry.
        virtual bool holds(const QString& firstText) = 0;
        // Whether to drop them: `firstText` as it was added, `texts` as they are now.
        virtual bool drops(const QString& firstText, const QStringList& texts) = 0;
    };
    void setHolder(Holder* holder);
    // The handling of a file is over: fileEnded() tells whoever keeps the entries to put them
    // on disk, once they are shown.
    void markFileEnded();
    // The handling of the file whose entries are held is over (the next file's first entry
    // tells the same).
    void settleHeld();

    int add(const QString& text);
    // Entries of an earlier run, at the end in one step, with the times they were made.
    struct Restored
    {
        QString text;
        QDateTime made;
    };
    void addRestored(const QList<Restored>& entries);
    QDateTime madeAt(int index) const;
    // Whether the entry's text holds what is searched for, folded by foldedForSearch.
    bool holds(int index, const QByteArray& needle) const;
    QString text(int index) const;
    void setText(int index, const QString& text);
    void appendText(int index, const QString& suffix);
    bool isTicked(int index) const;
    void setTicked(int index, bool ticked);
    int count() const;
    // Whether any entry's text begins so.
    bool hasEntryBeginning(const QString& beginning) const;
    void clear();
    // Takes back `count` entries from `first` on.
    void withdraw(int first, int count);

    // The path an entry names: its text from the 29th character on, less what was appended.
    static QString pathOf(const QString& entryText);
    // A file's entries are the one added with its bare path, then its details ("--- ...").
    static bool beginsAFile(const QString& entryText);
    // The entries after a file's entry that are its details: [index + 1, end).
    int endOfGroup(int index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void fileEnded();

private:
    template <typename Work> auto onOwnThread(Work work) const;
    void settleHeldHere();

    struct Entry
    {
        QString text;
        bool ticked = false;
        QString firstText; // as added, while held
        QDateTime made;
        QByteArray folded; // foldedForSearch
    };
    Entry newEntry(const QString& text, bool ticked, QString firstText, QDateTime made) const;
    Entry& entryAt(int index);
    const Entry& entryAt(int index) const;

    QList<Entry> m_entries;
    QList<Entry> m_held; // one file's, after m_entries
    Holder* m_holder = nullptr;
    const Clock& m_clock;
};

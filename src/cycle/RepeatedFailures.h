#pragma once

#include "cycle/PrintLog.h"
#include "cycle/Stage.h"

#include "cycle/FileStamp.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <utility>

// A file that fails the same way cycle after cycle (its printer gone, the file held open) would
// add an entry every few seconds, some 28,800 a day, and bury the entries that matter. The
// entries of a file that failed are held back while a stage handles it again, and dropped when
// they repeat its last failure, whose entry stays: nothing flickers on screen and the history
// gains nothing. A new failure or a success gets its entries as ever. A file is known by its
// path, size and modification time: a new download under the name of one that failed is a new
// file, and its failure is news.
class RepeatedFailures : private PrintLog::Holder
{
public:
    explicit RepeatedFailures(PrintLog& log);
    ~RepeatedFailures();
    RepeatedFailures(const RepeatedFailures&) = delete;
    RepeatedFailures& operator=(const RepeatedFailures&) = delete;

    // Around one stage run: no stage holds an index of the log once it has ended.
    void begin();
    void end();

private:
    bool holds(const QString& firstText) override;
    bool drops(const QString& firstText, const QStringList& texts) override;

    PrintLog& m_log;
    QMetaObject::Connection m_inserted;
    QMetaObject::Connection m_removed;
    QMetaObject::Connection m_reset;
    bool m_watching = false;
    QList<std::pair<int, QString>> m_added; // the run's entries with their first texts
    struct Failure
    {
        int entry;
        QString text; // the entry's, to tell whether it is still there
        QString error;
        FileStamp file; // the file that failed, where it lies after the failure
    };
    QHash<QString, Failure> m_failing; // path -> its last failure
};

// A stage whose repeated failures are folded into their first entries.
class FoldingStage : public Stage
{
public:
    FoldingStage(Stage& stage, RepeatedFailures& repeats) : m_stage(stage), m_repeats(repeats) {}

    End run(const QStringList& paths, const CycleInputs& inputs) override;

private:
    Stage& m_stage;
    RepeatedFailures& m_repeats;
};

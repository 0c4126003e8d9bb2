#pragma once

#include "platform/ProgramWatcher.h"
#include "platform/StopRequest.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

// What a running cycle tells of itself for the status bar and the tray's tooltip, and whether
// it is to stop. The stages and the program launcher report from the cycle's thread; the window
// follows working() through a queued connection. Nothing is told when a cycle ends: the idle
// status is the window's to restore.
class CycleProgress : public QObject, public ProgramWatcher
{
    Q_OBJECT

public:
    // A program running this long is told, as a hang may look like a program at work.
    static constexpr std::chrono::seconds kTellAfter{10};

    explicit CycleProgress(const StopRequest& stop, QObject* parent = nullptr);

    const StopRequest& stopRequest() const { return m_stop; }
    bool stopRequested() const { return m_stop.requested(); }

    // One stage run over its found paths: the files not handled yet are counted and told one by
    // one as the stage begins them.
    class Files
    {
    public:
        Files(CycleProgress& progress, const QStringList& paths);
        ~Files();
        Files(const Files&) = delete;
        Files& operator=(const Files&) = delete;

        // Tells "Imprimindo N de M: NAME" for the next file; false, telling nothing, once a stop
        // was requested: then the file and those after it are left as they are.
        bool begin(const QString& path);

    private:
        CycleProgress& m_progress;
        qsizetype m_count = 0;
        qsizetype m_position = 0;
    };

    // "Ghostscript" for Ghostscript's programs, "SumatraPDF" for sumatra.exe, otherwise the
    // program's file name.
    static QString programLabel(const QString& program);

    void programRunning(const QString& program, const QStringList& items, std::chrono::seconds elapsed) override;

    // A program a stage needs cannot be found: `label` as programLabel() gives it, and the
    // name it was run by.
    void programMissing(const QString& label, const QString& program) { emit missing(label, program); }

signals:
    void working(const QString& text);
    void missing(const QString& label, const QString& program);

private:
    void setFile(const QString& name);

    const StopRequest& m_stop;
    mutable QMutex m_mutex;
    QString m_fileName; // the file a stage is handling; empty between stage runs
};

#pragma once

#include "cycle/CycleDisplay.h"
#include "cycle/CycleProgress.h"
#include "cycle/FileClaims.h"
#include "cycle/HandledName.h"
#include "cycle/PrintLog.h"
#include "cycle/Stage.h"
#include "labels/HeaderBarcodes.h"
#include "labels/LabelPage.h"
#include "labels/LabelRowPrinter.h"
#include "labels/LabelValues.h"

#include <QString>

class ClaimedFile;

// What sets one label stage apart from the others in the frame.
struct LabelStageTraits
{
    FileKind fileKind;
    PrinterGroup printerGroup;
    qint32 printLine;    // the line of a row block at which the row is printed
    qint32 labelsPerRow; // what TOTAL grows by for every printed row
    QString logPrefix;
    QString errorSuffix;
};

// The frame every label stage runs on: for each file, its new name and a log entry, the walk
// over its lines with the window brought up, a one-page document per row, and the outcome in
// the print log. A failure appends the stage's error suffix to the file's entry and ends the
// stage. Subclasses give the line rules, the cuts and the drawing of one label.
class LabelStage : public Stage
{
public:
    End run(const QStringList& paths, const CycleInputs& inputs) override;

    const LabelValues& values() const { return m_values; }

protected:
    LabelStage(PrintLog& log, FileClaims& claims, Printers& printers, CycleDisplay& display,
               HeaderBarcodes& header, CycleProgress& progress, LabelStageTraits traits);

    // The stage's rules for the line just read into LINHA, numbered LINHAS: its checks, its
    // field lines, moving LB_POS on, and the short-row jump when moreLines is false.
    virtual void readLine(LabelValues& values, bool moreLines) = 0;

    // Cuts the field texts out of their stored lines right before the row is printed.
    virtual void cutFields(LabelValues&) {}

    // Draws label 1, 2 or 3 of the row.
    virtual void drawLabel(LabelPage& page, LabelValues& values, int label) = 0;

    // Header changes around a file: before it is renamed and read, on every valid line right
    // before the window comes up, and after its last line.
    virtual void startFile() {}
    // Whether a file the run before left unfinished, found under `path`, is this stage's.
    virtual bool takesFile(const QString&) const { return true; }
    virtual void prepareWindow() {}
    virtual void finishFile() {}

    const LabelStageTraits& traits() const { return m_traits; }

    HeaderBarcodes& m_header;
    LabelValues m_values;

private:
    void handleFile(const QString& path, const QString& newName, int item,
                    const CycleInputs::Printer& printer);
    End failed(int item);
    // The file's work from its claim on, its errors thrown.
    End handleClaimed(const QString& path, const QString& newName, int item,
                      const CycleInputs::Printer& printer);
    void printRow(const CycleInputs::Printer& printer);
    void recordResult(const QString& path, const QString& newName, int item);

    PrintLog& m_log;
    FileClaims& m_claims;
    CycleDisplay& m_display;
    CycleProgress& m_progress;
    LabelStageTraits m_traits;
    LabelRowPrinter m_rowPrinter;
    int m_row = 0;                 // of the file at hand, as the journal counts its parts
    ClaimedFile* m_file = nullptr; // the file at hand
};

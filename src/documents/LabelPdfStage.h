#pragma once

#include "cycle/CycleProgress.h"
#include "cycle/FileClaims.h"
#include "cycle/PrintLog.h"
#include "cycle/Stage.h"
#include "platform/Programs.h"
#include "platform/Random.h"

#include <QString>
#include <optional>

// Turns each marketplace label PDF ("*_labels.pdf") into a label PDF and a DANFE PDF beside
// it: the file is claimed (given its new name) first, then Ghostscript writes it as PostScript
// into the destination folder, then once per half a PDF whose pages carry the half's crop box,
// named after the new name. The halves the print rule asks for go to the shipping-label
// printer. A stop that ends a program before either half was printed puts the file back as it
// was found.
class LabelPdfStage : public Stage
{
public:
    LabelPdfStage(PrintLog& log, Random& random, FileClaims& claims, const Programs& programs,
                  CycleProgress& progress);

    End run(const QStringList& paths, const CycleInputs& inputs) override;

    // Which halves the print rule (the text of cbImprimir) sends to the printer.
    struct PrintRule
    {
        bool IMP_ETIQUETA = false;
        bool IMP_DANFE = false;
    };
    static PrintRule printRule(const QString& ruleText);

    // H written as 16 upper-case hexadecimal digits with leading zeros.
    static QString tempBaseName(quint64 number);

private:
    enum class Outcome
    {
        Handled,
        // Ghostscript ran but wrote nothing usable, or the file refused its new name; the file
        // is marked and the stage goes on.
        Faulty,
        // A program could not be run, died, or could not print: the stage ends.
        Failed,
        // The stop ended one of its programs: the stage ends.
        Stopped,
    };
    static End endOf(Outcome outcome);

    Outcome handle(const QString& path, const CycleInputs& inputs);
    // The file's work from its new name on: a file just claimed, or one the run before left.
    Outcome handleClaimed(const QString& path, const QString& newName, int item, const CycleInputs& inputs);
    // Run the program; no value when it could not be started, and then m_cause says why when
    // it was not found.
    std::optional<ProgramResult> tryRun(const QString& program, const QStringList& items);
    std::optional<ProgramResult> tryPrint(const QString& printer, const QString& path);
    Outcome markFaulty(int item, const QString& newName, const QString& errorText, const QString& tempFile);

    PrintLog& m_log;
    Random& m_random;
    FileClaims& m_claims;
    const Programs& m_programs;
    CycleProgress& m_progress;
    QString m_cause; // of the last program that could not be started, after its error text
};

#include "documents/LabelPdfStage.h"

#include "cycle/ClaimedFile.h"
#include "cycle/LogTexts.h"
#include "cycle/UnfinishedFiles.h"
#include "documents/ListedPdf.h"
#include "documents/MissingProgram.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

constexpr int kPdfSuffixLength = 4; // ".pdf" of the new name

struct Half
{
    QString part; // as the journal names it
    QString fileSuffix;
    QString cropBox;
    QString processError;
    QString printError;
};

const Half kLabel{QStringLiteral("etiqueta"), QStringLiteral("etiqueta.pdf"),
                  QStringLiteral("27 150 290 575"), LogTexts::kLabelProcessError, LogTexts::kLabelPrintError};
const Half kDanfe{QStringLiteral("danfe"), QStringLiteral("danfe.pdf"), QStringLiteral("290 150 555 575"),
                  LogTexts::kDanfeProcessError, LogTexts::kDanfePrintError};

// A pass only counts when Ghostscript says so and its output is there.
bool wrote(const ProgramResult& result, const QString& output)
{
    return result.succeeded() && QFileInfo(output).isFile();
}

} // namespace

LabelPdfStage::LabelPdfStage(PrintLog& log, Random& random, FileClaims& claims, const Programs& programs,
                             CycleProgress& progress)
    : m_log(log), m_random(random), m_claims(claims), m_programs(programs), m_progress(progress)
{
}

Stage::End LabelPdfStage::endOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Failed:
        return End::Failed;
    case Outcome::Stopped:
        return End::Stopped;
    case Outcome::Handled:
    case Outcome::Faulty:
        break;
    }
    return End::Completed;
}

LabelPdfStage::PrintRule LabelPdfStage::printRule(const QString& ruleText)
{
    if (ruleText == QLatin1String("Etiqueta + Danfe Simplificado"))
        return {true, true};
    if (ruleText == QLatin1String("Somente Etiqueta"))
        return {true, false};
    if (ruleText == QLatin1String("Somente Danfe Simplificado"))
        return {false, true};
    return {false, false};
}

QString LabelPdfStage::tempBaseName(quint64 number)
{
    return QStringLiteral("%1").arg(number, 16, 16, QLatin1Char('0')).toUpper();
}

Stage::End LabelPdfStage::run(const QStringList& paths, const CycleInputs& inputs)
{
    const End unfinished = handleUnfinished(
        m_claims, m_log, m_progress, FileKind::LabelPdf, [&](const FileClaims::Unfinished& file) {
            return endOf(handleClaimed(file.path, file.newName, m_log.add(file.newName), inputs));
        });
    if (unfinished != End::Completed)
        return unfinished;
    CycleProgress::Files files(m_progress, paths);
    for (const QString& path : paths) {
        if (isHandledPath(path))
            continue;
        if (!files.begin(path))
            return End::Stopped;
        if (!isPdfToHandle(path, m_log, m_claims))
            continue;
        const End end = endOf(handle(path, inputs));
        if (end != End::Completed)
            return end;
    }
    return End::Completed;
}

std::optional<ProgramResult> LabelPdfStage::tryRun(const QString& program, const QStringList& items)
{
    try {
        return m_programs.ExecutarPrograma(program, items);
    } catch (const ProgramNotFound& missing) {
        m_cause = tellMissing(m_progress, QStringLiteral("Ghostscript"), missing);
    } catch (...) {
    }
    return std::nullopt;
}

LabelPdfStage::Outcome LabelPdfStage::markFaulty(int item, const QString& newName, const QString& errorText,
                                                 const QString& tempFile)
{
    m_log.setText(item, LogTexts::kFaulty + newName + errorText);
    QFile::remove(tempFile);
    return Outcome::Faulty;
}

LabelPdfStage::Outcome LabelPdfStage::handle(const QString& path, const CycleInputs& inputs)
{
    // Claimed before anything of it runs: a second station on the folder leaves it alone.
    const FileClaims::Claim claim = m_claims.claim(path, FileKind::LabelPdf);
    if (!claim.isNews())
        return Outcome::Handled;
    const int item = m_log.add(path);
    if (claim.result == FileClaims::Result::Refused) {
        // Cropped and printed under a name that says it is new, it would be printed again by
        // every cycle: it is left alone, and the stage goes on with the next file.
        m_log.appendText(item, claim.refusal());
        return Outcome::Faulty;
    }
    return handleClaimed(path, claim.newName, item, inputs);
}

LabelPdfStage::Outcome LabelPdfStage::handleClaimed(const QString& path, const QString& newName, int item,
                                                    const CycleInputs& inputs)
{
    const QString& ghost = inputs.ghost;
    ClaimedFile file(m_claims, m_log, path, newName, item);
    const QString postScript =
        pathIn(inputs.destino, tempBaseName(m_random.drawTempNumber())) + QStringLiteral(".gs");
    // The halves carry the file's new, unique name: a later download of the same name never
    // replaces an earlier order's halves, and each log entry reprints its own order.
    const QString stem = newName.left(newName.size() - kPdfSuffixLength) + QLatin1Char('_');
    const QString labelName = stem + kLabel.fileSuffix;
    const QString danfeName = stem + kDanfe.fileSuffix;
    auto removeMade = [&] {
        for (const QString& made : {postScript, labelName, danfeName})
            QFile::remove(made);
    };
    // Nothing of the file printed yet: what this run made goes, and the file is found anew.
    auto putBack = [&] {
        removeMade();
        file.stopped();
        return Outcome::Stopped;
    };
    // A program that could not run, or died while this program runs on: the file is taken
    // again by a later cycle, not marked as broken.
    m_cause.clear();
    auto giveBack = [&](const QString& errorText) {
        removeMade();
        file.giveBack(errorText + m_cause);
        return Outcome::Failed;
    };

    // Told as processed once its prints have ended, with the halves a reprint sends; an error is
    // appended to this text.
    auto processed = [&](const QString& errorText) {
        const QString interrupted = file.interrupted() ? LogTexts::kInterrupted : QString();
        m_log.setText(item, LogTexts::kProcessed + newName + interrupted + errorText);
        m_log.add(LogTexts::kLabelHalf + labelName);
        m_log.add(LogTexts::kDanfeHalf + danfeName);
    };

    const PrintRule rule = printRule(inputs.rule);
    // Every half it prints went out before: the run before ended between its last print and the
    // file's end. Nothing is made or sent again, and its entry is not written twice.
    if (file.anyHanded() && (!rule.IMP_ETIQUETA || file.handedBefore(kLabel.part)) &&
        (!rule.IMP_DANFE || file.handedBefore(kDanfe.part))) {
        if (m_log.hasEntryBeginning(LogTexts::kProcessed + newName))
            m_log.withdraw(item, 1);
        else
            processed({});
        return Outcome::Handled;
    }

    const auto toPostScript = tryRun(ghost, {QStringLiteral("-o"), postScript,
                                             QStringLiteral("-sDEVICE=ps2write"), QStringLiteral("-dNOPAUSE"),
                                             QStringLiteral("-dBATCH"), QStringLiteral("-f"), newName});
    if (!toPostScript || toPostScript->killed())
        return giveBack(LogTexts::kProcessError);
    if (toPostScript->stopped)
        return putBack();
    // A PDF Ghostscript cannot read keeps its new name, so it is not tried every cycle.
    if (!wrote(*toPostScript, postScript))
        return markFaulty(item, newName, LogTexts::failure(LogTexts::kProcessError, toPostScript->timedOut),
                          postScript);

    for (const Half* half : {&kLabel, &kDanfe}) {
        const QString output = stem + half->fileSuffix;
        // Removed first, so that nothing left by an earlier run passes for what this run wrote.
        QFile::remove(output);
        const auto crop =
            tryRun(ghost, {QStringLiteral("-o"), output, QStringLiteral("-sDEVICE=pdfwrite"),
                           QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-c"),
                           QStringLiteral("[/CropBox [%1]").arg(half->cropBox), QStringLiteral("-c"),
                           QStringLiteral(" /PAGES pdfmark"), QStringLiteral("-f"), postScript});
        if (!crop || crop->killed())
            return giveBack(half->processError);
        if (crop->stopped)
            return putBack();
        if (!wrote(*crop, output))
            return markFaulty(item, newName, LogTexts::failure(half->processError, crop->timedOut),
                              postScript);
    }
    QFile::remove(postScript);

    const QString& printer = inputs.printer(PrinterGroup::Envios).name;
    const std::pair<bool, const Half*> prints[] = {{rule.IMP_ETIQUETA, &kLabel}, {rule.IMP_DANFE, &kDanfe}};
    QString unsure; // the error of a print command that may have printed
    for (const auto& [wanted, half] : prints) {
        if (!wanted)
            continue;
        // Handed over before: it went out, or may have; never sent twice by itself.
        if (file.handedBefore(half->part))
            continue;
        file.handing(half->part, printer);
        const std::optional<ProgramResult> print = tryPrint(printer, stem + half->fileSuffix);
        if (!print) {
            // SumatraPDF is not there: nothing went out, and the file is taken again once it is.
            file.notHanded(half->part);
            return giveBack(half->printError);
        }
        // Once its print command began, a half may have printed however the command ended:
        // never sent again by itself. A stop leaves the rest for the next start; a command
        // that hung or crashed, for the next half.
        if (print->stopped) {
            file.endUnknown(half->part);
            return putBack();
        }
        if (print->crashed || print->timedOut) {
            file.endUnknown(half->part);
            if (unsure.isEmpty())
                unsure = LogTexts::failure(half->printError, print->timedOut);
            continue;
        }
        file.ended(half->part);
        // A print command that says it could not print did not print: the file keeps its new
        // name, so it is not printed again by itself, and its entry reprints it.
        if (!print->succeeded()) {
            processed(half->printError);
            return Outcome::Failed;
        }
    }
    processed(unsure);
    return unsure.isEmpty() ? Outcome::Handled : Outcome::Failed;
}

std::optional<ProgramResult> LabelPdfStage::tryPrint(const QString& printer, const QString& path)
{
    try {
        // Both halves are cropped to the label's size: each prints at that size.
        return printPdf(m_programs, printer, path, PdfScale::OwnSize);
    } catch (const ProgramNotFound& missing) {
        m_cause = tellMissing(m_progress, QStringLiteral("SumatraPDF"), missing);
    } catch (...) {
    }
    return std::nullopt;
}

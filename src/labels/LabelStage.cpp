#include "labels/LabelStage.h"

#include "cycle/ClaimedFile.h"
#include "cycle/LogTexts.h"
#include "cycle/UnfinishedFiles.h"
#include "labels/LabelFile.h"

#include <QFile>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <exception>

Q_LOGGING_CATEGORY(lcLabels, "taluvo.labels", QtInfoMsg) // debug lines on request (QT_LOGGING_RULES)

LabelStage::LabelStage(PrintLog& log, FileClaims& claims, Printers& printers, CycleDisplay& display,
                       HeaderBarcodes& header, CycleProgress& progress, LabelStageTraits traits)
    : m_header(header), m_log(log), m_claims(claims), m_display(display), m_progress(progress),
      m_traits(std::move(traits)), m_rowPrinter(printers)
{
}

Stage::End LabelStage::run(const QStringList& paths, const CycleInputs& inputs)
{
    const CycleInputs::Printer& printer = inputs.printer(m_traits.printerGroup);
    const End unfinished = handleUnfinished(
        m_claims, m_log, m_progress, m_traits.fileKind,
        [&](const FileClaims::Unfinished& file) {
            startFile();
            return handleClaimed(file.path, file.newName, m_log.add(file.newName), printer);
        },
        [this](const QString& path) { return takesFile(path); });
    if (unfinished != End::Completed)
        return unfinished;
    const qsizetype count = paths.size();
    CycleProgress::Files files(m_progress, paths);
    for (qsizetype I = 0; I < count; ++I) {
        const QString& path = paths.at(I);
        if (isHandledPath(path))
            continue;
        // A file begun runs no program and is printed through to its end.
        if (!files.begin(path))
            return End::Stopped;
        startFile();
        // Claimed before it is read: a file that keeps its name would be found and printed
        // again by the next cycle, and a second station on the folder leaves a claimed one alone.
        const FileClaims::Claim claim = m_claims.claim(path, m_traits.fileKind);
        if (!claim.isNews()) {
            m_header.putBackInPlace();
            continue;
        }
        const int ITEM = m_log.add(path);
        if (claim.result == FileClaims::Result::Refused) {
            // Nothing of it was read or printed; the next file may well be fine.
            m_log.appendText(ITEM, claim.refusal());
            m_header.putBackInPlace();
            continue;
        }
        const End end = handleClaimed(path, claim.newName, ITEM, printer);
        if (end != End::Completed)
            return end;
    }
    return End::Completed;
}

Stage::End LabelStage::handleClaimed(const QString& path, const QString& newName, int item,
                                     const CycleInputs::Printer& printer)
{
    ClaimedFile file(m_claims, m_log, path, newName, item);
    m_file = &file;
    const auto forget = qScopeGuard([this] { m_file = nullptr; });
    try {
        handleFile(path, newName, item, printer);
    } catch (const JournalError&) {
        throw; // nothing more may print: it ends the cycles
    } catch (const std::exception& error) {
        qCWarning(lcLabels) << path << error.what();
        return failed(item);
    } catch (...) {
        return failed(item);
    }
    return End::Completed;
}

Stage::End LabelStage::failed(int item)
{
    m_log.appendText(item, m_traits.errorSuffix);
    // Later labels, Full ones included, print where they print after a fresh start.
    m_header.putBackInPlace();
    return End::Failed;
}

void LabelStage::handleFile(const QString& path, const QString& newName, int item,
                            const CycleInputs::Printer& printer)
{
    LabelFile file(newName);

    m_values.startFile();
    m_row = 0;
    while (file.readLine(m_values.LINHA)) {
        ++m_values.LINHAS;
        readLine(m_values, !file.atEnd());
        if (m_values.failed())
            continue;
        prepareWindow();
        m_display.bringUp();
        if (m_values.LINHAS == m_traits.printLine)
            printRow(printer);
    }

    finishFile();
    m_display.minimizeAndHide();
    recordResult(path, newName, item);
}

void LabelStage::printRow(const CycleInputs::Printer& printer)
{
    m_values.LB_POS = 1;
    m_values.TOTAL += m_traits.labelsPerRow;
    cutFields(m_values);
    // The next line read is line 1 of the next row block, whether or not the row printed.
    const auto nextBlock = qScopeGuard([this] { m_values.LINHAS = 0; });
    const QString part = QStringLiteral("linha %1").arg(++m_row);
    // Handed over by the run before: it went out, or may have; never sent twice by itself.
    if (m_file->handedBefore(part))
        return;
    m_file->handing(part, printer.name);
    m_rowPrinter.printRow(printer, [this](LabelPage& page) {
        drawLabel(page, m_values, 1);
        if (m_values.LB_CODE[1].isEmpty())
            return;
        drawLabel(page, m_values, 2);
        if (m_traits.labelsPerRow == 3 && !m_values.LB_CODE[2].isEmpty())
            drawLabel(page, m_values, 3);
    });
    m_file->ended(part);
}

void LabelStage::recordResult(const QString& path, const QString& newName, int item)
{
    if (m_values.failed()) {
        m_log.setText(item, LogTexts::kFaulty + newName);
        return;
    }
    m_log.setText(item, LogTexts::kProcessed + newName);
    if (m_file->interrupted())
        m_log.appendText(item, LogTexts::kInterrupted);
    m_log.add(m_traits.logPrefix + path + LogTexts::kLabelsPrinted + QString::number(m_values.TOTAL));
}

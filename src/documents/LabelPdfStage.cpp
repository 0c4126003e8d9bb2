#include "documents/LabelPdfStage.h"

#include "cycle/HandledName.h"
#include "cycle/LogTexts.h"
#include "documents/ListedPdf.h"
#include "documents/StoppedFile.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace {

// What the name of a label file keeps: the stem ends with the underscore of "_labels.pdf".
constexpr int kLabelsSuffixLength = 10;

struct Half
{
    QString fileSuffix;
    QString cropBox;
    QString processError;
    QString printError;
};

const Half kLabel{QStringLiteral("etiqueta.pdf"), QStringLiteral("27 150 290 575"), LogTexts::kLabelProcessError,
                  LogTexts::kLabelPrintError};
const Half kDanfe{QStringLiteral("danfe.pdf"), QStringLiteral("290 150 555 575"), LogTexts::kDanfeProcessError,
                  LogTexts::kDanfePrintError};

// A pass only counts when Ghostscript says so and its output is there.
bool wrote(const ProgramResult& result, const QString& output)
{
    return result.succeeded() && QFileInfo(output).isFile();
}

} // namespace

LabelPdfStage::LabelPdfStage(PrintLog& log, Random& random, const Programs& programs, CycleProgress& progress)
    : m_log(log), m_random(random), m_programs(programs), m_progress(progress)
{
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
    CycleProgress::Files files(m_progress, paths);
    for (const QString& path : paths) {
        if (isHandledPath(path))
            continue;
        if (!files.begin(path))
            return End::Stopped;
        if (!isPdfToHandle(path, m_log))
            continue;
        switch (handle(path, inputs)) {
        case Outcome::Handled:
        case Outcome::Faulty:
            break;
        case Outcome::Failed:
            return End::Failed;
        case Outcome::Stopped:
            return End::Stopped;
        }
    }
    return End::Completed;
}

std::optional<ProgramResult> LabelPdfStage::tryRun(const QString& program, const QStringList& items) const
{
    try {
        return m_programs.ExecutarPrograma(program, items);
    } catch (...) {
        return std::nullopt;
    }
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
    const QString& ghost = inputs.ghost;
    const int item = m_log.add(path);

    m_random.reseed();
    const QString tmp = pathIn(inputs.destino, tempBaseName(m_random.drawTempNumber()));
    const QString postScript = tmp + QStringLiteral(".gs");
    const QString newName = handledName(path, FileKind::LabelPdf, m_random.drawNameNumber());
    const QString stem = path.left(path.size() - kLabelsSuffixLength);

    const auto toPostScript =
        tryRun(ghost, {QStringLiteral("-o"), postScript, QStringLiteral("-sDEVICE=ps2write"),
                       QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-f"), path});
    if (!toPostScript) {
        m_log.appendText(item, LogTexts::kProcessError);
        return Outcome::Failed;
    }
    if (toPostScript->stopped) {
        QFile::remove(postScript);
        putBackUnprinted(m_log, item, path);
        return Outcome::Stopped;
    }
    // Renamed even when Ghostscript could not read it, so a broken PDF is not tried every cycle.
    // One that keeps its name would be cropped and printed again by every cycle: it is left
    // alone, nothing of it printed, and the stage goes on with the next file.
    if (!QFile::rename(path, newName)) {
        QFile::remove(postScript);
        m_log.appendText(item, LogTexts::kRenameError);
        return Outcome::Faulty;
    }
    if (!wrote(*toPostScript, postScript))
        return markFaulty(item, newName, LogTexts::failure(LogTexts::kProcessError, toPostScript->timedOut),
                          postScript);

    const QString labelName = stem + kLabel.fileSuffix;
    const QString danfeName = stem + kDanfe.fileSuffix;
    // Nothing of the file printed yet: the halves this run made go, and the file is found anew.
    auto putBack = [&] {
        for (const QString& made : {postScript, labelName, danfeName})
            QFile::remove(made);
        putBackUnprinted(m_log, item, path, newName);
        return Outcome::Stopped;
    };

    for (const Half* half : {&kLabel, &kDanfe}) {
        const QString output = stem + half->fileSuffix;
        // A half of an earlier file with the same stem is replaced anyway; removing it first
        // keeps a stale half from passing for one this run wrote.
        QFile::remove(output);
        const auto crop =
            tryRun(ghost, {QStringLiteral("-o"), output, QStringLiteral("-sDEVICE=pdfwrite"),
                           QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-c"),
                           QStringLiteral("[/CropBox [%1]").arg(half->cropBox), QStringLiteral("-c"),
                           QStringLiteral(" /PAGES pdfmark"), QStringLiteral("-f"), postScript});
        if (!crop) {
            m_log.appendText(item, half->processError);
            return Outcome::Failed;
        }
        if (crop->stopped)
            return putBack();
        if (!wrote(*crop, output))
            return markFaulty(item, newName, LogTexts::failure(half->processError, crop->timedOut), postScript);
    }
    QFile::remove(postScript);

    m_log.setText(item, LogTexts::kProcessed + newName);
    m_log.add(LogTexts::kLabelHalf + labelName);
    m_log.add(LogTexts::kDanfeHalf + danfeName);

    const PrintRule rule = printRule(inputs.rule);
    const QString& printer = inputs.printer(PrinterGroup::Envios).name;
    const std::pair<bool, const Half*> prints[] = {{rule.IMP_ETIQUETA, &kLabel}, {rule.IMP_DANFE, &kDanfe}};
    bool anyPrinted = false;
    for (const auto& [wanted, half] : prints) {
        if (!wanted)
            continue;
        // What SumatraPDF reports is not read; only a failed start or a hang is an error.
        std::optional<ProgramResult> print;
        try {
            print = printPdf(m_programs, printer, stem + half->fileSuffix);
        } catch (...) {
        }
        if (print && print->stopped) {
            if (!anyPrinted)
                return putBack();
            // The label went out: sent again by the next start, it would be printed twice. The
            // entry says which half is missing, for a reprint.
            m_log.appendText(item, half->printError);
            return Outcome::Stopped;
        }
        if (!print || print->timedOut) {
            m_log.appendText(item, LogTexts::failure(half->printError, print && print->timedOut));
            return Outcome::Failed;
        }
        anyPrinted = true;
    }
    return Outcome::Handled;
}

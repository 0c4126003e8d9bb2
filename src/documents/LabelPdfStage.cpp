#include "documents/LabelPdfStage.h"

#include "cycle/HandledName.h"
#include "documents/DocumentEntries.h"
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

const Half kLabel{QStringLiteral("etiqueta.pdf"), QStringLiteral("27 150 290 575"),
                  QStringLiteral(" ERRO AO PROCESSAR ETIQUETA"),
                  QStringLiteral(" ERRO AO IMPRIMIR ETIQUETA")};
const Half kDanfe{QStringLiteral("danfe.pdf"), QStringLiteral("290 150 555 575"),
                  QStringLiteral(" ERRO AO PROCESSAR DANFE"), QStringLiteral(" ERRO AO IMPRIMIR DANFE")};

// A pass only counts when Ghostscript says so and its output is there.
bool wrote(const ProgramResult& result, const QString& output)
{
    return result.succeeded() && QFileInfo(output).isFile();
}

QString failureText(const QString& errorText, const ProgramResult& result)
{
    return result.timedOut ? errorText + PrintLog::timedOutText() : errorText;
}

} // namespace

LabelPdfStage::LabelPdfStage(CycleServices& services) : m_services(services) {}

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

Stage::End LabelPdfStage::run(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (isHandledPath(path))
            continue;
        if (!QFileInfo::exists(path)) {
            m_services.log.add(DocumentEntries::vanished(path));
            continue;
        }
        if (handle(path) == Outcome::Failed)
            return End::Failed;
    }
    return End::Completed;
}

std::optional<ProgramResult> LabelPdfStage::tryRun(const QString& program, const QStringList& items) const
{
    try {
        return m_services.programs.ExecutarPrograma(program, items);
    } catch (...) {
        return std::nullopt;
    }
}

LabelPdfStage::Outcome LabelPdfStage::markFaulty(int item, const QString& newName, const QString& errorText,
                                                 const QString& tempFile)
{
    m_services.log.setText(item, DocumentEntries::kFaulty + newName + errorText);
    QFile::remove(tempFile);
    return Outcome::Faulty;
}

LabelPdfStage::Outcome LabelPdfStage::handle(const QString& path)
{
    PrintLog& log = m_services.log;
    const QString ghost = m_services.window.ghostText();
    const int item = log.add(path);

    m_services.random.reseed();
    const QString tmp = pathIn(m_services.settings.DESTINO, tempBaseName(m_services.random.drawTempNumber()));
    const QString postScript = tmp + QStringLiteral(".gs");
    const QString newName = handledName(path, FileKind::LabelPdf, m_services.random.drawNameNumber());
    const QString stem = path.left(path.size() - kLabelsSuffixLength);

    const auto toPostScript =
        tryRun(ghost, {QStringLiteral("-o"), postScript, QStringLiteral("-sDEVICE=ps2write"),
                       QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-f"), path});
    if (!toPostScript) {
        log.appendText(item, QStringLiteral(" ERRO AO PROCESSAR"));
        return Outcome::Failed;
    }
    // Renamed even when Ghostscript could not read it, so a broken PDF is not tried every cycle.
    QFile::rename(path, newName);
    if (!wrote(*toPostScript, postScript))
        return markFaulty(item, newName, failureText(QStringLiteral(" ERRO AO PROCESSAR"), *toPostScript),
                          postScript);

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
            log.appendText(item, half->processError);
            return Outcome::Failed;
        }
        if (!wrote(*crop, output))
            return markFaulty(item, newName, failureText(half->processError, *crop), postScript);
    }
    QFile::remove(postScript);

    const QString labelName = stem + kLabel.fileSuffix;
    const QString danfeName = stem + kDanfe.fileSuffix;
    log.setText(item, DocumentEntries::kProcessed + newName);
    log.add(DocumentEntries::kLabelHalf + labelName);
    log.add(DocumentEntries::kDanfeHalf + danfeName);

    const PrintRule rule = printRule(m_services.window.ruleText());
    const std::pair<bool, const Half*> prints[] = {{rule.IMP_ETIQUETA, &kLabel}, {rule.IMP_DANFE, &kDanfe}};
    for (const auto& [wanted, half] : prints) {
        if (!wanted)
            continue;
        // What SumatraPDF reports is not read; only a failed start or a hang is an error.
        const auto print = tryRun(QStringLiteral("sumatra.exe"),
                                  {QStringLiteral("-print-to"), m_services.settings.PRN, stem + half->fileSuffix});
        if (!print || print->timedOut) {
            log.appendText(item, print ? half->printError + PrintLog::timedOutText() : half->printError);
            return Outcome::Failed;
        }
    }
    return Outcome::Handled;
}

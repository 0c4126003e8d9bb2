#include "cycle/ProcessingCycle.h"

#include "cycle/HandledName.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString kNoPrinter = QStringLiteral("É preciso selecionar uma impressora para imprimir.");

bool isFolder(const QString& path)
{
    return QFileInfo(path).isDir(); // follows links
}

} // namespace

ProcessingCycle::ProcessingCycle(Settings& settings, CycleWindow& window, FileFinder& finder,
                                 CycleStages stages)
    : m_settings(settings), m_window(window), m_finder(finder), m_stages(stages)
{
}

bool ProcessingCycle::checksPass()
{
    auto selected = [this](PrinterGroup group) -> std::optional<QString> {
        const int index = m_window.selectedPrinterIndex(group);
        const QStringList items = m_window.printerItems(group);
        if (index < 0 || index >= items.size())
            return std::nullopt;
        return items.at(index);
    };
    auto fail = [this](const QString& status) {
        m_window.setStatus(status);
        return false;
    };

    if (m_window.printerItems(PrinterGroup::Envios).isEmpty())
        return fail(kNoPrinter);
    const auto printer = selected(PrinterGroup::Envios);
    if (!printer)
        return fail(kNoPrinter);
    m_settings.PRN = *printer;
    const auto printerFull = selected(PrinterGroup::Full);
    if (!printerFull)
        return fail(QStringLiteral("É preciso selecionar uma impressora para imprimir etiquetas do full."));
    m_settings.PRNFULL = *printerFull;
    const auto printerA4 = selected(PrinterGroup::A4);
    if (!printerA4)
        return fail(
            QStringLiteral("É preciso selecionar uma impressora para imprimir documentos em papel A4."));
    m_settings.PRNA4 = *printerA4;

    if (m_window.origemText().isEmpty())
        return fail(QStringLiteral("Diretório de origem é inválido !"));
    if (m_window.destinoText().isEmpty())
        return fail(QStringLiteral("Diretório de destino é inválido !"));
    if (!isFolder(m_settings.ORIGEM))
        return fail(QStringLiteral("Diretório de origem não foi localizado !"));
    if (!isFolder(m_settings.DESTINO))
        return fail(QStringLiteral("Diretório de destino não foi localizado !"));
    return true;
}

std::exception_ptr ProcessingCycle::search(const QStringList& masks, QStringList& list, bool sorted)
{
    list.clear();
    try {
        if (sorted) {
            m_finder.findSorted(m_window.origemText(), masks, list);
        } else {
            for (const QString& mask : masks)
                m_finder.find(m_window.origemText(), mask, list);
        }
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

void ProcessingCycle::searchOrThrow(const QString& mask, QStringList& list)
{
    if (const std::exception_ptr failure = search({mask}, list, true))
        std::rethrow_exception(failure);
}

Stage::End ProcessingCycle::runStage(Stage& stage, const QStringList& paths)
{
    const Stage::End end = stage.run(paths);
    // A stage touches the tree (renames, deletes, runs programs) only for paths it does not
    // skip, so a list of handled names alone leaves the shared walk valid.
    if (std::any_of(paths.begin(), paths.end(), [](const QString& path) { return !isHandledPath(path); }))
        m_finder.treeMayHaveChanged();
    return end;
}

void ProcessingCycle::TimerTimer()
{
    if (!checksPass())
        return;
    // Each cycle sees the tree anew; the listing of the last one is stale, whichever way it ended.
    m_finder.treeMayHaveChanged();

    firstBlock();

    QStringList txt;
    searchOrThrow(QStringLiteral("*.sgc"), txt);
    if (runStage(m_stages.sgc, txt) == Stage::End::Failed)
        return; // an SGC error ends the whole cycle

    if (m_settings.EXTENSOES_COUNT >= 1)
        documentBlock();
}

void ProcessingCycle::firstBlock()
{
    // A failed search still lets the stages it feeds run on what was found; then it ends the cycle.
    QStringList pdf;
    std::exception_ptr labelSearchFailure;
    if (m_window.ghostText() != QLatin1String("sem recortes"))
        labelSearchFailure = search({QStringLiteral("*_labels.pdf")}, pdf, false);

    const bool labelStageFailed = runStage(m_stages.labelPdf, pdf) == Stage::End::Failed;
    if (!labelStageFailed) {
        QStringList txt;
        const std::pair<QString, Stage*> fullKinds[] = {
            {QStringLiteral("*produto*.txt"), &m_stages.fullProduto},
            {QStringLiteral("*producto*.txt"), &m_stages.fullProducto},
        };
        for (const auto& [mask, stage] : fullKinds) {
            if (!m_window.fullChecked())
                continue;
            const std::exception_ptr failure = search({mask}, txt, true);
            runStage(*stage, txt);
            if (failure)
                std::rethrow_exception(failure);
        }
        searchOrThrow(QStringLiteral("*.alm"), txt);
        runStage(m_stages.alm, txt);
    }
    if (labelSearchFailure)
        std::rethrow_exception(labelSearchFailure);
}

void ProcessingCycle::documentBlock()
{
    // Every ";"-separated part of a pattern names PDFs, so that no other file reaches the
    // PDF printers and every new name cuts an extension of its own.
    auto masksOf = [](const Settings::Patterns& patterns, qint32 count) {
        QStringList masks;
        for (qint32 i = 0; i < count; ++i)
            for (const QString& part : patterns[i].split(QLatin1Char(';')))
                masks.append(part + QStringLiteral(".pdf"));
        return masks;
    };

    QStringList pdf2;
    const std::exception_ptr a4SearchFailure =
        search(masksOf(m_settings.EXTENSOES, m_settings.EXTENSOES_COUNT), pdf2, true);
    auto blockEnds = [&a4SearchFailure] {
        if (a4SearchFailure)
            std::rethrow_exception(a4SearchFailure);
    };

    if (runStage(m_stages.a4Documents, pdf2) == Stage::End::Failed)
        return blockEnds();

    QStringList txt;
    searchOrThrow(QStringLiteral("*.cup"), txt);
    if (runStage(m_stages.coupons, txt) == Stage::End::Failed)
        return blockEnds();

    std::exception_ptr shippingSearchFailure;
    if (m_settings.EXTENSOES2_COUNT >= 1) {
        shippingSearchFailure =
            search(masksOf(m_settings.EXTENSOES2, m_settings.EXTENSOES2_COUNT), pdf2, true);
        runStage(m_stages.shippingDocuments, pdf2);
    }
    blockEnds();
    if (shippingSearchFailure)
        std::rethrow_exception(shippingSearchFailure);
}

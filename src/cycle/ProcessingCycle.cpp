/*
 * Carries out one timer tick in two halves: prepare() turns the controls and settings into a
 * CycleInputs value, and run() checks the folders and works through a table of blocks and steps
 * built from it. A step searches the source folder, drops the files that have not settled and
 * hands the rest to its stage. The stage's result and a failed search decide how much of the cycle
 * still runs. The steps share the finder's listing, which is marked stale at the start of a run
 * and after a stage that had files to handle.
 */
#include "cycle/ProcessingCycle.h"

#include <QFileInfo>

namespace {

const QString kNoPrinter = QStringLiteral("É preciso selecionar uma impressora para imprimir.");

bool isFolder(const QString& path)
{
    return QFileInfo(path).isDir(); // follows links
}

} // namespace

QStringList patternMasks(const Settings::Patterns& patterns, qint32 count)
{
    // Every part names PDFs, so that no other file reaches the PDF printers and every new name
    // cuts an extension of its own.
    QStringList masks;
    // Patterns "a;b" and "c" give the masks a.pdf, b.pdf and c.pdf. An empty part is kept and
    // becomes ".pdf". count must not exceed the patterns held, as the index is not checked here.
    for (qint32 i = 0; i < count; ++i)
        for (const QString& part : patterns[i].split(QLatin1Char(';')))
            masks.append(part + QStringLiteral(".pdf"));
    return masks;
}

ProcessingCycle::ProcessingCycle(Settings& settings, CycleDisplay& display, FileFinder& finder,
                                 const Clock& clock, CycleStages stages, const StopRequest* stop)
    : m_settings(settings), m_display(display), m_finder(finder), m_stages(stages), m_settling(clock, finder),
      m_stop(stop)
{
}

// The order of the checks decides which message the user sees. Printers captured before a failing
// check stay in the settings: with no A4 printer chosen, PRN and PRNFULL are already updated when
// this returns nothing.
std::optional<CycleInputs> ProcessingCycle::prepare(const CycleControls& controls)
{
    CycleInputs inputs;
    // The printer of a list, captured into its settings value as soon as its check passes.
    auto capture = [&](PrinterGroup group, QString Settings::*captured) {
        const int index = controls.selectedPrinterIndex(group);
        const std::optional<QString> name = selectedItem(controls.printerItems(group), index);
        if (name) {
            m_settings.*captured = *name;
            inputs.printers[static_cast<size_t>(group)] = {index, *name};
        }
        return name.has_value();
    };
    auto fail = [this](const QString& status) {
        m_display.setStatus(status);
        return std::nullopt;
    };

    if (controls.printerItems(PrinterGroup::Envios).isEmpty())
        return fail(kNoPrinter);
    if (!capture(PrinterGroup::Envios, &Settings::PRN))
        return fail(kNoPrinter);
    if (!capture(PrinterGroup::Full, &Settings::PRNFULL))
        return fail(QStringLiteral("É preciso selecionar uma impressora para imprimir etiquetas do full."));
    if (!capture(PrinterGroup::A4, &Settings::PRNA4))
        return fail(
            QStringLiteral("É preciso selecionar uma impressora para imprimir documentos em papel A4."));

    inputs.origem = controls.origemText();
    inputs.destino = controls.destinoText();
    if (inputs.origem.isEmpty())
        return fail(QStringLiteral("Diretório de origem é inválido !"));
    if (inputs.destino.isEmpty())
        return fail(QStringLiteral("Diretório de destino é inválido !"));
    // The searches use the controls' text in origem, while run() tests the existence of these
    // folders from the settings.
    inputs.origemFolder = m_settings.ORIGEM;
    inputs.destinoFolder = m_settings.DESTINO;

    inputs.ghost = controls.ghostText();
    inputs.rule = controls.ruleText();
    inputs.full = controls.fullChecked();
    // This count switches the whole third block: at 0, the coupons and the shipping documents are
    // left out along with the A4 documents.
    inputs.a4Block = m_settings.EXTENSOES_COUNT >= 1;
    inputs.a4Masks = patternMasks(m_settings.EXTENSOES, m_settings.EXTENSOES_COUNT);
    // Left empty otherwise, which turns the shipping step off in blocks().
    if (m_settings.EXTENSOES2_COUNT >= 1)
        inputs.shippingMasks = patternMasks(m_settings.EXTENSOES2, m_settings.EXTENSOES2_COUNT);
    return inputs;
}

// The order of this table is the order of the run. The steps refer to the stages in m_stages, so
// the table must not outlive this object.
std::vector<ProcessingCycle::Block> ProcessingCycle::blocks(const CycleInputs& inputs) const
{
    using P = SearchPairing;
    using E = FailureEnds;
    // Without cropping the mask list is empty, so nothing is searched, yet the label stage still
    // runs with an empty list.
    const bool cropping = inputs.ghost != QLatin1String("sem recortes");
    const QStringList labelFiles = cropping ? QStringList{QStringLiteral("*_labels.pdf")} : QStringList{};
    return {
        {true,
         {
             {m_stages.labelPdf, true, labelFiles, false, P::Block, E::Block},
             {m_stages.fullProduto, inputs.full, {QStringLiteral("*produto*.txt")}, true, P::Stage, E::Stage},
             {m_stages.fullProducto,
              inputs.full,
              {QStringLiteral("*producto*.txt")},
              true,
              P::Stage,
              E::Stage},
             {m_stages.alm, true, {QStringLiteral("*.alm")}, true, P::None, E::Block},
         }},
        {true,
         {
             {m_stages.sgc, true, {QStringLiteral("*.sgc")}, true, P::None, E::Cycle},
         }},
        {inputs.a4Block,
         {
             {m_stages.a4Documents, true, inputs.a4Masks, true, P::Block, E::Block},
             {m_stages.coupons, true, {QStringLiteral("*.cup")}, true, P::None, E::Block},
             {m_stages.shippingDocuments, !inputs.shippingMasks.isEmpty(), inputs.shippingMasks, true,
              P::Stage, E::Stage},
         }},
    };
}

Stage::End ProcessingCycle::runStage(Stage& stage, QStringList& paths, const CycleInputs& inputs)
{
    // Trims paths in place, so it has to come before the stage sees them.
    const bool anyToHandle = m_settling.keepSettled(paths);
    const Stage::End end = stage.run(paths, inputs);
    // A stage touches the tree (renames, deletes, runs programs) only for paths it does not
    // skip, so a list of handled names alone leaves the shared walk valid.
    if (anyToHandle)
        m_finder.treeMayHaveChanged();
    return end;
}

// True lets the next block run, even after a failure that ended this one; false ends the cycle. A
// search failure leaves as a SearchError instead.
bool ProcessingCycle::runBlock(const Block& block, const CycleInputs& inputs)
{
    std::optional<QString> pending; // a failed search that ends the cycle once the block is over
    auto report = [&pending](const QString& failure) {
        // Throws every time, so no call to it returns. The first pending failure wins over a later
        // one.
        throw SearchError((pending ? *pending : failure).toStdString());
    };
    for (const Step& step : block.steps) {
        if (!step.runs)
            continue;
        // Asked before the search, so a stop also spares the walk. A pending search failure is not
        // reported in this case.
        if (m_stop && m_stop->requested())
            return false;
        SearchResult search;
        if (!step.masks.isEmpty())
            search = step.sorted ? m_finder.findSorted(inputs.origem, step.masks)
                                 : m_finder.find(inputs.origem, step.masks);
        // A failed search still lets the stage it feeds run on what was found.
        if (search.failed() && step.pairing == SearchPairing::None)
            report(search.failure);
        const Stage::End end = runStage(step.stage, search.found, inputs);
        if (search.failed()) {
            if (step.pairing == SearchPairing::Stage)
                report(search.failure);
            if (!pending)
                pending = search.failure;
        }
        // A failure that reaches no further than its stage falls through to the next step and
        // leaves m_everyStageRan as it was. Stopped falls through too, and the check at the top of
        // the next step ends the block.
        if (end == Stage::End::Failed && step.failureEnds != FailureEnds::Stage) {
            m_everyStageRan = false;
            if (pending)
                report(*pending);
            return step.failureEnds == FailureEnds::Block;
        }
    }
    if (pending)
        report(*pending);
    return true;
}

void ProcessingCycle::TimerTimer(const CycleControls& controls)
{
    if (const std::optional<CycleInputs> inputs = prepare(controls))
        run(*inputs);
}

// True means only that the folders were there: a stop or a failed stage returns true as well. A
// SearchError passes through to the caller, and the listener then hears cycleBegins() without
// everyStageRan().
bool ProcessingCycle::run(const CycleInputs& inputs)
{
    if (!isFolder(inputs.origemFolder)) {
        m_finder.sourceMissing();
        m_display.setStatus(QStringLiteral("Diretório de origem não foi localizado !"));
        return false;
    }
    if (!isFolder(inputs.destinoFolder)) {
        m_display.setStatus(QStringLiteral("Diretório de destino não foi localizado !"));
        return false;
    }
    // Each cycle sees the tree anew; the listing of the last one is stale, whichever way it ended.
    m_finder.treeMayHaveChanged();
    if (m_listener)
        m_listener->cycleBegins();
    // Reset for each run, since a failure in the last cycle would otherwise silence the listener
    // for good.
    m_everyStageRan = true;
    for (const Block& block : blocks(inputs)) {
        if (block.runs && !runBlock(block, inputs)) {
            m_everyStageRan = false;
            break; // an SGC error ends the whole cycle
        }
    }
    // The stop is asked about once more because one that arrives during the last step meets no
    // further check in runBlock().
    if (m_listener && m_everyStageRan && !(m_stop && m_stop->requested()))
        m_listener->everyStageRan();
    return true;
}

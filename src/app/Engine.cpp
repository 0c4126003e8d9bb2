/*
 * Builds the stages, the cycle that runs them and the log's actions, and ties them to the engine's
 * own settings, log and header. The stages share m_services, and m_stages owns them while the
 * cycle is handed references. The order of the members in the class therefore matters, both for
 * building and for taking down.
 */
#include "app/Engine.h"

#include "documents/CouponStage.h"
#include "documents/LabelPdfStage.h"
#include "documents/PatternDocumentStage.h"
#include "labels/FullLabelStage.h"
#include "labels/WarehouseLabelStage.h"

Engine::Engine(CycleWindow& window, Platform platform, const ProgramLauncher& programs)
    : m_services{settings, window, log, platform.printers, platform.random, programs, platform.finder}
{
    auto add = [this](std::unique_ptr<Stage> stage) -> Stage& {
        // The reference returned is to the stage itself, not to its slot in the vector, so it
        // stays valid when a later push_back() moves the pointers.
        m_stages.push_back(std::move(stage));
        return *m_stages.back();
    };
    Stage& labelPdf = add(std::make_unique<LabelPdfStage>(m_services));
    Stage& fullProduto =
        add(std::make_unique<FullLabelStage>(m_services, header, FullLabelStage::Kind::Produto));
    Stage& fullProducto =
        add(std::make_unique<FullLabelStage>(m_services, header, FullLabelStage::Kind::Producto));
    Stage& alm = add(std::make_unique<WarehouseLabelStage>(m_services, header, WarehouseLabelStage::alm()));
    Stage& sgc = add(std::make_unique<WarehouseLabelStage>(m_services, header, WarehouseLabelStage::sgc()));
    Stage& a4 = add(std::make_unique<PatternDocumentStage>(m_services, PatternDocumentStage::a4Route()));
    Stage& coupons = add(std::make_unique<CouponStage>(m_services));
    Stage& shipping =
        add(std::make_unique<PatternDocumentStage>(m_services, PatternDocumentStage::shippingRoute()));
    // The stages are matched by position and all have the type Stage&, so two swapped names would
    // still compile.
    m_cycle = std::make_unique<ProcessingCycle>(
        settings, window, platform.finder,
        CycleStages{labelPdf, fullProduto, fullProducto, alm, sgc, a4, coupons, shipping});
    m_logActions = std::make_unique<PrintLogActions>(log, settings, programs, platform.dialogs, platform.desktop);
}

// Members go in reverse order of declaration: the log's actions and the cycle first, then the
// stages the cycle refers to, then the services.
Engine::~Engine() = default;

/*
 * Wires the stages, the cycle and the log actions onto the shared parts. Each of the eight stages
 * is wrapped in an entry of m_folded together with the same m_repeats, and m_cycle is given those
 * wrappers, not the bare stages, along with the stop request of the progress object the stages
 * report to.
 */
#include "engine/Engine.h"

// Members are initialised in the order the class declares them, whatever this list says. The
// callback set below holds the log by reference, so the log must outlive its last call.
Engine::Engine(const Parts& p)
    : settings(p.settings), log(p.log), header(p.header), parts(p),
      m_labelPdf(p.log, p.random, p.claims, p.programs, p.progress),
      m_fullProduto(p.log, p.claims, p.printers, p.display, p.header, FullLabelStage::Kind::Produto,
                    p.progress),
      m_fullProducto(p.log, p.claims, p.printers, p.display, p.header, FullLabelStage::Kind::Producto,
                     p.progress),
      m_alm(p.log, p.claims, p.printers, p.display, p.header, WarehouseLabelStage::alm(), p.progress),
      m_sgc(p.log, p.claims, p.printers, p.display, p.header, WarehouseLabelStage::sgc(), p.progress),
      m_a4Documents(p.log, p.claims, p.programs, PatternDocumentStage::a4Route(), p.progress),
      m_coupons(p.log, p.claims, p.programs, p.display, p.progress),
      m_shippingDocuments(p.log, p.claims, p.programs, PatternDocumentStage::shippingRoute(), p.progress),
      m_repeats(p.log), m_folded{{m_labelPdf, m_repeats},     {m_fullProduto, m_repeats},
                                 {m_fullProducto, m_repeats}, {m_alm, m_repeats},
                                 {m_sgc, m_repeats},          {m_a4Documents, m_repeats},
                                 {m_coupons, m_repeats},      {m_shippingDocuments, m_repeats}},
      m_leftOver(p.claims, p.log), m_cycle(p.settings, p.display, p.finder, p.clock,
              {m_folded[0], m_folded[1], m_folded[2], m_folded[3], m_folded[4], m_folded[5], m_folded[6],
               m_folded[7]},
              &p.progress.stopRequest()),
      m_logActions(p.log, p.settings, p.programs, p.dialogs, p.desktop, p.claims)
{
    // The file's entries reach the disk before the journal lets it go.
    p.claims.setWhenFinished([&log = p.log] { log.markFileEnded(); });
    // The cycle gets a pointer to a member, so this object must stay where it was built.
    m_cycle.setListener(&m_leftOver);
}

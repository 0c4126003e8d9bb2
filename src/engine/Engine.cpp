#include "engine/Engine.h"

Engine::Engine(const Parts& p)
    : settings(p.settings), log(p.log), header(p.header), parts(p),
      m_labelPdf(p.log, p.random, p.programs),
      m_fullProduto(p.log, p.random, p.printers, p.display, p.header, FullLabelStage::Kind::Produto),
      m_fullProducto(p.log, p.random, p.printers, p.display, p.header, FullLabelStage::Kind::Producto),
      m_alm(p.log, p.random, p.printers, p.display, p.header, WarehouseLabelStage::alm()),
      m_sgc(p.log, p.random, p.printers, p.display, p.header, WarehouseLabelStage::sgc()),
      m_a4Documents(p.log, p.random, p.programs, PatternDocumentStage::a4Route()),
      m_coupons(p.log, p.random, p.programs, p.display),
      m_shippingDocuments(p.log, p.random, p.programs, PatternDocumentStage::shippingRoute()),
      m_cycle(p.settings, p.display, p.finder, p.clock,
              {m_labelPdf, m_fullProduto, m_fullProducto, m_alm, m_sgc, m_a4Documents, m_coupons,
               m_shippingDocuments}),
      m_logActions(p.log, p.settings, p.programs, p.dialogs, p.desktop)
{
}

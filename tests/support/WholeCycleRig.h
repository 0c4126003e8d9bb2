#pragma once

#include "cycle/ProcessingCycle.h"
#include "documents/CouponStage.h"
#include "documents/LabelPdfStage.h"
#include "documents/PatternDocumentStage.h"
#include "labels/FullLabelStage.h"
#include "labels/WarehouseLabelStage.h"
#include "support/DocumentRig.h"

// A real cycle with every real stage, stand-in programs and recording printers; A4 pattern
// "boleto*" and shipping pattern "nf*".
struct WholeCycleRig : DocumentRig
{
    Header header;
    LabelPdfStage labelPdf{services};
    FullLabelStage fullProduto{services, header, FullLabelStage::Kind::Produto};
    FullLabelStage fullProducto{services, header, FullLabelStage::Kind::Producto};
    WarehouseLabelStage alm{services, header, WarehouseLabelStage::alm()};
    WarehouseLabelStage sgc{services, header, WarehouseLabelStage::sgc()};
    PatternDocumentStage a4{services, PatternDocumentStage::a4Route()};
    CouponStage coupons{services};
    PatternDocumentStage shipping{services, PatternDocumentStage::shippingRoute()};
    ProcessingCycle cycle{settings, window, finder,
                          CycleStages{labelPdf, fullProduto, fullProducto, alm, sgc, a4, coupons, shipping}};

    explicit WholeCycleRig(std::chrono::milliseconds programBound = ProgramLauncher::kDefaultBound)
        : DocumentRig(programBound)
    {
        settings.EXTENSOES[0] = QStringLiteral("boleto*");
        settings.EXTENSOES_COUNT = 1;
        settings.EXTENSOES2[0] = QStringLiteral("nf*");
        settings.EXTENSOES2_COUNT = 1;
    }

    QStringList programsCalled() const
    {
        QStringList names;
        for (const QStringList& call : calls())
            names << call.first();
        return names;
    }
};

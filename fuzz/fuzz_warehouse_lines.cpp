// Arbitrary bytes as an ALM or SGC file (the first byte picks which) through the whole
// warehouse label stage: the line walk, the marker and field rules, the short last row and
// the drawing of every printed row.
#include "LabelFuzzRig.h"
#include "labels/WarehouseLabelStage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool alm = data[0] % 2 == 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    fuzzing::Rig rig;
    rig.printers.pictureSize = alm ? QSize(208, 58) : QSize(99, 99);
    WarehouseLabelStage stage(rig.log, rig.claims, rig.printers, rig.window, rig.header,
                              alm ? WarehouseLabelStage::alm() : WarehouseLabelStage::sgc(), rig.progress);
    const QString extension = alm ? QStringLiteral(".alm") : QStringLiteral(".sgc");
    rig.run(stage, bytes, QStringLiteral("lote") + extension, QStringLiteral("lote_processado17") + extension,
            15, 3);

    // The header is back in place after every file that ends normally.
    fuzzing::require(rig.header.bc.isVisible() && rig.header.bc.position() == QPoint(24, 8));
    fuzzing::require(rig.header.qr.position() == QPoint(408, 5));
    fuzzing::require(rig.header.bcALM.position() == (alm ? QPoint(504, 8) : QPoint(519, 5)));
    return 0;
}

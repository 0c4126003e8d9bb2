// Arbitrary bytes as a Full product-label file (the first byte picks produto or producto)
// through the whole Full label stage.
#include "LabelFuzzRig.h"
#include "labels/FullLabelStage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto kind = data[0] % 2 == 0 ? FullLabelStage::Kind::Produto : FullLabelStage::Kind::Producto;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    fuzzing::Rig rig;
    rig.printers.pictureSize = QSize(344, 88);
    FullLabelStage stage(rig.log, rig.claims, rig.printers, rig.window, rig.header, kind, rig.progress);
    rig.run(stage, bytes, QStringLiteral("loja_produtos.txt"),
            QStringLiteral("loja_produtos_processado17.txt"), FullLabelStage::lineTable(kind).printLine, 2);
    return 0;
}

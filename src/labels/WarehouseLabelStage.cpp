/*
 * Gathers the lines of a warehouse label file into up to three labels and draws them side by side,
 * for two kinds of file described by one Config each. readLine sorts lines by their place in a
 * 15-line block into the shared LabelValues, and drawLabel reads one label's fields back from
 * there. startFile, prepareWindow and finishFile hide, show and move the header's barcode
 * components around that work. A stage keeps only a reference to its Config, so the configs are
 * function-local statics that outlive it.
 */
#include "labels/WarehouseLabelStage.h"

#include "cycle/LogTexts.h"

namespace {

constexpr qint32 kRecordLines = 5;
constexpr qint32 kPrintLine = 15;
constexpr int kNameLineStep = 20;

void noMove(HeaderBarcodes&) {}

// Takes the label's number from 1, not its index. Fields not cleared or overwritten keep the text
// of an earlier row or file.
void clearLabel(LabelValues& v, int label)
{
    v.LB_CODE[label - 1].clear();
    v.LB_NOME[label - 1].clear();
    v.LB_SKU[label - 1].clear();
    v.LB_VAR[label - 1].clear();
}

} // namespace

const WarehouseLabelStage::Config& WarehouseLabelStage::alm()
{
    static const Config config{
        FileKind::Alm,
        QByteArrayLiteral("ALM"),
        &HeaderBarcodes::bcALM,
        true,
        {-2, 284, 560},
        {18, 302, 578},
        {{28, 60}, 8, 6, {28, 132}, {28, 92}, 2, false},
        noMove,
        // The picture is copied from the component's own corner, so it must stand at 0, 0.
        [](HeaderBarcodes& h) {
            // bc takes over bcALM's position before the next line overwrites it, so these two
            // moves cannot be swapped.
            h.bc.setPosition(h.bcALM.position());
            h.bcALM.setPosition({0, 0});
        },
        [](HeaderBarcodes& h) {
            h.bcALM.setPosition({504, 8});
            h.bc.setPosition({24, 8});
        },
        LogTexts::kAlmLabels,
        LogTexts::kAlmError,
    };
    return config;
}

const WarehouseLabelStage::Config& WarehouseLabelStage::sgc()
{
    static const Config config{
        FileKind::Sgc,
        QByteArrayLiteral("SGC"),
        &HeaderBarcodes::qr,
        false,
        {10, 295, 570},
        {40, 325, 600},
        {{130, 10}, 11, 11, {130, 60}, {28, 102}, 3, true},
        [](HeaderBarcodes& h) {
            h.qr.setPosition({5, h.qr.top()});
        },
        noMove,
        [](HeaderBarcodes& h) {
            h.qr.setPosition({408, h.qr.top()});
        },
        LogTexts::kSgcLabels,
        LogTexts::kSgcError,
    };
    return config;
}

WarehouseLabelStage::WarehouseLabelStage(PrintLog& log, FileClaims& claims, Printers& printers,
                                         CycleDisplay& display, HeaderBarcodes& header, const Config& config,
                                         CycleProgress& progress)
    : LabelStage(
          log, claims, printers, display, header, progress,
          {config.fileKind, PrinterGroup::Envios, kPrintLine, 3, config.logPrefix, config.errorSuffix}),
      m_config(config)
{
}

void WarehouseLabelStage::readLine(LabelValues& v, bool moreLines)
{
    if (v.LINHAS > kPrintLine)
        return; // only a failed file reads on past its block's print line
    // Line 1, 6 or 11 of a block opens record 1, 2 or 3.
    const qint32 lineOfRecord = (v.LINHAS - 1) % kRecordLines;
    const int record = (v.LINHAS - 1) / kRecordLines + 1;
    if (lineOfRecord == 0) {
        if (v.LINHA == m_config.marker)
            v.LB_POS = record;
        else
            v.fail();
    } else if (record == v.LB_POS) {
        LabelValues::Fields* const fields[] = {&v.LB_CODE, &v.LB_NOME, &v.LB_SKU, &v.LB_VAR};
        (*fields[lineOfRecord - 1])[record - 1] = v.LINHA;
    }

    // A file that ends with a whole record 1 or 2 prints the row it has.
    if (!moreLines && (v.LINHAS == kRecordLines || v.LINHAS == 2 * kRecordLines)) {
        // After 5 lines labels 2 and 3 are emptied, after 10 only label 3.
        for (int label = v.LINHAS / kRecordLines + 1; label <= 3; ++label)
            clearLabel(v, label);
        // Moves the count on to the print line that the constructor gave LabelStage, as if the
        // block were full.
        v.LINHAS = kPrintLine;
    }
}

void WarehouseLabelStage::drawLabel(LabelPage& page, LabelValues& v, int label)
{
    const Layout& at = m_config.layout;
    v.MARGIN = m_config.margins.at(label - 1);
    const QByteArray& sku = v.LB_SKU[label - 1];
    const QByteArray& name = v.LB_NOME[label - 1];
    // Counts bytes, so an accented letter in UTF-8 counts as two.
    const bool longSku = sku.size() > kShortSku;

    BarcodeComponent& symbol = m_header.*m_config.symbol;
    if (m_config.scaleBySku)
        symbol.setScale(longSku ? 1 : 2);
    // symbolX is already a position on the page, so MARGIN is not added as it is for the texts.
    page.placeBarcode(symbol, v.LB_CODE[label - 1], m_config.symbolX.at(label - 1), 0);

    page.drawText(v.MARGIN + at.sku.x(), at.sku.y(), sku, longSku ? at.longSkuPoints : at.skuPoints, true);
    page.drawText(v.MARGIN + at.variation.x(), at.variation.y(), v.LB_VAR[label - 1], 6, false);
    for (int line = 0; line < at.nameLines; ++line) {
        // An SGC name of 90 bytes is drawn as 25, 25 and 40 bytes; an ALM name stops after 50.
        const bool last = line == at.nameLines - 1;
        const QByteArray text =
            name.mid(line * kNameLineBytes, last && at.lastNameLineTakesRest ? -1 : kNameLineBytes);
        // Lines past the first are drawn only where the name reaches them.
        if (line == 0 || !text.isEmpty())
            page.drawText(v.MARGIN + at.name.x(), at.name.y() + line * kNameLineStep, text, 6, false);
    }
}

void WarehouseLabelStage::startFile()
{
    m_header.bc.setVisible(false);
    m_config.startFile(m_header);
}

void WarehouseLabelStage::prepareWindow()
{
    m_config.validLine(m_header);
}

void WarehouseLabelStage::finishFile()
{
    m_header.bc.setVisible(true);
    m_config.finishFile(m_header);
}

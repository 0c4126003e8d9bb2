/*
 * Collects the fields of two labels from fixed lines of a ZPL row block and draws them on one
 * page. The base class numbers the lines and calls readLine() for each; at the table's print line
 * it calls cutFields() and then drawLabel() per label. The fields hold whole ZPL lines until
 * cutFields() strips them, once per row, so checks on the ZPL itself belong in readLine(). A
 * failed check keeps the row from printing.
 */
#include "labels/FullLabelStage.h"

#include <QFileInfo>

#include "cycle/LogTexts.h"

namespace {

constexpr int kTerminator = 3; // "^FS" closes every field
constexpr int kNameFirstLine = 35;

const QByteArray kBlockStart = QByteArrayLiteral("^XA^CI28");
const QByteArray kLabelHome = QByteArrayLiteral("^LH0,0");

using V = LabelValues;

// The cut of label 2's SKU equals the length of the prefix that its line must begin with: 23 bytes
// here, 26 in kProducto. Change the two together, or the cut leaves ZPL in the text or eats data.
const FullLabelStage::LineTable kProduto{
    28,
    14,
    QByteArrayLiteral("^FO346,168^A0N,18,18^FD"),
    {{
        {3, 1, &V::LB_SKU, 22},
        {6, 1, &V::LB_VAR, 22},
        {9, 1, &V::LB_NOME, 22},
        {11, 1, &V::LB_CODE, 3},
        {17, 2, &V::LB_SKU, 23},
        {20, 2, &V::LB_VAR, 23},
        {23, 2, &V::LB_NOME, 23},
        {25, 2, &V::LB_CODE, 3},
    }},
};

const FullLabelStage::LineTable kProducto{
    21,
    11,
    QByteArrayLiteral("^FO346,172^A0N,18,18^FH^FD"),
    {{
        {5, 1, &V::LB_CODE, 25},
        {6, 1, &V::LB_NOME, 37},
        {8, 1, &V::LB_VAR, 37},
        {9, 1, &V::LB_SKU, 25},
        {15, 2, &V::LB_CODE, 25},
        {16, 2, &V::LB_NOME, 38},
        {18, 2, &V::LB_VAR, 38},
        {19, 2, &V::LB_SKU, 26},
    }},
};

// Where the parts of one label go on the row's page, in printer pixels.
struct LabelPlaces
{
    QPoint barcode;
    QPoint code;
    QPoint nameFirst;
    QPoint nameRest;
    QPoint variation;
    QPoint sku;
};

const std::array<LabelPlaces, 2> kPlaces{{
    {{40, 5}, {90, 85}, {25, 110}, {25, 130}, {25, 150}, {25, 170}},
    {{385, 5}, {450, 85}, {375, 110}, {375, 130}, {375, 150}, {375, 170}},
}};

} // namespace

QByteArray cutField(const QByteArray& line, int cut)
{
    // With a cut of 3, "^FDABC^FS" has 9 bytes and yields the 3 bytes "ABC"; a line of 6 bytes or
    // fewer yields nothing.
    if (line.size() <= cut + kTerminator)
        return {};
    return line.mid(cut, line.size() - cut - kTerminator);
}

const FullLabelStage::LineTable& FullLabelStage::lineTable(Kind kind)
{
    return kind == Kind::Produto ? kProduto : kProducto;
}

// The base is built before m_table is set, so its traits take the print line from lineTable()
// directly. The tables are static, which keeps the reference valid for the stage's whole life.
FullLabelStage::FullLabelStage(PrintLog& log, FileClaims& claims, Printers& printers, CycleDisplay& display,
                               HeaderBarcodes& header, Kind kind, CycleProgress& progress)
    : LabelStage(log, claims, printers, display, header, progress,
                 {FileKind::Full, PrinterGroup::Full, lineTable(kind).printLine, 2, LogTexts::kFullLabels,
                  LogTexts::kFullError}),
      m_kind(kind), m_table(lineTable(kind))
{
}

bool FullLabelStage::takesFile(const QString& path) const
{
    // Found by "*producto*.txt" or "*produto*.txt", which no name matches both.
    const bool producto = QFileInfo(path).fileName().contains(QLatin1String("producto"), Qt::CaseInsensitive);
    // The two kinds give opposite answers, so an unfinished file goes to exactly one of them; a
    // name without "producto" falls to Produto.
    return producto == (m_kind == Kind::Producto);
}

void FullLabelStage::readLine(LabelValues& v, bool moreLines)
{
    if ((v.LINHAS == 1 && v.LINHA != kBlockStart) || (v.LINHAS == 2 && v.LINHA != kLabelHome))
        v.fail();

    // LB_POS picks the label being read: it is 1 from the start of a row block and becomes 2
    // below, after the line has been stored. The base sets it back to 1 when the row prints.
    for (const FieldLine& field : m_table.fields)
        if (field.line == v.LINHAS && field.label == v.LB_POS)
            (v.*field.field)[field.label - 1] = v.LINHA;

    if (v.LINHAS == m_table.endOfLabel1) {
        v.LB_POS = 2;
        // Jumping to the print line makes the base print at once. The clearing removes what the
        // row before left in label 2, and the empty code tells the base to draw label 1 only.
        // Returning here skips the second-column check, which such a row could not pass.
        if (!moreLines) {
            // The file ends with label 1 of a row: print it alone.
            v.LINHAS = m_table.printLine;
            v.LB_CODE[1].clear();
            v.LB_NOME[1].clear();
            v.LB_SKU[1].clear();
            return;
        }
    }

    if (v.LINHAS == m_table.printLine && !v.LB_SKU[1].startsWith(m_table.secondColumn))
        v.fail();
}

void FullLabelStage::cutFields(LabelValues& v)
{
    for (const FieldLine& field : m_table.fields) {
        QByteArray& text = (v.*field.field)[field.label - 1];
        text = cutField(text, field.cut);
    }
}

void FullLabelStage::drawLabel(LabelPage& page, LabelValues& v, int label)
{
    const LabelPlaces& at = kPlaces.at(label - 1);
    const QByteArray& code = v.LB_CODE[label - 1];
    const QByteArray& name = v.LB_NOME[label - 1];
    page.placeBarcode(m_header.bc, code, at.barcode.x(), at.barcode.y());
    page.drawText(at.code.x(), at.code.y(), code, 8, true);
    // A name of up to 35 bytes leaves the second line empty.
    page.drawText(at.nameFirst.x(), at.nameFirst.y(), name.left(kNameFirstLine), 6, false);
    page.drawText(at.nameRest.x(), at.nameRest.y(), name.mid(kNameFirstLine), 6, false);
    page.drawText(at.variation.x(), at.variation.y(), v.LB_VAR[label - 1], 6, true);
    page.drawText(at.sku.x(), at.sku.y(), v.LB_SKU[label - 1], 6, false);
}

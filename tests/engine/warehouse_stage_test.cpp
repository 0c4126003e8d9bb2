/*
 * Feeds small label files to the warehouse stage in its two configurations, ALM and SGC, and
 * checks what reaches the printer, the log, the folder, the window and the header. A test builds
 * its file from five-line records, runs the stage on it, and reads the pages back from a recording
 * printer that can also be told to fail at a chosen step. Both stages of a rig work on the same
 * header components, printer and log, so a test takes a fresh rig to start from known positions.
 * Most expectations are written out here and not taken from the stage's configuration, so a change
 * there shows up as a failure.
 */
#include "labels/WarehouseLabelStage.h"
#include "support/Barcodes.h"
#include "support/LabelRig.h"

#include <QObject>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using Step = RecordingPrinters::Step;

// What a test knows of each kind of file, apart from the stage's own configuration.
struct KindCase
{
    const char* name;
    QByteArray marker;
    QByteArray otherMarker;
    QString extension;
    QString countPrefix;
    QString errorSuffix;
    // Page x of the symbol picture for the left, middle and right label. The steps are uneven (18
    // to 302 is 284, 302 to 578 is 276), so the places are listed and not computed.
    std::array<int, 3> symbolX;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// KindCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const KindCase& kind, std::ostream* os)
{
    *os << kind.name;
}

// The spaces and dashes in the prefix and the leading space of the suffix are part of the log text
// and are compared exactly.
const KindCase kAlm{"Alm",
                    "ALM",
                    "SGC",
                    "alm",
                    "--- Etiquetas ALMOXARIFADO> ",
                    " ERRO AO IMPRIMIR ETIQUETAS DO QUONDEX ALMOXARIFADO",
                    {18, 302, 578}};
const KindCase kSgc{
    "Sgc",         "SGC", "ALM", "sgc", "--- Etiquetas SGC --------> ", " ERRO AO IMPRIMIR ETIQUETAS DO SGC",
    {40, 325, 600}};

// Record n of a file: the marker, then code, name, SKU and variation of a label numbered n.
QList<QByteArray> records(const QByteArray& marker, int count)
{
    QList<QByteArray> lines;
    // Numbering starts at 1, so "SKU-4" on a page tells at once that the fourth record was drawn.
    // The result holds 5 * count lines, and tests cut it with mid() to get files that stop inside
    // a record.
    for (int n = 1; n <= count; ++n) {
        const QByteArray number = QByteArray::number(n);
        lines << marker << "C" + number << "Produto " + number << "SKU-" + number << "Cor " + number;
    }
    return lines;
}

// The last line gets a terminator too. A test that needs a file without one chops it off
// afterwards.
QByteArray joined(const QList<QByteArray>& lines, const QByteArray& terminator = "\r\n")
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + terminator;
    return bytes;
}

struct WarehouseRig : LabelRig
{
    // Both stages are the same class and differ just in the configuration passed. The base
    // LabelRig is constructed first, so the log, printers, window and header exist by the time
    // these initialisers use them.
    WarehouseLabelStage alm{log, claims, printers, window, header, WarehouseLabelStage::alm(), progress};
    WarehouseLabelStage sgc{log, claims, printers, window, header, WarehouseLabelStage::sgc(), progress};

    // Any marker other than "ALM" selects the SGC stage, so a third kind would need its own branch
    // here.
    WarehouseLabelStage& stage(const KindCase& kind) { return kind.marker == "ALM" ? alm : sgc; }

    // Writes "lote.<ext>" and runs the kind's stage over it alone.
    Stage::End handle(const KindCase& kind, const QByteArray& bytes)
    {
        // The file name is fixed for a kind, so a test that needs two files at once writes them
        // itself and calls run() directly.
        return stage(kind).run({tree.write("lote." + kind.extension, bytes)}, window.inputs());
    }

    // The SKUs drawn on each page, the only bold texts of both layouts.
    QList<QList<QByteArray>> skusPerPage() const
    {
        // A page without bold text still adds an empty list, so the result has as many entries as
        // there are pages and a stray page cannot go unnoticed.
        QList<QList<QByteArray>> result;
        for (const PrintedPage& page : printers.pages) {
            QList<QByteArray> skus;
            for (const DrawnText& text : page.texts)
                if (text.bold)
                    skus << text.text;
            result << skus;
        }
        return result;
    }
};

struct FileCase
{
    const char* name;
    // A function and not ready-made bytes, because the content depends on the marker: one table
    // then serves both kinds.
    std::function<QByteArray(const KindCase&)> bytes;
    QList<QList<QByteArray>> skus; // per printed page
    bool errorFile;
    int total; // in the count entry, when not an error file
    int ups;   // lines read while the file was valid
};

// Keeps the unprintable std::function and the byte lists out of the failure output.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Must stay above the table, which copies it: objects in one source file are initialised from top
// to bottom.
const QList<QByteArray> kFirstRow{"SKU-1", "SKU-2", "SKU-3"};

// lineNumber counts from 1 and must lie within the list. The list is taken by value, so the
// caller's records stay as they were.
QList<QByteArray> replaced(QList<QByteArray> lines, int lineNumber, const QByteArray& line)
{
    lines[lineNumber - 1] = line;
    return lines;
}

const FileCase kFileCases[] = {
    {"Empty", [](const KindCase&) { return QByteArray(); }, {}, false, 0, 0},
    {"FiveLines", [](const KindCase& k) { return joined(records(k.marker, 1)); }, {{"SKU-1"}}, false, 3, 5},
    {"SevenLines", [](const KindCase& k) { return joined(records(k.marker, 2).mid(0, 7)); }, {}, false, 0, 7},
    {"TenLines",
     [](const KindCase& k) { return joined(records(k.marker, 2)); },
     {{"SKU-1", "SKU-2"}},
     false,
     3,
     10},
    {"SeventeenLines",
     [](const KindCase& k) { return joined(records(k.marker, 4).mid(0, 17)); },
     {kFirstRow},
     false,
     3,
     17},
    {"TwentyLines",
     [](const KindCase& k) { return joined(records(k.marker, 4)); },
     {kFirstRow, {"SKU-4"}},
     false,
     6,
     20},
    {"TwentyFiveLines",
     [](const KindCase& k) { return joined(records(k.marker, 5)); },
     {kFirstRow, {"SKU-4", "SKU-5"}},
     false,
     6,
     25},
    {"NoTerminatorAfterTheLastLine",
     [](const KindCase& k) { return joined(records(k.marker, 1)).chopped(2); },
     {{"SKU-1"}},
     false,
     3,
     5},
    {"CrOnly",
     [](const KindCase& k) { return joined(records(k.marker, 4), "\r"); },
     {kFirstRow, {"SKU-4"}},
     false,
     6,
     20},
    {"LfOnly",
     [](const KindCase& k) { return joined(records(k.marker, 4), "\n"); },
     {kFirstRow, {"SKU-4"}},
     false,
     6,
     20},
    {"CtrlZLineEndsTheFile",
     [](const KindCase& k) { return joined(records(k.marker, 1)) + "\x1A" + joined(records(k.marker, 3)); },
     {{"SKU-1"}},
     false,
     3,
     5},
    {"EmptyLine7LeavesLabel3Out",
     [](const KindCase& k) { return joined(replaced(records(k.marker, 3), 7, "")); },
     {{"SKU-1"}},
     false,
     3,
     15},
    {"FiveLinesAndAnEmptyLine",
     [](const KindCase& k) { return joined(records(k.marker, 1) << ""); },
     {},
     true,
     0,
     5},
    {"LowerCaseMarker",
     [](const KindCase& k) { return joined(replaced(records(k.marker, 1), 1, k.marker.toLower())); },
     {},
     true,
     0,
     0},
    {"MarkerFollowedByASpace",
     [](const KindCase& k) { return joined(replaced(records(k.marker, 1), 1, k.marker + " ")); },
     {},
     true,
     0,
     0},
    {"ByteOrderMark",
     [](const KindCase& k) { return "\xEF\xBB\xBF" + joined(records(k.marker, 1)); },
     {},
     true,
     0,
     0},
    {"OtherKindsMarker",
     [](const KindCase& k) { return joined(replaced(records(k.marker, 1), 1, k.otherMarker)); },
     {},
     true,
     0,
     0},
    {"WrongMarkerOnLine16AfterAFullRow",
     [](const KindCase& k) { return joined(replaced(records(k.marker, 6), 16, "XYZ")); },
     {kFirstRow},
     true,
     0,
     15},
};

class WarehouseFiles : public ::testing::TestWithParam<std::tuple<KindCase, FileCase>>
{
};

// One test for each pairing of a kind with a file case, so both configurations must treat the same
// content alike.
TEST_P(WarehouseFiles, PrintRowsAndLogTheOutcome)
{
    const auto& [kind, c] = GetParam();
    WarehouseRig rig;
    const QString path = rig.tree.write("lote." + kind.extension, c.bytes(kind));
    // A file with wrong content still completes the stage, which may go on to further files.
    // Failed is kept for files that cannot be opened or printed.
    EXPECT_EQ(rig.stage(kind).run({path}, rig.window.inputs()), Stage::End::Completed);

    EXPECT_EQ(rig.skusPerPage(), c.skus);
    for (const PrintedPage& page : rig.printers.pages) {
        EXPECT_EQ(page.printer, "Envios");
        EXPECT_EQ(page.images.size(), page.texts.size() / 3); // one symbol to SKU, variation, name
    }
    // Every print job begun is also ended, even when a later marker turns the file into an error
    // file.
    EXPECT_EQ(rig.printers.begun, rig.printers.ended);

    const QString newName = rig.tree.filePath("lote_processado17." + kind.extension);
    // An error file gets one entry and no count, even if a row was printed before the error. A
    // good file gets the new name first, then the count under the path it had before.
    if (c.errorFile)
        EXPECT_EQ(rig.logTexts(), QStringList({"Arquivo com erro ---------> " + newName}));
    else
        EXPECT_EQ(rig.logTexts(), QStringList({"Arquivo processado -------> " + newName,
                                               kind.countPrefix + path +
                                                   " - Etiquetas impressas: " + QString::number(c.total)}));
    EXPECT_EQ(rig.tree.files(), QStringList({"lote_processado17." + kind.extension}));
    EXPECT_EQ(rig.ups(), c.ups);
    // One "up" for each valid line plus a single "hidden" at the end. An empty file gives just the
    // "hidden".
    EXPECT_EQ(rig.window.windowEvents.size(), rig.ups() + 1);
    EXPECT_EQ(rig.window.windowEvents.last(), "hidden");
}

INSTANTIATE_TEST_SUITE_P(Kinds, WarehouseFiles,
                         ::testing::Combine(::testing::Values(kAlm, kSgc), ::testing::ValuesIn(kFileCases)),
                         [](const auto& info) {
                             // Gives names such as "Alm_TenLines". GoogleTest wants them unique
                             // and made of letters, digits and underscores, which is why the case
                             // names have no spaces.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// A row block of three labels with the given fields.
QByteArray rowBlock(const QByteArray& marker, const std::array<std::array<QByteArray, 4>, 3>& labels)
{
    // Three records make 15 lines, exactly one full row, so the caller gets a single page.
    QList<QByteArray> lines;
    for (const auto& label : labels)
        lines << marker << label[0] << label[1] << label[2] << label[3];
    return joined(lines);
}

// Split in the source where the ALM layout cuts: after bytes 25 and 50. The last 10 bytes are not
// drawn.
const QByteArray kAlmName1 = "Parafuso Sextavado Inox M"
                             "8 x 40mm Rosca Total Caix"
                             "a 100 unid"; // 60 bytes
// The literal is broken after \xA7 and \x97 because a hex escape swallows every hex digit that
// follows it, and the next characters, "a" and "1", are hex digits.
const QByteArray kAlmName3 = "Abra\xC3\xA7"
                             "adeira Nylon 200mm\xC3\x97"
                             "100 Preta"; // the multiplication sign takes bytes 25 and 26

// Covers the SKU on both sides of the length limit: 11 bytes are drawn at size 6, 10 bytes at size
// 8. The other texts keep size 6.
TEST(WarehouseStage, AlmTextsHaveTheirBytesPlacesSizesAndWeights)
{
    WarehouseRig rig;
    ASSERT_EQ(kAlmName1.size(), 60);
    rig.handle(kAlm, rowBlock("ALM", {{{"A1B2", kAlmName1, "PAR-INOX-M8", "Inox 304"},
                                       {"C3", "Arruela Lisa", "ARR-LIS-M8", "Zincada"},
                                       {"D4", kAlmName3, "ABR-200", "Preta"}}}));

    ASSERT_EQ(rig.printers.pages.size(), 1);
    const PrintedPage& page = rig.printers.pages[0];
    // The list is in drawing order: SKU, variation, then the name in pieces of 25 bytes. The cut
    // counts bytes and not characters, so the third name's multiplication sign is divided between
    // two texts. A name of 25 bytes or fewer yields one text and no empty second one.
    EXPECT_EQ(page.texts, QList<DrawnText>({
                              {26, 60, "PAR-INOX-M8", "Tahoma", 6, true}, // 11 bytes
                              {26, 132, "Inox 304", "Tahoma", 6, false},
                              {26, 92, "Parafuso Sextavado Inox M", "Tahoma", 6, false},
                              {26, 112, "8 x 40mm Rosca Total Caix", "Tahoma", 6, false},
                              {312, 60, "ARR-LIS-M8", "Tahoma", 8, true}, // 10 bytes
                              {312, 132, "Zincada", "Tahoma", 6, false},
                              {312, 92, "Arruela Lisa", "Tahoma", 6, false},
                              {588, 60, "ABR-200", "Tahoma", 8, true},
                              {588, 132, "Preta", "Tahoma", 6, false},
                              {588, 92,
                               "Abra\xC3\xA7"
                               "adeira Nylon 200mm\xC3",
                               "Tahoma", 6, false},
                              {588, 112,
                               "\x97"
                               "100 Preta",
                               "Tahoma", 6, false},
                          }));
    EXPECT_EQ(rig.alm.values().MARGIN, 560);
}

// Pieces of 25, 25 and 30 bytes: the third text of the SGC layout takes all that is left after
// byte 50.
const QByteArray kSgcName1 = "Caixa Organizadora Pl\xC3\xA1st"
                             "ica Transparente 20 Litro"
                             "s Empilh\xC3\xA1vel Tampa Trava Azul"; // 80 bytes
// Exactly two full pieces, to show that nothing is drawn for a third when no bytes remain.
const QByteArray kSgcName2 = "Etiqueta Adesiva T\xC3\xA9rmica"
                             " 100 x 150 mm Rolo c/ 500"; // 50 bytes

TEST(WarehouseStage, SgcTextsHaveTheirBytesPlacesSizesAndWeights)
{
    WarehouseRig rig;
    // The accented letters take two bytes each, so these checks make sure the names have the byte
    // lengths the cuts are tested with.
    ASSERT_EQ(kSgcName1.size(), 80);
    ASSERT_EQ(kSgcName2.size(), 50);
    rig.handle(kSgc, rowBlock("SGC", {{{"SGC-1", kSgcName1, "CX-ORG-20L-AZ", "Azul"},
                                       {"SGC-2", kSgcName2, "ETQ", "Branca"},
                                       {"SGC-3", "Fita", "FITA-48MM", ""}}}));

    ASSERT_EQ(rig.printers.pages.size(), 1);
    // SGC SKUs keep size 11 at 3 bytes as at 13, unlike ALM. The empty variation of the third
    // label is still drawn as an empty text, and the second piece of a name keeps its leading
    // space.
    EXPECT_EQ(rig.printers.pages[0].texts,
              QList<DrawnText>({
                  {140, 10, "CX-ORG-20L-AZ", "Tahoma", 11, true},
                  {140, 60, "Azul", "Tahoma", 6, false},
                  {38, 102, "Caixa Organizadora Pl\xC3\xA1st", "Tahoma", 6, false},
                  {38, 122, "ica Transparente 20 Litro", "Tahoma", 6, false},
                  {38, 142, "s Empilh\xC3\xA1vel Tampa Trava Azul", "Tahoma", 6, false}, // not cut
                  {425, 10, "ETQ", "Tahoma", 11, true},
                  {425, 60, "Branca", "Tahoma", 6, false},
                  {323, 102, "Etiqueta Adesiva T\xC3\xA9rmica", "Tahoma", 6, false},
                  {323, 122, " 100 x 150 mm Rolo c/ 500", "Tahoma", 6, false},
                  {700, 10, "FITA-48MM", "Tahoma", 11, true},
                  {700, 60, "", "Tahoma", 6, false},
                  {598, 102, "Fita", "Tahoma", 6, false},
              }));
}

TEST(WarehouseStage, AlmBarcodesDecodeAtTheirPlacesWithTheScaleTheSkuGives)
{
    WarehouseRig rig;
    const std::array<QByteArray, 3> codes{"A1B2", "ALM-000123", "7891234567895"};
    // 10 bytes, 11 bytes, longer: the scale changes between the first two.
    const std::array<QByteArray, 3> skus{"SKU-CURTO1", "SKU-LONGO11", "SKU-MUITO-LONGO"};
    // Expected module widths in pixels, one for each SKU above. They follow from the length of the
    // SKU, not from that of the code being drawn.
    const std::array<int, 3> scales{2, 1, 1};
    rig.handle(kAlm, rowBlock("ALM", {{{codes[0], "Nome", skus[0], "Var"},
                                       {codes[1], "Nome", skus[1], "Var"},
                                       {codes[2], "Nome", skus[2], "Var"}}}));

    ASSERT_EQ(rig.printers.pages.size(), 1);
    const PrintedPage& page = rig.printers.pages[0];
    ASSERT_EQ(page.images.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const int x = kAlm.symbolX[i];
        EXPECT_EQ(QPoint(page.images[i].x, page.images[i].y), QPoint(x, 0));
        EXPECT_EQ(page.images[i].picture.size(), QSize(208, 58));
        // Module width 2 for SKUs of 10 bytes or fewer, else 1; bars of 60 in 58 rows, centred.
        const int bars = BarcodeSymbol::encode(BarcodeSymbol::Kind::Code128, codes[i]).width * scales[i];
        const QRect label(x, 0, 208, 58);
        // The symbol is the bars plus 4 white columns on either side, centred in 208. Bars 158
        // wide would make it 166, leaving (208 - 166) / 2 = 21 in front, so the first bar would
        // stand at x + 21 + 4 = x + 25.
        EXPECT_EQ(darkBounds(page.rendered, label), QRect(x + (208 - (8 + bars)) / 2 + 4, 0, bars, 58));
        // Decoding from the rendered page, limited to this label's area, shows that the symbol is
        // readable where it lands and not merely that a picture was sent.
        EXPECT_EQ(decodeBarcode(page.rendered, DecodeFormat::Code128, label), codes[i]);
    }
}

TEST(WarehouseStage, SgcSymbolsDecodeAtTheirPlaces)
{
    WarehouseRig rig;
    // Letters with digits, digits alone and a web address, so that codes of different character
    // kinds are read back unchanged.
    const std::array<QByteArray, 3> codes{"SGC-0001", "7891234567895", "https://loja.example/p/42"};
    rig.handle(kSgc, rowBlock("SGC", {{{codes[0], "Nome", "SKU", "Var"},
                                       {codes[1], "Nome", "SKU", "Var"},
                                       {codes[2], "Nome", "SKU", "Var"}}}));

    ASSERT_EQ(rig.printers.pages.size(), 1);
    const PrintedPage& page = rig.printers.pages[0];
    ASSERT_EQ(page.images.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const int x = kSgc.symbolX[i];
        EXPECT_EQ(QPoint(page.images[i].x, page.images[i].y), QPoint(x, 0));
        EXPECT_EQ(page.images[i].picture.size(), QSize(99, 99));
        EXPECT_EQ(decodeBarcode(page.rendered, DecodeFormat::QrCode, QRect(x, 0, 99, 99)), codes[i]);
    }
}

TEST(WarehouseStage, SgcPictureShowsTheSymbolShiftedByFive)
{
    // Where the symbol starts in the 99 x 99 area of qr, by its size in modules.
    const std::map<int, int> firstModule{{21, 7}, {25, 12}, {29, 6}, {33, 0}, {37, 12}, {45, 4}, {49, 1}};
    // A fresh rig for each size keeps the pages and the qr component free of the symbol before.
    for (const auto& [n, start] : firstModule) {
        SCOPED_TRACE(n);
        const QByteArray code = qrTextOfModules(n);
        // Stops here if the helper has no text for this size; an empty code would print a blank
        // picture and the later checks would mislead.
        ASSERT_FALSE(code.isEmpty());
        WarehouseRig rig;
        // A single record, so the middle and right label places stay empty.
        rig.handle(kSgc, joined({"SGC", code, "Nome", "SKU", "Var"}));
        ASSERT_EQ(rig.printers.pages.size(), 1);
        const QImage& page = rig.printers.pages[0].rendered;

        // The qr component still holds the file's code after the run, which lets the page be
        // compared with its area pixel by pixel.
        const QImage area = rig.header.qr.areaImage();
        EXPECT_EQ(darkBounds(area).topLeft(), QPoint(start, start));
        // The page shows area pixel (x + 5, y + 5) at (40 + x, y); the last 5 columns and rows are white.
        EXPECT_EQ(page.copy(40, 0, 94, 94), area.copy(5, 5, 94, 94));
        // The squares examined end at x 138 and y 98, short of the SKU text at x 140 and the name
        // at y 102, so any dark pixel would belong to the symbol.
        EXPECT_TRUE(darkBounds(page, QRect(134, 0, 5, 99)).isNull());
        EXPECT_TRUE(darkBounds(page, QRect(40, 94, 99, 5)).isNull());
        // A symbol starting at 7 shows up at 2, so its corner is (42, 2) on the page. One starting
        // at 4 loses its first pixels and begins at the picture's edge, (40, 0).
        const int shifted = std::max(0, start - 5);
        EXPECT_EQ(darkBounds(page, QRect(40, 0, 99, 99)).topLeft(), QPoint(40 + shifted, shifted));
        // Starts 0, 1 and 4 lie within the five rows and columns the shift drops, so just the
        // symbols starting at 6, 7 and 12 are decoded.
        if (start >= 5) {
            EXPECT_EQ(decodeBarcode(page, DecodeFormat::QrCode, QRect(40, 0, 99, 99)), code);
        }
    }
}

// For tests that need no file table and run once for each kind. They are instantiated at the end,
// after the last of them.
class WarehouseKinds : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(WarehouseKinds, EmptyCodeLinePrintsABlankPictureBesideTheLabelsTexts)
{
    const KindCase& kind = GetParam();
    WarehouseRig rig;
    rig.handle(kind, joined(replaced(records(kind.marker, 1), 2, "")));
    ASSERT_EQ(rig.printers.pages.size(), 1);
    const PrintedPage& page = rig.printers.pages[0];
    ASSERT_EQ(page.images.size(), 1);
    EXPECT_EQ(page.images[0].x, kind.symbolX[0]);
    EXPECT_TRUE(darkBounds(page.images[0].picture).isNull());
    EXPECT_EQ(page.texts.size(), 3);
    EXPECT_EQ(rig.logTexts().last(),
              kind.countPrefix + rig.tree.filePath("lote." + kind.extension) + " - Etiquetas impressas: 3");
}

// The header's components as the user would see them, one entry per change that shows.
struct HeaderWatch
{
    QStringList states;

    explicit HeaderWatch(HeaderBarcodes& header)
    {
        // The lambda keeps the watch's address and a reference to the header, and the connection
        // has no context object to end it early. The watch must therefore not be copied or moved,
        // and must live as long as changes are expected.
        for (BarcodeComponent* c : {&header.bc, &header.bcALM, &header.qr})
            QObject::connect(c, &BarcodeComponent::changed, [this, &header] { record(header); });
    }

    void record(const HeaderBarcodes& h)
    {
        auto place = [](const BarcodeComponent& c) {
            return QStringLiteral("%1,%2").arg(c.left()).arg(c.top());
        };
        const QString state =
            QStringLiteral("bc %1 %2, bcALM %3, qr %4")
                .arg(h.bc.isVisible() ? "shown" : "hidden", place(h.bc), place(h.bcALM), place(h.qr));
        // A change that alters none of the values in the text, such as a new code, repeats the
        // last state and is dropped. Nothing is recorded before the first change, so the lists
        // start with bc already hidden.
        if (states.isEmpty() || states.last() != state)
            states << state;
    }
};

// The order of the moves is part of the check, because bc is placed by where bcALM stands at that
// moment. After the file bcALM goes to 504,8 and not back to 519,5, where it stood at the start.
TEST(WarehouseStage, AlmFileHidesBcAndMovesBcAlmToTheCornerThenToItsPlaceAfterwards)
{
    WarehouseRig rig;
    HeaderWatch watch(rig.header);
    rig.handle(kAlm, joined(records("ALM", 1)));
    EXPECT_EQ(watch.states, QStringList({
                                "bc hidden 24,8, bcALM 519,5, qr 408,5",
                                "bc hidden 519,5, bcALM 519,5, qr 408,5", // line 1: bc to where bcALM stood,
                                "bc hidden 519,5, bcALM 0,0, qr 408,5",   // then bcALM to the corner
                                "bc hidden 0,0, bcALM 0,0, qr 408,5",     // line 2 on: where bcALM stands
                                "bc shown 0,0, bcALM 0,0, qr 408,5",
                                "bc shown 0,0, bcALM 504,8, qr 408,5",
                                "bc shown 24,8, bcALM 504,8, qr 408,5",
                            }));
}

// SGC leaves bcALM alone and moves just qr, whose top stays 5. bc is shown again before qr goes
// back.
TEST(WarehouseStage, SgcFileHidesBcAndMovesQrToLeft5WhileItIsRead)
{
    WarehouseRig rig;
    HeaderWatch watch(rig.header);
    rig.handle(kSgc, joined(records("SGC", 1)));
    EXPECT_EQ(watch.states, QStringList({
                                "bc hidden 24,8, bcALM 519,5, qr 408,5",
                                "bc hidden 24,8, bcALM 519,5, qr 5,5",
                                "bc shown 24,8, bcALM 519,5, qr 5,5",
                                "bc shown 24,8, bcALM 519,5, qr 408,5",
                            }));
}

// Describes a header on which no file has been completed. It does not hold after a good ALM file,
// which leaves bcALM at 504,8.
void expectHeaderAsAtStart(const HeaderBarcodes& header)
{
    EXPECT_TRUE(header.bc.isVisible());
    EXPECT_EQ(header.bc.position(), QPoint(24, 8));
    EXPECT_EQ(header.qr.position(), QPoint(408, 5));
    EXPECT_EQ(header.bcALM.position(), QPoint(519, 5));
}

TEST_P(WarehouseKinds, FailedFileStillPutsTheHeaderBackAndHidesTheWindow)
{
    const KindCase& kind = GetParam();
    WarehouseRig rig;
    rig.handle(kind, joined(records(kind.otherMarker, 1)));
    EXPECT_TRUE(rig.header.bc.isVisible());
    EXPECT_EQ(rig.header.bc.position(), QPoint(24, 8));
    EXPECT_EQ(rig.header.qr.position(), QPoint(408, 5));
    EXPECT_EQ(rig.window.windowEvents, QStringList({"hidden"}));
}

const char* stepName(Step step)
{
    // Indexed by the value of the enumerator, so the names must keep the order of
    // RecordingPrinters::Step, and a new step needs its name at the same position.
    static const char* const names[] = {"None",     "SetIndex",  "SetName", "Begin",
                                        "DrawText", "DrawImage", "End"};
    return names[static_cast<int>(step)];
}

class WarehousePrinterFailure : public ::testing::TestWithParam<std::tuple<KindCase, Step>>
{
};

// Whichever step fails, the outcome must be the same: the first file is marked, the second is not
// touched and the run returns Failed.
TEST_P(WarehousePrinterFailure, MarksTheFileAndLeavesTheHeaderAndTheLaterFilesAsTheyWere)
{
    const auto& [kind, step] = GetParam();
    WarehouseRig rig;
    rig.printers.failAt = step;
    const QByteArray bytes = joined(records(kind.marker, 1));
    const QString first = rig.tree.write("a." + kind.extension, bytes);
    const QString second = rig.tree.write("b." + kind.extension, bytes);

    EXPECT_EQ(rig.stage(kind).run({first, second}, rig.window.inputs()), Stage::End::Failed);
    // The entry shows the path the file had before it was renamed, and no count follows.
    EXPECT_EQ(rig.logTexts(), QStringList({first + kind.errorSuffix}));
    // The job is ended once even if the failure came before or during Begin, or in End itself.
    EXPECT_EQ(rig.printers.ended, 1);
    EXPECT_EQ(rig.stage(kind).values().LINHAS, 0);
    EXPECT_EQ(rig.tree.files(), QStringList({"a_processado17." + kind.extension, "b." + kind.extension}));
    // The steps after the file are skipped, but the header stands as at start, so that the
    // next Full labels print where they print after a fresh start.
    EXPECT_EQ(rig.window.windowEvents, QStringList(5, "up"));
    expectHeaderAsAtStart(rig.header);
}

// Step::None is left out, as nothing would fail with it.
INSTANTIATE_TEST_SUITE_P(Steps, WarehousePrinterFailure,
                         ::testing::Combine(::testing::Values(kAlm, kSgc),
                                            ::testing::Values(Step::SetIndex, Step::SetName, Step::Begin,
                                                              Step::DrawImage, Step::DrawText, Step::End)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    stepName(std::get<1>(info.param));
                         });

TEST_P(WarehouseKinds, FileThatCannotBeOpenedGetsTheErrorSuffix)
{
    const KindCase& kind = GetParam();
    WarehouseRig rig;
    // A folder takes its new name, but cannot be opened as a file.
    const QString gone = rig.tree.mkdir("sumiu." + kind.extension);
    // Opening fails before any line is read, so unlike a file with a wrong marker this ends the
    // run and sends the window no event at all.
    EXPECT_EQ(rig.stage(kind).run({gone}, rig.window.inputs()), Stage::End::Failed);
    EXPECT_EQ(rig.logTexts(), QStringList({gone + kind.errorSuffix}));
    EXPECT_TRUE(rig.window.windowEvents.isEmpty());
    expectHeaderAsAtStart(rig.header);
}

TEST_P(WarehouseKinds, HandledPathsAreSkippedSilently)
{
    const KindCase& kind = GetParam();
    WarehouseRig rig;
    const QByteArray bytes = joined(records(kind.marker, 1));
    // The lower-case word counts as part of a longer folder name too, and the comparison is
    // case-sensitive: "Processado" does not match and its file is printed.
    const QString inHandledFolder = rig.tree.write("ja processado/lote." + kind.extension, bytes);
    const QString capitalP = rig.tree.write("Processado/lote." + kind.extension, bytes);
    EXPECT_EQ(rig.stage(kind).run({inHandledFolder, capitalP}, rig.window.inputs()), Stage::End::Completed);
    EXPECT_EQ(rig.log.count(), 2); // only the capital-P path is taken: its entry and its count
    EXPECT_EQ(rig.printers.pages.size(), 1);
    // Skipping leaves the file under its own name, without a mark or a log entry.
    EXPECT_TRUE(rig.tree.exists("ja processado/lote." + kind.extension));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WarehouseKinds, ::testing::Values(kAlm, kSgc),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

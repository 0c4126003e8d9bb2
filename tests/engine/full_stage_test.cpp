/*
 * Runs the stage that prints Full label files on files made from two fixtures, one for each kind,
 * and checks the pages, log entries, file names and window events it leaves. A fixture is read
 * into lines without their terminators, altered as a list, joined again with CR LF and written to
 * a temporary tree, and the path then goes to the stage. The rig's printers record pages in place
 * of printing them, and both kinds of stage share that record, the log and the window. Each test
 * builds its own rig, so counts start from nothing. The last test puts both stages into a whole
 * cycle, where the file search and the check box take part too.
 */
#include "cycle/ProcessingCycle.h"
#include "cycle/SharedWalk.h"
#include "labels/FullLabelStage.h"
#include "platform/FolderTimeTrust.h"
#include "support/Barcodes.h"
#include "support/LabelRig.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Kind = FullLabelStage::Kind;
using Step = RecordingPrinters::Step;

// Follows the file's old path in the log entry, so the leading space is part of the expected text.
const QString kError = QStringLiteral(" ERRO AO IMPRIMIR ETIQUETAS DO FULL");

// What a test needs to know of each kind's file, independent of the stage's own tables.
struct KindFile
{
    Kind kind;
    const char* name;
    const char* fixture;
    // Counted from 1: the line at which a full row prints. It is also the number of lines in the
    // fixture, which is why two copies joined make two whole blocks and 2 * printLine lines read.
    int printLine;
    // How many lines complete label 1. A block that ends exactly here still prints that label; one
    // that ends two lines later prints nothing.
    int endOfLabel1;
    // Counted from 1, so the list index is one less. This line has to hold "^FO346," in the
    // fixture, or the replacement in the broken-column cases would change nothing.
    int secondSkuLine;
};

// GoogleTest finds this overload by the type's namespace and shows the name in its messages, in
// place of the struct's raw bytes.
void PrintTo(const KindFile& kind, std::ostream* os)
{
    *os << kind.name;
}

const KindFile kProduto{Kind::Produto, "Produto", "produto.txt", 28, 14, 17};
const KindFile kProducto{Kind::Producto, "Producto", "producto.txt", 21, 11, 19};

QList<QByteArray> fixtureLines(const KindFile& kind)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + kind.fixture);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function gives a
    // list. If the file does not open, the split of no bytes gives one empty piece, its removal
    // leaves an empty list, and the test goes on to fail on its contents.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    lines.removeLast(); // after the final terminator
    // One byte goes from each line whatever it is, so the fixtures must keep their CR LF endings:
    // with a bare LF each line would lose its own last character.
    for (QByteArray& line : lines)
        line.chop(1); // the CR
    return lines;
}

// The reverse of fixtureLines, with a terminator after the last line as well. An empty list gives
// a file of no bytes, while a final empty element gives a line holding nothing but CR LF; the
// Empty and TrailingEmptyLine cases rest on that difference.
QByteArray crlf(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Both stages are built over the same log, claims, printers and window, so what either of them
// does lands in one record, in the order it happened.
struct FullRig : LabelRig
{
    FullLabelStage produto{log, claims, printers, window, header, Kind::Produto, progress};
    FullLabelStage producto{log, claims, printers, window, header, Kind::Producto, progress};

    FullLabelStage& stage(Kind kind) { return kind == Kind::Produto ? produto : producto; }

    // Writes the file into the tree and runs the kind's stage over it alone.
    Stage::End handle(const KindFile& kind, const QByteArray& bytes, const QString& name = {})
    {
        // The path is handed straight to the stage with no search by name, so the kind is settled
        // by which stage runs and not by what the file is called.
        const QString path =
            tree.write(name.isEmpty() ? QStringLiteral("loja_") + kind.fixture : name, bytes);
        return stage(kind.kind).run({path}, window.inputs());
    }
};

// The texts of one label of the layout, in drawing order.
QList<DrawnText> labelTexts(int label, const QByteArray& code, const QByteArray& name,
                            const QByteArray& variation, const QByteArray& sku)
{
    // The two labels differ in their horizontal places alone: the heights, the font and the order
    // of the five texts are the same. The name is cut by bytes, and a name of 35 bytes or fewer
    // still gives a second line, an empty one.
    const int left = label == 1 ? 25 : 375;
    return {{label == 1 ? 90 : 450, 85, code, "Tahoma", 8, true},
            {left, 110, name.left(35), "Tahoma", 6, false},
            {left, 130, name.mid(35), "Tahoma", 6, false},
            {left, 150, variation, "Tahoma", 6, true},
            {left, 170, sku, "Tahoma", 6, false}};
}

TEST(FullStage, ProdutoFilePrintsOneRowOfTwoLabels)
{
    FullRig rig;
    const QString path = rig.tree.write("pedidos/loja_produtos.txt", crlf(fixtureLines(kProduto)));
    EXPECT_EQ(rig.produto.run({path}, rig.window.inputs()), Stage::End::Completed);

    ASSERT_EQ(rig.printers.pages.size(), 1);
    const PrintedPage& page = rig.printers.pages[0];
    EXPECT_EQ(page.printer, "Zebra Full");
    // The first name has two accented letters of two bytes each, so its first 35 bytes are 33
    // characters and end at "Mari". A cut by characters would leave "o Gola V" for the second line
    // instead of "nho Gola V".
    EXPECT_EQ(
        page.texts,
        labelTexts(1, "MLB7K2X9Q", "Camiseta B\xC3\xA1sica Algod\xC3\xA3o Azul Marinho Gola V",
                   "Cor: Azul | Tamanho: M", "SKU: CAM-AZ-M") +
            labelTexts(2, "MLB4P8W2Z", "Caneca Porcelana 300ml", "Cor: Azul | Tamanho: G", "SKU: CAM-AZ-G"));
    EXPECT_EQ(page.texts[2].text, "nho Gola V"); // byte 36 on

    // Two 134-module symbols: bars at 188 - m .. 188 + m and 533 - m .. 533 + m, y 11 .. 71.
    const int m = 134;
    ASSERT_EQ(page.images.size(), 2);
    EXPECT_EQ(QPoint(page.images[0].x, page.images[0].y), QPoint(40, 5));
    EXPECT_EQ(QPoint(page.images[1].x, page.images[1].y), QPoint(385, 5));
    const QRect left(0, 0, 384, 300);
    const QRect right(384, 0, 516, 300);
    // A nine-character code in Code 128 takes 11 modules for the start, 99 for the characters, 11
    // for the check and 13 for the stop: 134. At two dots a module the bars are 268 wide, from 54
    // to 322 on the left label and from 399 to 667 on the right.
    EXPECT_EQ(darkBounds(page.rendered, left), QRect(188 - m, 11, 2 * m, 60));
    EXPECT_EQ(darkBounds(page.rendered, right), QRect(533 - m, 11, 2 * m, 60));
    EXPECT_EQ(decodeBarcode(page.rendered, DecodeFormat::Code128, left), "MLB7K2X9Q");
    EXPECT_EQ(decodeBarcode(page.rendered, DecodeFormat::Code128, right), "MLB4P8W2Z");

    const QString newName = rig.tree.filePath("pedidos/loja_produtos_processado17.txt");
    // The first entry gives the file's new name, the second the path it had before it was renamed.
    EXPECT_EQ(rig.logTexts(),
              QStringList({"Arquivo processado -------> " + newName,
                           "--- Etiquetas Full -------> " + path + " - Etiquetas impressas: 2"}));
    EXPECT_EQ(rig.tree.files(), QStringList({"pedidos/loja_produtos_processado17.txt"}));
    EXPECT_EQ(rig.random.reseeds, 1);
    // Up on every line read, hidden after the file; the header keeps the last code drawn.
    EXPECT_EQ(rig.ups(), 28);
    EXPECT_EQ(rig.window.windowEvents.last(), "hidden");
    EXPECT_EQ(rig.header.bc.text(), "MLB4P8W2Z");
}

TEST(FullStage, ProductoFileCutsItsOwnColumnsAndLeavesEscapesAsTheyAre)
{
    FullRig rig;
    const QString path = rig.tree.write("loja_productos.txt", crlf(fixtureLines(kProducto)));
    EXPECT_EQ(rig.producto.run({path}, rig.window.inputs()), Stage::End::Completed);

    ASSERT_EQ(rig.printers.pages.size(), 1);
    const PrintedPage& page = rig.printers.pages[0];
    // The first name is 38 bytes long and breaks inside its last word, "Pr" and "eto". In the
    // second, _C3_A2 stays as six plain characters; decoded, it would be one accented letter of
    // two bytes.
    EXPECT_EQ(page.texts, labelTexts(1, "MLB3H6T1K", "Fone de Ouvido Bluetooth Sem Fio Preto", "Cor: Preto",
                                     "SKU: FONE-BT-PT") +
                              labelTexts(2, "MLB9R5V7C", "Caneca Cer_C3_A2mica 350ml", "Cor: Branca",
                                         "SKU: CAN-CER-350"));
    EXPECT_EQ(decodeBarcode(page.rendered, DecodeFormat::Code128, QRect(0, 0, 384, 300)), "MLB3H6T1K");
    EXPECT_EQ(decodeBarcode(page.rendered, DecodeFormat::Code128, QRect(384, 0, 516, 300)), "MLB9R5V7C");
    EXPECT_EQ(rig.logTexts().last(), "--- Etiquetas Full -------> " + path + " - Etiquetas impressas: 2");
}

// A file built from the fixture, and what printing it shows.
struct FileCase
{
    const char* name;
    std::function<QList<QByteArray>(const KindFile&, QList<QByteArray>)> make;
    // One number for each printed page, so an empty list means that nothing was printed. Pages
    // printed before a fault was met stay in the list even when the file ends as an error.
    QList<int> labelsPerPage;
    bool errorFile;
    // Two for each printed row, even when the row holds one label: SecondBlockEndsAfterLabelOne
    // prints 2 + 1 labels and still logs 4.
    int total;                               // in the count entry, when not an error file
    // The line that shows the fault is not counted. A function of the kind, as the same fault
    // falls on a different line in each layout.
    std::function<int(const KindFile&)> ups; // lines read while the file was valid
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

const FileCase kFileCases[] = {
    {"TwoBlocks",
     [](const KindFile&, QList<QByteArray> l) { return l + l; },
     {2, 2},
     false,
     4,
     [](const KindFile& k) { return 2 * k.printLine; }},
    {"SecondBlockEndsAfterLabelOne",
     [](const KindFile& k, QList<QByteArray> l) { return l + l.mid(0, k.endOfLabel1); },
     {2, 1},
     false,
     4,
     [](const KindFile& k) { return k.printLine + k.endOfLabel1; }},
    {"LabelOneAlone",
     [](const KindFile& k, QList<QByteArray> l) { return l.mid(0, k.endOfLabel1); },
     {1},
     false,
     2,
     [](const KindFile& k) { return k.endOfLabel1; }},
    {"BlockStopsElsewhere",
     [](const KindFile& k, QList<QByteArray> l) { return l.mid(0, k.endOfLabel1 + 2); },
     {},
     false,
     0,
     [](const KindFile& k) { return k.endOfLabel1 + 2; }},
    {"TrailingEmptyLine",
     [](const KindFile&, QList<QByteArray> l) { return l + l + QList<QByteArray>{""}; },
     {2, 2},
     true,
     0,
     [](const KindFile& k) { return 2 * k.printLine; }},
    {"SecondColumnElsewhere",
     [](const KindFile& k, QList<QByteArray> l) {
         l[k.secondSkuLine - 1].replace("^FO346,", "^FO350,");
         return l + l;
     },
     {},
     true,
     0,
     [](const KindFile& k) { return k.printLine - 1; }},
    {"SecondColumnElsewhereInTheSecondBlock",
     [](const KindFile& k, QList<QByteArray> l) {
         // The first block is left whole, so its row is on paper before the second is refused: 28
         // + 27 = 55 lines counted for Produto.
         QList<QByteArray> broken = l;
         broken[k.secondSkuLine - 1].replace("^FO346,", "^FO350,");
         return l + broken;
     },
     {2},
     true,
     0,
     [](const KindFile& k) { return 2 * k.printLine - 1; }},
    {"BadLineOne",
     [](const KindFile&, QList<QByteArray> l) {
         // One trailing space is enough to refuse the file: the line is compared whole, not by its
         // start.
         l[0] = "^XA^CI28 ";
         return l;
     },
     {},
     true,
     0,
     [](const KindFile&) { return 0; }},
    {"BadLineTwo",
     [](const KindFile&, QList<QByteArray> l) {
         l[1] = "^lh0,0";
         return l;
     },
     {},
     true,
     0,
     [](const KindFile&) { return 1; }},
    {"ByteOrderMark",
     [](const KindFile&, QList<QByteArray> l) {
         l[0].prepend("\xEF\xBB\xBF");
         return l;
     },
     {},
     true,
     0,
     [](const KindFile&) { return 0; }},
    {"Empty",
     [](const KindFile&, QList<QByteArray>) { return QList<QByteArray>{}; },
     {},
     false,
     0,
     [](const KindFile&) { return 0; }},
};

class FullFiles : public ::testing::TestWithParam<std::tuple<KindFile, FileCase>>
{
};

TEST_P(FullFiles, PrintRowsAndLogTheOutcome)
{
    const auto& [kind, c] = GetParam();
    FullRig rig;
    const QString path =
        rig.tree.write(QStringLiteral("loja_") + kind.fixture, crlf(c.make(kind, fixtureLines(kind))));
    EXPECT_EQ(rig.stage(kind.kind).run({path}, rig.window.inputs()), Stage::End::Completed);

    QList<int> labelsPerPage;
    for (const PrintedPage& page : rig.printers.pages) {
        labelsPerPage << static_cast<int>(page.images.size());
        EXPECT_EQ(page.texts.size(), 5 * page.images.size());
    }
    EXPECT_EQ(labelsPerPage, c.labelsPerPage);
    // Holds for the error files too: a refused file must not leave a print job open.
    EXPECT_EQ(rig.printers.begun, rig.printers.ended);

    // Takes ".txt" off the fixture's name, so that the suffix goes before the extension.
    const QString newName = rig.tree.filePath(QStringLiteral("loja_") + QString(kind.fixture).chopped(4) +
                                              QStringLiteral("_processado17.txt"));
    if (c.errorFile)
        EXPECT_EQ(rig.logTexts(), QStringList({"Arquivo com erro ---------> " + newName}));
    else
        EXPECT_EQ(rig.logTexts(), QStringList({"Arquivo processado -------> " + newName,
                                               "--- Etiquetas Full -------> " + path +
                                                   " - Etiquetas impressas: " + QString::number(c.total)}));
    EXPECT_EQ(rig.ups(), c.ups(kind));
    // Nothing but the ups and one hiding at the end, for error files and the empty file as well.
    EXPECT_EQ(rig.window.windowEvents.size(), rig.ups() + 1);
    EXPECT_EQ(rig.window.windowEvents.last(), "hidden");
}

INSTANTIATE_TEST_SUITE_P(Kinds, FullFiles,
                         ::testing::Combine(::testing::Values(kProduto, kProducto),
                                            ::testing::ValuesIn(kFileCases)),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants each one unique, so a new case needs a name without
                             // spaces that is not yet in the table.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST(FullStage, SecondRowOfLabelOneAloneLeavesTheOldSecondLabelOut)
{
    FullRig rig;
    QList<QByteArray> lines = fixtureLines(kProduto);
    // Fourteen lines are Produto's label 1, so the second block ends before any field of its
    // second label. The stage has label 2 of the first row behind it by then, and must not draw it
    // again.
    rig.handle(kProduto, crlf(lines + lines.mid(0, 14)));
    ASSERT_EQ(rig.printers.pages.size(), 2);
    const PrintedPage& second = rig.printers.pages[1];
    EXPECT_EQ(second.images.size(), 1);
    EXPECT_TRUE(darkBounds(second.rendered, QRect(384, 0, 516, 300)).isNull());
    EXPECT_EQ(decodeBarcode(second.rendered, DecodeFormat::Code128), "MLB7K2X9Q");
}

struct NameCase
{
    const char* name;
    QByteArray productName;
    QByteArray firstLine;
    QByteArray secondLine;
};

class FullNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(FullNames, SplitAfterByte35)
{
    const NameCase& c = GetParam();
    FullRig rig;
    QList<QByteArray> lines = fixtureLines(kProduto);
    lines[8] = "^FO22,108^A0N,18,18^FD" + c.productName + "^FS";
    rig.handle(kProduto, crlf(lines));
    ASSERT_EQ(rig.printers.pages.size(), 1);
    const QList<DrawnText>& texts = rig.printers.pages[0].texts;
    EXPECT_EQ(texts[1], (DrawnText{25, 110, c.firstLine, "Tahoma", 6, false}));
    EXPECT_EQ(texts[2], (DrawnText{25, 130, c.secondLine, "Tahoma", 6, false}));
}

// In CharacterAcrossByte35 the two-byte letter starts at byte 35, so its first byte ends one line
// and its second begins the next. The halves are expected as they are, not moved together.
INSTANTIATE_TEST_SUITE_P(
    Names, FullNames,
    ::testing::Values(NameCase{"Bytes35", QByteArray(35, 'a'), QByteArray(35, 'a'), ""},
                      NameCase{"Bytes40", QByteArray(35, 'a') + "bcdef", QByteArray(35, 'a'), "bcdef"},
                      NameCase{"CharacterAcrossByte35", QByteArray(34, 'a') + "\xC3\xA7z",
                               QByteArray(34, 'a') + "\xC3", "\xA7z"},
                      NameCase{"Empty", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FullStage, FieldCutTakesThePrefixAndTheTerminator)
{
    const struct
    {
        // The field runs from byte `cut` up to three bytes before the end. For SKU-1 the line has
        // 33 bytes, and 25 to 30 are kept. A line too short to hold both parts gives an empty
        // field.
        QByteArray line;
        int cut;
        QByteArray field;
    } cases[] = {
        {"^FO22,172^A0N,18,18^FH^FDSKU-1^FS", 25, "SKU-1"},
        {"^FO22,172^A0N,18,18^FH^FDX^FS", 25, "X"},
        {"^FO22,172^A0N,18,18^FH^FD^FS", 25, ""}, // exactly p + 3
        {"^FS", 25, ""},
        {"^FDMLB1^FS", 3, "MLB1"},
        {"^FDMLB1^F", 3, "MLB"}, // the last 3 bytes go whatever they are
    };
    for (const auto& c : cases)
        EXPECT_EQ(cutField(c.line, c.cut), c.field) << c.line.constData();
}

class FullPrinterFailure : public ::testing::TestWithParam<Step>
{
};

// The file is renamed before it is printed, so a failure leaves it with the handled name, and
// handled paths are skipped by later runs. The second file keeps its name and can still be taken.
TEST_P(FullPrinterFailure, MarksTheFileAndLeavesTheKindsLaterFilesWaiting)
{
    FullRig rig;
    rig.printers.failAt = GetParam();
    const QByteArray bytes = crlf(fixtureLines(kProducto));
    const QString first = rig.tree.write("a_productos.txt", bytes);
    const QString second = rig.tree.write("b_productos.txt", bytes);

    EXPECT_EQ(rig.producto.run({first, second}, rig.window.inputs()), Stage::End::Failed);
    EXPECT_EQ(rig.logTexts(), QStringList({first + kError}));
    // The job is ended once whichever step failed, even when that was choosing the printer or
    // beginning the job.
    EXPECT_EQ(rig.printers.ended, 1);
    EXPECT_EQ(rig.tree.files(), QStringList({"a_productos_processado17.txt", "b_productos.txt"}));
    // A failure leaves the progress window as it was; hiding it belongs to a file that was read to
    // its end.
    EXPECT_FALSE(rig.window.windowEvents.contains("hidden"));
}

INSTANTIATE_TEST_SUITE_P(Steps, FullPrinterFailure,
                         ::testing::Values(Step::SetIndex, Step::Begin, Step::DrawImage, Step::End));

TEST(FullStage, FileThatCannotBeOpenedGetsTheErrorSuffix)
{
    FullRig rig;
    // A folder takes its new name, but cannot be opened as a file.
    const QString gone = rig.tree.mkdir("sumiu_produtos.txt");
    EXPECT_EQ(rig.produto.run({gone}, rig.window.inputs()), Stage::End::Failed);
    EXPECT_EQ(rig.logTexts(), QStringList({gone + kError}));
    // The window comes up as lines are read, and here none were.
    EXPECT_TRUE(rig.window.windowEvents.isEmpty());
}

TEST(FullStage, HandledPathsAreSkippedSilently)
{
    FullRig rig;
    // The mark counts anywhere in the path, folders included, and in lower case: "processados/"
    // shuts its files out, "Processado/" does not.
    const QString inHandledFolder =
        rig.tree.write("processados/loja_produtos.txt", crlf(fixtureLines(kProduto)));
    const QString capitalP = rig.tree.write("Processado/loja_produtos.txt", crlf(fixtureLines(kProduto)));
    EXPECT_EQ(rig.produto.run({inHandledFolder, capitalP}, rig.window.inputs()), Stage::End::Completed);
    EXPECT_EQ(rig.log.count(), 2); // only the capital-P path is taken: its entry and its count
    EXPECT_EQ(rig.printers.pages.size(), 1);
    EXPECT_TRUE(rig.tree.exists("processados/loja_produtos.txt"));
}

// Both kinds in a whole cycle, and the check box that keeps them out.
struct CycleRig : FullRig
{
    // Fills the places of the stages not under test and reports success, so that the cycle goes on
    // past them.
    struct Idle : Stage
    {
        End run(const QStringList&, const CycleInputs&) override { return End::Completed; }
    } idle;
    FakeClock clock;
    SystemFolderTimeTrust trust;
    SharedWalk finder{clock, trust};
    // The cycle takes its stages by position, with Produto before Producto. The members it uses
    // are declared above it because C++ builds members in order of declaration.
    ProcessingCycle cycle{
        settings, window, finder, clock, {idle, produto, producto, idle, idle, idle, idle, idle}};

    CycleRig()
    {
        window.origem = settings.ORIGEM = tree.path();
        window.destino = settings.DESTINO = tree.mkdir("destino");
        finder.find(tree.path(), {}); // watching, as the program is, before files come
    }
};

TEST(FullStage, CycleHandlesBothKindsOnlyWhileChkFullIsTicked)
{
    CycleRig rig;
    rig.tree.write("loja_produtos.txt", crlf(fixtureLines(kProduto)));
    rig.tree.write("loja_productos.txt", crlf(fixtureLines(kProducto)));

    rig.window.full = false;
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.log.count(), 0);
    EXPECT_TRUE(rig.printers.pages.isEmpty());
    // The files must keep their names while the box is clear, or the next cycle would take them
    // for handled and skip them.
    EXPECT_EQ(rig.tree.files(), QStringList({"loja_productos.txt", "loja_produtos.txt"}));

    rig.window.full = true;
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.printers.pages.size(), 2);
    EXPECT_EQ(rig.tree.files(),
              QStringList({"loja_productos_processado17.txt", "loja_produtos_processado17.txt"}));
    EXPECT_EQ(rig.log.count(), 4);
    // Each file leaves two entries, its new name and then its count, so the counts are at 1 and 3.
    // The order is that of the stages: by name, loja_productos.txt would come first.
    EXPECT_TRUE(rig.logTexts()[1].startsWith("--- Etiquetas Full -------> " +
                                             rig.tree.shownPath("loja_produtos.txt")));
    EXPECT_TRUE(rig.logTexts()[3].startsWith("--- Etiquetas Full -------> " +
                                             rig.tree.shownPath("loja_productos.txt")));
}

} // namespace

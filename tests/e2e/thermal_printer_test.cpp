// What a thermal label printer receives: queues of the private CUPS scheduler on CUPS's own ZPL
// driver (203 dpi, 4 x 5 in labels by default) save the driver's output; the test decodes its
// graphic and reads the barcodes on it. sumatra.exe must shrink a label half taller than the
// label to fit rather than let CUPS crop it, and must leave a smaller page at its size; the Full
// and ALM rows the program draws through Qt must reach the printer readable.
#include "labels/BarcodeSymbol.h"
#include "labels/FullLabelStage.h"
#include "labels/HeaderBarcodes.h"
#include "labels/WarehouseLabelStage.h"
#include "platform/qt/QtPrinters.h"
#include "support/Barcodes.h"
#include "support/Doubles.h"
#include "support/PrivateCups.h"
#include "support/TempTree.h"
#include "support/ZplGraphic.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kZebraModel = QStringLiteral("drv:///sample.drv/zebra.ppd");
constexpr int kDpi = 203;
constexpr int kMediaRows = 1015; // 5 in at 203 dpi

// Draws a Code 128 symbol, `module` points a module and `height` points tall, centred on
// centreX with its top at y (points from the top of the page).
void drawCode128(QPainter& painter, const QByteArray& text, double centreX, double y, double module,
                 double height)
{
    const BarcodeSymbol symbol = BarcodeSymbol::encode(BarcodeSymbol::Kind::Code128, text);
    const double left = centreX - symbol.width * module / 2;
    for (int m = 0; m < symbol.width; ++m)
        if (symbol.rows.front().at(m))
            painter.fillRect(QRectF(left + m * module, y, module, height), Qt::black);
}

struct PageCode
{
    QByteArray text;
    double top; // points below the top edge of the area
};

// A one-page PDF of the given size in points; in `area` (points from the page's top-left), a
// 6-point black square in each corner and the codes, centred across it.

void writeCodePage(const QString& path, QSizeF page, QRectF area, const QList<PageCode>& codes)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(page, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    constexpr double kMark = 6;
    for (const QPointF corner :
         {area.topLeft(), area.topRight() - QPointF(kMark, 0), area.bottomLeft() - QPointF(0, kMark),
          area.bottomRight() - QPointF(kMark, kMark)})
        painter.fillRect(QRectF(corner, QSizeF(kMark, kMark)), Qt::black);
    for (const PageCode& code : codes)
        drawCode128(painter, code.text, area.center().x(), area.top() + code.top, 1.25, 26);
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The graphic of a queue's first job, kept in the temporary folder as `name`.png so a failure
// can be looked at.
QImage printedGraphic(const PrivateCups& cups, const QString& jobFolder, const QString& name)
{
    const QImage graphic = zplGraphic(cups.waitForJob(jobFolder));
    if (!graphic.isNull())
        graphic.save(QDir::temp().filePath(QStringLiteral("taluvo-zpl-") + name + QStringLiteral(".png")));
    return graphic;
}

class ThermalPrinter : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_cups = std::make_unique<PrivateCups>(); }
    static void TearDownTestSuite() { s_cups.reset(); }

    void SetUp() override { ASSERT_TRUE(s_cups->problem().isEmpty()) << s_cups->problem().toStdString(); }

    static QString zebraQueue(const QString& name) { return s_cups->addDriverQueue(name, kZebraModel, kDpi); }

    static inline std::unique_ptr<PrivateCups> s_cups;
};

} // namespace

#ifdef SUMATRA_TOOL_PATH

TEST_F(ThermalPrinter, SumatraShrinksALabelHalfTallerThanTheLabelInsteadOfCroppingIt)
{
    const QString fitted = zebraQueue(QStringLiteral("Zebra_Sumatra"));
    const QString plain = zebraQueue(QStringLiteral("Zebra_Lp"));

    // A marketplace page with codes at the top edge, the middle and the bottom edge of its
    // label half, cropped by Ghostscript into the 263 x 425 pt label half as the program does.
    TempTree work;
    const QString source = work.filePath(QStringLiteral("123_labels.pdf"));
    writeCodePage(source, QSizeF(595, 842), QRectF(27, 842 - 575, 263, 425),
                  {{"TOPO-0001", 4}, {"MEIO-0002", 200}, {"BASE-0003", 395}});
    const QString postScript = work.filePath(QStringLiteral("123.gs"));
    const QString half = work.filePath(QStringLiteral("123_etiqueta.pdf"));
    ASSERT_TRUE(run("gs", {"-o", postScript, "-sDEVICE=ps2write", "-dNOPAUSE", "-dBATCH", "-f", source}));
    ASSERT_TRUE(run("gs", {"-o", half, "-sDEVICE=pdfwrite", "-dNOPAUSE", "-dBATCH", "-c",
                           "[/CropBox [27 150 290 575]", "-c", " /PAGES pdfmark", "-f", postScript}));

    // As the program asks for a label half.
    ASSERT_TRUE(run(QStringLiteral(SUMATRA_TOOL_PATH),
                    {"-print-to", "Zebra_Sumatra", "-print-settings", "noscale", "-silent", half}));
    ASSERT_TRUE(run("lp", {"-d", "Zebra_Lp", half}));

    // Shrunk to the label's height, its shape kept: every corner and every code is there.
    const QImage label = printedGraphic(*s_cups, fitted, QStringLiteral("label-half-sumatra"));
    ASSERT_FALSE(label.isNull());
    EXPECT_EQ(label.height(), kMediaRows);
    const QRect page = darkBounds(label);
    EXPECT_LE(page.top(), 1);
    EXPECT_GE(page.bottom(), kMediaRows - 2);
    EXPECT_NEAR(double(page.width()) / page.height(), 263.0 / 425, 0.01)
        << page.width() << " x " << page.height();
    const int third = label.height() / 3;
    EXPECT_EQ(decodeBarcode(label, DecodeFormat::Code128, QRect(0, 0, label.width(), third)),
              QByteArray("TOPO-0001"));
    EXPECT_EQ(decodeBarcode(label, DecodeFormat::Code128, QRect(0, third, label.width(), third)),
              QByteArray("MEIO-0002"));
    EXPECT_EQ(decodeBarcode(label, DecodeFormat::Code128, QRect(0, 2 * third, label.width(), third)),
              QByteArray("BASE-0003"));

    // The same file through lp with the queue's defaults loses the code at its top edge: the
    // fault the shrinking mends.
    const QImage cropped = printedGraphic(*s_cups, plain, QStringLiteral("label-half-lp"));
    ASSERT_FALSE(cropped.isNull());
    EXPECT_EQ(decodeBarcode(cropped, DecodeFormat::Code128, QRect(0, third, cropped.width(), third)),
              QByteArray("MEIO-0002"));
    EXPECT_EQ(decodeBarcode(cropped, DecodeFormat::Code128, QRect(0, 0, cropped.width(), third)),
              std::nullopt);
}

TEST_F(ThermalPrinter, SumatraLeavesAPageSmallerThanTheLabelAtItsSize)
{
    const QString queue = zebraQueue(QStringLiteral("Zebra_Small"));
    TempTree work;
    // Upright, as the media is: CUPS turns a landscape page to fit the media's orientation.
    const QString small = work.filePath(QStringLiteral("pequena.pdf"));
    writeCodePage(small, QSizeF(144, 200), QRectF(0, 0, 144, 200), {{"P-1", 87}});

    ASSERT_TRUE(run(QStringLiteral(SUMATRA_TOOL_PATH), {"-print-to", "Zebra_Small", small}));

    const QImage label = printedGraphic(*s_cups, queue, QStringLiteral("small-page"));
    ASSERT_FALSE(label.isNull());
    const QRect page = darkBounds(label);
    EXPECT_NEAR(page.width(), 144.0 * kDpi / 72, 3);
    EXPECT_NEAR(page.height(), 200.0 * kDpi / 72, 3);
    EXPECT_EQ(decodeBarcode(label, DecodeFormat::Code128), QByteArray("P-1"));
}

#endif

TEST_F(ThermalPrinter, FullAndAlmRowsDrawnThroughQtDecodeFromTheDriversGraphic)
{
    const QString fullQueue = zebraQueue(QStringLiteral("Zebra_Full"));
    const QString shippingQueue = zebraQueue(QStringLiteral("Zebra_Envios"));

    TempTree tree;
    FakeCycleWindow window;
    PrintLog log;
    QtPrinters printers;
    FixedRandom random;
    TempTree state;
    Journal journal(state.filePath(Journal::kFileName));
    FileClaims claims(random, journal);
    HeaderBarcodes header;
    StopRequest stop;
    CycleProgress progress(stop);
    const QStringList names = printers.names();
    window.groups[FakeCycleWindow::index(PrinterGroup::Full)] = {names, int(names.indexOf("Zebra_Full"))};
    window.groups[FakeCycleWindow::index(PrinterGroup::Envios)] = {names, int(names.indexOf("Zebra_Envios"))};

    QFile produto(QStringLiteral(TEST_DATA_DIR "/produto.txt"));
    ASSERT_TRUE(produto.open(QIODevice::ReadOnly));
    const QString fullFile = tree.write(QStringLiteral("loja_produto.txt"), produto.readAll());
    ASSERT_EQ(FullLabelStage(log, claims, printers, window, header, FullLabelStage::Kind::Produto, progress)
                  .run({fullFile}, window.inputs()),
              Stage::End::Completed)
        << log.text(0).toStdString();

    // A long first SKU narrows the bars to one pixel a module.
    const QByteArray alm = "ALM\r\n7891000100101\r\nProduto 1\r\nCAM-AZ-M-0001\r\nCor 1\r\n"
                           "ALM\r\nAB-12\r\nProduto 2\r\nSKU-2\r\nCor 2\r\n"
                           "ALM\r\nALM3\r\nProduto 3\r\nSKU-3\r\nCor 3\r\n";
    const QString almFile = tree.write(QStringLiteral("55.alm"), alm);
    ASSERT_EQ(WarehouseLabelStage(log, claims, printers, window, header, WarehouseLabelStage::alm(), progress)
                  .run({almFile}, window.inputs()),
              Stage::End::Completed)
        << log.text(log.count() - 1).toStdString();

    const QImage full = printedGraphic(*s_cups, fullQueue, QStringLiteral("full-row"));
    ASSERT_FALSE(full.isNull());
    EXPECT_EQ(decodeBarcode(full, DecodeFormat::Code128, QRect(40, 5, 344, 88)), QByteArray("MLB7K2X9Q"));
    EXPECT_EQ(decodeBarcode(full, DecodeFormat::Code128, QRect(385, 5, 344, 88)), QByteArray("MLB4P8W2Z"));

    const QImage warehouse = printedGraphic(*s_cups, shippingQueue, QStringLiteral("alm-row"));
    ASSERT_FALSE(warehouse.isNull());
    const int almX[] = {18, 302, 578};
    const QByteArray almCodes[] = {"7891000100101", "AB-12", "ALM3"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(decodeBarcode(warehouse, DecodeFormat::Code128, QRect(almX[i], 0, 208, 58)), almCodes[i])
            << "ALM label " << i + 1;
}

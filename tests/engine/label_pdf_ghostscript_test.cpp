// The label-PDF stage with the real Ghostscript ("gs" on the search path) and a stand-in SumatraPDF.
#include "documents/LabelPdfStage.h"
#include "support/DocumentRig.h"
#include "support/SampleFiles.h"

#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using SampleLabels::kDanfeColour;
using SampleLabels::kLabelColour;

// Returns only standard output, after waiting up to 60 seconds. If the program cannot start the
// result is empty, which boxesOf turns into 0 pages and no boxes, so the page-count checks fail.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct PdfBoxes
{
    int pages = 0;
    QStringList cropBoxes; // one "x0 y0 x1 y1" per page
};

PdfBoxes boxesOf(const QString& pdf)
{
    PdfBoxes boxes;
    // Giving a page range makes pdfinfo print the boxes page by page, as the "Page N CropBox:"
    // pattern below needs. Only pages 1 and 2 are listed, while the page count still covers the
    // whole document.
    const QString info = run(QStringLiteral("pdfinfo"), {"-box", "-f", "1", "-l", "2", pdf});
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    boxes.pages = pages.match(info).captured(1).toInt();
    const QRegularExpression crop(QStringLiteral("^Page\\s+\\d+ CropBox:\\s+(.*)$"),
                                  QRegularExpression::MultilineOption);
    for (auto it = crop.globalMatch(info); it.hasNext();) {
        QStringList numbers;
        // Rounding lets "27.00" compare as "27", and skipping empty parts absorbs the padding
        // between columns.
        for (const QString& n : it.next().captured(1).split(' ', Qt::SkipEmptyParts))
            numbers << QString::number(qRound(n.toDouble()));
        boxes.cropBoxes << numbers.join(' ');
    }
    return boxes;
}

// The colour in the middle of each page as a reader shows it (within its crop box).
QList<QColor> pageColours(const QString& pdf)
{
    QTemporaryDir dir;
    // Without -cropbox the whole page would be drawn, and both halves would show the same middle
    // pixel. At 10 dpi a 263 by 425 point crop is about 37 by 59 pixels, enough to sample one
    // colour.
    run(QStringLiteral("pdftoppm"), {"-cropbox", "-r", "10", "-png", pdf, dir.filePath("page")});
    QList<QColor> colours;
    const QStringList pages = QDir(dir.path()).entryList({"page*.png"}, QDir::Files, QDir::Name);
    for (const QString& page : pages) {
        const QImage image(dir.filePath(page));
        colours << image.pixelColor(image.width() / 2, image.height() / 2);
    }
    return colours;
}

struct GhostscriptRig : DocumentRig
{
    // Built after the DocumentRig base, whose members it is given.
    LabelPdfStage stage{log, random, claims, programs, progress};

    GhostscriptRig()
    {
        // Only SumatraPDF is a stand-in; "gs" is found on the search path.
        QFile::remove(QDir(fakes.folder()).filePath("gs"));
    }
};

} // namespace

TEST(LabelPdfGhostscript, CropsEveryPageIntoLabelAndDanfeHalves)
{
    GhostscriptRig rig;
    // An assertion, not an expectation: without Ghostscript the checks below would say nothing
    // about cropping.
    ASSERT_FALSE(rig.programs.resolve("gs").isEmpty()) << "Ghostscript is not installed";
    const QString source = rig.source.filePath("pedidos de hoje/123_labels.pdf");
    rig.source.mkdir("pedidos de hoje");
    SampleLabels::writePdf(source);

    EXPECT_EQ(rig.stage.run({source}, rig.inputs()), Stage::End::Completed);

    const QString label = rig.source.filePath("pedidos de hoje/123_processado17_etiqueta.pdf");
    const QString danfe = rig.source.filePath("pedidos de hoje/123_processado17_danfe.pdf");
    const PdfBoxes labelBoxes = boxesOf(label);
    EXPECT_EQ(labelBoxes.pages, 2);
    // Left, bottom, right and top in points: the label is 290 - 27 = 263 wide and 575 - 150 = 425
    // high. The DANFE half starts at the same x = 290 where the label ends, so the two meet
    // without overlapping.
    EXPECT_EQ(labelBoxes.cropBoxes, QStringList({"27 150 290 575", "27 150 290 575"}));
    const PdfBoxes danfeBoxes = boxesOf(danfe);
    EXPECT_EQ(danfeBoxes.pages, 2);
    EXPECT_EQ(danfeBoxes.cropBoxes, QStringList({"290 150 555 575", "290 150 555 575"}));

    // The boxes alone would not show which content is visible; the colours tie each half to its
    // own side of the page, in page order.
    EXPECT_EQ(pageColours(label), QList<QColor>({kLabelColour[0], kLabelColour[1]}));
    EXPECT_EQ(pageColours(danfe), QList<QColor>({kDanfeColour[0], kDanfeColour[1]}));

    EXPECT_TRUE(rig.destination.files().isEmpty()) << "the temporary file is deleted";
    EXPECT_TRUE(rig.source.exists("pedidos de hoje/123_processado17.pdf"));
    EXPECT_EQ(rig.calls().size(), 2) << "both halves printed";
}

TEST(LabelPdfGhostscript, UnreadablePdfIsMarkedAndNothingIsPrinted)
{
    GhostscriptRig rig;
    const QString broken = rig.source.write("9_labels.pdf", "this is not a PDF");

    // Ghostscript does run here and fails on the content, which marks this one file and still lets
    // the stage complete.
    EXPECT_EQ(rig.stage.run({broken}, rig.inputs()), Stage::End::Completed);

    EXPECT_EQ(rig.entries(), QStringList({"Arquivo com erro ---------> " +
                                          rig.source.filePath("9_processado17.pdf") + " ERRO AO PROCESSAR"}));
    // The source keeps its new name after the failure, and no half is left beside it.
    EXPECT_EQ(rig.source.files(), QStringList({"9_processado17.pdf"}));
    EXPECT_TRUE(rig.destination.files().isEmpty()) << "the temporary file is deleted";
    EXPECT_TRUE(rig.calls().isEmpty()) << "nothing is printed";
}

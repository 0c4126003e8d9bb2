#include "app/TrayNotices.h"
#include "platform/qt/QtPrinters.h"
#include "platform/qt/QueueResolution.h"
#include "platform/qt/SystemPrinterQueues.h"
#include "support/Barcodes.h"
#include "support/PrivateCups.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(PpdDefaultResolution, ReadsTheVerticalDotsPerInch)
{
    const struct
    {
        QByteArray ppd;
        std::optional<int> dpi;
    } cases[] = {
        {"*PPD-Adobe: \"4.3\"\n*DefaultResolution: 203dpi\n", 203},
        {"*DefaultResolution: 300x600dpi\r\n*Resolution 300x600dpi: \"\"\r\n", 600},
        {"*DefaultResolution: 80dpcm\n", 203},
        {"*DefaultResolution:300dpi", 300},
        {"*OpenUI *Resolution: PickOne\n*Resolution 300dpi: \"\"\n", std::nullopt},
        {"*DefaultResolution: 0dpi\n", std::nullopt},
        {"*DefaultResolution: Unknown\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ppdDefaultResolution(c.ppd), c.dpi) << c.ppd.constData();
}

// A label printer's PPD template: 100 x 50 mm with a 9-point margin all round, its resolution
// @DPI@ when withResolution, passing PDF through to the queue's saved jobs.
QByteArray labelPpd(bool withResolution)
{
    QByteArray ppd =
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
        "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TALUVO.PPD\"\n"
        "*Manufacturer: \"Taluvo\"\n*Product: \"(Label)\"\n*ModelName: \"Taluvo Label\"\n"
        "*ShortNickName: \"Taluvo Label\"\n*NickName: \"Taluvo Label\"\n*PSVersion: \"(3010.000) 0\"\n"
        "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n"
        "*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n*cupsVersion: 2.4\n"
        "*cupsFilter2: \"application/pdf application/pdf 0 -\"\n"
        "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
        "*DefaultPageSize: Label\n*PageSize Label/Label 100x50mm: \"<</PageSize[283 142]>>setpagedevice\"\n"
        "*CloseUI: *PageSize\n*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
        "*DefaultPageRegion: Label\n*PageRegion Label: \"<</PageSize[283 142]>>setpagedevice\"\n"
        "*CloseUI: *PageRegion\n*DefaultImageableArea: Label\n*ImageableArea Label: \"9 9 274 133\"\n"
        "*DefaultPaperDimension: Label\n*PaperDimension Label: \"283 142\"\n";
    if (withResolution)
        ppd += "*OpenUI *Resolution/Resolution: PickOne\n*OrderDependency: 10 AnySetup *Resolution\n"
               "*DefaultResolution: @DPI@dpi\n*Resolution @DPI@dpi: \"\"\n*CloseUI: *Resolution\n";
    return ppd;
}

// A job's document in a file of its own in `dir`, for the tools that read it; empty when it
// cannot be written.
QString jobFile(const QTemporaryDir& dir, const QByteArray& pdf)
{
    QFile file(dir.filePath("job.pdf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    return file.fileName();
}

QImage rasterize(const QByteArray& pdf, int dpi)
{
    QTemporaryDir dir;
    const QString job = jobFile(dir, pdf);
    if (job.isEmpty())
        return {};
    QProcess::execute(
        "pdftoppm", {"-r", QString::number(dpi), "-gray", "-png", "-singlefile", job, dir.filePath("page")});
    return QImage(dir.filePath("page.png"));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first page's size in points as a viewer shows it (its rotation applied).
QSize pdfPageSize(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString job = jobFile(dir, pdf);
    if (job.isEmpty())
        return {};
    QProcess info;
    info.start("pdfinfo", {job});
    info.waitForFinished();
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch size =
        QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(text);
    const QRegularExpressionMatch rotation = QRegularExpression(R"(Page rot:\s+(\d+))").match(text);
    if (!size.hasMatch())
        return {};
    QSize points(qRound(size.captured(1).toDouble()), qRound(size.captured(2).toDouble()));
    if (rotation.hasMatch() && rotation.captured(1).toInt() % 180 == 90)
        points.transpose();
    return points;
}

class QtPrintersOnCups : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_cups = std::make_unique<PrivateCups>();
        if (!s_cups->problem().isEmpty())
            return;
        s_zebra300 = s_cups->addQueue("Zebra300", labelPpd(true), 300);
        s_zebraPlain = s_cups->addQueue("ZebraPlain", labelPpd(false));
    }
    static void TearDownTestSuite() { s_cups.reset(); }

    void SetUp() override
    {
        if (!s_cups->problem().isEmpty())
            GTEST_SKIP() << s_cups->problem().toStdString();
    }

    // Prints a 120 x 60 black block at (10, 20) and an 8-point "H" at (300, 20); the job's page
    // rasterized at dpi.
    static QImage printSample(QtPrinters& printers, const QString& jobFolder, int dpi)
    {
        QImage block(120, 60, QImage::Format_RGB32);
        block.fill(Qt::black);
        Canvas& canvas = printers.beginDocument();
        canvas.drawImage(10, 20, block);
        canvas.drawText(300, 20, "H", QStringLiteral("Tahoma"), 8, false);
        printers.endDocument();
        return rasterize(s_cups->waitForJob(jobFolder), dpi);
    }

    static inline std::unique_ptr<PrivateCups> s_cups;
    static inline QString s_zebra300;
    static inline QString s_zebraPlain;
};

TEST_F(QtPrintersOnCups, NamesInTheSystemsOrderAndUnknownOnesFail)
{
    QtPrinters printers;
    EXPECT_EQ(printers.names(), QPrinterInfo::availablePrinterNames());
    EXPECT_TRUE(printers.names().contains("Zebra300"));
    EXPECT_TRUE(printers.names().contains("ZebraPlain"));
    printers.setCurrentIndex(static_cast<int>(printers.names().indexOf("ZebraPlain")));
    EXPECT_EQ(printers.current(), "ZebraPlain");
    printers.setCurrentByName("Zebra300");
    EXPECT_EQ(printers.current(), "Zebra300");
    // What reaches the error box is in the user's language.
    auto errorOf = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const PrinterError& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("no error");
    };
    EXPECT_EQ(errorOf([&] { printers.setCurrentIndex(-1); }),
              QString("Nenhuma impressora instalada na posição -1."));
    EXPECT_THROW(printers.setCurrentIndex(static_cast<int>(printers.names().size())), PrinterError);
    EXPECT_EQ(errorOf([&] { printers.setCurrentByName("Zebra Removida"); }),
              QString("A impressora \"Zebra Removida\" não está instalada."));
    EXPECT_EQ(printers.current(), "Zebra300");
    EXPECT_NO_THROW(printers.endDocument()); // nothing begun
}

TEST_F(QtPrintersOnCups, QueueResolutionFromThePpdElse203)
{
    EXPECT_EQ(documentResolution("Zebra300"), 300);
    EXPECT_EQ(documentResolution("ZebraPlain"), 203);
}

TEST_F(QtPrintersOnCups, DrawsInPrinterPixelsFromThePrintableAreasCorner)
{
    const struct
    {
        QString queue;
        QString* jobFolder;
        int dpi;
    } cases[] = {{"Zebra300", &s_zebra300, 300}, {"ZebraPlain", &s_zebraPlain, 203}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        QtPrinters printers;
        printers.setCurrentByName(c.queue);
        const QImage page = printSample(printers, *c.jobFolder, c.dpi);
        ASSERT_FALSE(page.isNull());
        // The queue's paper: 283 x 142 points.
        EXPECT_NEAR(page.width(), 283.0 * c.dpi / 72, 1);
        EXPECT_NEAR(page.height(), 142.0 * c.dpi / 72, 1);

        // The printable area starts 9 points in; Qt rounds its margins to within a point or so.
        const double margin = 9.0 * c.dpi / 72;
        const double slack = 1.5 * c.dpi / 72;
        const QRect block = darkBounds(page, QRect(0, 0, qRound(margin) + 200, page.height()));
        EXPECT_NEAR(block.left(), margin + 10, slack);
        EXPECT_NEAR(block.top(), margin + 20, slack);
        // One picture pixel to one printer pixel.
        EXPECT_NEAR(block.width(), 120, 1);
        EXPECT_NEAR(block.height(), 60, 1);

        // Tahoma's capital H is 1493/2048 of the em; 8 points at the queue's resolution.
        const QRect letter = darkBounds(
            page, QRect(block.right() + 100, 0, page.width() - block.right() - 100, page.height()));
        EXPECT_NEAR(letter.height(), 1493.0 / 2048 * 8 / 72 * c.dpi, 2);
        EXPECT_GE(letter.left() - block.left(), 290);
        EXPECT_LE(letter.left() - block.left(), 295);
        EXPECT_GE(letter.top(), block.top());
    }
}

} // namespace

TEST_F(QtPrintersOnCups, AQueueDeletedWhileTheProgramRunsFailsCleanly)
{
    s_cups->addQueue("Passageira", labelPpd(false));
    QtPrinters printers;
    printers.setCurrentByName("Passageira");
    ASSERT_EQ(QProcess::execute("lpadmin", {"-x", "Passageira"}), 0);
    EXPECT_THROW(printers.setCurrentByName("Passageira"), PrinterError);
    EXPECT_THROW(printers.beginDocument(), PrinterError);
    EXPECT_NO_THROW(printers.endDocument());
    printers.setCurrentByName("ZebraPlain"); // the other queues go on working
    EXPECT_NO_THROW(printers.beginDocument());
    EXPECT_NO_THROW(printers.endDocument());
}

// The page the user set up for a queue in its setup dialog is the page its documents are printed
// on; another queue keeps its own paper.
TEST_F(QtPrintersOnCups, ThePageSetUpForAQueueIsTheOneItsDocumentsUse)
{
    const QString jobs =
        s_cups->addQueue("Configurada", readFile(TEST_DATA_DIR "/../../tools/cups/label-saver.ppd"));
    QtPrinters printers;
    printers.setCurrentByName("Configurada");
    auto printedPageSize = [&] {
        for (const QString& job : QDir(jobs).entryList(QDir::Files))
            QFile::remove(QDir(jobs).filePath(job));
        printers.beginDocument();
        printers.endDocument();
        return pdfPageSize(s_cups->waitForJob(jobs));
    };
    EXPECT_EQ(printedPageSize(), QSize(288, 432)) << "the queue's own 4 x 6 in";

    printers.setPageLayout("Zebra300",
                           QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF()));
    EXPECT_EQ(printedPageSize(), QSize(288, 432)) << "set up for another queue";

    printers.setPageLayout("Configurada",
                           QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    EXPECT_EQ(printedPageSize(), QSize(842, 595));
}

// A label printer whose default paper is a 100 x 150 mm label that no standard size names, under
// a name of its own or as CUPS names a custom size: the label is drawn on that paper.
TEST_F(QtPrintersOnCups, AQueueWhosePaperIsACustomLabelPrintsOnThatLabel)
{
    const QByteArray named = readFile(TEST_DATA_DIR "/etiqueta-100x150.ppd");
    ASSERT_FALSE(named.isEmpty());
    QByteArray bySize = named;
    bySize.replace("Etiqueta100x150/Etiqueta 100x150mm", "w283h425/100x150mm")
        .replace("Etiqueta100x150", "w283h425");
    const struct
    {
        const char* queue;
        QByteArray ppd;
    } cases[] = {{"Etiqueta100x150", named}, {"EtiquetaW283H425", bySize}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        const QString jobs = s_cups->addQueue(c.queue, c.ppd);
        QtPrinters printers;
        printers.setCurrentByName(c.queue);
        printers.beginDocument();
        printers.endDocument();
        EXPECT_EQ(pdfPageSize(s_cups->waitForJob(jobs)), QSize(283, 425));
    }
}

// A stopped queue holds its jobs where the user does not look, and one that refuses jobs would
// take a page for printed: the queue's state is read, and a refused page is a printer failure.
// A printer reports its trouble through its backend with a severity suffix, as real ones do
// ("media-empty-error", "offline-report"): the queue's state names it all the same.
TEST_F(QtPrintersOnCups, APrinterOutOfPaperOrOfflineIsSeenThroughItsReasonsSuffix)
{
    struct Case
    {
        const char* reason;
        bool QueueState::*trouble;
    };
    const Case cases[] = {{"media-empty-error", &QueueState::outOfPaper},
                          {"media-needed-warning", &QueueState::outOfPaper},
                          {"offline-report", &QueueState::offline}};
    const SystemPrinterQueues queues;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const QString queue = QStringLiteral("Problema-") + QString::fromLatin1(c.reason);
        const QString jobs = s_cups->addQueue(queue, labelPpd(false));
        QFile report(QDir(jobs).filePath("report-state"));
        ASSERT_TRUE(report.open(QIODevice::WriteOnly));
        report.write(c.reason);
        report.close();
        QtPrinters printers;
        printers.setCurrentByName(queue);
        printers.beginDocument();
        printers.endDocument();

        bool seen = false;
        for (int tries = 0; tries < 100 && !seen; ++tries) {
            seen = queues.state(queue).value_or(QueueState{}).*c.trouble;
            if (!seen)
                QThread::msleep(100);
        }
        report.remove();
        EXPECT_TRUE(seen);
        EXPECT_FALSE(s_cups->waitForJob(jobs).isEmpty()) << "the job went through once the trouble ended";
    }
}

TEST_F(QtPrintersOnCups, AStoppedQueueIsSeenAndARefusingOneFailsThePage)
{
    s_cups->addQueue("Parada", labelPpd(false));
    const SystemPrinterQueues queues;
    QtPrinters printers;
    printers.setCurrentByName("Parada");
    auto printPage = [&printers] {
        printers.beginDocument();
        printers.endDocument();
    };
    auto waiting = [&queues](int jobs) {
        // The scheduler counts a job once it has taken it in.
        for (int tries = 0; tries < 50; ++tries) {
            if (queues.state("Parada").value_or(QueueState{}).waitingJobs == jobs)
                return true;
            QThread::msleep(100);
        }
        return false;
    };
    ASSERT_EQ(queues.state("Parada"), QueueState{});
    EXPECT_EQ(queues.state("Nao Existe"), std::nullopt);

    ASSERT_EQ(QProcess::execute("cupsdisable", {"Parada"}), 0);
    for (int page = 0; page < 3; ++page)
        printPage();
    ASSERT_TRUE(waiting(3));
    const QueueState stopped = *queues.state("Parada");
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.accepting);
    EXPECT_EQ(TrayNotices::queueProblem("Parada", stopped),
              "A impressora \"Parada\" está parada: 3 trabalhos esperando");

    ASSERT_EQ(QProcess::execute("cupsreject", {"Parada"}), 0);
    EXPECT_FALSE(queues.state("Parada")->accepting);
    try {
        printPage();
        ADD_FAILURE() << "a page the queue refuses passed for printed";
    } catch (const PrinterError& error) {
        EXPECT_STREQ(error.what(), "A impressora \"Parada\" não está aceitando trabalhos.");
    }
    EXPECT_TRUE(waiting(3)) << "nothing was added to the queue";

    ASSERT_EQ(QProcess::execute("cupsaccept", {"Parada"}), 0);
    ASSERT_EQ(QProcess::execute("cupsenable", {"Parada"}), 0);
    EXPECT_TRUE(waiting(0)) << "the held jobs print once the queue runs again";
    EXPECT_TRUE(queues.state("Parada")->printing());
}

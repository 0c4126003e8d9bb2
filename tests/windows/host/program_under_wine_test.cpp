// The real taluvoprint.exe under Wine, printing through Wine's printer driver into the queues of
// a private CUPS scheduler, which Wine lists as Windows printers. Built on Linux, where the
// saved jobs are rasterised and decoded; run by the Windows step of scripts/test, which names
// the Windows build in TALUVO_WINDOWS_BUILD and sets up Wine (tests/windows/wine-env.sh).
#include "support/Barcodes.h"
#include "support/Polling.h"
#include "support/PrivateCups.h"
#include "support/SampleFiles.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <functional>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A Linux path as Windows programs under Wine see it: drive Z: is the root.
QString windowsPath(const QString& path)
{
    return QStringLiteral("Z:") + QDir(path).absolutePath().replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QStringList jobsOf(const QString& folder)
{
    QStringList jobs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    std::sort(jobs.begin(), jobs.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char('.'), 0, 0).toInt() < b.section(QLatin1Char('.'), 0, 0).toInt();
    });
    for (QString& job : jobs)
        job = QDir(folder).filePath(job);
    return jobs;
}

// Wine's PostScript driver prints at 300 dpi: the first page at that resolution.
QImage rasterise(const QString& pdf, const QString& name)
{
    const QString png = QDir::temp().filePath(QStringLiteral("taluvo-wine-%1.png").arg(name));
    QProcess::execute(QStringLiteral("gs"),
                      {QStringLiteral("-q"), QStringLiteral("-sDEVICE=pnggray"), QStringLiteral("-r300"),
                       QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                       QStringLiteral("-dFirstPage=1"), QStringLiteral("-dLastPage=1"),
                       QStringLiteral("-sOutputFile=") + png, pdf});
    return QImage(png);
}

// The first page's size in points, as pdfinfo reads it.
QSize pageSizeOf(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+))"))
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    return size.hasMatch() ? QSize(qRound(size.captured(1).toDouble()), qRound(size.captured(2).toDouble()))
                           : QSize();
}

// Each symbol of a row, left to right: the printed row split into `labels` equal columns of its
// dark extent, each decoded on its own.
QList<QByteArray> decodeRow(const QImage& page, int labels, DecodeFormat format)
{
    const QRect ink = darkBounds(page);
    QList<QByteArray> codes;
    for (int i = 0; i < labels; ++i) {
        const QRect column(ink.left() + i * ink.width() / labels, ink.top(), ink.width() / labels,
                           ink.height());
        codes << decodeBarcode(page, format, column).value_or(QByteArray("(nothing)"));
    }
    return codes;
}

// Every call the Windows stand-ins recorded: program name, then its arguments as Windows split
// its command line.
QList<QStringList> callsIn(const QString& log)
{
    QList<QStringList> calls;
    for (const QByteArray& line : readFile(log).split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        QStringList call;
        for (const QJsonValue& value :
             QJsonDocument::fromJson(line).object().value(QStringLiteral("call")).toArray())
            call << value.toString();
        calls << call;
    }
    return calls;
}

class ProgramUnderWine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString build = qEnvironmentVariable("TALUVO_WINDOWS_BUILD");
        if (build.isEmpty())
            GTEST_SKIP()
                << "TALUVO_WINDOWS_BUILD names no Windows build (scripts/test's Windows step sets it)";
        ASSERT_TRUE(cups.problem().isEmpty()) << cups.problem().toStdString();
        // The program with its Windows stand-ins beside it, where it looks for them first;
        // its DLLs come from WINEPATH.
        program = programFolder.filePath(QStringLiteral("taluvoprint.exe"));
        ASSERT_TRUE(QFile::copy(build + QStringLiteral("/bin/taluvoprint.exe"), program));
        for (const QString& name : {QStringLiteral("sumatra.exe"), QStringLiteral("gswin64c.exe")})
            ASSERT_TRUE(
                QFile::copy(build + QStringLiteral("/bin/fake_program.exe"), programFolder.filePath(name)));
    }

    void TearDown() override
    {
        if (running.state() != QProcess::NotRunning) {
            running.kill();
            running.waitForFinished();
        }
    }

    void start(const QString& folder, const QStringList& arguments = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FAKE_PROGRAM_LOG"), windowsPath(callLog()));
        environment.insert(QStringLiteral("WINEQT_LOGGING_RULES"), QStringLiteral("taluvo.*.debug=true"));
        running.setProcessEnvironment(environment);
        running.setWorkingDirectory(folder);
        running.setStandardOutputFile(programFolder.filePath(QStringLiteral("program.out")));
        running.setStandardErrorFile(programFolder.filePath(QStringLiteral("program.err")));
        running.start(QStringLiteral("wine"), QStringList{program} + arguments);
        ASSERT_TRUE(running.waitForStarted());
    }

    QString callLog() const { return programFolder.filePath(QStringLiteral("calls.jsonl")); }
    QList<QStringList> calls() const { return callsIn(callLog()); }
    QString programOutput() const
    {
        return QString::fromUtf8(readFile(programFolder.filePath("program.err")));
    }

    PrivateCups cups;
    TempTree programFolder;
    QString program;
    QProcess running;
};

} // namespace

TEST_F(ProgramUnderWine, EveryKindOfFileReachesItsWindowsPrinterOrProgram)
{
    // Wine's PostScript driver prints at 300 dpi; a queue whose PPD says 203 dpi it takes as
    // 20 dpi (a Windows label printer brings a driver of its own). So every queue is at 300.
    const QByteArray ppd = readFile(TEST_DATA_DIR "/../../tools/cups/label-saver.ppd");
    const QString envios = cups.addQueue(QStringLiteral("Envios"), ppd, 300);
    // The Full labels' printer has a 100 x 150 mm label of its own name as its paper.
    const QString full =
        cups.addQueue(QStringLiteral("Full"), readFile(TEST_DATA_DIR "/etiqueta-100x150.ppd"), 300);
    const QString a4 = cups.addQueue(QStringLiteral("A4"), ppd, 300);

    TempTree work;
    const QString source = work.mkdir(QStringLiteral("Meus Envios"));
    const QString destination = work.mkdir(QStringLiteral("destino"));
    work.write(QStringLiteral("taluvoprint.cfg"),
               QStringLiteral("gswin64c.exe\r\nEtiqueta + Danfe "
                              "Simplificado\r\nEnvios\r\nFull\r\nA4\r\n%1\r\n%2\r\n1\r\n*boleto*\r\n")
                   .arg(windowsPath(source), windowsPath(destination))
                   .toUtf8());
    QFile::copy(QStringLiteral(TEST_DATA_DIR "/produto.txt"),
                work.filePath(QStringLiteral("Meus Envios/loja_produtos.txt")));
    work.write(
        QStringLiteral("Meus Envios/estoque/55.alm"),
        "ALM\r\nAB-12\r\nProduto 1\r\nSKU-1\r\nCor 1\r\nALM\r\nALM3\r\nProduto 2\r\nSKU-2\r\nCor 2\r\n");
    SampleLabels::writePdf(work.filePath(QStringLiteral("Meus Envios/123_labels.pdf")));
    SampleLabels::writePdf(work.filePath(QStringLiteral("Meus Envios/boleto de março.pdf")));

    start(work.path());
    auto handled = [&] {
        const QStringList files = work.files();
        return files.filter(QRegularExpression(QStringLiteral("_processado\\d+\\.(txt|alm|pdf)$"))).size() ==
                   3 &&
               files.filter(QRegularExpression(QStringLiteral("^Meus Envios/boleto de março\\.processado")))
                       .size() == 1;
    };
    const bool settled =
        waitFor([&] { return handled() && jobsOf(full).size() >= 1 && jobsOf(envios).size() >= 1; }, 120000);
    running.kill();
    running.waitForFinished();
    ASSERT_TRUE(settled) << "files: " << work.files().join(", ").toStdString() << "; Full jobs "
                         << jobsOf(full).size() << ", Envios jobs " << jobsOf(envios).size() << "\n"
                         << programOutput().toStdString();

    // The Full row and the ALM row, printed through Wine's driver, read back; each on its
    // printer's own label.
    EXPECT_EQ(pageSizeOf(jobsOf(full).first()), QSize(283, 425));
    EXPECT_EQ(pageSizeOf(jobsOf(envios).first()), QSize(288, 432));
    const QImage fullPage = rasterise(jobsOf(full).first(), QStringLiteral("full"));
    ASSERT_FALSE(fullPage.isNull());
    EXPECT_EQ(decodeRow(fullPage, 2, DecodeFormat::Code128), QList<QByteArray>({"MLB7K2X9Q", "MLB4P8W2Z"}));
    const QImage almPage = rasterise(jobsOf(envios).first(), QStringLiteral("alm"));
    ASSERT_FALSE(almPage.isNull());
    EXPECT_EQ(decodeRow(almPage, 2, DecodeFormat::Code128), QList<QByteArray>({"AB-12", "ALM3"}));
    EXPECT_TRUE(jobsOf(a4).isEmpty()) << "the A4 document goes to sumatra.exe, not through Qt";

    // The label PDF cropped by Ghostscript's Windows name, its halves and the A4 document given
    // to sumatra.exe, each path whole in one argument.
    const QList<QStringList> made = calls();
    QList<QStringList> ghostscript, sumatra;
    for (const QStringList& call : made)
        (call.first() == QLatin1String("gswin64c.exe") ? ghostscript : sumatra) << call;
    ASSERT_EQ(ghostscript.size(), 3) << QDebug::toString(made).toStdString();
    const QString temp = ghostscript[0].value(2);
    EXPECT_TRUE(temp.startsWith(windowsPath(destination) + QLatin1Char('\\'))) << temp.toStdString();
    EXPECT_EQ(ghostscript[0].mid(0, 2), QStringList({"gswin64c.exe", "-o"}));
    EXPECT_EQ(ghostscript[0].mid(3, 4), QStringList({"-sDEVICE=ps2write", "-dNOPAUSE", "-dBATCH", "-f"}));
    // Claimed first: Ghostscript reads the file under its new name, and the halves carry it.
    const QString claimed = ghostscript[0].value(7);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(windowsPath(source)) +
                                   QStringLiteral("\\\\123_processado\\d+\\.pdf$"))
                    .match(claimed)
                    .hasMatch())
        << ghostscript[0].join('|').toStdString();
    const QString halves = claimed.chopped(4) + QLatin1Char('_');
    for (int pass = 1; pass <= 2; ++pass) {
        const QStringList& call = ghostscript[pass];
        ASSERT_EQ(call.size(), 12) << call.join('|').toStdString();
        EXPECT_EQ(call.mid(0, 2), QStringList({"gswin64c.exe", "-o"}));
        EXPECT_EQ(call[2], halves + (pass == 1 ? "etiqueta.pdf" : "danfe.pdf"));
        EXPECT_EQ(call.mid(3, 4), QStringList({"-sDEVICE=pdfwrite", "-dNOPAUSE", "-dBATCH", "-c"}));
        EXPECT_TRUE(QRegularExpression("^\\[/CropBox \\[[0-9 .]+\\]$").match(call[7]).hasMatch())
            << call[7].toStdString();
        EXPECT_EQ(call.mid(8), QStringList({"-c", " /PAGES pdfmark", "-f", temp}));
    }
    std::sort(sumatra.begin(), sumatra.end());
    ASSERT_EQ(sumatra.size(), 3) << QDebug::toString(sumatra).toStdString();
    ASSERT_EQ(sumatra[0].size(), 5) << sumatra[0].join('|').toStdString();
    EXPECT_EQ(sumatra[0].mid(0, 4), QStringList({"sumatra.exe", "-print-to", "A4", "-silent"}));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(windowsPath(source)) +
                                   QStringLiteral("\\\\boleto de março\\.processado\\d+\\.pdf$"))
                    .match(sumatra[0].value(4))
                    .hasMatch())
        << sumatra[0].join('|').toStdString();
    // The halves at their own size; the A4 document above as SumatraPDF fits it by default.
    EXPECT_EQ(sumatra.mid(1), QList<QStringList>({{"sumatra.exe", "-print-to", "Envios", "-print-settings",
                                                   "noscale", "-silent", halves + "danfe.pdf"},
                                                  {"sumatra.exe", "-print-to", "Envios", "-print-settings",
                                                   "noscale", "-silent", halves + "etiqueta.pdf"}}));
}

// The paper of a printer whose driver has a 100 x 150 mm label form set, read from the driver
// by the Windows build's own test (tests/windows/driver_paper_test.cpp) under Wine.
TEST_F(ProgramUnderWine, TheDriversLabelFormIsReadFromAWindowsPrinter)
{
    cups.addQueue(QStringLiteral("EtiquetaLoja"), readFile(TEST_DATA_DIR "/etiqueta-100x150.ppd"), 300);
    QProcess tests;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALUVO_LABEL_FORM_PRINTER"), QStringLiteral("EtiquetaLoja"));
    tests.setProcessEnvironment(environment);
    tests.setProcessChannelMode(QProcess::MergedChannels);
    tests.start(QStringLiteral("wine"),
                {qEnvironmentVariable("TALUVO_WINDOWS_BUILD") + QStringLiteral("/bin/windows_tests.exe"),
                 QStringLiteral("--gtest_filter=DriverPaperOfAPrinter.*")});
    ASSERT_TRUE(tests.waitForFinished(120000));
    const QString output = QString::fromUtf8(tests.readAll());
    EXPECT_EQ(tests.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test.")) &&
                !output.contains(QStringLiteral("SKIPPED")))
        << output.toStdString();
}

// The real program against real parts: a private CUPS scheduler with three queues that save
// each job, the real Ghostscript, the shipped sumatra.exe and a stand-in spooler. A source tree
// receives one file of every kind; the test checks the names on disk, the cropped halves, which
// queue got which job, and the barcodes of the label pages rasterised at the queue's resolution.
#include "support/Barcodes.h"
#include "support/FakePrograms.h"
#include "support/Polling.h"
#include "support/PrivateCups.h"
#include "support/SampleFiles.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ppdTemplate()
{
    return readFile(QStringLiteral(TEST_DATA_DIR "/../../tools/cups/label-saver.ppd"));
}

// Saved jobs of a queue in the order they were printed.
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

// The first page of a PDF rasterised at the given resolution; the picture is kept in the
// temporary folder under `name`.png so a failure can be looked at.
QImage rasterise(const QString& pdf, int dpi, const QString& name)
{
    const QString prefix = QDir::temp().filePath(QStringLiteral("taluvo-e2e-") + name);
    QFile::remove(prefix + QStringLiteral(".pdf"));
    QFile::copy(pdf, prefix + QStringLiteral(".pdf"));
    // Ghostscript samples images one to one at the page's own resolution; pdftoppm resamples
    // them by a hair and greys the edges of two-pixel bars.
    QProcess::execute(QStringLiteral("gs"),
                      {QStringLiteral("-q"), QStringLiteral("-sDEVICE=pnggray"), QStringLiteral("-r%1").arg(dpi),
                       QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-dFirstPage=1"),
                       QStringLiteral("-dLastPage=1"), QStringLiteral("-sOutputFile=") + prefix + QStringLiteral(".png"),
                       pdf});
    return QImage(prefix + QStringLiteral(".png"));
}

struct WarehouseLabel
{
    QByteArray code;
    QByteArray sku;
};

QByteArray warehouseFile(const QByteArray& marker, const QList<WarehouseLabel>& labels)
{
    QByteArray bytes;
    int n = 0;
    for (const WarehouseLabel& label : labels) {
        const QByteArray number = QByteArray::number(++n);
        bytes += marker + "\r\n" + label.code + "\r\nProduto " + number + "\r\n" + label.sku + "\r\nCor " + number + "\r\n";
    }
    return bytes;
}

} // namespace

TEST(EndToEnd, EveryKindOfFileReachesItsPrinter)
{
    PrivateCups cups;
    ASSERT_TRUE(cups.problem().isEmpty()) << cups.problem().toStdString();
    const QString envios = cups.addQueue(QStringLiteral("Envios"), ppdTemplate(), 203);
    const QString full = cups.addQueue(QStringLiteral("Full"), ppdTemplate(), 203);
    const QString a4 = cups.addQueue(QStringLiteral("A4"), ppdTemplate(), 300);

    TempTree work;
    const QString source = work.mkdir(QStringLiteral("Meus Envios"));
    const QString destination = work.mkdir(QStringLiteral("destino"));
    work.write(QStringLiteral("taluvoprint.cfg"),
               QStringLiteral("gs\r\nEtiqueta + Danfe Simplificado\r\nEnvios\r\nFull\r\nA4\r\n%1\r\n%2\r\n1\r\n*boleto*\r\n")
                   .arg(source, destination)
                   .toUtf8());

    SampleLabels::writePdf(work.filePath(QStringLiteral("Meus Envios/123_labels.pdf")));
    QFile::copy(QStringLiteral(TEST_DATA_DIR "/produto.txt"), work.filePath(QStringLiteral("Meus Envios/loja_produtos.txt")));
    // A long SKU narrows the ALM bars to one pixel a module, so a long code still fits.
    const QList<WarehouseLabel> almLabels{{"7891000100101", "CAM-AZ-M-0001"}, {"AB-12", "SKU-2"}, {"ALM3", "SKU-3"}};
    const QList<WarehouseLabel> sgcLabels{{"SGC-0001", "SKU-1"}, {"https://taluvo.example/p/2", "SKU-2"}, {"3", "SKU-3"}};
    work.write(QStringLiteral("Meus Envios/estoque/55.alm"), warehouseFile("ALM", almLabels));
    work.write(QStringLiteral("Meus Envios/estoque/56.sgc"), warehouseFile("SGC", sgcLabels));
    QFile::copy(QStringLiteral(TEST_DATA_DIR "/../../tools/cups/label-saver.ppd"),
                work.filePath(QStringLiteral("Meus Envios/nao-e-pdf.txt")));
    SampleLabels::writePdf(work.filePath(QStringLiteral("Meus Envios/boleto.pdf")));
    work.write(QStringLiteral("Meus Envios/9.cup"), "cupom");

    FakePrograms spooler;
    spooler.install(QStringLiteral("spool.exe"));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("PATH"), spooler.folder() + QLatin1Char(':') + environment.value("PATH"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(work.path());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(TALUVOPRINT_PATH), {});
    ASSERT_TRUE(program.waitForStarted());

    // The spooler records its call as it starts; the program deletes the coupon after it ended.
    const bool settled = waitFor(
        [&] {
            return jobsOf(envios).size() >= 4 && jobsOf(full).size() >= 1 && jobsOf(a4).size() >= 1 &&
                   spooler.calls().size() >= 1 && work.files().filter(QStringLiteral(".cup")).isEmpty();
        },
        90000);
    program.kill();
    program.waitForFinished();
    ASSERT_TRUE(settled) << "queues: Envios " << jobsOf(envios).size() << ", Full " << jobsOf(full).size()
                         << ", A4 " << jobsOf(a4).size() << "; spooler calls " << spooler.calls().size();

    // Names on disk.
    const QStringList files = work.files();
    auto hasFile = [&files](const QString& pattern) {
        return !files.filter(QRegularExpression(pattern)).isEmpty();
    };
    EXPECT_TRUE(hasFile("^Meus Envios/123_processado\\d+\\.pdf$")) << files.join(", ").toStdString();
    // The halves carry the label file's new name.
    const QStringList labelHalf = files.filter(QRegularExpression("^Meus Envios/123_processado\\d+_etiqueta\\.pdf$"));
    const QStringList danfeHalf = files.filter(QRegularExpression("^Meus Envios/123_processado\\d+_danfe\\.pdf$"));
    ASSERT_EQ(labelHalf.size(), 1) << files.join(", ").toStdString();
    ASSERT_EQ(danfeHalf.size(), 1) << files.join(", ").toStdString();
    EXPECT_TRUE(hasFile("^Meus Envios/loja_produtos_processado\\d+\\.txt$"));
    EXPECT_TRUE(hasFile("^Meus Envios/estoque/55_processado\\d+\\.alm$"));
    EXPECT_TRUE(hasFile("^Meus Envios/estoque/56_processado\\d+\\.sgc$"));
    EXPECT_TRUE(hasFile("^Meus Envios/boleto\\.processado\\d+\\.pdf$"));
    EXPECT_FALSE(hasFile("\\.cup$")) << "the spooled coupon is deleted";
    EXPECT_TRUE(hasFile("^Meus Envios/nao-e-pdf\\.txt$"));
    EXPECT_FALSE(hasFile("^destino/.+")) << "the temporary PostScript file is removed";
    // The print log is kept beside the settings, one entry a line.
    const QString history = QString::fromUtf8(work.read(QStringLiteral("taluvoprint-historico.txt")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\tArquivo processado -------> .*/Meus Envios/123_processado\\d+\\.pdf\n"))
                    .match(history)
                    .hasMatch())
        << history.toStdString();

    // The spooler got the coupon under its new name and the shipping printer's name.
    ASSERT_EQ(spooler.calls().size(), 1);
    const QStringList spool = spooler.calls().first();
    ASSERT_EQ(spool.size(), 3);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/Meus Envios/9_processado\\d+\\.cup$")).match(spool.at(1)).hasMatch())
        << spool.at(1).toStdString();
    EXPECT_EQ(spool.at(2), QStringLiteral("Envios"));

    // Shipping queue: the two cropped halves as they are, then the ALM row, then the SGC row.
    const QStringList shipping = jobsOf(envios);
    ASSERT_EQ(shipping.size(), 4);
    EXPECT_EQ(readFile(shipping.at(0)), readFile(work.filePath(labelHalf.first())))
        << "Envios job 1 is not the label half";
    EXPECT_EQ(readFile(shipping.at(1)), readFile(work.filePath(danfeHalf.first())))
        << "Envios job 2 is not the DANFE half";

    const QImage almPage = rasterise(shipping.at(2), 203, QStringLiteral("alm"));
    ASSERT_FALSE(almPage.isNull());
    const int almX[] = {18, 302, 578};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(decodeBarcode(almPage, DecodeFormat::Code128, QRect(almX[i], 0, 208, 58)), almLabels.at(i).code)
            << "ALM label " << i + 1 << " in Envios job 3";

    const QImage sgcPage = rasterise(shipping.at(3), 203, QStringLiteral("sgc"));
    ASSERT_FALSE(sgcPage.isNull());
    const int sgcX[] = {40, 325, 600};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(decodeBarcode(sgcPage, DecodeFormat::QrCode, QRect(sgcX[i], 0, 99, 99)), sgcLabels.at(i).code)
            << "SGC label " << i + 1 << " in Envios job 4";

    // Full queue: one row of two labels, bars where the layout puts them.
    const QStringList fullJobs = jobsOf(full);
    ASSERT_EQ(fullJobs.size(), 1);
    const QImage fullPage = rasterise(fullJobs.first(), 203, QStringLiteral("full"));
    EXPECT_EQ(decodeBarcode(fullPage, DecodeFormat::Code128, QRect(40, 5, 344, 88)), QByteArray("MLB7K2X9Q"))
        << "Full label 1";
    EXPECT_EQ(decodeBarcode(fullPage, DecodeFormat::Code128, QRect(385, 5, 344, 88)), QByteArray("MLB4P8W2Z"))
        << "Full label 2";
    const QRect bars = darkBounds(fullPage, QRect(0, 0, 360, 80));
    EXPECT_EQ(bars.top(), 11);
    EXPECT_EQ(bars.bottom(), 70);

    // A4 queue: the boleto, whole.
    ASSERT_EQ(jobsOf(a4).size(), 1);
    EXPECT_TRUE(readFile(jobsOf(a4).first()).startsWith("%PDF"));
}

// Benchmarks that print each figure as a ratio against a reference measured in the same run,
// since the machines they run on are shared and noisy.
#include "BenchTree.h"
#include "app/TForm1.h"
#include "cycle/DisplaySignals.h"
#include "cycle/PrintHistory.h"
#include "cycle/SharedWalk.h"
#include "cycle/TreeSearch.h"
#include "documents/LabelPdfStage.h"
#include "engine/Engine.h"
#include "labels/FullLabelStage.h"
#include "labels/WarehouseLabelStage.h"
#include "platform/AllocatorTuning.h"
#include "platform/FileInUse.h"
#include "platform/FileTree.h"
#include "platform/FolderTimeTrust.h"
#include "platform/LabelFonts.h"
#include "platform/PainterCanvas.h"
#include "platform/ProgramLauncher.h"
#include "platform/SystemRandom.h"
#include "support/Doubles.h"
#include "support/PrivateCups.h"
#include "support/RecordingPrinters.h"
#include "support/SampleFiles.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Median wall time of `runs` calls, in milliseconds.
double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A share's folder times are not trusted: its folders are read at every cycle, or, where its
// notices tell every change (a Windows share's), when told.
class ShareTimes : public FolderTimeTrust
{
public:
    explicit ShareTimes(bool told) : m_told(told) {}
    bool trustsFolderTimes(const QString&) const override { return false; }
    bool noticesTellChanges(const QString&) const override { return m_told; }

private:
    bool m_told;
};

struct IdleEngine
{
    FakeCycleWindow window;
    RecordingPrinters printers;
    ScriptedDialogs dialogs;
    RecordingDesktop desktop;
    SystemRandom random;
    FakeClock clock;
    std::unique_ptr<FolderTimeTrust> folderTimes;
    std::unique_ptr<SharedWalk> finder;
    ProgramLauncher programs{{}};
    Settings settings;
    PrintLog log;
    HeaderBarcodes header;
    QTemporaryDir state; // the program's own files
    Journal journal{state.filePath(Journal::kFileName)};
    FileClaims claims{random, journal};
    StopRequest stop;
    CycleProgress progress{stop};
    std::unique_ptr<Engine> engine;

    enum class Search
    {
        WholeTree,  // a walk of the whole tree at every cycle
        Notices,    // the program's: only the folders that changed are read again
        StampsOnly, // the same, with no notices from the system: every folder's stamp is read
        ShareEveryTime, // as on a share whose times are not trusted: every folder read
        ShareTold,      // the same share, whose notices tell its changes
    };

    IdleEngine(const QString& source, const QString& destination, Search search)
        : folderTimes(search == Search::ShareEveryTime || search == Search::ShareTold
                          ? std::unique_ptr<FolderTimeTrust>(std::make_unique<ShareTimes>(search == Search::ShareTold))
                          : std::make_unique<SystemFolderTimeTrust>()),
          finder(search == Search::WholeTree ? std::make_unique<SharedWalk>()
                                             : std::make_unique<SharedWalk>(clock, *folderTimes))
    {
        clock.at = QDateTime::currentDateTimeUtc();
        if (search == Search::StampsOnly)
            finder->useFolderWatch(false);
        window.selectTwoPrinters();
        window.origem = source;
        window.destino = destination;
        window.full = true;
        engine =
            std::make_unique<Engine>(Engine::Parts{settings, log, header, window, printers, random, clock,
                                                   *finder, programs, dialogs, desktop, claims, progress});
        Settings& s = settings;
        s.ORIGEM = source;
        s.DESTINO = destination;
        s.EXTENSOES[0] = "*boleto*";
        s.EXTENSOES[1] = "*nota*";
        s.EXTENSOES[2] = "*-DANFE";
        s.EXTENSOES_COUNT = 3;
        s.EXTENSOES2[0] = "*envio*";
        s.EXTENSOES2[1] = "*declaracao*";
        s.EXTENSOES2_COUNT = 2;
    }

    void cycle() { engine->cycle().TimerTimer(window); }
};

// Median wall times of several tasks measured in turns, one run of each per round, so that
// the load of a shared machine weighs on every figure alike.
std::vector<double> medianMsInTurns(int rounds, const std::vector<std::function<void()>>& tasks)
{
    std::vector<std::vector<double>> times(tasks.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t task = 0; task < tasks.size(); ++task) {
            const auto start = Clock::now();
            tasks[task]();
            times[task].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    std::vector<double> medians;
    for (std::vector<double>& each : times) {
        std::sort(each.begin(), each.end());
        medians.push_back(each[each.size() / 2]);
    }
    return medians;
}

// An idle cycle reads no folder unless told of a change, but every folder is read once a minute:
// over a minute of 3-second cycles, one in twenty is such a cycle.
void idleCycle(const QString& dataFolder)
{
    std::printf(
        "\nIdle cycle (Full ticked, 3 A4 patterns, 2 shipping patterns, no new file)\n"
        "find: one `find -type f` walk; whole: the cycle walking the whole tree, as every cycle once did;\n"
        "idle: the program's cycle between whole readings; minute: the mean of 19 idle cycles and one that\n"
        "reads every folder, as a minute of 3-second cycles runs; stamps: the idle cycle with no notices\n"
        "from the system, reading every folder's stamp\n");
    std::printf("%8s %8s %9s %9s %9s %9s %10s %11s %11s %12s %10s %12s\n", "files", "folders", "find ms",
                "whole ms", "idle ms", "minute ms", "idle/find", "idle/whole", "minute/find", "minute/whole",
                "stamps ms", "stamps/find");
    QTemporaryDir destination;
    for (int files : {1000, 20000, 100000, 200000}) {
        const QString root = handledTree(dataFolder, files);
        IdleEngine whole(root, destination.path(), IdleEngine::Search::WholeTree);
        IdleEngine idle(root, destination.path(), IdleEngine::Search::Notices);
        IdleEngine everyFolder(root, destination.path(), IdleEngine::Search::Notices);
        IdleEngine stamps(root, destination.path(), IdleEngine::Search::StampsOnly);
        FileTree tree;
        tree.walk(root); // also warms the cache alike for every figure
        idle.cycle();    // the first cycle reads every folder
        stamps.cycle();
        const std::vector<double> ms = medianMsInTurns(
            files >= 100000 ? 9 : 21,
            {[&] {
                 QProcess p;
                 p.setStandardOutputFile(QProcess::nullDevice());
                 p.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f")});
                 p.waitForFinished(-1);
             },
             [&] { whole.cycle(); }, [&] { idle.cycle(); },
             [&] {
                 *everyFolder.clock.at = everyFolder.clock.at->addMSecs(SharedWalk::kEveryFolderMs);
                 everyFolder.cycle();
             },
             [&] { stamps.cycle(); }});
        const double find = ms[0], wholeMs = ms[1], idleMs = ms[2], minute = (19 * idleMs + ms[3]) / 20;
        std::printf("%8d %8lld %9.1f %9.1f %9.2f %9.2f %10.4f %11.4f %11.3f %12.3f %10.2f %12.3f\n", files,
                    static_cast<long long>(tree.folders().size()), find, wholeMs, idleMs, minute,
                    idleMs / find, idleMs / wholeMs, minute / find, minute / wholeMs, ms[4], ms[4] / find);
    }
}

// A source tree on a share whose folder times are not trusted: read whole at every cycle, or
// where the share's notices tell its changes, read when told and once a minute.
void shareIdleCycle(const QString& dataFolder)
{
    std::printf("\nIdle cycle on a share whose folder times are not trusted (same settings)\n"
                "every: each cycle reads every folder, as where the share's notices are not relied on;\n"
                "told: folders read again when a notice tells of a change; minute: 19 idle cycles and one that\n"
                "reads every folder\n");
    std::printf("%8s %8s %10s %9s %11s %11s %14s\n", "files", "folders", "every ms", "told ms", "minute ms",
                "told/every", "minute/every");
    QTemporaryDir destination;
    for (int files : {20000, 100000}) {
        const QString root = handledTree(dataFolder, files);
        IdleEngine every(root, destination.path(), IdleEngine::Search::ShareEveryTime);
        IdleEngine told(root, destination.path(), IdleEngine::Search::ShareTold);
        IdleEngine minute(root, destination.path(), IdleEngine::Search::ShareTold);
        FileTree tree;
        tree.walk(root);
        every.cycle();
        told.cycle();
        minute.cycle();
        const std::vector<double> ms = medianMsInTurns(files >= 100000 ? 9 : 21,
                                                       {[&] { every.cycle(); }, [&] { told.cycle(); },
                                                        [&] {
                                                            *minute.clock.at =
                                                                minute.clock.at->addMSecs(SharedWalk::kEveryFolderMs);
                                                            minute.cycle();
                                                        }});
        const double perMinute = (19 * ms[1] + ms[2]) / 20;
        std::printf("%8d %8lld %10.2f %9.2f %11.2f %11.4f %14.4f\n", files,
                    static_cast<long long>(tree.folders().size()), ms[0], ms[1], perMinute, ms[1] / ms[0],
                    perMinute / ms[0]);
    }
}

// Whether another program still writes a file is asked once for each file a cycle would take
// (on Linux a read lease taken and let go at once): its cost against the plain stat every
// file's look costs anyway.
void leaseCost()
{
    std::printf("\nOpen-for-writing check (read lease) per file, against a plain stat of the same files\n");
    std::printf("%8s %12s %12s %8s\n", "files", "stat us", "lease us", "ratio");
    QTemporaryDir folder;
    constexpr int kFiles = 1000;
    std::vector<QByteArray> paths;
    for (int i = 0; i < kFiles; ++i) {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("nota%1.pdf").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("%PDF");
        paths.push_back(QFile::encodeName(path));
    }
    int writing = 0;
    const std::vector<double> ms =
        medianMsInTurns(21, {[&] {
                                 struct stat info;
                                 for (const QByteArray& path : paths)
                                     ::stat(path.constData(), &info);
                             },
                             [&] {
                                 for (const QByteArray& path : paths)
                                     writing += isOpenForWritingElsewhere(QFile::decodeName(path)) ? 1 : 0;
                             }});
    std::printf("%8d %12.2f %12.2f %8.1f%s\n", kFiles, ms[0] * 1000 / kFiles, ms[1] * 1000 / kFiles,
                ms[1] / ms[0], writing ? "  (some files were open for writing)" : "");
}

// A printer in memory: each row page is painted, texts and pictures alike, by the program's
// own painter canvas onto an image at a thermal printer's 203 dpi.
class ImagePrinters : public Printers
{
public:
    int pages = 0;

    QStringList names() const override { return {QStringLiteral("Envios"), QStringLiteral("Escritorio")}; }
    void setCurrentIndex(int) override {}
    void setCurrentByName(const QString&) override {}
    void setPageLayout(const QString&, const QPageLayout&) override {}
    Canvas& beginDocument() override
    {
        m_image = QImage(832, 400, QImage::Format_RGB32); // 104 mm wide at 203 dpi
        const int dotsPerMeter = qRound(203 / 0.0254);
        m_image.setDotsPerMeterX(dotsPerMeter);
        m_image.setDotsPerMeterY(dotsPerMeter);
        m_image.fill(Qt::white);
        m_painter = std::make_unique<QPainter>(&m_image);
        m_canvas = std::make_unique<PainterCanvas>(*m_painter);
        return *m_canvas;
    }
    void endDocument() override
    {
        m_canvas.reset();
        m_painter.reset();
        ++pages;
    }

private:
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PainterCanvas> m_canvas;
};

// Services for one stage, with the in-memory printer.
struct StageBench
{
    QTemporaryDir source;
    QTemporaryDir destination;
    Settings settings;
    FakeCycleWindow window;
    PrintLog log;
    ImagePrinters printers;
    SystemRandom random;
    QTemporaryDir state; // the program's own files
    Journal journal;
    FileClaims claims{random, journal};
    ProgramLauncher programs;
    HeaderBarcodes header;
    StopRequest stop;
    CycleProgress progress{stop};

    explicit StageBench(QStringList ownFolders = {}, Journal::RecordWriter writer = Journal::writeToDisk)
        : journal(state.filePath(Journal::kFileName), std::move(writer)), programs(std::move(ownFolders))
    {
        window.selectTwoPrinters();
        window.origem = settings.ORIGEM = source.path();
        window.destino = settings.DESTINO = destination.path();
        settings.PRN = settings.PRNFULL = settings.PRNA4 = QStringLiteral("Envios");
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(source.path()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
};

constexpr double kThermalRowMs = 167.0; // 25 mm at 150 mm/s

QByteArray repeated(const QString& fixture, int times)
{
    QFile file(fixture);
    file.open(QIODevice::ReadOnly);
    QByteArray block = file.readAll();
    if (!block.endsWith('\n'))
        block += "\r\n";
    return block.repeated(times);
}

void labelRows(const std::function<std::unique_ptr<Stage>(StageBench&)>& makeStage, const char* kind,
               const QString& fileName, const QByteArray& content, int rows)
{
    std::vector<double> perRow;
    for (int run = 0; run < 5; ++run) {
        StageBench bench;
        auto stage = makeStage(bench);
        const QString path = bench.write(fileName, content);
        const auto start = Clock::now();
        stage->run({path}, bench.window.inputs());
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (bench.printers.pages != rows)
            std::printf("  (%s: %d pages printed, %d expected)\n", kind, bench.printers.pages, rows);
        perRow.push_back(ms / rows);
    }
    std::sort(perRow.begin(), perRow.end());
    const double row = perRow[perRow.size() / 2];
    std::printf("%-18s %10.2f %14.4f %9.2f%%\n", kind, row, row / kThermalRowMs, 100.0 * row / kThermalRowMs);
}

void labelRowSection()
{
    std::printf("\nLabel rows drawn onto the in-memory printer, against a 203 dpi thermal printer's 167 ms "
                "per row\n");
    std::printf("%-18s %10s %14s %10s\n", "stage", "ms/row", "row/printer", "share");
    const QString data = QStringLiteral(TEST_DATA_DIR);
    const int rows = 40;
    labelRows(
        [](StageBench& b) {
            return std::make_unique<FullLabelStage>(b.log, b.claims, b.printers, b.window, b.header,
                                                    FullLabelStage::Kind::Produto, b.progress);
        },
        "Full produto", "loja_produtos.txt", repeated(data + "/produto.txt", rows), rows);
    labelRows(
        [](StageBench& b) {
            return std::make_unique<FullLabelStage>(b.log, b.claims, b.printers, b.window, b.header,
                                                    FullLabelStage::Kind::Producto, b.progress);
        },
        "Full producto", "loja_productos.txt", repeated(data + "/producto.txt", rows), rows);
    auto warehouse = [rows](const QByteArray& marker) {
        QByteArray bytes;
        for (int label = 0; label < rows * 3; ++label)
            bytes += marker + "\r\n7891000" + QByteArray::number(100000 + label) +
                     "\r\nCamiseta Basica Algodao Azul Marinho Gola V\r\nCAM-AZ-M-" +
                     QByteArray::number(label) + "\r\nCor: Azul | Tamanho: M\r\n";
        return bytes;
    };
    labelRows(
        [](StageBench& b) {
            return std::make_unique<WarehouseLabelStage>(b.log, b.claims, b.printers, b.window, b.header,
                                                         WarehouseLabelStage::alm(), b.progress);
        },
        "ALM", "estoque.alm", warehouse("ALM"), rows);
    labelRows(
        [](StageBench& b) {
            return std::make_unique<WarehouseLabelStage>(b.log, b.claims, b.printers, b.window, b.header,
                                                         WarehouseLabelStage::sgc(), b.progress);
        },
        "SGC", "estoque.sgc", warehouse("SGC"), rows);
}

void croppingSection()
{
    std::printf(
        "\nLabel-PDF cropping: the stage per file, against its three Ghostscript runs from a shell script\n");
    QTemporaryDir scratch;
    const QString sample = QDir(scratch.path()).filePath(QStringLiteral("sample.pdf"));
    SampleLabels::writePdf(sample);

    const QString script = QDir(scratch.path()).filePath(QStringLiteral("crop.sh"));
    {
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write(
            "set -e\n"
            "gs -o \"$2/T.gs\" -sDEVICE=ps2write -dNOPAUSE -dBATCH -f \"$1\" >/dev/null\n"
            "gs -o \"$2/e.pdf\" -sDEVICE=pdfwrite -dNOPAUSE -dBATCH -c \"[/CropBox [27 150 290 575]\" "
            "-c \" /PAGES pdfmark\" -f \"$2/T.gs\" >/dev/null\n"
            "gs -o \"$2/d.pdf\" -sDEVICE=pdfwrite -dNOPAUSE -dBATCH -c \"[/CropBox [290 150 555 575]\" "
            "-c \" /PAGES pdfmark\" -f \"$2/T.gs\" >/dev/null\n"
            "rm -f \"$2/T.gs\"\n");
    }
    const int runs = 7;
    const double shell = medianMs(runs, [&] {
        QProcess p;
        p.start(QStringLiteral("sh"), {script, sample, scratch.path()});
        p.waitForFinished(-1);
    });

    // Each file handled twice, in turns: kept as the program keeps it (the journal's records and
    // the history's entries flushed to the disk) and written without waiting for the disk, with
    // no history; the difference is what the flushes cost a label PDF. Once without printing, and
    // once with both halves printed to a local queue, where the print commands take their share.
    // The private scheduler points this process's CUPS clients at itself; later sections get
    // the system's back.
    const auto restoreCups = qScopeGuard([server = qgetenv("CUPS_SERVER"), root = qgetenv("CUPS_SERVERROOT")] {
        for (const auto& [name, value] : {std::pair{"CUPS_SERVER", server}, std::pair{"CUPS_SERVERROOT", root}}) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    });
    PrivateCups cups;
    const bool canPrint = cups.problem().isEmpty();
    if (canPrint) {
        QFile ppd(QStringLiteral(TEST_DATA_DIR "/../../tools/cups/label-saver.ppd"));
        ppd.open(QIODevice::ReadOnly);
        cups.addQueue(QStringLiteral("Envios"), ppd.readAll());
    } else {
        std::printf("  (no local print queue, prints left out: %s)\n", qPrintable(cups.problem()));
    }
    const Journal::RecordWriter unflushed = [](QFile& file, const QByteArray& bytes) {
        return file.write(bytes) == bytes.size() && file.flush();
    };
    auto handle = [&](bool kept, bool printed) {
        // The print command beside the bench, as beside the program.
        StageBench bench({QCoreApplication::applicationDirPath()},
                         kept ? Journal::RecordWriter(Journal::writeToDisk) : unflushed);
        std::unique_ptr<PrintHistory> history;
        if (kept) {
            history = std::make_unique<PrintHistory>(bench.log, bench.state.filePath(PrintHistory::kFileName));
            history->restore();
        }
        bench.window.rule =
            printed ? QStringLiteral("Etiqueta + Danfe Simplificado") : QStringLiteral("Não imprimir automaticamente");
        LabelPdfStage stage(bench.log, bench.random, bench.claims, bench.programs, bench.progress);
        const QString path = QDir(bench.source.path()).filePath(QStringLiteral("123_labels.pdf"));
        QFile::copy(sample, path);
        const auto start = Clock::now();
        stage.run({path}, bench.window.inputs());
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (bench.log.text(0).contains(QLatin1String(" ERRO")) ||
            QDir(bench.source.path()).entryList({QStringLiteral("123_processado*_danfe.pdf")}, QDir::Files).isEmpty())
            std::printf("  (the stage failed: %s)\n", qPrintable(bench.log.text(0)));
        return ms;
    };
    struct Pair
    {
        std::vector<double> kept;
        std::vector<double> unkept;
    };
    Pair quiet;
    Pair printing;
    for (int run = 0; run < runs; ++run) {
        quiet.kept.push_back(handle(true, false));
        quiet.unkept.push_back(handle(false, false));
        if (canPrint) {
            printing.kept.push_back(handle(true, true));
            printing.unkept.push_back(handle(false, true));
        }
    }
    auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        return times.empty() ? 0.0 : times[times.size() / 2];
    };
    const double stage = median(quiet.kept);
    std::printf("%12s %12s %16s\n", "stage ms", "shell ms", "stage/shell");
    std::printf("%12.1f %12.1f %16.3f\n", stage, shell, stage / shell);
    std::printf("The journal's and the history's flushes (goal: under 5 %% of a label PDF's handling)\n");
    std::printf("%-14s %12s %14s %16s\n", "", "flushed ms", "unflushed ms", "flushes/stage");
    auto shareRow = [&](const char* what, const Pair& pair) {
        const double kept = median(pair.kept);
        const double unkept = median(pair.unkept);
        std::printf("%-14s %12.1f %14.1f %15.1f%%\n", what, kept, unkept, 100.0 * (kept - unkept) / kept);
    };
    shareRow("not printed", quiet);
    if (canPrint)
        shareRow("both printed", printing);
}

// Milliseconds from starting the program until its event loop runs, with the window built and
// the tray icon shown: it says "ready" on its start-up logging category.
double startupMs(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("taluvo.start.debug=true"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    const auto start = Clock::now();
    process.start(program, arguments);
    QByteArray seen;
    while (!seen.contains("ready") && process.waitForReadyRead(20000))
        seen += process.readAll();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    process.kill();
    process.waitForFinished();
    return ms;
}

void programSection(const QString& dataFolder, const QString& self)
{
    std::printf("\nThe program: start to tray against a bare Qt widget program, and resident memory\n");
    QTemporaryDir folder;
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("taluvoprint"));
    std::vector<double> ours, bare;
    for (int run = 0; run < 5; ++run) {
        ours.push_back(startupMs(program, {}, folder.path()));
        bare.push_back(startupMs(self, {QStringLiteral("--bare-window")}, folder.path()));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(bare.begin(), bare.end());
    std::printf("%14s %14s %10s\n", "start ms", "bare Qt ms", "ratio");
    std::printf("%14.1f %14.1f %10.2f\n", ours[2], bare[2], ours[2] / bare[2]);

    // Resident memory in a fresh process each, so that no earlier section's heap counts.
    std::printf("%9s %16s %16s %16s %16s %22s\n", "files", "RSS before KiB", "after 1 cycle", "after 1000",
                "after 2000", "growth over 1st KiB");
    for (int files : {1000, 10000}) {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(self, {QStringLiteral("--memory-probe"), dataFolder, QString::number(files)});
        probe.waitForFinished(-1);
        std::printf("%s", probe.readAllStandardOutput().constData());
    }
}

// The window and its engine, idle over a tree of handled files: resident memory before the
// first cycle, after it, and after 1,000 and 2,000 cycles. The first cycle's working memory
// (the listing of the tree and the found paths, kept for the next cycles) is the step from
// before to after it; idle cycles must add nothing to it.
// One tick of the window, waited for: its cycle runs on the engine's thread.
void tick(TForm1& form)
{
    QEventLoop loop;
    const QMetaObject::Connection ended =
        QObject::connect(&form, &TForm1::cycleEnded, &loop, &QEventLoop::quit);
    form.TimerTimer();
    if (form.cycleRunning())
        loop.exec();
    QObject::disconnect(ended);
}

void memoryProbe(const QString& dataFolder, int files)
{
    const QString source = handledTree(dataFolder, files);
    QTemporaryDir work;
    QTemporaryDir destination;
    QFile settings(QDir(work.path()).filePath(QStringLiteral("taluvoprint.cfg")));
    settings.open(QIODevice::WriteOnly);
    settings.write(
        QStringLiteral(
            "gs\r\nEtiqueta + Danfe Simplificado\r\nEnvios\r\nEnvios\r\nEscritorio\r\n%1\r\n%2\r\n1\r\n"
            "*boleto*\r\n*nota*\r\n*-DANFE\r\n")
            .arg(source, destination.path())
            .toUtf8());
    settings.close();
    RecordingPrinters printers;
    ScriptedDialogs dialogs;
    RecordingDesktop desktop;
    SystemRandom random;
    SystemClock clock;
    const SystemFolderTimeTrust folderTimes;
    SharedWalk finder(clock, folderTimes); // as the program searches
    const ProgramLauncher programs({QCoreApplication::applicationDirPath()});
    Settings values;
    PrintLog log;
    HeaderBarcodes header;
    DisplaySignals display;
    QTemporaryDir state; // the program's own files
    Journal journal{state.filePath(Journal::kFileName)};
    FileClaims claims{random, journal};
    StopRequest stop;
    CycleProgress progress(stop);
    Engine engine({values, log, header, display, printers, random, clock, finder, programs, dialogs, desktop,
                   claims, progress});
    TForm1 form(engine, printers, display, work.path(), true, nullptr);
    form.FormCreate();
    QCoreApplication::processEvents();
    const qint64 beforeFirst = residentKiB();
    tick(form);
    const qint64 afterFirst = residentKiB();
    for (int cycle = 1; cycle < 1000; ++cycle)
        tick(form);
    QCoreApplication::processEvents();
    const qint64 afterThousand = residentKiB();
    for (int cycle = 0; cycle < 1000; ++cycle)
        tick(form);
    QCoreApplication::processEvents();
    const qint64 afterTwoThousand = residentKiB();
    std::printf("%9d %16lld %16lld %16lld %16lld %22lld\n", files, beforeFirst, afterFirst, afterThousand,
                afterTwoThousand, afterThousand - afterFirst);
}

// The window over the real engine and real Ghostscript, as the program builds them, its
// settings in a work folder: the printers are recorded, the cropped halves not printed.
struct WindowBench
{
    QTemporaryDir work;
    QTemporaryDir source;
    QTemporaryDir destination;
    RecordingPrinters printers;
    ScriptedDialogs dialogs;
    RecordingDesktop desktop;
    SystemRandom random;
    SystemClock clock;
    const SystemFolderTimeTrust folderTimes;
    SharedWalk finder{clock, folderTimes};
    const ProgramLauncher programs{{QCoreApplication::applicationDirPath()}};
    Settings values;
    PrintLog log;
    HeaderBarcodes header;
    DisplaySignals display;
    QTemporaryDir state; // the program's own files
    Journal journal{state.filePath(Journal::kFileName)};
    FileClaims claims{random, journal};
    StopRequest stop;
    CycleProgress progress{stop};
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TForm1> form;

    WindowBench()
    {
        QFile settings(QDir(work.path()).filePath(QStringLiteral("taluvoprint.cfg")));
        settings.open(QIODevice::WriteOnly);
        settings.write(
            QStringLiteral(
                "gs\r\nNão imprimir automaticamente\r\nEnvios\r\nEnvios\r\nEscritorio\r\n%1\r\n%2\r\n1\r\n")
                .arg(source.path(), destination.path())
                .toUtf8());
        settings.close();
        engine =
            std::make_unique<Engine>(Engine::Parts{values, log, header, display, printers, random, clock,
                                                   finder, programs, dialogs, desktop, claims, progress});
        form = std::make_unique<TForm1>(*engine, printers, display, work.path(), true, nullptr);
        form->FormCreate();
        form->findChild<QTimer*>(QStringLiteral("Timer"))->stop(); // cycles only when the bench asks
        tick(*form); // the first look at the tree: later files are told by the system's notices
    }

    // Label PDFs written whole and closed, dated a minute back.
    void writeLabelPdfs(const QString& sample, int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString path =
                QDir(source.path())
                    .filePath(QStringLiteral("pedido_%1_labels.pdf").arg(i, 3, 10, QLatin1Char('0')));
            QFile::copy(sample, path);
            QFile file(path);
            file.open(QIODevice::ReadWrite);
            file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
        }
    }
};

// The longest time the window's event loop did not run while `work` went on, taken by a timer
// due every 5 ms.
double longestStallMs(const std::function<void()>& start, const std::function<bool()>& ended)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    probe.start();
    start();
    while (!ended())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    longest = std::max(longest, clock.elapsed() - last);
    return static_cast<double>(longest);
}

void responsivenessSection()
{
    std::printf("\nThe window during a batch of 20 label PDFs cropped by Ghostscript: the longest time its "
                "event loop\n"
                "did not run, with the cycle on the engine's thread and, as before, on the window's own\n");
    QTemporaryDir scratch;
    const QString sample = QDir(scratch.path()).filePath(QStringLiteral("sample.pdf"));
    SampleLabels::writePdf(sample);
    constexpr int kFiles = 20;

    WindowBench threaded;
    threaded.writeLabelPdfs(sample, kFiles);
    QElapsedTimer batch;
    batch.start();
    const double away =
        longestStallMs([&] { threaded.form->TimerTimer(); }, [&] { return !threaded.form->cycleRunning(); });
    const double batchMs = static_cast<double>(batch.elapsed());

    WindowBench inline_;
    inline_.writeLabelPdfs(sample, kFiles);
    QElapsedTimer inlineBatch;
    inlineBatch.start();
    const double onWindow =
        longestStallMs([&] { inline_.engine->cycle().TimerTimer(*inline_.form); }, [] { return true; });
    const double inlineMs = static_cast<double>(inlineBatch.elapsed());

    std::printf("%10s %16s %10s %16s %12s %10s\n", "batch ms", "batch before ms", "stall ms",
                "stall before ms", "stall/goal", "entries");
    std::printf("%10.0f %16.0f %10.1f %16.1f %12.2f %10d\n", batchMs, inlineMs, away, onWindow, away / 200.0,
                threaded.log.count());
}

// Printers that note when each document begins: the print command's start.
struct TimedPrinters : RecordingPrinters
{
    using RecordingPrinters::RecordingPrinters;
    std::atomic<Clock::rep> begun{0};
    Canvas& beginDocument() override
    {
        begun = Clock::now().time_since_epoch().count();
        return RecordingPrinters::beginDocument();
    }
};

void latencySection()
{
    std::printf("\nFrom a label file's close to its print command's start, the window's timer running as in "
                "the program\n");
    WindowBench bench;
    TimedPrinters timed({QStringLiteral("Envios"), QStringLiteral("Escritorio")});
    // The engine prints through the timed printers from here on.
    bench.form.reset();
    bench.engine = std::make_unique<Engine>(Engine::Parts{
        bench.values, bench.log, bench.header, bench.display, timed, bench.random, bench.clock, bench.finder,
        bench.programs, bench.dialogs, bench.desktop, bench.claims, bench.progress});
    bench.form = std::make_unique<TForm1>(*bench.engine, bench.printers, bench.display, bench.work.path(),
                                          true, nullptr);
    bench.form->FormCreate();
    bench.form->followNotices(bench.finder.noticeDescriptor());
    tick(*bench.form);

    constexpr int kFiles = 20;
    std::vector<double> latencies;
    std::mt19937 random(7);
    for (int i = 0; i < kFiles; ++i) {
        // At every phase of the 3-second timer.
        QEventLoop pause;
        QTimer::singleShot(std::uniform_int_distribution<int>(200, 3200)(random), &pause, &QEventLoop::quit);
        pause.exec();
        timed.begun = 0;
        QFile file(QDir(bench.source.path()).filePath(QStringLiteral("estoque_%1.alm").arg(i)));
        file.open(QIODevice::WriteOnly);
        file.write("ALM\r\n7891000100000\r\nCamiseta Basica\r\nCAM-AZ-M-1\r\nCor: Azul | Tamanho: M\r\n");
        file.close();
        const Clock::rep closed = Clock::now().time_since_epoch().count();
        QDeadlineTimer deadline(15000);
        while (timed.begun == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        if (timed.begun == 0) {
            std::printf("  (estoque_%d.alm was not printed within 15 s)\n", i);
            continue;
        }
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::duration(timed.begun - closed)).count());
    }
    if (latencies.empty())
        return;
    std::sort(latencies.begin(), latencies.end());
    const double median = latencies[latencies.size() / 2];
    const double p95 = latencies[std::min(latencies.size() - 1, (latencies.size() * 95 + 99) / 100 - 1)];
    std::printf("%8s %12s %12s %12s %10s\n", "files", "median ms", "p95 ms", "max ms", "p95/goal");
    std::printf("%8zu %12.0f %12.0f %12.0f %10.2f\n", latencies.size(), median, p95, latencies.back(),
                p95 / 1000.0);
}

// A history of `entries` entries made over the last `days` days, as label PDFs leave them: a
// file's entry and its two halves, order numbers rising.
void writeHistory(const QString& path, int entries, int days)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const qint64 span = qint64(days) * 24 * 3600;
    QByteArray lines;
    for (int i = 0; i < entries; ++i) {
        const int order = 2000000000 + i / 3;
        const QDateTime made = now.addSecs(-span + span * i / entries);
        const char* prefix = i % 3 == 0   ? "Arquivo processado -------> /home/loja/Downloads/envios/"
                             : i % 3 == 1 ? "--- Etiqueta -------------> /home/loja/Downloads/envios/"
                                          : "--- Danfe Simplificado  --> /home/loja/Downloads/envios/";
        const char* suffix = i % 3 == 0   ? "_processado123456.pdf"
                             : i % 3 == 1 ? "_processado123456_etiqueta.pdf"
                                          : "_processado123456_danfe.pdf";
        lines += QByteArray::number(i) + ' ' + made.toString(Qt::ISODateWithMs).toLatin1() + '\t' + prefix +
                 QByteArray::number(order) + suffix + '\n';
    }
    file.write(lines);
}

// In a fresh process: the window and engine as the program builds them, the history restored
// and the window shown with its log painted; then the seller types an order number into the
// search, a key at a time, each answered and painted. Prints the figures on one line.
void logProbe(const QString& historyFolder)
{
    const qint64 bare = residentKiB();
    QTemporaryDir work;
    RecordingPrinters printers({QStringLiteral("Envios")});
    ScriptedDialogs dialogs;
    RecordingDesktop desktop;
    SystemRandom random;
    SystemClock clock;
    TreeSearch finder;
    const ProgramLauncher programs({QCoreApplication::applicationDirPath()});
    Settings values;
    PrintLog log(clock);
    HeaderBarcodes header;
    DisplaySignals display;
    Journal journal{QDir(work.path()).filePath(Journal::kFileName)};
    FileClaims claims{random, journal};
    StopRequest stop;
    CycleProgress progress(stop);
    Engine engine({values, log, header, display, printers, random, clock, finder, programs, dialogs, desktop,
                   claims, progress});
    const auto start = Clock::now();
    TForm1 form(engine, printers, display, work.path(), true, nullptr);
    form.FormCreate();
    form.findChild<QTimer*>(QStringLiteral("Timer"))->stop();
    PrintHistory history(log, QDir(historyFolder).filePath(PrintHistory::kFileName));
    const auto restoring = Clock::now();
    history.restore();
    const double restoreMs = std::chrono::duration<double, std::milli>(Clock::now() - restoring).count();
    form.show();
    form.repaint();
    QCoreApplication::processEvents();
    const double openMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const qint64 opened = residentKiB();

    auto* search = form.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
    const QString typed = QStringLiteral("2000033330"); // an order of the last 90 days in every run
    std::vector<double> keys;
    for (qsizetype n = 1; n <= typed.size(); ++n) {
        const auto key = Clock::now();
        search->setText(typed.left(n));
        form.repaint();
        QCoreApplication::processEvents();
        keys.push_back(std::chrono::duration<double, std::milli>(Clock::now() - key).count());
    }
    const auto shown = form.findChild<QListView*>(QStringLiteral("lstPrint"))->model()->rowCount();
    const auto clearKey = Clock::now();
    search->clear();
    form.repaint();
    QCoreApplication::processEvents();
    keys.push_back(std::chrono::duration<double, std::milli>(Clock::now() - clearKey).count());
    const qint64 searched = residentKiB();
    std::sort(keys.begin(), keys.end());
    std::printf("%8d %10.0f %10.0f %12.1f %10.1f %8lld %12.1f %12.1f %9d\n", log.count(), openMs, restoreMs,
                keys[keys.size() / 2], keys.back(), static_cast<long long>(shown), opened / 1024.0,
                std::max(opened, searched) / 1024.0, static_cast<int>((opened - bare) / 1024));
}

// The print log with a large history: the window's opening, a keystroke in the search and the
// resident memory, against the goals of 1 s, 100 ms and 150 MB. A history made over 89 days is
// all shown; one made over a year has its entries older than 90 days archived at the first
// start, and the second start reads only the rest.
void logSection(const QString& self)
{
    std::printf("\nprint log: window opened with the history, keystrokes in the search (typing an order "
                "number, then clearing), resident memory\n");
    std::printf("%8s %10s %10s %12s %10s %8s %12s %12s %9s  %s\n", "entries", "open ms", "of it read",
                "key median", "key max", "found", "RSS open MiB", "RSS max MiB", "log MiB", "history");
    const struct
    {
        int entries;
        int days;
        int starts;
        const char* what;
    } runs[] = {{100000, 89, 1, "100,000 entries over 89 days"},
                {200000, 89, 1, "200,000 entries over 89 days"},
                {100000, 365, 2, "100,000 over a year: first start archives, then the second"}};
    for (const auto& run : runs) {
        QTemporaryDir folder;
        writeHistory(QDir(folder.path()).filePath(PrintHistory::kFileName), run.entries, run.days);
        for (int start = 1; start <= run.starts; ++start) {
            QProcess probe;
            probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            probe.start(self, {QStringLiteral("--log-probe"), folder.path()});
            probe.waitForFinished(-1);
            const QByteArray line = probe.readAllStandardOutput().trimmed();
            std::printf("%s  %s%s\n", line.constData(), run.what,
                        run.starts > 1 ? (start == 1 ? " (1st)" : " (2nd)") : "");
        }
    }
    std::printf("goals: open 1000 ms, keystroke 100 ms, 150 MiB\n");
}

} // namespace

int main(int argc, char** argv)
{
    keepFreedMemoryForReuse(); // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerLabelFonts();
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--bare-window"))) {
        // The reference for start-up: a window and an event loop, nothing else.
        QWidget window;
        window.resize(1224, 716);
        window.show();
        QTimer::singleShot(0, [] { std::fprintf(stderr, "ready\n"); });
        return app.exec();
    }
    if (args.size() == 3 && args.at(1) == QLatin1String("--log-probe")) {
        logProbe(args.at(2));
        return 0;
    }
    if (args.size() == 4 && args.at(1) == QLatin1String("--memory-probe")) {
        memoryProbe(args.at(2), args.at(3).toInt());
        return 0;
    }
    const QString dataFolder =
        args.size() > 1 ? args.at(1) : QDir::temp().filePath(QStringLiteral("taluvo-bench"));
    QDir().mkpath(dataFolder);
    const QString only = args.size() > 2 ? args.at(2) : QString();
    if (only.isEmpty() || only == QLatin1String("idle"))
        idleCycle(dataFolder);
    if (only.isEmpty() || only == QLatin1String("share"))
        shareIdleCycle(dataFolder);
    if (only.isEmpty() || only == QLatin1String("lease"))
        leaseCost();
    if (only.isEmpty() || only == QLatin1String("rows"))
        labelRowSection();
    if (only.isEmpty() || only == QLatin1String("crop"))
        croppingSection();
    if (only.isEmpty() || only == QLatin1String("window"))
        responsivenessSection();
    if (only.isEmpty() || only == QLatin1String("latency"))
        latencySection();
    if (only.isEmpty() || only == QLatin1String("log"))
        logSection(QCoreApplication::applicationFilePath());
    if (only.isEmpty() || only == QLatin1String("program"))
        programSection(dataFolder, QCoreApplication::applicationFilePath());
    return 0;
}

// Benchmarks that print each figure as a ratio against a reference measured in the same run,
// since the machines they run on are shared and noisy.
#include "BenchTree.h"
#include "app/Engine.h"
#include "cycle/TreeSearch.h"
#include "platform/SystemRandom.h"
#include "support/Doubles.h"
#include "support/RecordingPrinters.h"

#include <QApplication>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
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

int plainWalk(const QString& root)
{
    int count = 0;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

struct IdleEngine
{
    FakeCycleWindow window;
    RecordingPrinters printers;
    ScriptedDialogs dialogs;
    RecordingDesktop desktop;
    SystemRandom random;
    std::unique_ptr<FileFinder> finder;
    ProgramLauncher programs{{}};
    std::unique_ptr<Engine> engine;

    IdleEngine(const QString& source, const QString& destination, std::unique_ptr<FileFinder> search)
        : finder(std::move(search))
    {
        window.selectTwoPrinters();
        window.origem = source;
        window.destino = destination;
        window.full = true;
        engine = std::make_unique<Engine>(window, Engine::Platform{printers, dialogs, desktop, random, *finder},
                                          programs);
        Settings& s = engine->settings;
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
};

void idleCycle(const QString& dataFolder)
{
    std::printf("\nIdle cycle (Full ticked, 3 A4 patterns, 2 shipping patterns, no new file)\n");
    std::printf("%9s %12s %12s %14s %16s %12s %14s\n", "files", "walk ms", "find ms", "cycle ms", "cycle/walk",
                "cycle/find", "per-search/walk");
    QTemporaryDir destination;
    for (int files : {1000, 10000, 100000}) {
        const QString root = handledTree(dataFolder, files);
        const int runs = files >= 100000 ? 7 : 15;
        plainWalk(root); // warm the cache alike for every figure
        const double walk = medianMs(runs, [&] { plainWalk(root); });
        const double find = medianMs(runs, [&] {
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            p.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f")});
            p.waitForFinished(-1);
        });
        IdleEngine shared(root, destination.path(), std::make_unique<SharedWalk>());
        const double cycle = medianMs(runs, [&] { shared.engine->cycle().TimerTimer(); });
        IdleEngine perSearch(root, destination.path(), std::make_unique<TreeSearch>());
        const double old = medianMs(runs, [&] { perSearch.engine->cycle().TimerTimer(); });
        std::printf("%9d %12.1f %12.1f %14.1f %16.2f %12.2f %14.2f\n", files, walk, find, cycle, cycle / walk,
                    cycle / find, old / walk);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString dataFolder = args.size() > 1 ? args.at(1) : QDir::temp().filePath(QStringLiteral("taluvo-bench"));
    QDir().mkpath(dataFolder);
    idleCycle(dataFolder);
    return 0;
}

// sumatra.exe -print-to "<printer>" [-print-settings <settings>] [-silent] <file>
// Prints a PDF on a CUPS queue with lp, so the program can call it as it calls SumatraPDF on
// Windows. Like SumatraPDF, it shrinks a page larger than the printable area to fit and never
// enlarges a smaller one. Exits 0 when lp accepted the job, non-zero otherwise.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    auto usage = [&err] {
        err << "uso: sumatra.exe -print-to \"<impressora>\" [-print-settings <ajustes>] [-silent] "
               "<arquivo>\n";
        return 2;
    };
    if (args.size() < 3 || args.at(0) != QLatin1String("-print-to"))
        return usage();
    const QString printer = args.at(1);
    const QString file = args.last();
    const QStringList options = args.mid(2, args.size() - 3);
    for (qsizetype i = 0; i < options.size(); ++i) {
        // Its messages go to standard error in any case: "-silent" asks for what it already does.
        if (options.at(i) == QLatin1String("-silent"))
            continue;
        // Taken, and CUPS's scaling kept. "noscale", asked for a label half, keeps SumatraPDF
        // from shrinking a half that fits to a printable area a little short of it; auto-fit
        // below never shrinks a page that fits, and a half taller than the label is better
        // shrunk than cut.
        if (options.at(i) == QLatin1String("-print-settings") && i + 1 < options.size()) {
            ++i;
            continue;
        }
        return usage();
    }
    if (!QFileInfo(file).isFile()) {
        err << "arquivo não encontrado: " << file << "\n";
        return 3;
    }
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty()) {
        err << "o comando lp do CUPS não foi encontrado\n";
        return 4;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // With the queue's defaults CUPS crops a page that overruns the media (a label half on
    // 4 x 5 in labels lost the codes at its edges); auto-fit shrinks such a page and leaves
    // others as they are. "--" keeps a file name that starts with a dash from being read as an
    // option.
    process.start(lp, {QStringLiteral("-d"), printer, QStringLiteral("-o"),
                       QStringLiteral("print-scaling=auto-fit"), QStringLiteral("--"), file});
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1)) {
        err << "não foi possível executar lp: " << process.errorString() << "\n";
        return 4;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return 5;
    return process.exitCode();
}

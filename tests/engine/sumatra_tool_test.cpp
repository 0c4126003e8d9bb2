// tools/sumatra.exe, the Linux PDF print command, against a stand-in "lp" that records its arguments.
#ifdef SUMATRA_TOOL_PATH

#include "support/FakePrograms.h"
#include "support/TempTree.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the tool with only `pathFolder` on the search path.
int runTool(const QStringList& arguments, const QString& pathFolder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), pathFolder);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // The stand-in writes a file named after "-o", as Ghostscript would: there, not in ours.
    process.setWorkingDirectory(pathFolder);
    process.start(QStringLiteral(SUMATRA_TOOL_PATH), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace

// The program's calls for a document and for a label half ("noscale"): CUPS shrinks a page
// larger than the media and leaves a smaller one as it is, for both.
TEST(SumatraTool, PrintsTheFileOnTheNamedQueueWithLpShrinkingItToFit)
{
    const QList<QStringList> optionSets{{}, {"-silent"}, {"-print-settings", "noscale", "-silent"}};
    for (const QStringList& options : optionSets) {
        SCOPED_TRACE(options.join(' ').toStdString());
        FakePrograms fakes;
        fakes.install(QStringLiteral("lp"));
        TempTree files;
        const QString pdf = files.write(QStringLiteral("Envios \"loja\"/-123 etiqueta.pdf"), "%PDF");

        EXPECT_EQ(
            runTool(QStringList{"-print-to", "Zebra ZD220"} + options + QStringList{pdf}, fakes.folder()), 0);

        // "--" keeps a name that begins with a dash from being read as an option.
        EXPECT_EQ(fakes.calls(), QList<QStringList>({{"lp", "-d", "Zebra ZD220", "-o",
                                                      "print-scaling=auto-fit", "--", pdf}}));
    }
}

TEST(SumatraTool, ReportsFailureWithANonZeroExitStatus)
{
    const struct
    {
        const char* name;
        bool lpInstalled;
        int lpExitCode;
        bool fileExists;
        QStringList usage; // empty: the ordinary call
        int expected;      // -1: any non-zero status
    } cases[] = {
        {"lp refuses the job", true, 1, true, {}, 1},
        {"lp exit status passes through", true, 3, true, {}, 3},
        {"file missing", true, 0, false, {}, -1},
        {"lp missing", false, 0, true, {}, -1},
        {"no printer option", true, 0, true, {"-print", "Zebra"}, -1},
        {"settings without their value", true, 0, true, {"-print-to", "Zebra", "-print-settings"}, -1},
        {"an unknown option", true, 0, true, {"-print-to", "Zebra", "-exit-on-print"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePrograms fakes;
        if (c.lpInstalled)
            fakes.install(QStringLiteral("lp"));
        fakes.setExitCode(QStringLiteral("lp"), c.lpExitCode);
        TempTree files;
        const QString pdf = files.filePath(QStringLiteral("a.pdf"));
        if (c.fileExists)
            files.write(QStringLiteral("a.pdf"), "%PDF");
        const QStringList arguments =
            c.usage.isEmpty() ? QStringList{"-print-to", "Zebra", pdf} : c.usage + QStringList{pdf};

        const int status = runTool(arguments, fakes.folder());

        if (c.expected == -1) {
            EXPECT_GT(status, 0);
        } else {
            EXPECT_EQ(status, c.expected);
        }
        if (!c.fileExists || !c.usage.isEmpty()) {
            EXPECT_TRUE(fakes.calls().isEmpty()) << "lp is not called";
        }
    }
}

#endif

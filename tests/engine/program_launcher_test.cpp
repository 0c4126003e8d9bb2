#include "platform/ProgramLauncher.h"
#include "support/FakePrograms.h"
#include "support/GhostscriptName.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace std::chrono_literals;

namespace {

// fakes comes first because the launcher's initialiser asks it for its folder.
struct Launch
{
    FakePrograms fakes;
    ProgramLauncher launcher{{fakes.folder()}};
};

} // namespace

// The items hold what a command line could split or interpret: blanks, double quotes, a semicolon,
// a leading blank. Each must come back as one entry. calls() puts the program's name in front, so
// the first call's 7 items give 8 entries.
TEST(ExecutarPrograma, EveryItemArrivesAsOneArgument)
{
    Launch l;
    l.fakes.install(kGhostscript);
    l.fakes.install("sumatra.exe");
    l.fakes.install("spool.exe");
    const QString blanks = "/tmp/Meus Envios/123_labels.pdf";
    const QString quote = "/tmp/say \"hi\"; rm -rf x/nf.pdf";
    const QString tmp = "/tmp/destino com espaço/0123456789ABCDEF.gs";

    l.launcher.ExecutarPrograma(kGhostscript,
                                {"-o", tmp, "-sDEVICE=ps2write", "-dNOPAUSE", "-dBATCH", "-f", blanks});
    l.launcher.ExecutarPrograma(kGhostscript,
                                {"-o", "/tmp/a b_etiqueta.pdf", "-sDEVICE=pdfwrite", "-dNOPAUSE", "-dBATCH",
                                 "-c", "[/CropBox [27 150 290 575]", "-c", " /PAGES pdfmark", "-f", tmp});
    l.launcher.ExecutarPrograma("sumatra.exe", {"-print-to", "Zebra \"ZD220\"", quote});
    l.launcher.ExecutarPrograma("spool.exe", {"/tmp/cupons/9 a.cup", "Elgin L42"});

    const QList<QStringList> expected{
        {kGhostscript, "-o", tmp, "-sDEVICE=ps2write", "-dNOPAUSE", "-dBATCH", "-f", blanks},
        {kGhostscript, "-o", "/tmp/a b_etiqueta.pdf", "-sDEVICE=pdfwrite", "-dNOPAUSE", "-dBATCH", "-c",
         "[/CropBox [27 150 290 575]", "-c", " /PAGES pdfmark", "-f", tmp},
        {"sumatra.exe", "-print-to", "Zebra \"ZD220\"", quote},
        {"spool.exe", "/tmp/cupons/9 a.cup", "Elgin L42"},
    };
    EXPECT_EQ(l.fakes.calls(), expected);
}

// A program that ran and failed is reported through the result, whereas one that cannot be started
// throws. The single recorded call shows that a failure is not retried.
TEST(ExecutarPrograma, ReturnsTheExitCodeAfterTheProgramEnded)
{
    Launch l;
    l.fakes.install(kGhostscript);
    l.fakes.setExitCode(kGhostscript, 3);
    const ProgramResult result = l.launcher.ExecutarPrograma(kGhostscript, {});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(l.fakes.calls().size(), 1);
}

// Nothing is installed in the launcher's folder. The first line also counts on the machine having
// no SumatraPDF in the working folder or on the search path, since the launcher would find it
// there under its other names.
TEST(ExecutarPrograma, AbsentOrEmptyProgramRaises)
{
    Launch l;
    EXPECT_THROW(l.launcher.ExecutarPrograma("sumatra.exe", {"-print-to", "x", "y"}), ProgramStartError);
    EXPECT_THROW(l.launcher.ExecutarPrograma("", {}), ProgramStartError);
    EXPECT_THROW(l.launcher.ExecutarPrograma("/no/such/folder/gs", {}), ProgramStartError);
    EXPECT_TRUE(l.fakes.calls().isEmpty());
}

// A bare name is looked up in the program's own folder, then the working folder, then the
// search path; a name pasted with double quotes around it is found as well.
TEST(ExecutarPrograma, LooksInTheOwnFolderThenTheWorkingFolderThenTheSearchPath)
{
    FakePrograms own;
    own.install("true"); // also on the search path as /usr/bin/true
    TempTree working;
    working.write("true");
    working.write("spool.exe");
    // On Unix a lookup for programs passes over files without the execute permission.
    for (const QString& name : {QStringLiteral("true"), QStringLiteral("spool.exe")})
        QFile::setPermissions(working.filePath(name), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString before = QDir::currentPath();
    QDir::setCurrent(working.path());
    const ProgramLauncher launcher({own.folder()});
    // Has no folder of its own, so the same name "true" falls through to the copy in the working
    // folder.
    const ProgramLauncher searchPathOnly({});
    const QString ownTrue = QDir(own.folder()).filePath("true");
    // "true" exists in all three places, so the path returned tells which place was looked at
    // first. The place of "sh" differs between machines and is therefore looked up. A lone double
    // quote leaves no name and resolves to an empty path.
    const struct
    {
        const ProgramLauncher& launcher;
        QString program;
        QString expected;
    } cases[] = {
        {launcher, "true", ownTrue},
        {launcher, "\"true\"", ownTrue},
        {launcher, "spool.exe", working.filePath("spool.exe")},
        {searchPathOnly, "true", working.filePath("true")},
        {launcher, "\"" + ownTrue + "\"", ownTrue},
        {launcher, "sh", QStandardPaths::findExecutable("sh")},
        {launcher, "\"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.launcher.resolve(c.program), c.expected) << c.program.toStdString();
    // Reached even when a case fails, because EXPECT checks do not leave the function; otherwise
    // the changed folder would carry over to later tests.
    QDir::setCurrent(before);
}

// SumatraPDF asked for as "sumatra.exe" is found under any name it goes by, in each folder looked
// at in turn: its installer's "SumatraPDF.exe", and the newest of its portable downloads, which
// keep their version in the name (package managers' shims on the search path included).
TEST(ExecutarPrograma, FindsSumatraPdfUnderEveryNameItGoesBy)
{
    auto executable = [](TempTree& folder, const QString& name) {
        const QString path = folder.write(name, "#!/bin/sh\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return path;
    };
    const QString before = QDir::currentPath();
    const QByteArray path = qgetenv("PATH");
    // Versions compare as numbers: 3.10.1 is newer than 3.5.2, although it sorts before it as
    // text. The folder counts before the name: a portable download in the working folder beats an
    // exact "sumatra.exe" on the search path, while within one folder the exact name wins.
    const struct
    {
        const char* name;
        QStringList own, working, onPath;
        QString expected; // "own/", "working/" or "path/" and the name
    } cases[] = {
        {"the installer's name beside the program", {"SumatraPDF.exe"}, {}, {}, "own/SumatraPDF.exe"},
        {"the newest portable download in the working folder",
         {},
         {"SumatraPDF-3.4.6-64.exe", "SumatraPDF-3.10.1-64.exe", "SumatraPDF-3.5.2-64.exe"},
         {},
         "working/SumatraPDF-3.10.1-64.exe"},
        {"a shim on the search path", {}, {}, {"SumatraPDF.exe"}, "path/SumatraPDF.exe"},
        {"the name asked for first in a folder", {"SumatraPDF-3.5.2-64.exe", "sumatra.exe"}, {}, {},
         "own/sumatra.exe"},
        {"a nearer folder first", {}, {"SumatraPDF-3.5.2-64.exe"}, {"sumatra.exe"},
         "working/SumatraPDF-3.5.2-64.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree own, working, onPath;
        for (const QString& name : c.own)
            executable(own, name);
        for (const QString& name : c.working)
            executable(working, name);
        for (const QString& name : c.onPath)
            executable(onPath, name);
        QDir::setCurrent(working.path());
        // The case's folder goes in front of the old search path, so a SumatraPDF installed on the
        // machine cannot be found before it.
        qputenv("PATH", QFile::encodeName(QDir::toNativeSeparators(onPath.path())) +
                            QByteArray(1, QDir::listSeparator().toLatin1()) + path);
        const ProgramLauncher launcher({own.path()});
        const QString expected = QString(c.expected)
                                     .replace("own/", own.path() + "/")
                                     .replace("working/", working.path() + "/")
                                     .replace("path/", onPath.path() + "/");
        EXPECT_EQ(launcher.resolve("sumatra.exe"), expected);
        // Undone in each round, before this round's folders go out of scope.
        QDir::setCurrent(before);
        qputenv("PATH", path);
    }
}

TEST(ExecutarPrograma, AProgramThatOutlivesTheBoundIsEndedAndSaysSo)
{
    FakePrograms fakes;
    fakes.install("spool.exe");
    fakes.setSleepMs(20000);
    // The bound is far below the 20 s sleep. The 10 s limit leaves room for a slow machine, yet
    // can only be met if the program was ended and not waited for.
    ProgramLauncher launcher({fakes.folder()}, 300ms);
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult result = launcher.ExecutarPrograma("spool.exe", {"a"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.succeeded());
}

// The launcher is built before the folder changes, so the file lands in the tree only if the
// program starts in the folder current at the call, not the one current when the launcher was
// made.
TEST(ExecutarPrograma, InheritsTheCurrentFolder)
{
    TempTree tree;
    FakePrograms fakes;
    fakes.install(kGhostscript);
    ProgramLauncher launcher({fakes.folder()});
    const QString before = QDir::currentPath();
    QDir::setCurrent(tree.path());
    launcher.ExecutarPrograma(kGhostscript, {"-o", "relativo.pdf"});
    QDir::setCurrent(before);
    EXPECT_TRUE(tree.exists("relativo.pdf"));
}

namespace {

// Puts the program's name before its items, the same form as calls() uses.
struct RecordingWatcher : ProgramWatcher
{
    QList<std::pair<QStringList, std::chrono::seconds>> told; // program and items, how long it ran

    void programRunning(const QString& program, const QStringList& items,
                        std::chrono::seconds elapsed) override
    {
        told.append({QStringList{program} + items, elapsed});
    }
};

} // namespace

// A program running when the stop is requested may go on until the deadline; then it is ended,
// and after the deadline no other program starts.
TEST(ExecutarPrograma, AStopEndsTheProgramAtItsDeadlineAndStartsNoOther)
{
    FakePrograms fakes;
    fakes.install(kGhostscript);
    fakes.setSleepMs(20000);
    ProgramLauncher launcher({fakes.folder()});
    StopRequest stop;
    // Only the address is handed over, so stop must live as long as the launcher may run programs.
    launcher.setStopRequest(&stop);
    const auto start = std::chrono::steady_clock::now();
    // Late enough for the stand-in to start and record its call, under Wine too.
    stop.request(start + kQuickProgramBound);

    // The stop is already requested, but its deadline lies ahead, so this program still starts.
    const ProgramResult ended = launcher.ExecutarPrograma(kGhostscript, {"a"});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, kQuickProgramBound);
    EXPECT_LT(took, kQuickProgramBound + 5s);
    EXPECT_TRUE(ended.stopped);
    // The launcher's own bound was not what ended it: a stop and a time-out are told apart.
    EXPECT_FALSE(ended.timedOut);
    EXPECT_FALSE(ended.succeeded());

    // Past the deadline the launcher returns a stopped result instead of throwing, and the
    // unchanged call list proves that "b" never ran.
    const ProgramResult notStarted = launcher.ExecutarPrograma(kGhostscript, {"b"});
    EXPECT_TRUE(notStarted.stopped);
    EXPECT_EQ(fakes.calls(), QList<QStringList>({{kGhostscript, "a"}}));
}

// stopped means that the program was cut short, not that a stop is pending: this one ends after
// about 200 ms, long before the deadline 30 s away, and keeps its exit code 3.
TEST(ExecutarPrograma, AProgramEndingBeforeTheStopsDeadlineKeepsItsResult)
{
    FakePrograms fakes;
    fakes.install(kGhostscript);
    fakes.setSleepMs(200);
    fakes.setExitCode(kGhostscript, 3);
    ProgramLauncher launcher({fakes.folder()});
    StopRequest stop;
    launcher.setStopRequest(&stop);
    stop.request(std::chrono::steady_clock::now() + 30s);

    const ProgramResult result = launcher.ExecutarPrograma(kGhostscript, {});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.stopped);
    EXPECT_FALSE(result.crashed);
}

TEST(ExecutarPrograma, TellsTheWatcherEachWholeSecondTheProgramHasRun)
{
    FakePrograms fakes;
    fakes.install("sumatra.exe");
    // Long enough for the reports at 1 s and 2 s, with about 600 ms left for the program's start
    // before a third would be due.
    fakes.setSleepMs(2400);
    ProgramLauncher launcher({fakes.folder()});
    RecordingWatcher watcher;
    launcher.setWatcher(&watcher);

    EXPECT_TRUE(launcher.ExecutarPrograma("sumatra.exe", {"-print-to", "Zebra", "/tmp/a.pdf"}).succeeded());

    const QStringList call{"sumatra.exe", "-print-to", "Zebra", "/tmp/a.pdf"};
    // The extra parentheses keep the macro from taking the commas inside the type as argument
    // separators.
    EXPECT_EQ(watcher.told, (QList<std::pair<QStringList, std::chrono::seconds>>{{call, 1s}, {call, 2s}}));
}

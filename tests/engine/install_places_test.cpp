// Where Ghostscript's and SumatraPDF's own Windows installers put them, and the launcher that
// looks there after the program's folder, the working folder and the search path.
#include "platform/InstallPlaces.h"
#include "platform/ProgramLauncher.h"
#include "support/FakePrograms.h"
#include "support/TempTree.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// What a test machine's registry and environment say.
struct FakeInstallPlaces : InstallPlaces
{
    QStringList registered; // the folders of the registry's GS_DLLs, newest first
    QStringList programFiles;
    QString local;
    QString sumatraAppPath;

    QStringList ghostscriptFolders() const override { return registered; }
    QStringList programFilesFolders() const override { return programFiles; }
    QString localAppData() const override { return local; }
    QString appPath(const QString& executable) const override
    {
        return executable == QLatin1String("SumatraPDF.exe") ? sumatraAppPath : QString();
    }
};

} // namespace

TEST(InstallPlaces, FindTheHelpersWhereTheirInstallersPutThem)
{
    const struct
    {
        const char* name;
        QStringList files; // under the tree
        bool registered;   // the registry names gs\gs10.02.1's folder
        bool appPath;      // "App Paths" names apps\SumatraPDF.exe
        QString asked;
        QString found; // under the tree; empty: nothing
    } cases[] = {
        {"the registry's Ghostscript first",
         {"pf64/gs/gs10.03.0/bin/gswin64c.exe", "gs/gs10.02.1/bin/gswin64c.exe"}, true, false, "gswin64c.exe",
         "gs/gs10.02.1/bin/gswin64c.exe"},
        {"the newest under Program Files, by version, not by letters",
         {"pf64/gs/gs9.56.1/bin/gswin64c.exe", "pf64/gs/gs10.03.0/bin/gswin64c.exe"}, false, false,
         "gswin64c.exe", "pf64/gs/gs10.03.0/bin/gswin64c.exe"},
        {"a saved 32-bit name with only the 64-bit Ghostscript installed",
         {"pf64/gs/gs10.03.0/bin/gswin64c.exe"}, false, false, "gswin32c.exe",
         "pf64/gs/gs10.03.0/bin/gswin64c.exe"},
        {"the saved name where both are installed", {"pf32/gs/gs9.56.1/bin/gswin32c.exe", "pf32/gs/gs9.56.1/bin/gswin64c.exe"},
         false, false, "gswin32c.exe", "pf32/gs/gs9.56.1/bin/gswin32c.exe"},
        {"the letter case of a saved name", {"pf64/gs/gs10.03.0/bin/gswin64c.exe"}, false, false, "GSWIN64C.EXE",
         "pf64/gs/gs10.03.0/bin/gswin64c.exe"},
        {"SumatraPDF under App Paths first",
         {"apps/SumatraPDF.exe", "local/SumatraPDF/SumatraPDF.exe"}, false, true, "sumatra.exe", "apps/SumatraPDF.exe"},
        {"SumatraPDF installed for the user",
         {"local/SumatraPDF/SumatraPDF.exe", "pf64/SumatraPDF/SumatraPDF.exe"}, false, false, "sumatra.exe",
         "local/SumatraPDF/SumatraPDF.exe"},
        {"SumatraPDF installed for everyone", {"pf32/SumatraPDF/SumatraPDF.exe"}, false, false, "SumatraPDF.exe",
         "pf32/SumatraPDF/SumatraPDF.exe"},
        {"a registered path whose file is gone", {}, true, true, "sumatra.exe", ""},
        {"no installer's places for other programs", {"pf64/spool.exe", "pf64/gs/gs10.03.0/bin/gs"}, false, false,
         "spool.exe", ""},
        {"nor for Linux's Ghostscript name", {"pf64/gs/gs10.03.0/bin/gs"}, false, false, "gs", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        for (const QString& file : c.files)
            tree.write(file, "MZ");
        FakeInstallPlaces places;
        places.programFiles = {tree.filePath("pf64"), tree.filePath("pf32")};
        places.local = tree.filePath("local");
        if (c.registered)
            places.registered = {tree.filePath("gs/gs10.02.1/bin")};
        if (c.appPath)
            places.sumatraAppPath = tree.filePath("apps/SumatraPDF.exe");

        EXPECT_EQ(findInstalled(c.asked, places), c.found.isEmpty() ? QString() : tree.filePath(c.found));
    }
}

// The program's folder, the working folder and the search path come first: a sumatra.exe beside
// the program still wins. A missing one says where it was looked for.
TEST(InstallPlaces, TheLauncherLooksThereLast)
{
    FakePrograms fakes;
    TempTree tree;
    FakeInstallPlaces places;
    places.programFiles = {tree.filePath("pf64")};
    const QString installed = tree.write("pf64/SumatraPDF/SumatraPDF.exe", "MZ");
    tree.write("pf64/gs/gs10.03.0/bin/gswin64c.exe", "MZ");
    ProgramLauncher launcher({fakes.folder()});
    launcher.setInstallPlaces(&places);

    EXPECT_EQ(launcher.resolve("sumatra.exe"), installed);
    fakes.install("sumatra.exe");
    EXPECT_EQ(launcher.resolve("sumatra.exe"), fakes.folder() + "/sumatra.exe");
    // A saved 32-bit name finds the other one beside the program before any installed one.
    fakes.install("gswin64c.exe");
    EXPECT_EQ(launcher.resolve("gswin32c.exe"), fakes.folder() + "/gswin64c.exe");

    try {
        launcher.ExecutarPrograma("gswin99c.exe", {});
        ADD_FAILURE() << "no such program";
    } catch (const ProgramNotFound& missing) {
        EXPECT_EQ(missing.where(), "na pasta do programa, na pasta de trabalho nem no PATH");
    }
    places.programFiles.clear();
    // Asked by either name, "sumatra.exe" beside the program is SumatraPDF too.
    EXPECT_EQ(launcher.resolve("SumatraPDF.exe"), fakes.folder() + "/sumatra.exe");
    ASSERT_TRUE(QFile::remove(fakes.folder() + "/sumatra.exe"));
    try {
        launcher.ExecutarPrograma("SumatraPDF.exe", {});
        ADD_FAILURE() << "no SumatraPDF.exe anywhere";
    } catch (const ProgramNotFound& missing) {
        EXPECT_EQ(missing.where(), "na pasta do programa, na pasta de trabalho, no PATH nem onde o instalador o coloca");
    }
}

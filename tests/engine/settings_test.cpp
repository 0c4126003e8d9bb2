/*
 * Runs the settings controller against a fake form and a temporary folder, checking what a start
 * loads and what a save writes. Tests put taluvoprint.cfg and taluvoprint2.cfg in the folder
 * before calling start, then compare the form's fields, the shared Settings object and the status
 * texts. The main file holds eight lines in fixed order (Ghostscript, rule, the Envios, Full and
 * A4 printers, origin, destination, full box) followed by the A4 patterns; the second file holds
 * shipping patterns alone. Saving goes the other way, from form and settings to the two files, and
 * some tests feed the saved bytes to a second start.
 */
#include "settings/SettingsController.h"
#include "settings/SettingsFiles.h"
#include "support/FakeSettingsForm.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

const QStringList kPrinters{QStringLiteral("Zebra"), QStringLiteral("Elgin"), QStringLiteral("HP A4")};
const QString kDone = QStringLiteral("Inicialização concluída.");

// One controller with its own folder, settings and form. Members are built in the order declared,
// so the folder exists and the settings and form are ready when the controller is constructed from
// them; moving the controller up would hand it unbuilt objects.
struct Started
{
    TempTree folder;
    Settings settings;
    FakeSettingsForm form{settings};
    SettingsController controller{settings, form, folder.path()};

    // Startup is a call of its own, not part of construction, so a test can first place files in
    // the folder or make the form fail.
    void start(const QStringList& printers = kPrinters) { controller.formCreate(printers); }
    // Reads the array only up to its count, so a comparison checks both the number of patterns and
    // their order.
    QStringList patterns() const
    {
        QStringList result;
        for (int i = 0; i < settings.EXTENSOES_COUNT; ++i)
            result << settings.EXTENSOES[i];
        return result;
    }
};

// Ends every line with CRLF, the last one included, which is the form a save writes.
QByteArray crlf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + "\r\n";
    return out;
}

// The printers are saved in the order Envios, Full, A4, which differs from their order in
// kPrinters: Elgin gives Envios index 1, Zebra gives Full index 0 and HP A4 gives A4 index 2. A
// mix-up of two groups therefore shows.
const QStringList kEightLines{"gs",          "Somente Etiqueta", "Elgin", "Zebra", "HP A4",
                              "/tmp/origem", "/tmp/destino",     "1"};

} // namespace

TEST(SettingsLoad, NoPrinterStopsStartupAndKeepsMemos)
{
    Started s;
    // A complete file is present, so the empty GS below shows that startup stopped before applying
    // it.
    s.folder.write("taluvoprint.cfg", crlf(kEightLines));
    s.start({});
    EXPECT_EQ(s.form.statusTexts,
              QStringList({"Criando lista de impressoras...",
                           "Sem impressoras instaladas, não é possível utilizar este aplicativo."}));
    EXPECT_EQ(s.form.memoA4, "txtExt");
    EXPECT_EQ(s.form.memoShipping, "txtExt");
    EXPECT_TRUE(s.settings.GS.isEmpty());
    EXPECT_TRUE(s.form.group(PrinterGroup::Full).items.isEmpty());
}

// A first start offers the first Ghostscript the system has; saved settings still win. On 64-bit
// Windows the 64-bit name comes first, and is offered when none is found: a current Ghostscript
// installs no other.
TEST(SettingsLoad, FirstStartBeginsWithAGhostscriptTheSystemHas)
{
#ifdef Q_OS_WIN
    const QString firstWindowsName = "gswin64c.exe";
#else
    const QString firstWindowsName = "gswin32c.exe"; // nothing found: the list's first, as shown
#endif
    const struct
    {
        QStringList found;
        QString saved; // line 1 of a saved settings file; none when empty
        QString expected;
    } cases[] = {
        {{"gs"}, "", "gs"},
        {{"gswin64c.exe", "gs"}, "", "gswin64c.exe"},
        {{"gswin32c.exe", "gswin64c.exe"}, "", firstWindowsName},
        {{}, "", firstWindowsName},
        {{"gs"}, "gswin64c.exe", "gswin64c.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found.join(',').toStdString());
        TempTree folder;
        Settings settings;
        FakeSettingsForm form{settings};
        // The probe answers from the case's list alone, so the result does not depend on which
        // programs the machine running the test has.
        SettingsController controller{settings, form, folder.path(),
                                      [&c](const QString& program) { return c.found.contains(program); }};
        if (!c.saved.isEmpty())
            folder.write("taluvoprint.cfg", crlf({c.saved, "Somente Etiqueta"}));
        controller.formCreate(kPrinters);
        EXPECT_EQ(form.ghost, c.expected);
    }
}

// With no main file the A4 memo is emptied and the full box stays ticked. An unreadable main file,
// tested further down, leaves the memo's default text instead.
TEST(SettingsLoad, NoFileAsksForFirstSettingsAndSelectsFirstPrinters)
{
    Started s;
    s.start();
    EXPECT_EQ(s.form.statusTexts, QStringList({"Criando lista de impressoras...", "Verificando configurações salvas...",
                                               SettingsController::kFirstSettings}));
    for (PrinterGroup g : kPrinterGroups) {
        EXPECT_EQ(s.form.group(g).items, kPrinters);
        EXPECT_EQ(s.form.group(g).selected, 0);
    }
    EXPECT_EQ(s.form.memoA4, "");
    EXPECT_TRUE(s.form.full);
}

TEST(SettingsLoad, ReadsEveryValueAndSelectsSavedPrinters)
{
    Started s;
    s.folder.write("taluvoprint.cfg", crlf(kEightLines + QStringList{"*boleto*", "*nota*"}));
    s.folder.write("taluvoprint2.cfg", crlf({"*envio*"}));
    s.start();
    EXPECT_EQ(s.settings.GS, "gs");
    EXPECT_EQ(s.settings.REGRA, "Somente Etiqueta");
    EXPECT_EQ(s.form.ghost, "gs");
    EXPECT_EQ(s.form.rule, "Somente Etiqueta");
    EXPECT_EQ(s.settings.ORIGEM, "/tmp/origem");
    EXPECT_EQ(s.form.destino, "/tmp/destino");
    EXPECT_EQ(s.patterns(), QStringList({"*boleto*", "*nota*"}));
    EXPECT_EQ(s.settings.EXTENSOES2_COUNT, 1);
    EXPECT_EQ(s.form.memoA4, "*boleto*\r\n*nota*\r\n");
    EXPECT_EQ(s.form.memoShipping, "*envio*\r\n");
    EXPECT_EQ(s.form.group(PrinterGroup::Envios).selected, 1);
    EXPECT_EQ(s.form.group(PrinterGroup::Full).selected, 0);
    EXPECT_EQ(s.form.group(PrinterGroup::A4).selected, 2);
    EXPECT_EQ(s.form.statusTexts.last(), kDone);
}

// One main settings file with the patterns and full box it must give; each case must also end with
// the completed status.
struct LoadCase
{
    const char* name;
    QByteArray file;
    QStringList patterns;
    bool fullChecked;
};

class SettingsLoadCases : public ::testing::TestWithParam<LoadCase>
{
};

TEST_P(SettingsLoadCases, PatternsAndFullBox)
{
    Started s;
    s.folder.write("taluvoprint.cfg", GetParam().file);
    s.start();
    EXPECT_EQ(s.patterns(), GetParam().patterns);
    EXPECT_EQ(s.form.full, GetParam().fullChecked);
    EXPECT_EQ(s.form.statusTexts.last(), kDone);
}

// The full box is ticked only when line eight is exactly "1": " 1" with a leading blank, "0" and a
// missing line all clear it. An empty pattern is dropped only in first place, so "", "A", "", "B"
// loads as "A", "", "B". Blanks around a pattern are kept. The case names become test names, so
// they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsLoadCases,
    ::testing::Values(
        LoadCase{"ExactlyEightLines", crlf(kEightLines), {}, true},
        LoadCase{"FewerThanEightLinesReadEmpty", crlf({"gs", "x"}), {}, false},
        LoadCase{"BlankBeforeOneUnchecks", crlf({"", "", "", "", "", "", "", " 1"}), {}, false},
        LoadCase{"ZeroUnchecks", crlf({"", "", "", "", "", "", "", "0"}), {}, false},
        LoadCase{"FirstBlankPatternDropped", crlf(kEightLines + QStringList{"", "A", "", "B"}), {"A", "", "B"}, true},
        LoadCase{"BlanksKeptAroundPatterns", crlf(kEightLines + QStringList{" \t*a* ", "  "}), {" \t*a* ", "  "}, true},
        LoadCase{"LfOnlyAndNoFinalTerminator", QByteArray("gs\n\n\n\n\n\n\n1\n*a*\n*b*"), {"*a*", "*b*"}, true},
        LoadCase{"Utf8Kept", crlf(kEightLines + QStringList{"*ação*"}), {"*ação*"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Of the 150 patterns *p0* to *p149*, the first 101 are kept, so the last index is 100 and holds
// *p100*. The surplus is dropped without an error and startup still completes.
TEST(SettingsLoad, KeepsAtMost101Patterns)
{
    Started s;
    QStringList lines = kEightLines;
    for (int i = 0; i < 150; ++i)
        lines << QStringLiteral("*p%1*").arg(i);
    s.folder.write("taluvoprint.cfg", crlf(lines));
    s.start();
    ASSERT_EQ(s.settings.EXTENSOES_COUNT, 101);
    EXPECT_EQ(s.settings.EXTENSOES[100], "*p100*");
    EXPECT_EQ(s.form.statusTexts.last(), kDone);
}

TEST(SettingsLoad, UnreadableMainFileKeepsDefaults)
{
    Started s;
    s.folder.mkdir("taluvoprint.cfg"); // a folder cannot be read as a file
    // Readable, yet its pattern count stays 0: the second file's patterns are not loaded when the
    // main one cannot be read.
    s.folder.write("taluvoprint2.cfg", crlf({"*envio*"}));
    s.start();
    EXPECT_EQ(s.form.memoA4, "*-DANFE.pdf");
    EXPECT_EQ(s.form.statusTexts.last(), SettingsController::kFirstSettings);
    EXPECT_EQ(s.settings.EXTENSOES2_COUNT, 0);
    EXPECT_EQ(s.form.ghost, "gswin32c.exe");
}

TEST(SettingsLoad, UnreadablePatternsFileEscapesAndSkipsTheRest)
{
    Started s;
    s.folder.write("taluvoprint.cfg", crlf(kEightLines));
    s.folder.mkdir("taluvoprint2.cfg");
    // Unlike an unreadable main file, this error leaves formCreate as an exception. The saved
    // Envios printer, index 1, is not selected either.
    EXPECT_THROW(s.start(), std::exception);
    EXPECT_EQ(s.form.ghost, "gswin32c.exe"); // values not shown
    EXPECT_EQ(s.form.group(PrinterGroup::Envios).selected, 0);
    EXPECT_NE(s.form.statusTexts.last(), kDone);
}

TEST(SettingsLoad, FailureShowingValuesDeletesOnlyTheMainFile)
{
    Started s;
    s.folder.write("taluvoprint.cfg", crlf(kEightLines));
    s.folder.write("taluvoprint2.cfg", crlf({"*envio*"}));
    s.form.failShowingValues = true;
    s.start();
    const QString invalid =
        QStringLiteral("As configurações salvas estão inválidas. Refaça as configurações e salve novamente.");
    EXPECT_EQ(s.form.messages, QStringList{invalid});
    // The first two status texts are the usual startup ones and are skipped; the invalid-settings
    // text comes next, and startup still reports completion.
    EXPECT_EQ(s.form.statusTexts.mid(2), QStringList({invalid, kDone}));
    EXPECT_FALSE(s.folder.exists("taluvoprint.cfg"));
    EXPECT_TRUE(s.folder.exists("taluvoprint2.cfg"));
    EXPECT_EQ(s.form.group(PrinterGroup::Envios).selected, 1); // saved printers still applied
}

// Names are matched exactly, so "zebra" does not find "Zebra" at index 1 and the selection stays
// at 0. "Twin" stands at 0 and 2, and the later match wins.
TEST(SettingsLoad, UnknownPrinterKeepsFirstAndDuplicatesSelectTheLast)
{
    Started s;
    QStringList lines = kEightLines;
    lines[2] = "zebra"; // letter case matters
    lines[3] = "Twin";
    s.folder.write("taluvoprint.cfg", crlf(lines));
    s.start({"Twin", "Zebra", "Twin"});
    EXPECT_EQ(s.form.group(PrinterGroup::Envios).selected, 0);
    EXPECT_EQ(s.form.group(PrinterGroup::Full).selected, 2);
}

TEST(SettingsSave, WritesExactBytesAndTheNextStartReadsThemBack)
{
    Started s;
    s.start();
    s.form.ghost = "gswin64c.exe";
    s.form.rule = "Somente Danfe Simplificado";
    s.form.group(PrinterGroup::Envios).selected = 1;
    s.form.group(PrinterGroup::A4).selected = 2;
    s.controller.txtOrigemChange("C:/Envios com espaço");
    s.controller.txtDestinoChange("D:/tmp");
    s.form.full = false;
    s.form.memoA4 = "*boleto*\r\n *nf* ";
    s.form.memoShipping = "*envio*\r\n";
    s.controller.btSalvarCategoriesClick();

    EXPECT_EQ(s.form.messages, QStringList{"Suas configurações foram salvas localmente!"});
    // Full was never touched, so it saves its startup selection, Zebra. The memo text goes out as
    // it stands, blanks included, followed by one CRLF.
    EXPECT_EQ(s.folder.read("taluvoprint.cfg"),
              QByteArray("gswin64c.exe\r\nSomente Danfe Simplificado\r\nElgin\r\nZebra\r\nHP A4\r\n"
                         "C:/Envios com espa\xc3\xa7o\r\nD:/tmp\r\n0\r\n*boleto*\r\n *nf* \r\n"));
    // The memo already ended in a line break, so the added CRLF makes an empty second line, which
    // the next start counts as a pattern.
    EXPECT_EQ(s.folder.read("taluvoprint2.cfg"), QByteArray("*envio*\r\n\r\n"));

    Started next;
    QFile::copy(s.folder.filePath("taluvoprint.cfg"), next.folder.filePath("taluvoprint.cfg"));
    QFile::copy(s.folder.filePath("taluvoprint2.cfg"), next.folder.filePath("taluvoprint2.cfg"));
    next.start();
    EXPECT_EQ(next.patterns(), QStringList({"*boleto*", " *nf* "}));
    EXPECT_EQ(next.settings.EXTENSOES2_COUNT, 2); // the memo's final line break gives an empty entry
    EXPECT_EQ(next.settings.EXTENSOES2[1], "");
    EXPECT_FALSE(next.form.full);
    EXPECT_EQ(next.form.group(PrinterGroup::Envios).selected, 1);
    EXPECT_EQ(next.form.origem, "C:/Envios com espaço");
}

// Loading ends each pattern in the memo with CRLF and saving adds one more, so A and B come back
// as A, B and an empty pattern even though the user changed nothing.
TEST(SettingsSave, SavingRightAfterStartAddsOneEmptyPattern)
{
    Started s;
    s.folder.write("taluvoprint.cfg", crlf(kEightLines + QStringList{"A", "B"}));
    s.start();
    s.controller.btSalvarCategoriesClick();
    EXPECT_TRUE(s.folder.read("taluvoprint.cfg").endsWith("1\r\nA\r\nB\r\n\r\n"));
    Started next;
    QFile::copy(s.folder.filePath("taluvoprint.cfg"), next.folder.filePath("taluvoprint.cfg"));
    next.start();
    EXPECT_EQ(next.patterns(), QStringList({"A", "B", ""}));
}

TEST(SettingsSave, NoPrinterSelectedFailsAndLeavesTheOldFiles)
{
    Started s;
    s.folder.write("taluvoprint.cfg", "old");
    // Starting without printers leaves nothing to select. The save then fails before the main file
    // is replaced, so "old" survives and no second file appears.
    s.start({});
    s.controller.btSalvarCategoriesClick();
    EXPECT_EQ(s.form.messages, QStringList{"Erro ao salvar o arquivo de configurações!"});
    EXPECT_EQ(s.folder.read("taluvoprint.cfg"), QByteArray("old"));
    EXPECT_FALSE(s.folder.exists("taluvoprint2.cfg"));
}

TEST(SettingsSave, SecondFileFailureComesAfterTheSuccessMessage)
{
    Started s;
    s.start();
    // The folder is made after start so that only the save meets it. The main file's success is
    // announced before the second file is tried, hence both messages.
    s.folder.mkdir("taluvoprint2.cfg");
    s.controller.btSalvarCategoriesClick();
    EXPECT_EQ(s.form.messages, QStringList({"Suas configurações foram salvas localmente!",
                                            "Erro ao salvar o arquivo de configurações!"}));
}

TEST(SettingsFolders, PickersAndChangeHandlers)
{
    Started s;
    s.start();
    s.form.chosenFolder = "/srv/entrada";
    s.controller.btOrigemClick();
    EXPECT_EQ(s.settings.ORIGEM, "/srv/entrada");
    // An empty choice stands for a picker closed without a folder: the destination must stay as it
    // was.
    s.form.chosenFolder.reset();
    s.controller.btOrigem1Click();
    EXPECT_EQ(s.form.destino, "");
    s.form.chosenFolder = "/srv/saida";
    s.controller.btOrigem1Click();
    EXPECT_EQ(s.settings.DESTINO, "/srv/saida");
    EXPECT_EQ(s.form.origem, "/srv/entrada");
}

TEST(SettingsSave, AFolderThatIsGoneFailsWithTheMessage)
{
    Started s;
    s.start();
    const QString folder = s.folder.path();
    QDir(folder).removeRecursively();
    s.controller.btSalvarCategoriesClick();
    EXPECT_EQ(s.form.messages, QStringList{"Erro ao salvar o arquivo de configurações!"});
    // The save must report the failure and not create the missing folder again.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

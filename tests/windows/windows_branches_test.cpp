// What only Windows does, run under Wine: the command line a program's arguments are joined
// into and split from again, the Run key of the user's registry, the keys Ghostscript's and
// SumatraPDF's installers write, sharing modes that tell a file is being written, folders
// told apart by their file index, and a folder tree's changes told from its root.
#include "app/DesktopStart.h"
#include "app/FormFixture.h"
#include "app/StartWithSession.h"
#include "app/TrayIcon.h"
#include "platform/FileInUse.h"
#include "platform/FileTree.h"
#include "platform/FolderStamp.h"
#include "platform/FolderTimeTrust.h"
#include "platform/InstallPlaces.h"
#include "platform/ProgramLauncher.h"
#include "platform/SessionStart.h"
#include "support/FakePrograms.h"
#include "support/Polling.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <vector>

#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

namespace {

const QString kRunKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
} // namespace

// Windows hands a program one command line, which its C runtime splits again: every item must
// come back whole, whatever quotes, backslashes, blanks or shell characters it holds.
TEST(WindowsCommandLine, EveryItemArrivesAsOneArgument)
{
    FakePrograms fakes;
    fakes.install(QStringLiteral("spool.exe"));
    fakes.install(QStringLiteral("sumatra.exe"));
    fakes.install(QStringLiteral("gswin64c.exe"));
    const ProgramLauncher launcher({fakes.folder()});
    const QList<QStringList> calls{
        {QStringLiteral("sumatra.exe"), QStringLiteral("-print-to"), QStringLiteral("Zebra \"ZD220\""),
         QStringLiteral("C:\\Meus Envios\\pedido 12; cópia.pdf")},
        {QStringLiteral("spool.exe"), QStringLiteral("-cupom.cup"), QStringLiteral("Elgin L42")},
        {QStringLiteral("spool.exe"), QStringLiteral("C:\\pasta com espaço\\"), QStringLiteral("a\\\"b"),
         QStringLiteral("\\\\servidor\\fila"), QString()},
        {QStringLiteral("gswin64c.exe"), QStringLiteral("-o"), QStringLiteral("C:\\saída\\ação ñ ü €.pdf"),
         QStringLiteral("-c"), QStringLiteral("[/CropBox [27 150 290 575]"),
         QStringLiteral("%PATH% ^& | < > !x!"), QStringLiteral("\t tab e espaço ")},
    };
    for (const QStringList& call : calls) {
        const ProgramResult result = launcher.ExecutarPrograma(call.first(), call.mid(1));
        EXPECT_TRUE(result.succeeded()) << call.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(fakes.calls(), calls);
}

// "Iniciar com o sistema" writes the value Windows runs at logon and removes it again; what is
// written is read back with the system's own reg.exe, as Windows reads it.
TEST(RunKeyAutostart, TickingWritesTheRunValueAndUntickingRemovesIt)
{
    QSettings(kRunKey, QSettings::NativeFormat).remove(QStringLiteral("TaluvoPrint"));
    FormFixture f;
    f.start();
    const std::unique_ptr<SessionStart> entry = systemSessionStart();
    const QString program = QStringLiteral("C:/Program Files/Taluvo Print/taluvoprint.exe");
    StartWithSession startWithSession(f.form->trayIcon(), *entry, f.dialogs, program,
                                      {DesktopStart::kSwitch});
    QAction* item = f.form->trayIcon().mnIniciarComSistema;
    EXPECT_FALSE(item->isChecked());

    item->trigger();
    EXPECT_TRUE(item->isChecked());
    const ToolRun written =
        run(QStringLiteral("reg.exe"),
            {QStringLiteral("query"), kRunKey, QStringLiteral("/v"), QStringLiteral("TaluvoPrint")});
    EXPECT_EQ(written.exitCode, 0) << written.output.toStdString();
    EXPECT_TRUE(written.output.contains(
        QStringLiteral("REG_SZ    \"C:\\Program Files\\Taluvo Print\\taluvoprint.exe\" --desktop-start")))
        << written.output.toStdString();

    item->trigger();
    EXPECT_FALSE(item->isChecked());
    const ToolRun removed =
        run(QStringLiteral("reg.exe"),
            {QStringLiteral("query"), kRunKey, QStringLiteral("/v"), QStringLiteral("TaluvoPrint")});
    EXPECT_NE(removed.exitCode, 0) << removed.output.toStdString();
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join(" | ").toStdString();
}

// A writer's open file refuses a reader that denies writing; a reader's does not, nor does a
// file once its writer closed it.
// A copy run from its own folder is started there by the session; and a start the user switched
// off in Windows' list of startup apps shows unticked, and ticking it switches it back on.
TEST(RunKeyAutostart, StartsTheCopyInItsFolderAndFollowsWindowsStartupAppsSwitch)
{
    const QString approved =
        QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run");
    auto cleanUp = [&] {
        QSettings(kRunKey, QSettings::NativeFormat).remove(QStringLiteral("TaluvoPrint"));
        run(QStringLiteral("reg.exe"), {QStringLiteral("delete"), approved, QStringLiteral("/v"),
                                        QStringLiteral("TaluvoPrint"), QStringLiteral("/f")});
    };
    cleanUp();
    const auto cleanAfter = qScopeGuard(cleanUp);
    FormFixture f;
    f.start();
    const std::unique_ptr<SessionStart> entry = systemSessionStart();
    StartWithSession startWithSession(f.form->trayIcon(), *entry, f.dialogs,
                                      QStringLiteral("C:/Taluvo Print/taluvoprint.exe"),
                                      DesktopStart::argumentsOfThisStart({QStringLiteral("taluvoprint")},
                                                                         QStringLiteral("C:/Lojas/Loja 1")));
    QAction* item = f.form->trayIcon().mnIniciarComSistema;
    item->trigger();
    const ToolRun written =
        run(QStringLiteral("reg.exe"),
            {QStringLiteral("query"), kRunKey, QStringLiteral("/v"), QStringLiteral("TaluvoPrint")});
    EXPECT_TRUE(written.output.contains(
        QStringLiteral("REG_SZ    \"C:\\Taluvo Print\\taluvoprint.exe\" --folder \"C:\\Lojas\\Loja 1\"")))
        << written.output.toStdString();

    // Switched off in Windows' settings: the value stays, its mark says off.
    const ToolRun off =
        run(QStringLiteral("reg.exe"),
            {QStringLiteral("add"), approved, QStringLiteral("/v"), QStringLiteral("TaluvoPrint"),
             QStringLiteral("/t"), QStringLiteral("REG_BINARY"), QStringLiteral("/d"),
             QStringLiteral("030000000000000000000000"), QStringLiteral("/f")});
    ASSERT_EQ(off.exitCode, 0) << off.output.toStdString();
    startWithSession.refresh();
    EXPECT_FALSE(item->isChecked());

    item->trigger(); // ticked again in the program: on again in Windows too
    EXPECT_TRUE(item->isChecked());
    const ToolRun mark =
        run(QStringLiteral("reg.exe"),
            {QStringLiteral("query"), approved, QStringLiteral("/v"), QStringLiteral("TaluvoPrint")});
    EXPECT_NE(mark.exitCode, 0) << mark.output.toStdString();
}

TEST(FileInUse, OnlyAFileOpenForWritingIsInUse)
{
    TempTree tree;
    const QString path = tree.write(QStringLiteral("etiqueta em gravação.txt"), "^XA");
    EXPECT_FALSE(isOpenForWritingElsewhere(path));
    {
        QFile reader(path);
        ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
        EXPECT_FALSE(isOpenForWritingElsewhere(path)) << "open for reading only";
    }
    {
        QFile writer(path);
        ASSERT_TRUE(writer.open(QIODevice::Append));
        EXPECT_TRUE(isOpenForWritingElsewhere(path)) << "open for writing";
    }
    EXPECT_FALSE(isOpenForWritingElsewhere(path)) << "closed again";
    EXPECT_FALSE(isOpenForWritingElsewhere(tree.filePath(QStringLiteral("ausente.txt"))));
}

// Folders are told apart by their file index: one removed and made again under its name is
// another folder, and a new entry changes the stamp once its second has passed.
TEST(FolderStamp, TheFileIndexTellsAFolderMadeAgainFromTheOldOne)
{
    TempTree tree;
    const QString folder = tree.mkdir(QStringLiteral("Envios"));
    const std::optional<FolderStamp> first = folderStamp(folder);
    ASSERT_TRUE(first.has_value());
    EXPECT_NE(first->identity, 0u);
    EXPECT_EQ(folderStamp(folder), first);

    ASSERT_TRUE(QDir(folder).removeRecursively());
    tree.mkdir(QStringLiteral("outra")); // keeps the old folder's index from being reused at once
    tree.mkdir(QStringLiteral("Envios"));
    const std::optional<FolderStamp> again = folderStamp(folder);
    ASSERT_TRUE(again.has_value());
    EXPECT_NE(again->identity, first->identity);

    EXPECT_EQ(folderStamp(tree.write(QStringLiteral("Envios/a.pdf"), "%PDF")), std::nullopt) << "a file";
    EXPECT_EQ(folderStamp(tree.filePath(QStringLiteral("ausente"))), std::nullopt);
}

// The tree is watched from its root: a file written deep in it, or moved in from outside, is
// told with its path as the walk spells it; a burst of changes larger than the system keeps
// for the watch makes the next revisit read every folder, since any may have changed unseen.
TEST(FolderWatchOnWindows, TellsFilesWrittenOrMovedInAnywhereInTheTreeAndReadsEveryFolderAfterALoss)
{
    TempTree root;
    root.write(QStringLiteral("a/b/velho.alm"));
    root.write(QStringLiteral("c/outro.alm"));
    const TempTree outside;
    const SystemFolderTimeTrust trust;
    FileTree tree;
    ASSERT_TRUE(tree.revisit(root.path(), trust));
    ASSERT_NE(tree.noticeDescriptor(), -1);
    const auto told = reinterpret_cast<HANDLE>(tree.noticeDescriptor());
    EXPECT_EQ(WaitForSingleObject(told, 0), DWORD(WAIT_TIMEOUT)) << "told before any change";

    const QString written = root.write(QStringLiteral("a/b/novo.alm"), "ALM");
    ASSERT_EQ(WaitForSingleObject(told, 5000), DWORD(WAIT_OBJECT_0));
    tree.revisit(root.path(), trust);
    EXPECT_TRUE(tree.takeClosedFiles().contains(QDir::toNativeSeparators(written)));

    const QString arrived = root.filePath(QStringLiteral("c/chegou.alm"));
    ASSERT_TRUE(QFile::rename(outside.write(QStringLiteral("chegou.alm"), "ALM"), arrived));
    ASSERT_EQ(WaitForSingleObject(told, 5000), DWORD(WAIT_OBJECT_0));
    tree.revisit(root.path(), trust);
    EXPECT_TRUE(tree.takeClosedFiles().contains(QDir::toNativeSeparators(arrived)));

    // Once the folders' last changes are old enough for their stamps to tell, nothing is read.
    const qint64 changed = fileSystemSecondsNow();
    while (fileSystemSecondsNow() < changed + 2)
        Sleep(50);
    tree.revisit(root.path(), trust);
    EXPECT_FALSE(tree.revisit(root.path(), trust));
    ASSERT_EQ(tree.foldersRead(), 0);

    const QString burst = root.filePath(QStringLiteral("a/") + QString(200, QLatin1Char('x')));
    for (int i = 0; i < 400; ++i) {
        QFile file(burst);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ASSERT_TRUE(QFile::remove(burst));
    }
    ASSERT_EQ(WaitForSingleObject(told, 5000), DWORD(WAIT_OBJECT_0));
    Sleep(200); // the rest of the burst told too
    EXPECT_TRUE(tree.revisit(root.path(), trust));
    EXPECT_EQ(tree.foldersRead(), 4) << "only the folders whose stamps changed were read";
}

// Folder times are trusted on fixed NTFS drives only: a network share's may come late or never,
// and a removable drive is most often FAT. Under Wine, tests/windows/run-under-wine.sh maps N: as
// a network drive, R: as a removable one and D: as a fixed one onto folders of the build, so
// the three differ in their type alone.
TEST(FolderTimeTrust, OnlyFixedNtfsDrivesAreTrusted)
{
    const SystemFolderTimeTrust trust;
    TempTree local;
    EXPECT_TRUE(trust.trustsFolderTimes(local.path())) << local.path().toStdString();
    ASSERT_TRUE(QDir(QStringLiteral("D:/")).exists()) << "D: is not mapped";
    EXPECT_TRUE(trust.trustsFolderTimes(QStringLiteral("D:/")));
    for (const char* drive : {"N:/", "R:/"}) {
        ASSERT_TRUE(QDir(QString::fromLatin1(drive)).exists()) << drive << " is not mapped";
        EXPECT_FALSE(trust.trustsFolderTimes(QString::fromLatin1(drive))) << drive;
    }
    // Only a share's notices stand in for its times.
    EXPECT_TRUE(trust.noticesTellChanges(QStringLiteral("N:/")));
    for (const char* drive : {"R:/", "D:/"})
        EXPECT_FALSE(trust.noticesTellChanges(QString::fromLatin1(drive))) << drive;
}

// A source tree on a network drive is not read whole at every cycle: once read, a folder is read
// again when the system tells of a change in it.
TEST(FolderWatchOnWindows, ATreeOnANetworkDriveIsReadAgainOnlyWhereAChangeIsTold)
{
    ASSERT_TRUE(QDir(QStringLiteral("N:/")).exists()) << "N: is not mapped";
    QTemporaryDir share(QStringLiteral("N:/arvore-XXXXXX"));
    ASSERT_TRUE(share.isValid());
    const QString root = share.path();
    for (const char* file : {"a/b/velho.alm", "c/outro.alm"}) {
        const QString path = QDir(root).filePath(QString::fromLatin1(file));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile(path).open(QIODevice::WriteOnly);
    }
    const SystemFolderTimeTrust trust;
    FileTree tree;
    ASSERT_TRUE(tree.revisit(root, trust));
    EXPECT_EQ(tree.foldersRead(), 4);
    EXPECT_FALSE(tree.revisit(root, trust));
    EXPECT_EQ(tree.foldersRead(), 0) << "an idle revisit read the share";

    const auto told = reinterpret_cast<HANDLE>(tree.noticeDescriptor());
    QFile(QDir(root).filePath(QStringLiteral("a/b/novo.alm"))).open(QIODevice::WriteOnly);
    ASSERT_EQ(WaitForSingleObject(told, 5000), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(tree.revisit(root, trust));
    EXPECT_EQ(tree.foldersRead(), 1);
    bool found = false;
    for (const FileTree::File& file : tree.files())
        found = found || tree.name(file) == QLatin1String("novo.alm");
    EXPECT_TRUE(found);
}

// Ghostscript's installer writes its version's GS_DLL under "GPL Ghostscript" (some versions under
// "Artifex Ghostscript"); SumatraPDF's may register itself under App Paths.
TEST(InstallPlacesOnWindows, TheRegistryNamesTheInstalledGhostscriptsNewestFirstAndSumatraPdf)
{
    const QStringList keys{
        QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\GPL Ghostscript"),
        QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Artifex Ghostscript"),
        QStringLiteral(
            "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\SumatraPDF.exe"),
    };
    const auto removeKeys = [&keys] {
        for (const QString& key : keys)
            QSettings(key, QSettings::NativeFormat).remove(QString());
    };
    removeKeys();
    const auto removeAfter = qScopeGuard(removeKeys);
    QSettings(keys[0], QSettings::NativeFormat)
        .setValue(QStringLiteral("9.56.1/GS_DLL"),
                  QStringLiteral("C:\\Program Files\\gs\\gs9.56.1\\bin\\gsdll64.dll"));
    QSettings(keys[1], QSettings::NativeFormat)
        .setValue(QStringLiteral("10.02.1/GS_DLL"),
                  QStringLiteral("C:\\Program Files\\gs\\gs10.02.1\\bin\\gsdll64.dll"));
    QSettings(keys[2], QSettings::NativeFormat)
        .setValue(QStringLiteral("Default"),
                  QStringLiteral("\"C:\\Users\\loja\\SumatraPDF\\SumatraPDF.exe\""));

    const std::unique_ptr<InstallPlaces> places = systemInstallPlaces();
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(places->ghostscriptFolders(),
              QStringList({"C:/Program Files/gs/gs10.02.1/bin", "C:/Program Files/gs/gs9.56.1/bin"}));
    EXPECT_EQ(places->appPath(QStringLiteral("SumatraPDF.exe")), "C:/Users/loja/SumatraPDF/SumatraPDF.exe");
    EXPECT_FALSE(places->programFilesFolders().isEmpty());
    EXPECT_FALSE(places->localAppData().isEmpty());
}

// The program file carries its name, version, icon and manifest: Explorer, the shortcut, the
// taskbar, Programs and Features and Windows' startup-apps list show them.
TEST(ProgramFile, CarriesItsVersionInformationIconAndManifest)
{
    const std::wstring program =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/taluvoprint.exe"))
            .toStdWString();
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdWString(program)));

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, info.data()));
    auto value = [&info](const wchar_t* name) {
        const std::wstring path = std::wstring(L"\\StringFileInfo\\041604B0\\") + name;
        void* text = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(info.data(), path.c_str(), &text, &length) || length == 0)
            return QString();
        return QString::fromWCharArray(static_cast<const wchar_t*>(text));
    };
    EXPECT_EQ(value(L"ProductName"), "Taluvo Print");
    EXPECT_EQ(value(L"CompanyName"), "Taluvo");
    EXPECT_EQ(value(L"ProductVersion"), QStringLiteral(TALUVO_VERSION));

    EXPECT_GE(ExtractIconExW(program.c_str(), -1, nullptr, nullptr, 0), 1u);

    HMODULE file = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(file, nullptr);
    const auto unload = qScopeGuard([file] { FreeLibrary(file); });
    HRSRC manifest = FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(manifest, nullptr);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(file, manifest)));
    const QByteArray text(bytes, SizeofResource(file, manifest));
    EXPECT_TRUE(text.contains("<longPathAware")) << text.constData();
    EXPECT_TRUE(text.contains("8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a")) << "Windows 10 and 11";
    // Aware of each monitor's scale, as Windows reads it: an element in the wrong namespace is
    // ignored, and the program is then stretched as a bitmap.
    QMap<QString, QString> dpiSettings;
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name().startsWith(u"dpiAware")) {
            const QString key = reader.namespaceUri().toString() + u' ' + reader.name().toString();
            dpiSettings[key] = reader.readElementText();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(dpiSettings.value("http://schemas.microsoft.com/SMI/2016/WindowsSettings dpiAwareness"), "PerMonitorV2");
    EXPECT_EQ(dpiSettings.value("http://schemas.microsoft.com/SMI/2005/WindowsSettings dpiAware"), "true/pm");
}

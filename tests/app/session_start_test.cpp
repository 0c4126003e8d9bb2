// "Iniciar com o sistema" in the tray menu writes and removes the per-user autostart entry (here
// in a temporary folder), and the menu entry and the autostart entry start the program in its
// own settings folder under the user's configuration folder.
#include "FormFixture.h"
#include "app/DesktopStart.h"
#include "app/StartWithSession.h"
#include "app/TrayIcon.h"
#include "platform/XdgAutostart.h"
#include "support/Polling.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

QByteArray waitForFile(const QString& path, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (bytes.endsWith('\n'))
                return bytes;
        }
        QThread::msleep(50);
    }
    return {};
}

struct SessionStartRig
{
    FormFixture f;
    TempTree home;
    XdgAutostart autostart{home.filePath(QStringLiteral("config/autostart"))};
    QString program;

    // A stand-in program whose path needs the quoting and escaping of an Exec line: blanks, a
    // dollar sign and double quotes. (Not a percent sign: GLib looks for the program before it
    // turns the "%%" that desktop entries require back into one.) It writes its arguments down.
    SessionStartRig()
    {
        f.start();
        program = home.write(QStringLiteral("Meus Programas $HOME/taluvo \"print\".sh"),
                             "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" +
                                 home.filePath(QStringLiteral("argv.txt")).toUtf8() + "'\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    }
    TrayIcon& tray() { return f.form->trayIcon(); }
    QAction* item() { return tray().mnIniciarComSistema; }
};

} // namespace

TEST(SessionStart, TickingWritesAnEntryTheDesktopRunsAndUntickingRemovesIt)
{
    SessionStartRig rig;
    StartWithSession startWithSession(rig.tray(), rig.autostart, rig.f.dialogs, rig.program,
                                      {DesktopStart::kSwitch});
    EXPECT_FALSE(rig.item()->isChecked());

    rig.item()->trigger();
    EXPECT_TRUE(rig.item()->isChecked());
    const QString entry = rig.home.filePath(QStringLiteral("config/autostart/taluvoprint.desktop"));
    ASSERT_TRUE(QFile::exists(entry));
    const ToolRun validate = run(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
    // GLib's launcher reads the entry as a desktop session does, TryExec included.
    const ToolRun launch = run(QStringLiteral("gio"), {QStringLiteral("launch"), entry});
    ASSERT_EQ(launch.exitCode, 0) << launch.output.toStdString();
    EXPECT_EQ(waitForFile(rig.home.filePath(QStringLiteral("argv.txt")), 10000),
              QByteArray("--desktop-start\n"));

    rig.item()->trigger();
    EXPECT_FALSE(rig.item()->isChecked());
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_TRUE(rig.f.dialogs.errors.isEmpty()) << rig.f.dialogs.errors.join(" | ").toStdString();
}

// A copy run from a folder of its own (a terminal's, an unpacked ZIP's) keeps its settings there:
// the session starts it in that folder, not as a desktop start with other settings.
TEST(SessionStart, ACopyStartedInItsOwnFolderIsStartedByTheSessionInThatFolder)
{
    SessionStartRig rig;
    const QString folder = rig.home.mkdir(QStringLiteral("Lojas/Loja 1 \"centro\""));
    const QStringList arguments = DesktopStart::argumentsOfThisStart({QStringLiteral("taluvoprint")}, folder);
    EXPECT_EQ(
        DesktopStart::argumentsOfThisStart({QStringLiteral("taluvoprint"), DesktopStart::kSwitch}, folder),
        QStringList{DesktopStart::kSwitch});
    StartWithSession startWithSession(rig.tray(), rig.autostart, rig.f.dialogs, rig.program, arguments);

    rig.item()->trigger();
    const QString entry = rig.home.filePath(QStringLiteral("config/autostart/taluvoprint.desktop"));
    const ToolRun launch = run(QStringLiteral("gio"), {QStringLiteral("launch"), entry});
    ASSERT_EQ(launch.exitCode, 0) << launch.output.toStdString();
    EXPECT_EQ(waitForFile(rig.home.filePath(QStringLiteral("argv.txt")), 10000),
              QStringLiteral("--folder\n%1\n").arg(folder).toUtf8());
}

TEST(SessionStart, TheTickShowsWhetherTheEntryExistsEachTimeTheMenuOpens)
{
    SessionStartRig rig;
    rig.home.write(QStringLiteral("config/autostart/taluvoprint.desktop"), "[Desktop Entry]\n");
    StartWithSession startWithSession(rig.tray(), rig.autostart, rig.f.dialogs, rig.program,
                                      {DesktopStart::kSwitch});
    EXPECT_TRUE(rig.item()->isChecked()) << "an entry written before the program started";

    QFile::remove(rig.autostart.filePath());
    QMenu* menu = rig.tray().contextMenu();
    menu->popup(QPoint(0, 0));
    EXPECT_FALSE(rig.item()->isChecked()) << "the entry was removed while the program ran";
    menu->hide();
}

TEST(SessionStart, AnEntryThatCannotBeWrittenShowsTheErrorBoxAndStaysUnticked)
{
    SessionStartRig rig;
    const QString blocked = rig.home.write(QStringLiteral("bloqueado"), "a file where the folder would be");
    XdgAutostart autostart(blocked + QStringLiteral("/autostart"));
    StartWithSession startWithSession(rig.tray(), autostart, rig.f.dialogs, rig.program,
                                      {DesktopStart::kSwitch});

    rig.item()->trigger();
    EXPECT_FALSE(rig.item()->isChecked());
    EXPECT_EQ(rig.f.dialogs.errors,
              QStringList({QStringLiteral("Não foi possível criar a pasta de início automático: ") + blocked +
                           QStringLiteral("/autostart")}));
}

namespace {

// Keeps the process's current folder and the variables that locate the user's configuration
// folder, and puts them back afterwards.
class DesktopStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            m_saved.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
        qputenv("HOME", home.filePath(QStringLiteral("home")).toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        QDir::setCurrent(startFolder.path());
    }
    void TearDown() override
    {
        for (const auto& [name, value, set] : m_saved)
            set ? qputenv(name, value) : qunsetenv(name);
        QDir::setCurrent(m_savedCurrent);
    }

    TempTree home;
    TempTree startFolder;

private:
    QString m_savedCurrent = QDir::currentPath();
    std::vector<std::tuple<const char*, QByteArray, bool>> m_saved;
};

} // namespace

TEST_F(DesktopStartTest, TheSwitchMovesIntoTheConfigurationFolderCreatingItOnFirstStart)
{
    struct Case
    {
        const char* name;
        QString xdgConfigHome; // empty: unset
        QString expected;      // relative to the temporary home tree
    };
    const Case cases[] = {
        {"default under ~/.config", QString(), QStringLiteral("home/.config/taluvoprint")},
        {"XDG_CONFIG_HOME", home.filePath(QStringLiteral("minhas configs")),
         QStringLiteral("minhas configs/taluvoprint")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir::setCurrent(startFolder.path());
        c.xdgConfigHome.isEmpty() ? qunsetenv("XDG_CONFIG_HOME")
                                  : qputenv("XDG_CONFIG_HOME", c.xdgConfigHome.toUtf8());
        ASSERT_FALSE(home.exists(c.expected));

        EXPECT_EQ(DesktopStart::enterIfAsked({QStringLiteral("taluvoprint"), DesktopStart::kSwitch}),
                  QString());
        EXPECT_TRUE(home.exists(c.expected));
        EXPECT_EQ(QDir::currentPath(), QDir(home.filePath(c.expected)).canonicalPath());

        // A later start finds the folder there and uses it as it is.
        home.write(c.expected + QStringLiteral("/taluvoprint.cfg"), "gs\r\n");
        QDir::setCurrent(startFolder.path());
        EXPECT_EQ(DesktopStart::enterIfAsked({QStringLiteral("taluvoprint"), DesktopStart::kSwitch}),
                  QString());
        EXPECT_TRUE(QFile::exists(QStringLiteral("taluvoprint.cfg")));
    }
}

TEST_F(DesktopStartTest, WithoutTheSwitchTheProgramStaysInTheFolderItWasStartedIn)
{
    EXPECT_EQ(DesktopStart::enterIfAsked({QStringLiteral("taluvoprint")}), QString());
    EXPECT_EQ(QDir::currentPath(), QDir(startFolder.path()).canonicalPath());
    EXPECT_FALSE(home.exists(QStringLiteral("home/.config")));
}

TEST_F(DesktopStartTest, TheFolderSwitchStartsInTheNamedFolderOnlyWhereItIs)
{
    const QString folder = home.mkdir(QStringLiteral("Loja 1"));
    EXPECT_EQ(
        DesktopStart::enterIfAsked({QStringLiteral("taluvoprint"), DesktopStart::kFolderSwitch, folder}),
        QString());
    EXPECT_EQ(QDir::currentPath(), QDir(folder).canonicalPath());

    // A folder moved away since is not made anew, empty of its settings: the start says so.
    QDir::setCurrent(startFolder.path());
    const QString gone = home.filePath(QStringLiteral("Loja 2"));
    const QString problem =
        DesktopStart::enterIfAsked({QStringLiteral("taluvoprint"), DesktopStart::kFolderSwitch, gone});
    EXPECT_TRUE(problem.contains(gone)) << problem.toStdString();
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_EQ(QDir::currentPath(), QDir(startFolder.path()).canonicalPath());
}

TEST_F(DesktopStartTest, AFolderThatCannotBeMadeIsReportedAndTheStartFolderKept)
{
    const QString blocked = home.write(QStringLiteral("bloqueado"), "a file where the folder would be");
    qputenv("XDG_CONFIG_HOME", blocked.toUtf8());
    const QString problem =
        DesktopStart::enterIfAsked({QStringLiteral("taluvoprint"), DesktopStart::kSwitch});
    EXPECT_TRUE(problem.contains(blocked + QStringLiteral("/taluvoprint"))) << problem.toStdString();
    EXPECT_EQ(QDir::currentPath(), QDir(startFolder.path()).canonicalPath());
}

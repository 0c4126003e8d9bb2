#include "FormFixture.h"
#include "app/TrayIcon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kCreating = QStringLiteral("Criando lista de impressoras...");
const QString kChecking = QStringLiteral("Verificando configurações salvas...");
const QString kFirstSettings =
    QStringLiteral("Faça as configurações iniciais e clique no botão Salvar para manter suas configurações.");
const QString kDone = QStringLiteral("Inicialização concluída.");

QByteArray crlf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + "\r\n";
    return out;
}

QString memoShown(const FormFixture& f, const char* name)
{
    return f.control<QPlainTextEdit>(QString::fromLatin1(name))->toPlainText();
}

} // namespace

TEST(WindowStartup, TwoPrintersWithoutSettingsAskForTheFirstSettings)
{
    FormFixture f;
    TForm1& form = f.start();
    EXPECT_EQ(f.statuses, QStringList({kCreating, kChecking, kFirstSettings}));
    EXPECT_EQ(form.statusText(), kFirstSettings);
    for (PrinterGroup group : kPrinterGroups) {
        EXPECT_EQ(form.printerItems(group), QStringList({"Envios", "Escritorio"}));
        EXPECT_EQ(form.selectedPrinterIndex(group), 0);
    }
    EXPECT_EQ(memoShown(f, "txtExt"), "");
    EXPECT_EQ(memoShown(f, "txtExt2"), "");
    // The first Ghostscript this system has, where the Windows names do not exist; on 64-bit
    // Windows with none installed yet, the name a current Ghostscript installs.
#ifdef Q_OS_WIN
    EXPECT_EQ(f.control<QComboBox>("cbGhost")->currentText(), "gswin64c.exe");
#else
    EXPECT_EQ(f.control<QComboBox>("cbGhost")->currentText(), "gs");
#endif
    // A first start shows the window, and the tray says once, as information, where the program
    // stays and how the window opens again.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(f.timer()->isActive());
    EXPECT_TRUE(f.notifier.notifications.isEmpty());
    EXPECT_EQ(f.notifier.informed,
              QStringList{"O Taluvo Print está aberto|Ele fica na área de notificação, ao lado do relógio (se "
                          "não o vir, clique na seta ^ ao lado do relógio). Para abrir esta janela de novo, dê "
                          "um duplo clique no ícone ou clique nele com o botão direito e escolha \"Abrir\"."});

    // Sent to the tray, a single click on its icon leaves it there; a double click brings it back.
    form.mnMinimizeClick();
    emit form.trayIcon().activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(form.isVisible());
    emit form.trayIcon().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(form.isVisible());
}

TEST(WindowStartup, NoPrinterStopsStartupAndMemosKeepTheirText)
{
    FormFixture f(QStringList{});
    f.folder.write("taluvoprint.cfg", crlf({"gs", "Somente Etiqueta", "A", "B", "C", "/o", "/d", "0"}));
    TForm1& form = f.start();
    EXPECT_EQ(
        f.statuses,
        QStringList({kCreating, "Sem impressoras instaladas, não é possível utilizar este aplicativo."}));
    for (PrinterGroup group : kPrinterGroups)
        EXPECT_TRUE(form.printerItems(group).isEmpty());
    EXPECT_EQ(memoShown(f, "txtExt"), "txtExt");
    EXPECT_EQ(memoShown(f, "txtExt2"), "txtExt");
    EXPECT_EQ(f.control<QComboBox>("cbGhost")->currentText(), "gswin32c.exe") << "no settings are loaded";
    EXPECT_FALSE(form.isVisible()) << "a later start stays in the tray";
}

// With nothing saved yet the seller has never seen the window: it shows, saying why nothing
// can work yet, however early the start stopped.
TEST(WindowStartup, AFirstStartWithoutPrintersShowsTheWindowThatSaysSo)
{
    FormFixture f(QStringList{});
    TForm1& form = f.start();
    EXPECT_EQ(form.statusText(), "Sem impressoras instaladas, não é possível utilizar este aplicativo.");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(f.notifier.informed.size(), 1);
}

TEST(WindowStartup, SavedSettingsAreShownAndSaveWritesThemBackByteForByte)
{
    FormFixture f;
    const QString origem = f.folder.mkdir("origem");
    const QString destino = f.folder.mkdir("destino");
    const QByteArray main = crlf({"gs", "Somente Etiqueta", "Escritorio", "Envios", "Escritorio", origem,
                                  destino, "0", "*boleto*", QString::fromUtf8("*nota\u00A0fiscal*")});
    f.folder.write("taluvoprint.cfg", main);
    f.folder.write("taluvoprint2.cfg", crlf({"*envio*"}));
    f.fakes.install("gs"); // every helper there: the status bar has nothing to name
    f.fakes.install("gs.exe"); // what Windows runs for "gs"
    f.fakes.install("sumatra.exe");
    TForm1& form = f.start();

    EXPECT_EQ(f.statuses, QStringList({kCreating, kChecking, kDone}));
    EXPECT_TRUE(f.notifier.notifications.isEmpty()) << "told at a first start only";
    EXPECT_EQ(f.control<QComboBox>("cbGhost")->currentText(), "gs");
    EXPECT_EQ(f.control<QComboBox>("cbImprimir")->currentText(), "Somente Etiqueta");
    EXPECT_EQ(f.control<QLineEdit>("txtOrigem")->text(), origem);
    EXPECT_EQ(f.control<QLineEdit>("txtDestino")->text(), destino);
    EXPECT_EQ(form.engine().settings.ORIGEM, origem);
    EXPECT_FALSE(f.control<QCheckBox>("chkFull")->isChecked());
    EXPECT_EQ(form.selectedPrinterIndex(PrinterGroup::Envios), 1);
    EXPECT_EQ(form.selectedPrinterIndex(PrinterGroup::Full), 0);
    EXPECT_EQ(form.selectedPrinterIndex(PrinterGroup::A4), 1);
    // One pattern per memo line; the non-breaking space stays what it is.
    EXPECT_EQ(f.control<QPlainTextEdit>("txtExt")->blockCount(), 3);
    EXPECT_EQ(form.memoText(SettingsForm::Memo::A4), QString::fromUtf8("*boleto*\r\n*nota\u00A0fiscal*\r\n"));
    EXPECT_EQ(memoShown(f, "txtExt2"), "*envio*\n");

    // Saving at once writes what was loaded, and the memos' final line break gives one more,
    // empty, line.
    f.control<QPushButton>("btSalvarCategories")->click();
    EXPECT_EQ(f.dialogs.messages, QStringList({"Suas configurações foram salvas localmente!"}));
    EXPECT_EQ(f.folder.read("taluvoprint.cfg"), main + "\r\n");
    EXPECT_EQ(f.folder.read("taluvoprint2.cfg"), crlf({"*envio*", ""}));
}

TEST(WindowStartup, UnreadablePatternsFileGoesToTheErrorBoxAndTheProgramGoesOn)
{
    FormFixture f;
    f.folder.write("taluvoprint.cfg",
                   crlf({"gs", "Somente Etiqueta", "Escritorio", "Escritorio", "Escritorio"}));
    f.folder.mkdir("taluvoprint2.cfg"); // exists, but cannot be read as a file
    TForm1& form = f.start();

    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors.front().contains("taluvoprint2.cfg"))
        << f.dialogs.errors.front().toStdString();
    // The rest of the load is skipped: the values are not shown and the first printers stay.
    EXPECT_EQ(f.statuses, QStringList({kCreating, kChecking}));
    EXPECT_EQ(f.control<QComboBox>("cbGhost")->currentText(), "gswin32c.exe");
    EXPECT_EQ(form.selectedPrinterIndex(PrinterGroup::Envios), 0);
    EXPECT_TRUE(f.timer()->isActive());
    ASSERT_TRUE(f.tick()); // and the cycles run as usual
    EXPECT_EQ(form.statusText(), "Diretório de origem é inválido !");
}

TEST(WindowStartup, FolderEditsAndPickersFeedTheSearchedFolders)
{
    FormFixture f;
    TForm1& form = f.start();
    auto* txtOrigem = f.control<QLineEdit>("txtOrigem");
    QTest::keyClicks(txtOrigem, "/srv/envios");
    EXPECT_EQ(form.engine().settings.ORIGEM, "/srv/envios");

    f.dialogs.folders = {QStringLiteral("/srv/novos"), std::nullopt, QStringLiteral("/srv/saida")};
    f.control<QPushButton>("btOrigem")->click();
    f.control<QPushButton>("btOrigem1")->click(); // cancelled: nothing changes
    f.control<QPushButton>("btOrigem1")->click();
    EXPECT_EQ(txtOrigem->text(), "/srv/novos");
    EXPECT_EQ(form.engine().settings.ORIGEM, "/srv/novos");
    EXPECT_EQ(f.control<QLineEdit>("txtDestino")->text(), "/srv/saida");
    EXPECT_EQ(form.engine().settings.DESTINO, "/srv/saida");
}

// The Ghostscript name is exactly what the user typed: the items neither complete it nor
// gain it as a new item.
TEST(WindowStartup, TypedGhostscriptNameIsKeptAsTyped)
{
    FormFixture f;
    TForm1& form = f.start();
    form.MenuItem1Click(); // completion works in the active window's focused control
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* cbGhost = f.control<QComboBox>("cbGhost");
    cbGhost->setFocus();
    cbGhost->lineEdit()->clear();
    QTest::keyClicks(cbGhost->lineEdit(), "gs");
    QTest::keyClick(cbGhost->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form.ghostText(), "gs");
    cbGhost->lineEdit()->clear();
    QTest::keyClicks(cbGhost->lineEdit(), "gswin");
    QTest::keyClick(cbGhost->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form.ghostText(), "gswin");
    EXPECT_EQ(cbGhost->count(), 4);
}

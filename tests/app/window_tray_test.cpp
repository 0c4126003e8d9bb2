/*
 * Checks how the window goes to the tray, comes back and ends the program, and then the button
 * that sets up a printer. The tests trigger the real menu actions and buttons, while the fixture's
 * dialogs give scripted answers and record what was asked. Menu actions are fetched by position,
 * so the order checked in the first test is one the others depend on.
 */
#include "FormFixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {

// Recorded as title|text, like the notifications.
const QString kQuestion = QStringLiteral("Encerrar|Você realmente deseja encerrar o Taluvo Print?");

// Runs the event loop until the program is told to end, or gives up after the bound;
// returns the loop's exit code, 99 when it was given up.
int runEventLoop(int boundMs)
{
    // The timer has to be set before exec(), which blocks until something ends the loop. 99 cannot
    // be mistaken for the 0 of a normal end.
    QTimer::singleShot(boundMs, qApp, [] { QCoreApplication::exit(99); });
    return QCoreApplication::exec();
}

void minimize(TForm1& form)
{
    // Adds the minimised flag and keeps the window's other state flags. Pending events are then
    // run so that the form has reacted before the caller checks it.
    form.setWindowState(form.windowState() | Qt::WindowMinimized);
    QCoreApplication::processEvents();
}

} // namespace

TEST(WindowTray, TrayMenuOffersAbrirMinimizarAndFinalizar)
{
    FormFixture f;
    f.start();
    auto* tray = f.form->findChild<QSystemTrayIcon*>("TrayIcon1");
    ASSERT_NE(tray, nullptr);
    EXPECT_FALSE(tray->icon().isNull());
    QMenu* menu = tray->contextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "PopupMenu1");
    QStringList items;
    // Writes each action as name=text and a separator as ---, so one comparison covers names,
    // texts and order.
    for (QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("---")
                                        : action->objectName() + '=' + action->text());
    EXPECT_EQ(items,
              QStringList({"MenuItem1=Abrir", "mnMinimize=Minimizar",
                           "mnIniciarComSistema=Iniciar com o sistema", "---", "MenuItem3=Finalizar"}));
    EXPECT_TRUE(menu->actions().at(2)->isCheckable());
}

TEST(WindowTray, CloseAndMinimizeSendTheWindowToTheTrayAndAbrirBringsItBack)
{
    FormFixture f;
    TForm1& form = f.start();
    auto* tray = f.form->findChild<QSystemTrayIcon*>("TrayIcon1");
    // Positions count the separator too: Abrir is 0, Minimizar 1, the separator 3 and Finalizar 4.
    QAction* abrir = tray->contextMenu()->actions().at(0);
    QAction* minimizar = tray->contextMenu()->actions().at(1);

    abrir->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());

    // close() returns false because the form refuses the close event, yet the window is hidden:
    // with a tray, closing means leaving the screen, not ending.
    EXPECT_FALSE(form.close()) << "the close is refused";
    EXPECT_FALSE(form.isVisible());

    abrir->trigger();
    minimize(form);
    EXPECT_FALSE(form.isVisible());

    // A hidden, minimised window comes back in its normal size.
    abrir->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());

    minimizar->trigger();
    EXPECT_FALSE(form.isVisible());

    // Neither closing nor minimising may ask about ending the program while there is a tray to
    // come back from.
    EXPECT_TRUE(f.dialogs.questions.isEmpty());
    EXPECT_TRUE(f.timer()->isActive()) << "the program keeps processing";
}

TEST(WindowTray, FinalizarAnsweredNoKeepsRunningAndYesEndsTheEventLoop)
{
    FormFixture f;
    TForm1& form = f.start();
    QAction* finalizar = form.findChild<QSystemTrayIcon*>("TrayIcon1")->contextMenu()->actions().at(4);
    form.MenuItem1Click();

    f.dialogs.answers = {false};
    // Queued to run once the loop is going: an exit requested before exec() starts would have no
    // effect.
    QTimer::singleShot(0, finalizar, &QAction::trigger);
    // After No, nothing ends the loop, so it runs until the 300 ms bound and returns 99.
    EXPECT_EQ(runEventLoop(300), 99) << "No must not end the program";
    EXPECT_EQ(f.dialogs.questions, QStringList({kQuestion}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(f.timer()->isActive());

    f.dialogs.answers = {true};
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer::singleShot(0, finalizar, &QAction::trigger);
    // After Yes the loop must return 0, and the time check shows it ended well before the 5000 ms
    // bound.
    EXPECT_EQ(runEventLoop(5000), 0);
    EXPECT_LT(elapsed.elapsed(), 4000);
    // The record grows over the test: one question for No and one for Yes.
    EXPECT_EQ(f.dialogs.questions, QStringList({kQuestion, kQuestion}));
}

TEST(WindowTray, WithoutATrayTheWindowStaysReachable)
{
    FormFixture f;
    // Must be set before start(), so that the form comes up without a tray.
    f.trayAvailable = false;
    TForm1& form = f.start();
    form.MenuItem1Click();

    minimize(form);
    EXPECT_TRUE(form.isVisible()) << "minimised, not hidden: there is no tray to come back from";

    form.MenuItem1Click();
    // Without a tray, closing takes the same path as Finalizar. The scripted No leaves the window
    // open.
    f.dialogs.answers = {false};
    EXPECT_FALSE(form.close());
    EXPECT_EQ(f.dialogs.questions, QStringList({kQuestion})) << "closing asks to end the program";
    EXPECT_TRUE(form.isVisible());
}

TEST(WindowPrinterSetup, OpensTheSetupDialogForTheSelectedShippingPrinter)
{
    FormFixture f;
    f.start();
    // The second radio button stands for the second printer, Escritorio, so the test can tell the
    // selected printer from the first one.
    f.control("lstImpressoras")->findChildren<QRadioButton*>().at(1)->click();
    // With no pageChosen the dialog counts as cancelled. The printer has already been made current
    // by then, but no page layout is stored.
    f.control<QPushButton>("Button2")->click(); // cancelled: nothing changes
    EXPECT_EQ(f.printers.current(), "Escritorio");
    EXPECT_EQ(f.dialogs.printerSetups, QStringList({"Escritorio"}));
    EXPECT_TRUE(f.printers.pageLayouts.isEmpty());

    // The page chosen there is the one the cycles print that printer's labels on.
    const QPageLayout page(QPageSize(QPageSize::A6), QPageLayout::Landscape, QMarginsF());
    f.dialogs.pageChosen = page;
    f.control<QPushButton>("Button2")->click();
    ASSERT_EQ(f.printers.pageLayouts.size(), 1);
    EXPECT_EQ(f.printers.pageLayouts.constFirst().first, "Escritorio");
    // Compares page size, orientation and margins, whatever units they are expressed in.
    EXPECT_TRUE(f.printers.pageLayouts.constFirst().second.isEquivalentTo(page));
}

TEST(WindowPrinterSetup, WithoutPrintersTheDefaultPrinterIsSetUpWithoutAnError)
{
    // An empty list means no printers and therefore no selection. The dialog is still opened, with
    // an empty name standing for the default printer.
    FormFixture f(QStringList{});
    f.start();
    f.control<QPushButton>("Button2")->click();
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
    EXPECT_EQ(f.dialogs.printerSetups, QStringList({""}));
    EXPECT_TRUE(f.printers.current().isEmpty());
}

TEST(WindowPrinterSetup, APrinterFailureShowsTheErrorBoxAndTheProgramGoesOn)
{
    FormFixture f;
    TForm1& form = f.start();
    // The failure comes while the printer is being selected, which happens before the dialog
    // opens: the error box gets the message and no setup is recorded.
    f.printers.failAt = RecordingPrinters::Step::SetIndex;
    f.control<QPushButton>("Button2")->click();
    EXPECT_EQ(f.dialogs.errors, QStringList({"falha simulada da impressora"}));
    EXPECT_TRUE(f.dialogs.printerSetups.isEmpty());

    f.printers.failAt = RecordingPrinters::Step::None;
    // The same button works again once the printer does. Envios is the first printer, selected
    // from the start.
    f.control<QPushButton>("Button2")->click();
    EXPECT_EQ(f.dialogs.printerSetups, QStringList({"Envios"}));
    EXPECT_TRUE(f.timer()->isActive());
    // The failure went to the error box alone, so the status bar still shows the text of the first
    // start.
    EXPECT_EQ(form.statusText(),
              "Faça as configurações iniciais e clique no botão Salvar para manter suas configurações.");
}

/*
 * Runs the form through whole cycles and checks what the user would be told: notifications,
 * recorded as title|text, for news, and the summary and marked flag for the state as it is now. A
 * test writes files or sets queue states, calls tick() for one cycle and then reads f.notifier.
 * The fixture keeps these records from cycle to cycle, so later checks in a test count on what
 * earlier cycles left there. The last test needs no form and reads pixels from a real TrayIcon.
 */
#include "FormFixture.h"
#include "app/TrayIcon.h"
#include "platform/PrinterQueues.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {

// Begins with its own line break, so it is appended directly to the last line of a notification's
// text.
const QString kClickHint = QStringLiteral("\nClique aqui para abrir o registro de impressão.");

// Settings whose checks pass, with the given Ghostscript.
void startReady(FormFixture& f, const QString& ghost)
{
    // One value a line: Ghostscript, print mode, a printer for each of the three groups, source
    // folder, destination folder and a flag. The file must be written before start(), which loads
    // it, and mkdir both makes the two folders and gives their paths.
    f.folder.write("taluvoprint.cfg", (QStringList{ghost, "Somente Etiqueta", "Envios", "Envios", "Envios",
                                                   f.folder.mkdir("origem"), f.folder.mkdir("destino"), "1"}
                                           .join("\r\n") +
                                       "\r\n")
                                          .toUtf8());
    f.start();
}

// One label: the marker line, then four lines of data. The marker decides whether the content is
// accepted: ALM passes below where alm is rejected.
QByteArray oneLabel(const QByteArray& marker)
{
    return marker + "\r\nC1\r\nProduto\r\nSKU-1\r\nAzul\r\n";
}

} // namespace

// Real cycles over the real stages; the tray that would show the notices is a recording one.
TEST(WindowNotices, FailedFilesOfACycleMakeOneNotificationAndAFailureIsToldOnce)
{
    FormFixture f;
    startReady(f, "gs-ausente"); // cannot be started: the label file stays and fails every cycle
    const QString labels = f.folder.write("origem/123_labels.pdf", "%PDF");
    f.folder.write("origem/a.sgc", oneLabel("SGC"));
    // Printing fails as the job begins, so the cycle has two failures of different kinds: a
    // program that cannot start and a printer.
    f.printers.failAt = RecordingPrinters::Step::Begin;
    f.firstLook();

    ASSERT_TRUE(f.tick());
    // The program that is not there is named, with where it was looked for; the status bar names
    // it too, in a few words, and keeps naming it after the cycle.
    const QString missing =
        QStringLiteral("Ghostscript (gs-ausente) não encontrado na pasta do programa, na pasta de "
                       "trabalho nem no PATH: instale-o ou escolha outro em Ghostscript");
    // Both failures share one notification: the title counts them, each file has its own line, and
    // the hint comes once at the end.
    EXPECT_EQ(f.notifier.notifications,
              QStringList({"2 arquivos com erro|123_labels.pdf: ERRO AO PROCESSAR: " + missing +
                           "\na.sgc: ERRO AO IMPRIMIR ETIQUETAS DO SGC" + kClickHint}));
    EXPECT_EQ(f.form->statusText(), "Ghostscript não encontrado: clique aqui");
    // The SGC file got its new name before it failed; the label file waits where it was.
    EXPECT_EQ(f.notifier.summary,
              "Taluvo Print\n1 arquivo com erro na pasta de origem\nNenhum arquivo processado ainda");
    EXPECT_TRUE(f.notifier.marked);

    // Two more cycles meet the same label file with the same failure. The log count stays at the 2
    // the first cycle left.
    ASSERT_TRUE(f.tick());
    ASSERT_TRUE(f.tick());
    EXPECT_EQ(f.notifier.notifications.size(), 1) << "the label file failing again is not told again";
    EXPECT_EQ(f.engine->log.count(), 2) << "nor logged again";

    // Without the label file nothing old is left to fail, so the next notification can be about
    // c.alm alone.
    ASSERT_TRUE(QFile::remove(labels));
    f.printers.failAt = RecordingPrinters::Step::None;
    f.folder.write("origem/b.alm", oneLabel("ALM"));
    f.folder.write("origem/c.alm", oneLabel("alm")); // a marker in lower case: the content is rejected
    f.firstLook();
    ASSERT_TRUE(f.tick());
    // With a single failure the title is singular and carries no number. value(1) gives an empty
    // string if no second notification came, so the check fails instead of reading past the end.
    EXPECT_EQ(f.notifier.notifications.value(1),
              "Arquivo com erro|c.alm: ERRO NO CONTEÚDO DO ARQUIVO" + kClickHint);
    // The anchors make the pattern cover the whole summary, so an error line in between would fail
    // the test. The time is matched by its shape because it changes from run to run.
    EXPECT_TRUE(QRegularExpression("^Taluvo Print\nÚltimo arquivo processado às \\d\\d:\\d\\d:\\d\\d$")
                    .match(f.notifier.summary)
                    .hasMatch())
        << f.notifier.summary.toStdString();
}

TEST(WindowNotices, TheTooltipTellsWhyACycleDidNothing)
{
    FormFixture f;
    f.start();
    f.notifier.notifications.clear(); // a first start's own notice
    // No settings file was written, so the cycle stops at the source folder. That goes to the
    // summary and makes no notification.
    ASSERT_TRUE(f.tick());
    EXPECT_EQ(f.notifier.summary,
              "Taluvo Print\nDiretório de origem é inválido !\nNenhum arquivo processado ainda");
    EXPECT_TRUE(f.notifier.notifications.isEmpty());
}

TEST(WindowNotices, ClickingANotificationOpensTheWindow)
{
    FormFixture f;
    TForm1& form = f.start();
    // The window must be hidden first, or its being visible after the click would prove nothing.
    form.mnMinimizeClick(); // a first start shows the window
    ASSERT_FALSE(form.isVisible());
    // The signal is emitted on the form's own tray icon, found by object name, so no notification
    // has to be on screen.
    emit form.findChild<QSystemTrayIcon*>("TrayIcon1")->messageClicked();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());
}

namespace {

// Queues that say what the test sets.
class ScriptedQueues : public PrinterQueues
{
public:
    // The form reads this same object at each cycle, so a test changes a printer's state by
    // editing the hash between ticks.
    QHash<QString, QueueState> states;
    std::optional<QueueState> state(const QString& printer) const override
    {
        // A printer without an entry gives no state at all. value() alone would give a default
        // QueueState, which reads as a queue with no problem.
        return states.contains(printer) ? std::optional<QueueState>(states.value(printer)) : std::nullopt;
    }
};

} // namespace

TEST(WindowNotices, AStoppedPrinterIsToldOnceAndStaysInTheTooltipWhileItLasts)
{
    FormFixture f;
    ScriptedQueues queues;
    startReady(f, "gs");
    f.form->setPrinterQueues(queues);
    const QString stopped = "A impressora \"Envios\" está parada: 3 trabalhos esperando";

    // The last value is waitingJobs, the 3 that appears in the text.
    queues.states["Envios"] = {true, true, false, false, 3};
    ASSERT_TRUE(f.tick());
    EXPECT_EQ(f.notifier.notifications, QStringList{"Impressora parada|" + stopped});
    EXPECT_EQ(f.notifier.summary, "Taluvo Print\n" + stopped + "\nNenhum arquivo processado ainda");
    EXPECT_TRUE(f.notifier.marked) << "the icon is marked while the printer stays stopped";

    // The job count is part of the tooltip's text but not of what makes a problem new: going from
    // 3 to 4 updates the summary and sends nothing.
    queues.states["Envios"].waitingJobs = 4;
    ASSERT_TRUE(f.tick());
    EXPECT_EQ(f.notifier.notifications.size(), 1) << "another job waiting is no news";
    EXPECT_TRUE(f.notifier.summary.contains("está parada: 4 trabalhos esperando"));

    // The same printer now has a different problem, which is news and is told although the printer
    // never recovered in between.
    queues.states["Envios"] = {false, false, false, false, 1};
    ASSERT_TRUE(f.tick());
    EXPECT_EQ(f.notifier.notifications.value(1),
              "Impressora parada|A impressora \"Envios\" não está aceitando trabalhos: 1 trabalho esperando");

    // A default state has no problem: the printer's line leaves the summary and the mark goes.
    queues.states["Envios"] = QueueState{};
    ASSERT_TRUE(f.tick());
    EXPECT_EQ(f.notifier.summary, "Taluvo Print\nNenhum arquivo processado ainda");
    EXPECT_FALSE(f.notifier.marked);
    queues.states["Envios"].outOfPaper = true;
    ASSERT_TRUE(f.tick());
    EXPECT_EQ(f.notifier.notifications.value(2), "Impressora parada|A impressora \"Envios\" está sem papel")
        << "a problem that comes back is told again";
}

TEST(WindowNotices, AMarkedTrayIconCarriesARedDiscUntilUnmarked)
{
    TrayIcon tray(nullptr);
    // Fetches the icon anew at each call, so it sees the effect of the latest setMarked. The point
    // lies within the disc.
    auto pixel = [&tray] { return tray.icon().pixmap(32, 32).toImage().pixelColor(17, 23); };
    const QColor plain = pixel();
    tray.setMarked(true);
    const QColor marked = pixel();
    // Bounds on the channels accept any clear red, whatever its exact shade.
    EXPECT_TRUE(marked.red() > 150 && marked.green() < 100 && marked.blue() < 100) << marked.name().toStdString();
    tray.setMarked(false);
    // Unmarking must give back exactly the colour read before marking.
    EXPECT_EQ(pixel(), plain);
}

#include "FormFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {

const QString kClickHint = QStringLiteral("\nClique aqui para abrir o registro de impressão.");

// Settings whose checks pass, with the given Ghostscript.
void startReady(FormFixture& f, const QString& ghost)
{
    f.folder.write("taluvoprint.cfg", (QStringList{ghost, "Somente Etiqueta", "Envios", "Envios", "Envios",
                                                   f.folder.mkdir("origem"), f.folder.mkdir("destino"), "1"}
                                           .join("\r\n") +
                                       "\r\n")
                                          .toUtf8());
    f.start();
}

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
    f.printers.failAt = RecordingPrinters::Step::Begin;

    f.form->TimerTimer();
    EXPECT_EQ(f.notifier.notifications, QStringList({"2 arquivos com erro|123_labels.pdf: ERRO AO PROCESSAR\n"
                                                     "a.sgc: ERRO AO IMPRIMIR ETIQUETAS DO SGC" +
                                                     kClickHint}));
    // The SGC file got its new name before it failed; the label file waits where it was.
    EXPECT_EQ(f.notifier.summary,
              "Taluvo Print\n1 arquivo com erro na pasta de origem\nNenhum arquivo processado ainda");

    f.form->TimerTimer();
    f.form->TimerTimer();
    EXPECT_EQ(f.notifier.notifications.size(), 1) << "the label file failing again is not told again";
    EXPECT_EQ(f.engine->log.count(), 4);

    ASSERT_TRUE(QFile::remove(labels));
    f.printers.failAt = RecordingPrinters::Step::None;
    f.folder.write("origem/b.alm", oneLabel("ALM"));
    f.folder.write("origem/c.alm", oneLabel("alm")); // a marker in lower case: the content is rejected
    f.form->TimerTimer();
    EXPECT_EQ(f.notifier.notifications.value(1),
              "Arquivo com erro|c.alm: ERRO NO CONTEÚDO DO ARQUIVO" + kClickHint);
    EXPECT_TRUE(QRegularExpression("^Taluvo Print\nÚltimo arquivo processado às \\d\\d:\\d\\d:\\d\\d$")
                    .match(f.notifier.summary)
                    .hasMatch())
        << f.notifier.summary.toStdString();
}

TEST(WindowNotices, TheTooltipTellsWhyACycleDidNothing)
{
    FormFixture f;
    f.start();
    f.form->TimerTimer();
    EXPECT_EQ(f.notifier.summary,
              "Taluvo Print\nDiretório de origem é inválido !\nNenhum arquivo processado ainda");
    EXPECT_TRUE(f.notifier.notifications.isEmpty());
}

TEST(WindowNotices, ClickingANotificationOpensTheWindow)
{
    FormFixture f;
    TForm1& form = f.start();
    ASSERT_FALSE(form.isVisible());
    emit form.findChild<QSystemTrayIcon*>("TrayIcon1")->messageClicked();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());
}

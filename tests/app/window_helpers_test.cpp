// The helper programs the settings need are looked for at start, after the settings are saved
// and when a cycle misses one: a missing one is named in the status bar in a few words, and a
// click there opens a box with its download page and "Verificar novamente".
#include "FormFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A4 documents "*boleto*": coupons are taken with them.
void writeSettings(FormFixture& f, const QString& ghost)
{
    f.folder.write("taluvoprint.cfg", (QStringList{ghost, "Etiqueta + Danfe Simplificado", "Envios", "Envios",
                                                   "Envios", f.folder.mkdir("origem"), f.folder.mkdir("destino"), "1",
                                                   "*boleto*"}
                                           .join("\r\n") +
                                       "\r\n")
                                          .toUtf8());
}

void clickStatusBar(FormFixture& f)
{
    QTest::mouseClick(f.control<QLabel>("stsBarPanel"), Qt::LeftButton);
}

QDialog* helperBox(FormFixture& f)
{
    return f.form->findChild<QDialog*>("frmProgramasAuxiliares");
}

} // namespace

TEST(WindowHelpers, AMissingHelperIsNamedWithItsPageAndFoundOnceInstalled)
{
    const struct
    {
        const char* name;
        QStringList installed;
        QString missingName;
        QString page;
    } cases[] = {
        {"Ghostscript missing", {"sumatra.exe"}, "Ghostscript", "https://ghostscript.com/releases/gsdnld.html"},
        {"SumatraPDF missing", {"gs-teste.exe"}, "SumatraPDF",
         "https://www.sumatrapdfreader.org/download-free-pdf-viewer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture f;
        for (const QString& program : c.installed)
            f.fakes.install(program);
        writeSettings(f, "gs-teste.exe");
        f.start();

        EXPECT_EQ(f.form->statusText(), c.missingName + " não encontrado: clique aqui");
        clickStatusBar(f);
        QDialog* box = helperBox(f);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        const QString text = box->findChild<QLabel*>("lblAuxiliares")->text();
        EXPECT_TRUE(text.contains("O " + c.missingName + " não foi encontrado neste computador.")) << text.toStdString();
        EXPECT_TRUE(text.contains("<a href=\"" + c.page + "\">")) << text.toStdString();

        // Still missing: looking again changes nothing.
        QPushButton* again = box->findChild<QPushButton*>("btnVerificarNovamente");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->text(), "Verificar novamente");
        again->click();
        EXPECT_EQ(box->findChild<QLabel*>("lblAuxiliares")->text(), text);

        f.fakes.install(c.missingName == "Ghostscript" ? "gs-teste.exe" : "sumatra.exe");
        again->click();
        EXPECT_EQ(box->findChild<QLabel*>("lblAuxiliares")->text(),
                  "<p>Todos os programas auxiliares foram encontrados.</p>");
        EXPECT_EQ(f.form->statusText(), "");
    }
}

// With every helper there, nothing is said and a click on the status bar opens nothing; saving
// settings that call for a helper not there names it.
TEST(WindowHelpers, EveryHelperPresentSaysNothingUntilTheSettingsCallForOneMissing)
{
    FormFixture f;
    f.fakes.install("gs-teste.exe");
    f.fakes.install("sumatra.exe");
    writeSettings(f, "sem recortes");
    f.start();
    EXPECT_FALSE(f.form->statusText().contains("não encontrado"));
    clickStatusBar(f);
    EXPECT_EQ(helperBox(f), nullptr);

    f.control<QComboBox>("cbGhost")->setCurrentText("gs-ausente");
    f.control<QPushButton>("btSalvarCategories")->click();
    EXPECT_EQ(f.form->statusText(), "Ghostscript não encontrado: clique aqui");
}

// A cycle that finds the coupons' spooler missing names it, and it is no longer named once it
// is there.
TEST(WindowHelpers, ASpoolerACycleMissesIsNamedUntilItIsThere)
{
    FormFixture f;
    f.fakes.install("gs-teste.exe");
    f.fakes.install("sumatra.exe");
    writeSettings(f, "gs-teste.exe");
    f.start();
    f.folder.write("origem/9.cup", "cupom");
    f.firstLook();
    ASSERT_TRUE(f.tick());
    EXPECT_EQ(f.form->statusText(), "spool.exe não encontrado: clique aqui");
    clickStatusBar(f);
    ASSERT_NE(helperBox(f), nullptr);
    EXPECT_TRUE(helperBox(f)->findChild<QLabel*>("lblAuxiliares")->text().contains("Coloque o spool.exe na pasta de trabalho"));

    f.fakes.install("spool.exe");
    ASSERT_TRUE(f.tick());
    EXPECT_FALSE(f.form->statusText().contains("não encontrado")) << f.form->statusText().toStdString();
}

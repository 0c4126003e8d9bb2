#include "FormFixture.h"
#include "app/ImageList.h"
#include "app/WebAddresses.h"
#include "support/Barcodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

QString captionOf(const QWidget* widget)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    return {};
}

struct LayoutRow
{
    const char* name;
    const char* kind;
    QRect geometry; // an empty size: only the position is laid down
    const char* caption;
};

const LayoutRow kLayout[] = {
    {"Panel3", "QFrame", {0, 0, 1224, 112}, ""},
    {"bc", "BarcodeView", {24, 8, 344, 88}, ""},
    {"qr", "BarcodeView", {408, 5, 99, 99}, ""},
    {"bcALM", "BarcodeView", {519, 5, 208, 58}, ""},
    {"Label1", "QLabel", {736, 24, 0, 0}, "Software de Recorte e"},
    {"Label14", "QLabel", {736, 52, 0, 0}, "Impressão Automáticos"},
    {"Image2", "PictureBox", {920, 5, 196, 80}, ""},
    {"btnAjuda", "QPushButton", {1128, 24, 70, 34}, "Ajuda"},
    {"lstImpressoras", "RadioGroup", {16, 112, 168, 304}, "Etiquetas de Envios"},
    {"lstImpressorasFull", "RadioGroup", {192, 112, 180, 304}, "Etiquetas de Produtos Full"},
    {"lstImpressorasA4", "RadioGroup", {376, 112, 180, 304}, "Documentos Papel A4"},
    {"grpCategorias", "QGroupBox", {561, 112, 364, 160}, "Recorte de PDF de Etiquetas de Envios"},
    {"GroupBox1", "QGroupBox", {564, 280, 361, 136}, "Arquivos *.PDF sem recorte (utilize *nome*)"},
    {"Button2", "QPushButton", {16, 424, 152, 30}, "Configurar Impressora"},
    {"btSalvarCategories", "QPushButton", {176, 424, 152, 30}, "Salvar Configurações"},
    {"chkFull", "QCheckBox", {368, 430, 422, 34}, "Imprimir Etiquetas Full 4x2,5cm | 2 colunas"},
    {"btnReimprimir", "QPushButton", {648, 424, 132, 30}, "Reimprimir"},
    {"btnLimpar", "QPushButton", {792, 424, 132, 30}, "Limpar"},
    // The search and the day's counts take the log's first rows; the log keeps its width and foot.
    {"txtBuscar", "QLineEdit", {16, 464, 296, 24}, ""},
    {"lblHoje", "QLabel", {320, 464, 608, 24}, nullptr},
    {"lstPrint", "QListView", {16, 490, 912, 198}, ""},
    {"Image3", "PictureBox", {928, 120, 288, 608}, ""},
    {"stsBar", "QStatusBar", {0, 673, 1224, 43}, ""},
    {"panelAjuda", "QFrame", {8, 104, 1224, 618}, ""},
};

} // namespace

TEST(WindowLayout, WindowIsFixedCentredAndCaptioned)
{
    FormFixture f;
    TForm1& form = f.build();
    EXPECT_EQ(form.windowTitle(), "TaluvoPrint - Versão 1.26");
    EXPECT_EQ(form.size(), QSize(1224, 716));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "the border must not resize";
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(form.windowIcon().isNull());
    // Along each side: centred on the screen where it fits, else from the screen's edge, so
    // that the title bar stays on a smaller screen (the offscreen one is 800 by 600).
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect window = form.geometry();
    if (window.width() <= screen.width()) {
        EXPECT_EQ(window.center().x(), screen.center().x());
    } else {
        EXPECT_EQ(form.frameGeometry().left(), screen.left());
    }
    if (window.height() <= screen.height()) {
        EXPECT_EQ(window.center().y(), screen.center().y());
    } else {
        EXPECT_EQ(form.frameGeometry().top(), screen.top());
    }
}

TEST(WindowLayout, EveryControlHasItsNameKindPlaceAndCaption)
{
    FormFixture f;
    TForm1& form = f.build();
    for (const LayoutRow& row : kLayout) {
        SCOPED_TRACE(row.name);
        QWidget* widget = form.findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(row.kind)) << widget->metaObject()->className();
        EXPECT_EQ(widget->mapTo(&form, QPoint(0, 0)), row.geometry.topLeft());
        if (!row.geometry.size().isEmpty()) {
            EXPECT_EQ(widget->size(), row.geometry.size());
        }
        if (row.caption) { // the counts' text follows the log
            EXPECT_EQ(captionOf(widget), QString::fromUtf8(row.caption));
        }
    }
    QWidget* header = f.control("Panel3");
    for (const char* name : {"bc", "qr", "bcALM", "Label1", "Label14", "Image2", "btnAjuda"})
        EXPECT_EQ(f.control(QString::fromLatin1(name))->parentWidget(), header) << name;
    EXPECT_TRUE(f.control("panelAjuda")->isHidden());
}

TEST(WindowLayout, SettingsControlsHaveTheirItemsDefaultsAndPlaces)
{
    FormFixture f;
    f.build();
    auto* cbGhost = f.control<QComboBox>("cbGhost");
    EXPECT_TRUE(cbGhost->isEditable());
    QStringList ghostItems;
    for (int i = 0; i < cbGhost->count(); ++i)
        ghostItems << cbGhost->itemText(i);
    EXPECT_EQ(ghostItems, QStringList({"gswin32c.exe", "gswin64c.exe", "gs", "sem recortes"}));
    EXPECT_EQ(cbGhost->currentText(), "gswin32c.exe");

    auto* cbImprimir = f.control<QComboBox>("cbImprimir");
    EXPECT_FALSE(cbImprimir->isEditable());
    QStringList rules;
    for (int i = 0; i < cbImprimir->count(); ++i)
        rules << cbImprimir->itemText(i);
    EXPECT_EQ(rules, QStringList({"Não imprimir automaticamente", "Etiqueta + Danfe Simplificado",
                                  "Somente Etiqueta", "Somente Danfe Simplificado"}));
    EXPECT_EQ(cbImprimir->currentText(), "Etiqueta + Danfe Simplificado");

    EXPECT_TRUE(f.control<QCheckBox>("chkFull")->isChecked());
    QWidget* grpCategorias = f.control("grpCategorias");
    QWidget* groupBox1 = f.control("GroupBox1");
    for (const char* name : {"cbGhost", "cbImprimir", "txtOrigem", "txtDestino", "btOrigem", "btOrigem1"})
        EXPECT_EQ(f.control(QString::fromLatin1(name))->parentWidget(), grpCategorias) << name;
    for (const char* name : {"txtOrigem", "txtDestino"})
        EXPECT_TRUE(f.control<QLineEdit>(QString::fromLatin1(name))->text().isEmpty());
    for (const char* name : {"txtExt", "txtExt2"}) {
        auto* memo = f.control<QPlainTextEdit>(QString::fromLatin1(name));
        EXPECT_EQ(memo->parentWidget(), groupBox1);
        EXPECT_EQ(memo->toPlainText(), "txtExt");
        EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }
    for (const char* name : {"btOrigem", "btOrigem1"})
        EXPECT_EQ(f.control<QPushButton>(QString::fromLatin1(name))->text(), "Localizar");

    QStringList captions;
    for (QLabel* label : grpCategorias->findChildren<QLabel*>())
        captions << label->text();
    for (QLabel* label : groupBox1->findChildren<QLabel*>())
        captions << label->text();
    EXPECT_EQ(captions, QStringList({"Ghostscript", "Imprimir após recorte", "Diretório de Origem do PDF",
                                     "Diretório de Destino dos PDFs", "Na Impressora Papel A4",
                                     "Na impressora de Envios "}));
}

TEST(WindowLayout, ButtonsShowTheirPictureOfTheImageList)
{
    FormFixture f;
    f.build();
    auto pixels = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    const std::pair<const char*, ImageList::Index> expected[] = {
        {"btSalvarCategories", ImageList::Salvar},
        {"btnLimpar", ImageList::Limpar},
        {"btnReimprimir", ImageList::Reimprimir},
        {"btnAjuda", ImageList::Ajuda},
        {"btOrigem", ImageList::Ajuda},
        {"btOrigem1", ImageList::Ajuda},
    };
    for (const auto& [name, index] : expected) {
        const QImage shown = pixels(f.control<QPushButton>(QString::fromLatin1(name))->icon());
        EXPECT_FALSE(shown.isNull()) << name;
        EXPECT_EQ(shown, pixels(ImageList::icon(index))) << name;
    }
    // Four different pictures, so a button with the wrong index cannot pass.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_NE(pixels(ImageList::icon(ImageList::Index(a))),
                      pixels(ImageList::icon(ImageList::Index(b))));
    EXPECT_TRUE(f.control<QPushButton>("Button2")->icon().isNull());
}

TEST(WindowLayout, RadioGroupsListPrintersInOneColumnSpreadOverTheirHeight)
{
    FormFixture f({"Zebra", "Elgin", "HP & Co"});
    TForm1& form = f.start();
    form.show();
    for (const char* name : {"lstImpressoras", "lstImpressorasFull", "lstImpressorasA4"}) {
        SCOPED_TRACE(name);
        QWidget* group = f.control(QString::fromLatin1(name));
        const QList<QRadioButton*> radios = group->findChildren<QRadioButton*>();
        ASSERT_EQ(radios.size(), 3);
        EXPECT_EQ(radios[0]->x(), radios[1]->x());
        EXPECT_EQ(radios[1]->x(), radios[2]->x());
        EXPECT_LT(radios[0]->geometry().center().y(), group->height() / 3);
        EXPECT_GT(radios[2]->geometry().center().y(), group->height() * 2 / 3);
        // An ampersand in a printer's name is shown, not taken as a keyboard shortcut.
        EXPECT_EQ(radios[2]->text(), "HP && Co");
    }
    EXPECT_EQ(form.printerItems(PrinterGroup::Envios), QStringList({"Zebra", "Elgin", "HP & Co"}));
}

TEST(WindowLayout, StatusBarHasOneCentredWhiteNarrowPanel)
{
    FormFixture f;
    f.start();
    auto* stsBar = f.control<QStatusBar>("stsBar");
    const QList<QLabel*> panels = stsBar->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 1);
    QLabel* panel = panels.front();
    EXPECT_EQ(panel->width(), 1200);
    EXPECT_EQ(panel->alignment(), Qt::AlignCenter);
    EXPECT_EQ(panel->frameStyle(), QFrame::Panel | QFrame::Raised);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(panel->font().family(), "Arial Narrow");
    // The face really drawn is one that is there: Arial Narrow, else Liberation Sans Narrow, else
    // a face every Windows has.
    const QString drawn = QFontInfo(panel->font()).family();
    EXPECT_TRUE(QStringList({"Arial Narrow", "Liberation Sans Narrow", "Segoe UI", "Tahoma"}).contains(drawn))
        << drawn.toStdString();
#ifndef Q_OS_WIN
    EXPECT_TRUE(drawn.contains("Narrow")) << drawn.toStdString();
#endif
    EXPECT_EQ(panel->text(), f.form->statusText());
}

namespace {

// The room a caption takes in its control as the style draws it: the text in the control's
// font, and a tick box's or radio button's mark, or a button's picture, beside it.
QSize roomOf(const QWidget* widget, const QString& caption)
{
    QSize room = widget->fontMetrics().size(Qt::TextShowMnemonic, caption);
    const QStyle* style = widget->style();
    if (qobject_cast<const QCheckBox*>(widget))
        room.rwidth() += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
                         style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
    else if (qobject_cast<const QRadioButton*>(widget))
        room.rwidth() += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
                         style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
    else if (auto* button = qobject_cast<const QPushButton*>(widget); button && !button->icon().isNull())
        room.rwidth() += button->iconSize().width() + 4;
    return room;
}

} // namespace

namespace {

// The resolution the user chose for the system (96 is 100 %), as Windows tells it.
double systemDpi()
{
#ifdef Q_OS_WIN
    HDC device = GetDC(nullptr);
    const int dpi = GetDeviceCaps(device, LOGPIXELSY);
    ReleaseDC(nullptr, device);
    return dpi;
#else
    return 96;
#endif
}

// The rows of a picture holding ink: the drawn height of a line of text.
int inkHeight(const QImage& image)
{
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// The same caption drawn in its face at a pixel size of its own, on white.
int inkHeightAt(const QLabel* label, int pixelSize)
{
    QImage image(4 * pixelSize * label->text().size(), 4 * pixelSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(pixelSize, 3 * pixelSize, label->text());
    painter.end();
    return inkHeight(image);
}

} // namespace

// The window is drawn as a whole at the system's scale, lowered only as far as the window with
// its frame must be to fit the screen's work area: under Wine the Windows platform runs this at
// LogPixels 96, 120, 144 and 192 on screens of several sizes. The frame lies inside the work
// area, texts are as high as the system's scale asks (or the lowered factor, where it had to
// be), every caption fits its control, on the window and on its help panel, and no label sized
// to its text runs into a neighbour. TALUVO_WINDOW_PICTURE names a file for the window's
// picture (and one ending in "-ajuda" for the help panel's, one in "-tela" for the whole
// screen's), to be looked at.
TEST(WindowLayout, EveryCaptionFitsItsBoxAtTheScreensResolution)
{
    FormFixture f;
    TForm1& form = f.start();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const double ratio = form.devicePixelRatioF();
    // Fitted to the work area where the system's own platform tells it (the offscreen one's
    // screen is a fixed 800 pixels square, smaller than the window, and keeps the layout's
    // pixels).
    const bool fitted = QGuiApplication::platformName() == "windows";
    const double asked = fitted ? systemDpi() / 96 : ratio;
    std::cout << "drawn by the " << QGuiApplication::platformName().toStdString() << " platform at "
              << ratio << " for a system scale of " << asked << ", " << form.screen()->logicalDotsPerInch()
              << " dpi for its fonts, on a work area of " << form.screen()->availableGeometry().width() * ratio
              << " x " << form.screen()->availableGeometry().height() * ratio << "\n";
    const QRect screen = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    EXPECT_GE(frame.top(), screen.top());
    EXPECT_GE(frame.left(), screen.left());
    const bool lowered = ratio < asked - 0.005;
    if (fitted && ratio > 0.5) {
        EXPECT_TRUE(screen.contains(frame)) << "frame " << frame.x() << ',' << frame.y() << ' ' << frame.width()
                                            << 'x' << frame.height() << " on " << screen.width() << 'x'
                                            << screen.height();
    }
    EXPECT_LE(ratio, asked + 0.005) << "never larger than the system's scale";
    if (fitted && lowered) {
        // Only as far as it must be: the frame meets the work area's edges in one direction.
        EXPECT_TRUE(screen.height() - frame.height() < 0.02 * frame.height() ||
                    screen.width() - frame.width() < 0.02 * frame.width())
            << "lowered to " << ratio << " with room left";
    }
    // The header's caption as drawn, against the same caption at the pixel size the system's
    // scale asks of its points (scaled down as the window was, where it was).
    auto* caption = qobject_cast<QLabel*>(f.control("Label1"));
    ASSERT_NE(caption, nullptr);
    const int drawn = inkHeight(caption->grab().toImage());
    const int wanted = inkHeightAt(caption, qRound(caption->font().pointSizeF() * 96 / 72 * ratio));
    const int askedHeight = inkHeightAt(caption, qRound(caption->font().pointSizeF() * 96 / 72 * asked));
    std::cout << "the header's caption is " << drawn << " pixels high; the system's scale asks " << askedHeight
              << "\n";
    EXPECT_NEAR(drawn, wanted, 0.1 * wanted);
    if (!lowered) {
        EXPECT_NEAR(drawn, askedHeight, 0.1 * askedHeight);
    }

    QString picture = qEnvironmentVariable("TALUVO_WINDOW_PICTURE");
    if (!picture.isEmpty() && fitted) {
        // The whole screen too, where the frame and its place on the work area show.
        QString whole = picture;
        whole.insert(whole.lastIndexOf(u'.'), QStringLiteral("-tela"));
        EXPECT_TRUE(form.screen()->grabWindow(0).save(whole));
    }
    for (const bool help : {false, true}) {
        SCOPED_TRACE(help ? "with the help panel" : "the window");
        f.control("panelAjuda")->setVisible(help);
        for (QWidget* widget : form.findChildren<QWidget*>()) {
            const QString caption = captionOf(widget);
            if (caption.isEmpty() || !widget->isVisibleTo(&form))
                continue;
            SCOPED_TRACE((widget->objectName() + u' ' + caption).toStdString());
            const QSize room = roomOf(widget, caption);
            EXPECT_LE(room.width(), widget->contentsRect().width());
            EXPECT_LE(room.height(), widget->contentsRect().height());
            if (!qobject_cast<QLabel*>(widget))
                continue;
            for (const QWidget* neighbour :
                 widget->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (neighbour != widget && neighbour->isVisibleTo(&form) &&
                    neighbour->objectName() != "panelAjuda") {
                    EXPECT_FALSE(widget->geometry().intersects(neighbour->geometry()))
                        << neighbour->objectName().toStdString();
                }
            }
        }
        if (!picture.isEmpty()) {
            EXPECT_TRUE(form.grab().save(picture));
            picture.insert(picture.lastIndexOf(u'.'), QStringLiteral("-ajuda"));
        }
    }
}

TEST(WindowHeader, BarcodesShowRealSymbolsAndFollowTheirComponents)
{
    FormFixture f;
    TForm1& form = f.start();
    form.show();
    QWidget* header = f.control("Panel3");
    // What the header shows around a component, white panel included, as a reader sees it.
    auto seen = [&](const char* name, DecodeFormat format) {
        const QRect area = f.control(QString::fromLatin1(name))->geometry().adjusted(-12, -12, 12, 12);
        return decodeBarcode(header->grab().toImage(), format, area).value_or("(nothing)");
    };
    EXPECT_EQ(seen("bc", DecodeFormat::Code128), "TALUVO");
    EXPECT_EQ(seen("qr", DecodeFormat::QrCode), "Taluvo");
    EXPECT_EQ(seen("bcALM", DecodeFormat::Code128), "17102025000000");

    // A label stage changes the engine's components on the engine's thread: the header follows.
    HeaderBarcodes& models = form.engine().header;
    std::thread stage([&] {
        models.bc.setText("PEDIDO-4711");
        models.bcALM.setPosition({600, 5});
        models.qr.setVisible(false);
    });
    stage.join();
    EXPECT_EQ(f.control("bcALM")->pos(), QPoint(519, 5)) << "shown on the window's thread, in its turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(seen("bc", DecodeFormat::Code128), "PEDIDO-4711");
    EXPECT_EQ(f.control("bcALM")->pos(), QPoint(600, 5));
    EXPECT_FALSE(f.control("qr")->isVisible());
}

TEST(WindowHelp, AjudaShowsAndHidesThePanelOverEverythingBelowTheHeader)
{
    FormFixture f;
    TForm1& form = f.start();
    form.show();
    auto* btnAjuda = f.control<QPushButton>("btnAjuda");
    QWidget* panelAjuda = f.control("panelAjuda");
    QWidget* lstPrint = f.control("lstPrint");
    const QPoint inLog = lstPrint->geometry().center();
    const QPoint inHeader = f.control("bc")->geometry().center();

    QStringList captions{btnAjuda->text()};
    btnAjuda->click();
    captions << btnAjuda->text();
    EXPECT_TRUE(panelAjuda->isVisible());
    EXPECT_TRUE(panelAjuda->isAncestorOf(form.childAt(inLog)));
    EXPECT_FALSE(panelAjuda->isAncestorOf(form.childAt(inHeader)));
    EXPECT_EQ(form.childAt(inHeader)->objectName(), "bc");

    btnAjuda->click();
    captions << btnAjuda->text();
    EXPECT_EQ(captions, QStringList({"Ajuda", "Fechar", "Ajuda"}));
    EXPECT_FALSE(panelAjuda->isVisible());
    EXPECT_TRUE(lstPrint->isAncestorOf(form.childAt(inLog)) || form.childAt(inLog) == lstPrint);
}

TEST(WindowHelp, TabsShowTheirTextsAndTheLastChosenTabStays)
{
    FormFixture f;
    f.start();
    auto* tabs = f.control<QTabWidget>("pgAjuda");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Produtos para o Full");
    EXPECT_EQ(tabs->tabText(1), "Envios Full, Shopee...");
    EXPECT_EQ(tabs->currentIndex(), 0);
    for (int i = 0; i < 2; ++i) {
        QStringList lines;
        for (QLabel* label : tabs->widget(i)->findChildren<QLabel*>())
            lines << label->text();
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], "Clique na imagem abaixo e compre diretamente");
        EXPECT_TRUE(lines[1].contains("Loja Taluvo"));
        EXPECT_EQ(lines[2], "garantida pelo MercadoLivre / MercadoPago.");
    }

    auto* btnAjuda = f.control<QPushButton>("btnAjuda");
    btnAjuda->click();
    tabs->setCurrentIndex(1);
    btnAjuda->click();
    btnAjuda->click();
    EXPECT_EQ(tabs->currentIndex(), 1);
}

TEST(WindowPictures, ClicksOpenTheirWebAddresses)
{
    FormFixture f;
    TForm1& form = f.start();
    form.show();
    f.control<QPushButton>("btnAjuda")->click();
    for (const char* name : {"Image2", "Image3", "Image6", "Image7"})
        QTest::mouseClick(f.control(QString::fromLatin1(name)), Qt::LeftButton);
    // Image7, the product picture of the second tab, opens nothing.
    EXPECT_EQ(f.desktop.openedUrls, QStringList({WebAddresses::kMakerSite, WebAddresses::kShopHome,
                                                 WebAddresses::kShopLabelProducts}));
    EXPECT_EQ(QSet<QString>(f.desktop.openedUrls.begin(), f.desktop.openedUrls.end()).size(), 3);
    for (const QString& url : f.desktop.openedUrls)
        EXPECT_TRUE(url.startsWith("https://")) << url.toStdString();
}

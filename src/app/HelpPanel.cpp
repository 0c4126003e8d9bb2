/*
 * Builds the help pages: each has a large picture on the left, and the shop lines above a product
 * picture on the right. The constructor makes the white palette and the tab widget first, because
 * addTab() uses both. Positions are fixed pixels, so a change to one box has to be checked against
 * its neighbours.
 */
#include "app/HelpPanel.h"

#include "app/ImageList.h"
#include "app/PictureBox.h"

#include <QLabel>
#include <QTabWidget>

namespace {

const QString kShopLines[] = {
    QStringLiteral("Clique na imagem abaixo e compre diretamente"),
    QStringLiteral("na Loja Taluvo do Mercado Livre, com entrega rápida e"),
    QStringLiteral("garantida pelo MercadoLivre / MercadoPago."),
};

} // namespace

HelpPanel::HelpPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("panelAjuda"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    pgAjuda = new QTabWidget(this);
    pgAjuda->setObjectName(QStringLiteral("pgAjuda"));
    pgAjuda->setGeometry(8, 12, 1200, 596);

    Image6 = addTab(QStringLiteral("tabFull"), QStringLiteral("Produtos para o Full"),
                    Pictures::kHelpFullLabels, QStringLiteral("Image6"), Pictures::kProductFullLabels);
    // Only this product picture is made clickable and kept; the one addTab() returns for the
    // second tab is left to its page.
    Image6->setClickable(true);
    addTab(QStringLiteral("tabEnvios"), QStringLiteral("Envios Full, Shopee..."), Pictures::kHelpShipping,
           QStringLiteral("Image7"), Pictures::kProductShippingLabels);
    pgAjuda->setCurrentIndex(0);
}

PictureBox* HelpPanel::addTab(const QString& objectName, const QString& title, const QString& largePicture,
                              const QString& productName, const QString& productPicture)
{
    // Made without a parent: the tab widget takes the page over in addTab() below. Until then it
    // inherits nothing from the panel, so the white palette is handed to it.
    auto* page = new QWidget;
    page->setObjectName(objectName);
    page->setAutoFillBackground(true);
    page->setPalette(palette());

    auto* large = new PictureBox(objectName + QStringLiteral("Picture"), largePicture, page);
    // Ends at x = 12 + 760 = 772, 20 pixels before the texts at 792.
    large->setGeometry(12, 12, 760, 540);

    int y = 24;
    for (const QString& line : kShopLines) {
        auto* label = new QLabel(line, page);
        QFont font = label->font();
        font.setPointSize(10);
        // True for the first line only, as y starts at 24. The three lines stand at 24, 50 and 76,
        // and the last ends at 100, 16 pixels above the product picture; a fourth would run into
        // it.
        font.setBold(y == 24);
        label->setFont(font);
        label->setGeometry(792, y, 400, 24);
        y += 26;
    }

    auto* product = new PictureBox(productName, productPicture, page);
    product->setGeometry(812, 116, 360, 420);

    pgAjuda->addTab(page, title);
    return product;
}

/*
 * Lays out the white header at fixed pixel positions, with no layout manager. The child widgets
 * get the panel as their parent. The picture and the button are kept as public members so that the
 * owner can connect them; no click is handled here.
 */
#include "app/HeaderPanel.h"

#include "app/BarcodeView.h"
#include "app/ImageList.h"
#include "app/PictureBox.h"
#include "labels/HeaderBarcodes.h"

#include <QLabel>
#include <QPushButton>

HeaderPanel::HeaderPanel(HeaderBarcodes& header, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel3"));
    // A child widget shows its parent's background unless told to fill its own, so the white
    // palette needs this to be seen.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    new BarcodeView(QStringLiteral("bc"), header.bc, this);
    new BarcodeView(QStringLiteral("qr"), header.qr, this);
    new BarcodeView(QStringLiteral("bcALM"), header.bcALM, this);

    boldLabel(QStringLiteral("Label1"), QStringLiteral("Software de Recorte e"), {736, 24});
    boldLabel(QStringLiteral("Label14"), QStringLiteral("Impressão Automáticos"), {736, 52});

    Image2 = new PictureBox(QStringLiteral("Image2"), Pictures::kMakerLogo, this);
    // The picture ends at x = 920 + 196 = 1116, which leaves 12 pixels before the button at 1128.
    Image2->setGeometry(920, 5, 196, 80);
    Image2->setClickable(true);

    btnAjuda = new QPushButton(ImageList::icon(ImageList::Ajuda), QStringLiteral("Ajuda"), this);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    btnAjuda->setFlat(true);
    btnAjuda->setGeometry(1128, 24, 70, 34);
}

QLabel* HeaderPanel::boldLabel(const QString& objectName, const QString& text, QPoint at)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(10); // both lines fit between the barcodes and the maker's picture
    label->setFont(font);
    // Nothing else sizes the label. It is measured after the font is set, since bold text takes
    // more room than the default font's.
    label->adjustSize();
    label->move(at);
    return label;
}

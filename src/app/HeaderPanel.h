#pragma once

#include <QFrame>

class PictureBox;
class QLabel;
class QPushButton;
struct HeaderBarcodes;

// Panel3, the white header: the three barcode components, the two bold lines, the maker's
// picture and the help button.
class HeaderPanel : public QFrame
{
    Q_OBJECT

public:
    HeaderPanel(HeaderBarcodes& header, QWidget* parent);

    PictureBox* Image2;
    QPushButton* btnAjuda;

private:
    QLabel* boldLabel(const QString& objectName, const QString& text, QPoint at);
};

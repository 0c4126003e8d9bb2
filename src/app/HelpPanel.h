#pragma once

#include <QFrame>

class PictureBox;
class QTabWidget;

// panelAjuda: two tabs of pictures and shop texts, covering everything below the header.
class HelpPanel : public QFrame
{
    Q_OBJECT

public:
    explicit HelpPanel(QWidget* parent);

    QTabWidget* pgAjuda;
    PictureBox* Image6; // the product picture of the first tab: opens the shop's label products

private:
    PictureBox* addTab(const QString& objectName, const QString& title, const QString& largePicture,
                       const QString& productName, const QString& productPicture);
};

#pragma once

#include "labels/LabelStage.h"

#include <QByteArray>
#include <QPoint>
#include <array>

// Warehouse label files (ALM and SGC): five-line records of marker, code, name, SKU and
// variation, three records to a 15-line row block, printed three across on the shipping-label
// printer. The two kinds differ only in the configuration they are built with.
class WarehouseLabelStage : public LabelStage
{
public:
    // Where the texts of a label go, relative to the label's MARGIN, and how big they are.
    struct Layout
    {
        QPoint sku;
        int skuPoints;
        int longSkuPoints; // for SKUs longer than kShortSku bytes
        QPoint variation;
        QPoint name;
        int nameLines;              // 25 bytes each, 20 pixels apart
        bool lastNameLineTakesRest; // the last line is not cut at 25 bytes
    };

    using HeaderStep = void (*)(HeaderBarcodes&);

    struct Config
    {
        FileKind fileKind;
        QByteArray marker;
        BarcodeComponent HeaderBarcodes::*symbol;
        bool scaleBySku; // Code 128 module width 1 for long SKUs, else 2
        std::array<qint32, 3> margins;
        std::array<int, 3> symbolX; // on the page, per label; the picture's top edge is the page's
        Layout layout;
        // Header moves besides hiding bc during the file and showing it afterwards.
        HeaderStep startFile;
        HeaderStep validLine;
        HeaderStep finishFile;
        QString logPrefix;
        QString errorSuffix;
    };

    static constexpr int kShortSku = 10;
    static constexpr int kNameLineBytes = 25;

    static const Config& alm();
    static const Config& sgc();

    WarehouseLabelStage(PrintLog& log, FileClaims& claims, Printers& printers, CycleDisplay& display,
                        HeaderBarcodes& header, const Config& config, CycleProgress& progress);

protected:
    void readLine(LabelValues& values, bool moreLines) override;
    void drawLabel(LabelPage& page, LabelValues& values, int label) override;
    void startFile() override;
    void prepareWindow() override;
    void finishFile() override;

private:
    const Config& m_config;
};

#pragma once

#include "labels/BarcodeComponent.h"

// The three barcode components of the window's header, as they stand at start-up.
struct HeaderBarcodes
{
    static constexpr QPoint kBcPlace{24, 8};
    static constexpr QPoint kQrPlace{408, 5};
    static constexpr QPoint kBcAlmPlace{519, 5};

    BarcodeComponent bc{BarcodeComponent::Kind::Code128, "TALUVO", kBcPlace, {344, 88}, 2, 60};
    BarcodeComponent qr{BarcodeComponent::Kind::QrCode, "Taluvo", kQrPlace, {99, 99}};
    BarcodeComponent bcALM{BarcodeComponent::Kind::Code128, "17102025000000", kBcAlmPlace, {208, 58}, 1, 60};

    // Back to their start-up places, bc shown: a file whose handling broke off midway leaves
    // them where later labels would be drawn from the wrong spot.
    void putBackInPlace()
    {
        bc.setVisible(true);
        bc.setPosition(kBcPlace);
        qr.setPosition(kQrPlace);
        bcALM.setPosition(kBcAlmPlace);
    }
};

#pragma once

#include "labels/BarcodeComponent.h"

// The three barcode components of the window's header, as they stand at start-up.
struct Header
{
    BarcodeComponent bc{BarcodeComponent::Kind::Code128, "TALUVO", {24, 8}, {344, 88}, 2, 60};
    BarcodeComponent qr{BarcodeComponent::Kind::QrCode, "Taluvo", {408, 5}, {99, 99}};
    BarcodeComponent bcALM{BarcodeComponent::Kind::Code128, "17102025000000", {519, 5}, {208, 58}, 1, 60};
};

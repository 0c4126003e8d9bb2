#pragma once

#include "labels/HeaderBarcodes.h"

#include <QObject>

// Keeps the window's header barcodes as the cycle's own: the cycle moves and rewrites its
// components on its thread while it draws labels, and the window shows a copy of each change,
// taken on that thread and applied on the window's.
class HeaderMirror : public QObject
{
    Q_OBJECT

public:
    HeaderMirror(HeaderBarcodes& cycle, HeaderBarcodes& shown);

private:
    void follow(BarcodeComponent& from, BarcodeComponent& to);
};

#pragma once

#include "cycle/CycleProgress.h"
#include "cycle/FileClaims.h"
#include "cycle/PrintLog.h"
#include "labels/HeaderBarcodes.h"
#include "settings/Settings.h"
#include "support/Doubles.h"
#include "support/RecordingPrinters.h"
#include "support/TempTree.h"

#include <QStringList>

// What a label stage works with: a source tree, the window with "Envios", "Zebra Full" and
// "HP A4" selected in its three printer lists, the print log, recording printers, fixed random
// numbers and the header's barcode components.
struct LabelRig
{
    TempTree tree;
    Settings settings;
    FakeCycleWindow window;
    PrintLog log;
    RecordingPrinters printers{{"Envios", "Zebra Full", "HP A4"}};
    FixedRandom random;
    TempTree state; // the program's own files
    Journal journal{state.filePath(Journal::kFileName)};
    FileClaims claims{random, journal};
    HeaderBarcodes header;
    StopRequest stop;
    CycleProgress progress{stop};

    LabelRig()
    {
        window.groups[FakeCycleWindow::index(PrinterGroup::Envios)] = {printers.installed, 0};
        window.groups[FakeCycleWindow::index(PrinterGroup::Full)] = {printers.installed, 1};
        window.groups[FakeCycleWindow::index(PrinterGroup::A4)] = {printers.installed, 2};
    }

    QStringList logTexts() const
    {
        QStringList texts;
        for (int i = 0; i < log.count(); ++i)
            texts << log.text(i);
        return texts;
    }

    int ups() const { return static_cast<int>(window.windowEvents.count(QStringLiteral("up"))); }
};

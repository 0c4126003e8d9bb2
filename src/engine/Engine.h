#pragma once

#include "cycle/CycleDisplay.h"
#include "cycle/CycleProgress.h"
#include "cycle/FileClaims.h"
#include "cycle/FileFinder.h"
#include "cycle/LeftOverFiles.h"
#include "cycle/PrintLog.h"
#include "cycle/PrintLogActions.h"
#include "cycle/ProcessingCycle.h"
#include "cycle/RepeatedFailures.h"
#include "documents/CouponStage.h"
#include "documents/LabelPdfStage.h"
#include "documents/PatternDocumentStage.h"
#include "labels/FullLabelStage.h"
#include "labels/HeaderBarcodes.h"
#include "labels/WarehouseLabelStage.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/Programs.h"
#include "platform/Random.h"
#include "settings/Settings.h"

// The stages wired into the processing cycle in their fixed order, and the print log's
// actions: everything the window's timer and log buttons drive. The program builds one and
// hands it to the window; the whole-cycle tests build the same.
class Engine
{
public:
    // What the engine works on and through; it owns none of it.
    struct Parts
    {
        Settings& settings;
        PrintLog& log;
        HeaderBarcodes& header;
        CycleDisplay& display;
        Printers& printers;
        Random& random;
        const Clock& clock;
        FileFinder& finder;
        const Programs& programs;
        Dialogs& dialogs;
        Desktop& desktop;
        // Every stage gives a file its new name through it before anything of it runs.
        FileClaims& claims;
        // What the stages report and whether the cycle is to stop; the programs should report
        // to it and follow its stop as well (ProgramLauncher::setWatcher, setStopRequest).
        CycleProgress& progress;
    };

    explicit Engine(const Parts& parts);

    Settings& settings;
    PrintLog& log;
    HeaderBarcodes& header;
    const Parts parts;

    ProcessingCycle& cycle() { return m_cycle; }
    PrintLogActions& logActions() { return m_logActions; }

private:
    LabelPdfStage m_labelPdf;
    FullLabelStage m_fullProduto;
    FullLabelStage m_fullProducto;
    WarehouseLabelStage m_alm;
    WarehouseLabelStage m_sgc;
    PatternDocumentStage m_a4Documents;
    CouponStage m_coupons;
    PatternDocumentStage m_shippingDocuments;
    RepeatedFailures m_repeats;
    // The stages above in the cycle's order, their repeated failures folded.
    FoldingStage m_folded[8];
    LeftOverFiles m_leftOver;
    ProcessingCycle m_cycle;
    PrintLogActions m_logActions;
};

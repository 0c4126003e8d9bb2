#pragma once

#include "cycle/CycleProgress.h"
#include "cycle/HandledName.h"
#include "cycle/PrintLog.h"
#include "cycle/Stage.h"
#include "cycle/UnrenamedPrints.h"
#include "platform/Programs.h"
#include "platform/Random.h"

#include <QString>

// Prints whole PDFs found by the user's name patterns with SumatraPDF on one printer and gives
// each its new name. The A4 and the shipping-printer stages differ only in their route.
class PatternDocumentStage : public Stage
{
public:
    struct Route
    {
        FileKind kind;
        // The printer list whose captured printer the documents go to.
        PrinterGroup printer;
        QString detailPrefix;
        QString errorText;
        // The shipping printer gets the file under its new name; the A4 printer under the
        // name it was found with, renamed only after printing.
        bool renameBeforePrinting;
    };
    static Route a4Route();
    static Route shippingRoute();

    // unrenamed: the documents printed earlier that refused their new name.
    PatternDocumentStage(PrintLog& log, Random& random, const Programs& programs, UnrenamedPrints& unrenamed,
                         Route route, CycleProgress& progress);

    End run(const QStringList& paths, const CycleInputs& inputs) override;

private:
    PrintLog& m_log;
    Random& m_random;
    const Programs& m_programs;
    UnrenamedPrints& m_unrenamed;
    Route m_route;
    CycleProgress& m_progress;
};

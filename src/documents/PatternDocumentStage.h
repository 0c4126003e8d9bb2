#pragma once

#include "cycle/CycleProgress.h"
#include "cycle/FileClaims.h"
#include "cycle/HandledName.h"
#include "cycle/PrintLog.h"
#include "cycle/Stage.h"
#include "platform/Programs.h"

#include <QString>

// Prints whole PDFs found by the user's name patterns with SumatraPDF on one printer. Each is
// claimed (given its new name) first and printed under that name. The A4 and the
// shipping-printer stages differ only in their route.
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
    };
    static Route a4Route();
    static Route shippingRoute();

    PatternDocumentStage(PrintLog& log, FileClaims& claims, const Programs& programs, Route route,
                         CycleProgress& progress);

    End run(const QStringList& paths, const CycleInputs& inputs) override;

private:
    // The file's work from its new name on: a file just claimed, or one the run before left.
    End handleClaimed(const QString& path, const QString& newName, int item, const QString& printer);

    PrintLog& m_log;
    FileClaims& m_claims;
    const Programs& m_programs;
    Route m_route;
    CycleProgress& m_progress;
};

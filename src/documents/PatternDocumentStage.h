#pragma once

#include "cycle/CycleServices.h"
#include "cycle/HandledName.h"
#include "cycle/Stage.h"

#include <QString>

// Prints whole PDFs found by the user's name patterns with SumatraPDF on one printer and gives
// each its new name. The A4 and the shipping-printer stages differ only in their route.
class PatternDocumentStage : public Stage
{
public:
    struct Route
    {
        FileKind kind;
        // The captured printer name the documents go to.
        QString Settings::*printer;
        QString detailPrefix;
        QString errorText;
        // The shipping printer gets the file under its new name; the A4 printer under the
        // name it was found with, renamed only after printing.
        bool renameBeforePrinting;
    };
    static Route a4Route();
    static Route shippingRoute();

    PatternDocumentStage(CycleServices& services, Route route);

    End run(const QStringList& paths) override;

private:
    CycleServices& m_services;
    Route m_route;
};

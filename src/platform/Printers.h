#pragma once

#include "platform/Canvas.h"

#include <QPageLayout>
#include <QStringList>
#include <stdexcept>

class PrinterError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The installed printers and the current one. Every failure throws PrinterError.
class Printers
{
public:
    virtual ~Printers() = default;

    // Installed printer names in the printing system's own order.
    virtual QStringList names() const = 0;

    virtual void setCurrentIndex(int index) = 0;
    virtual void setCurrentByName(const QString& name) = 0;

    // Begins a one-page document on the current printer; the canvas lives until endDocument.
    virtual Canvas& beginDocument() = 0;
    // Ends the document and sends its page; does nothing when no document is open, so that a
    // caller can always end what it may have begun.
    virtual void endDocument() = 0;

    // The page the user set up for a printer in its setup dialog (paper, orientation): that
    // printer's documents use it from then on, in this run. Safe from any thread.
    virtual void setPageLayout(const QString& printer, const QPageLayout& layout) = 0;
};

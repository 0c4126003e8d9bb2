#pragma once

#include "platform/PainterCanvas.h"
#include "platform/Printers.h"
#include "platform/qt/SystemPrinterQueues.h"

#include <QHash>
#include <QMutex>
#include <memory>

class QPainter;
class QPrinter;

// The system's printers through Qt. A document is drawn at the printer's own resolution with
// its origin at the top-left of the printable area.
class QtPrinters : public Printers
{
public:
    QtPrinters();
    ~QtPrinters() override;

    QStringList names() const override;
    void setCurrentIndex(int index) override;
    void setCurrentByName(const QString& name) override;
    Canvas& beginDocument() override;
    void endDocument() override;
    void setPageLayout(const QString& printer, const QPageLayout& layout) override;

    // The printer the next document goes to.
    QString current() const { return m_current; }

private:
    void dropDocument();

    SystemPrinterQueues m_queues;
    mutable QMutex m_layoutsMutex; // set on the window's thread, read on the cycle's
    QHash<QString, QPageLayout> m_layouts;
    QString m_current;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PainterCanvas> m_canvas;
};

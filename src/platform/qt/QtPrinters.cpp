#include "platform/qt/QtPrinters.h"

#include "platform/DriverPaper.h"
#include "platform/LabelFonts.h"
#include "platform/qt/QueueResolution.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

QtPrinters::QtPrinters()
{
    registerLabelFonts();
}

QtPrinters::~QtPrinters()
{
    dropDocument();
}

namespace {

std::string unknownPrinter(const QString& name)
{
    return QStringLiteral("A impressora \"%1\" não está instalada.").arg(name).toStdString();
}

} // namespace

QStringList QtPrinters::names() const
{
    return QPrinterInfo::availablePrinterNames();
}

void QtPrinters::setCurrentIndex(int index)
{
    const QStringList installed = names();
    if (index < 0 || index >= installed.size())
        throw PrinterError(
            QStringLiteral("Nenhuma impressora instalada na posição %1.").arg(index).toStdString());
    m_current = installed.at(index);
}

void QtPrinters::setCurrentByName(const QString& name)
{
    if (!names().contains(name))
        throw PrinterError(unknownPrinter(name));
    m_current = name;
}

Canvas& QtPrinters::beginDocument()
{
    dropDocument();
    const QPrinterInfo info = QPrinterInfo::printerInfo(m_current);
    if (info.isNull())
        throw PrinterError(unknownPrinter(m_current));
    // Qt does not look at what the system made of the job: a page sent to a queue that refuses
    // jobs would pass for printed.
    if (const std::optional<QueueState> queue = m_queues.state(m_current); queue && !queue->accepting)
        throw PrinterError(
            QStringLiteral("A impressora \"%1\" não está aceitando trabalhos.").arg(m_current).toStdString());

    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (const auto dpi = documentResolution(m_current))
        m_printer->setResolution(*dpi);
    // The page the user set up for it, else the queue's own paper, as its driver has it set: Qt
    // would otherwise start from A4, and may not know a label form the driver keeps.
    std::optional<QPageLayout> chosen;
    {
        const QMutexLocker lock(&m_layoutsMutex);
        if (const auto found = m_layouts.constFind(m_current); found != m_layouts.cend())
            chosen = *found;
    }
    if (chosen) {
        m_printer->setPageSize(chosen->pageSize());
        m_printer->setPageOrientation(chosen->orientation());
    } else {
        std::optional<QPageSize> driverPage;
        if (const std::optional<DriverPaper::Form> form = DriverPaper::currentForm(m_current))
            driverPage = DriverPaper::pageSize(*form);
        m_printer->setPageSize(DriverPaper::labelPage(info.defaultPageSize(), driverPage));
    }
    // The origin is the top-left of the printable area: the page's margins are the printer's
    // own, not Qt's default ones.
    const QPageLayout layout = m_printer->pageLayout();
    m_printer->setPageMargins(layout.minimumMargins(), layout.units());
    m_printer->setFullPage(false);
    m_printer->setDocName(QStringLiteral("Taluvo Print"));

    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer.get())) {
        dropDocument();
        throw PrinterError(QStringLiteral("Não foi possível iniciar a impressão na impressora \"%1\".")
                               .arg(m_current)
                               .toStdString());
    }
    m_canvas = std::make_unique<PainterCanvas>(*m_painter);
    return *m_canvas;
}

void QtPrinters::endDocument()
{
    if (!m_painter)
        return;
    const bool ended = m_painter->end() && m_printer->printerState() != QPrinter::Error;
    dropDocument();
    if (!ended)
        throw PrinterError(QStringLiteral("Não foi possível concluir a impressão na impressora \"%1\".")
                               .arg(m_current)
                               .toStdString());
}

void QtPrinters::setPageLayout(const QString& printer, const QPageLayout& layout)
{
    const QMutexLocker lock(&m_layoutsMutex);
    m_layouts.insert(printer, layout);
}

void QtPrinters::dropDocument()
{
    m_canvas.reset();
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_printer.reset();
}

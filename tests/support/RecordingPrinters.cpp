/*
 * Plays the printers' part in memory: beginDocument hands out a canvas that notes the drawing
 * calls for the selected printer, and endDocument moves its page into pages. The steps that can
 * fail ask failIf first, apart from endDocument, which asks last. failAt stays set after a throw,
 * so the same step fails again until a test clears it.
 */
#include "support/RecordingPrinters.h"

#include <QFont>
#include <thread>

class RecordingPrinters::PageCanvas : public Canvas
{
public:
    PageCanvas(RecordingPrinters& owner, const QString& printer) : m_owner(owner)
    {
        m_page.printer = printer;
        m_page.rendered = QImage(owner.pageSize, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the paper is made white before anything is drawn.
        m_page.rendered.fill(Qt::white);
    }

    void drawText(int x, int y, const QByteArray& utf8Text, const QString& face, int points, bool bold) override
    {
        m_owner.failIf(Step::DrawText);
        // Texts are only listed; unlike pictures, they do not show in rendered.
        m_page.texts.append({x, y, utf8Text, face, points, bold});
    }

    void drawImage(int x, int y, const QImage& picture) override
    {
        m_owner.failIf(Step::DrawImage);
        m_page.images.append({x, y, picture});
        QPainter painter(&m_page.rendered);
        painter.drawImage(x, y, picture);
    }

    PrintedPage take() { return std::move(m_page); }

private:
    RecordingPrinters& m_owner;
    PrintedPage m_page;
};

RecordingPrinters::RecordingPrinters(QStringList names) : installed(std::move(names)) {}

// Defined here because the unique_ptr needs the complete PageCanvas to delete it.
RecordingPrinters::~RecordingPrinters() = default;

void RecordingPrinters::failIf(Step step)
{
    if (failAt == step)
        throw PrinterError("falha simulada da impressora");
}

void RecordingPrinters::setCurrentIndex(int index)
{
    failIf(Step::SetIndex);
    if (index < 0 || index >= installed.size())
        throw PrinterError("índice de impressora inválido");
    m_current = installed.at(index);
}

void RecordingPrinters::setCurrentByName(const QString& name)
{
    failIf(Step::SetName);
    if (!installed.contains(name))
        throw PrinterError("impressora desconhecida");
    m_current = name;
}

Canvas& RecordingPrinters::beginDocument()
{
    failIf(Step::Begin);
    ++begun;
    m_canvas = std::make_unique<PageCanvas>(*this, m_current);
    return *m_canvas;
}

void RecordingPrinters::endDocument()
{
    std::this_thread::sleep_for(endTakes);
    ++ended;
    if (m_canvas) {
        pages.append(m_canvas->take());
        m_canvas.reset();
    }
    // Thrown last, so a document that fails at its end is still counted and kept in pages.
    failIf(Step::End);
}

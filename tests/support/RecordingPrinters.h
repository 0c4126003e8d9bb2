#pragma once

#include "platform/Printers.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <chrono>
#include <memory>
#include <optional>

// One drawing call made on a page.
struct DrawnText
{
    int x;
    int y;
    QByteArray text;
    QString face;
    int points;
    bool bold;

    bool operator==(const DrawnText&) const = default;
};

struct DrawnImage
{
    int x;
    int y;
    QImage picture;
};

// A printed page: the calls made on it and the page rendered into an image.
struct PrintedPage
{
    QString printer;
    QList<DrawnText> texts;
    QList<DrawnImage> images;
    QImage rendered;
};

// Printers in memory: keeps each document's page, and fails at a chosen step on request.
class RecordingPrinters : public Printers
{
public:
    enum class Step
    {
        None,
        SetIndex,
        SetName,
        Begin,
        DrawText,
        DrawImage,
        End,
    };

    explicit RecordingPrinters(QStringList names = {QStringLiteral("Envios"), QStringLiteral("Escritorio")});
    ~RecordingPrinters() override;

    QStringList installed;
    Step failAt = Step::None;
    QList<PrintedPage> pages; // ended documents
    int begun = 0;
    int ended = 0;
    QSize pageSize{900, 300};
    // How long a document takes to reach the spooler, as a slow driver's does.
    std::chrono::milliseconds endTakes{0};

    QStringList names() const override { return installed; }
    void setCurrentIndex(int index) override;
    void setCurrentByName(const QString& name) override;
    Canvas& beginDocument() override;
    void endDocument() override;
    void setPageLayout(const QString& printer, const QPageLayout& layout) override
    {
        pageLayouts.append({printer, layout});
    }
    QList<std::pair<QString, QPageLayout>> pageLayouts;

    QString current() const { return m_current; }

private:
    class PageCanvas;
    void failIf(Step step);

    QString m_current;
    std::unique_ptr<PageCanvas> m_canvas;
};

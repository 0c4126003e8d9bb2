#pragma once

#include "labels/BarcodeComponent.h"
#include "platform/Canvas.h"

#include <QByteArray>

// The page of one label row as the label stages draw on it: texts in Tahoma and barcode
// pictures taken from the header's components.
class LabelPage
{
public:
    static inline const QString kFace = QStringLiteral("Tahoma");

    explicit LabelPage(Canvas& canvas) : m_canvas(canvas) {}

    // Black text, the top-left of its text cell at (x, y), never clipped or wrapped.
    void drawText(int x, int y, const QByteArray& text, int points, bool bold)
    {
        m_canvas.drawText(x, y, text, kFace, points, bold);
    }

    // Gives the component the code, then places a fresh picture of it at (x, y), unscaled.
    // The component keeps the code, so the header shows the last one drawn.
    void placeBarcode(BarcodeComponent& component, const QByteArray& code, int x, int y)
    {
        component.setText(code);
        m_canvas.drawImage(x, y, component.picture());
    }

private:
    Canvas& m_canvas;
};

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The page of a one-page print document, in device pixels of the printer from the
// top-left corner of its printable area.
class Canvas
{
public:
    virtual ~Canvas() = default;

    // Draws black text with the top-left of its text cell at (x, y), unclipped.
    // The text is UTF-8 bytes exactly as read from a label file.
    virtual void drawText(int x, int y, const QByteArray& utf8Text, const QString& face, int points,
                          bool bold) = 0;

    // Draws the picture with its top-left corner at (x, y), one picture pixel to one device pixel.
    virtual void drawImage(int x, int y, const QImage& picture) = 0;
};

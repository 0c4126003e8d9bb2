/*
 * Decodes a job's graphic in one pass: zplGraphic checks the header's numbers, then gathers hex
 * digits into a row; each full row is painted by drawRow and kept for a later repeat. Malformed
 * data ends in a null image.
 */
#include "support/ZplGraphic.h"

#include <QList>

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Gives 0 for a character that is no count; H is 2, h is 40 and z is 400.
int repeatCount(char c)
{
    if (c >= 'G' && c <= 'Y')
        return c - 'G' + 1;
    if (c >= 'g' && c <= 'z')
        return (c - 'g' + 1) * 20;
    return 0;
}

// Only darkens dots, so the image must start white. The highest bit is the leftmost dot: A (1010)
// darkens the first and third of its four.
void drawRow(QImage& image, int y, const QByteArray& digits)
{
    uchar* line = image.scanLine(y);
    for (qsizetype d = 0; d < digits.size(); ++d) {
        const int nibble = hexValue(digits.at(d));
        for (int bit = 0; bit < 4; ++bit)
            if (nibble & (8 >> bit))
                line[d * 4 + bit] = 0;
    }
}

} // namespace

QImage zplGraphic(const QByteArray& job)
{
    const qsizetype start = job.indexOf("~DG");
    if (start < 0)
        return {};
    // The name, the byte count and the bytes a row end at the first three commas.
    QList<qsizetype> commas;
    for (qsizetype at = start; commas.size() < 3; ++at) {
        at = job.indexOf(',', at);
        if (at < 0)
            return {};
        commas << at;
    }
    bool totalOk = false;
    bool rowOk = false;
    const int total = job.mid(commas[0] + 1, commas[1] - commas[0] - 1).toInt(&totalOk);
    const int rowBytes = job.mid(commas[1] + 1, commas[2] - commas[1] - 1).toInt(&rowOk);
    if (!totalOk || !rowOk || rowBytes <= 0 || total <= 0 || total % rowBytes != 0)
        return {};

    // Two hex digits a byte: 6 bytes in all at 2 a row make 3 rows of 4 digits, 16 dots wide.
    const qsizetype rowDigits = 2 * qsizetype(rowBytes);
    const int height = total / rowBytes;
    QImage image(rowBytes * 8, height, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QByteArray row;
    QByteArray previous;
    int y = 0;
    int repeat = 0;
    for (qsizetype i = commas[2] + 1; i < job.size() && y < height; ++i) {
        const char c = job.at(i);
        if (const int count = repeatCount(c)) {
            // Counts add up until a digit comes: hHF stands for 42 F digits.
            repeat += count;
            continue;
        }
        if (repeat > 0 && hexValue(c) < 0)
            return {};
        if (hexValue(c) >= 0) {
            row.append(qMax(repeat, 1), c);
            repeat = 0;
        } else if (c == ',' || c == '!') {
            // In a row of 4 digits, FF followed by a comma becomes FF00; at a row's start the
            // comma fills the whole row.
            row.append(rowDigits - qMin(row.size(), rowDigits), c == ',' ? '0' : 'F');
        } else if (c == ':') {
            // Accepted only at the start of a row, once an earlier one has been completed.
            if (!row.isEmpty() || previous.isEmpty())
                return {};
            row = previous;
        } else if (c == '\r' || c == '\n') {
            continue;
        } else {
            break; // the next command
        }
        // A run of digits may not spill into the next row.
        if (row.size() > rowDigits)
            return {};
        if (row.size() == rowDigits) {
            drawRow(image, y++, row);
            previous = row;
            row.clear();
        }
    }
    return y == height ? image : QImage();
}

#pragma once

#include "labels/LabelStage.h"

#include <QByteArray>
#include <QPoint>
#include <array>

// Full product labels from ZPL files: the fields of two labels read at fixed lines of each
// row block and drawn side by side on the Full-label printer. Produto and producto files
// differ only in their line tables.
class FullLabelStage : public LabelStage
{
public:
    enum class Kind
    {
        Produto,
        Producto,
    };

    // Where a field sits in a row block and how much ZPL surrounds its data.
    struct FieldLine
    {
        qint32 line;
        int label; // 1 or 2
        LabelValues::Fields LabelValues::*field;
        int cut; // bytes of ZPL in front of the data; the last 3 bytes always go
    };

    struct LineTable
    {
        qint32 printLine;
        qint32 endOfLabel1;
        QByteArray secondColumn; // how label 2's SKU line must begin
        std::array<FieldLine, 8> fields;
    };

    static const LineTable& lineTable(Kind kind);

    FullLabelStage(PrintLog& log, FileClaims& claims, Printers& printers, CycleDisplay& display,
                   HeaderBarcodes& header, Kind kind, CycleProgress& progress);

protected:
    void readLine(LabelValues& values, bool moreLines) override;
    void cutFields(LabelValues& values) override;
    void drawLabel(LabelPage& page, LabelValues& values, int label) override;
    bool takesFile(const QString& path) const override;

private:
    const Kind m_kind;
    const LineTable& m_table;
};

// The line without its first `cut` bytes and its last 3; empty when nothing is left.
QByteArray cutField(const QByteArray& line, int cut);

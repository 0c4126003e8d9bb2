/*
 * Forms the new name of a handled file from its path, its kind and a number, and recognises such
 * names by the mark they hold.
 */
#include "cycle/HandledName.h"

namespace {

struct NameRule
{
    // Characters taken off the path's end. With number 7, Full turns a.txt into a_processado7.txt;
    // A4Document cuts only three, so the dot stays and a.pdf becomes a.processado7.pdf.
    int cut;
    const char* before;
    const char* extension;
};

NameRule ruleFor(FileKind kind)
{
    switch (kind) {
    case FileKind::LabelPdf:
        return {10, "processado", ".pdf"};
    case FileKind::Full:
        return {4, "_processado", ".txt"};
    case FileKind::Alm:
        return {4, "_processado", ".alm"};
    case FileKind::Sgc:
        return {4, "_processado", ".sgc"};
    case FileKind::A4Document:
    case FileKind::ShippingDocument:
        return {3, "processado", ".pdf"};
    case FileKind::Coupon:
        return {4, "_processado", ".cup"};
    }
    Q_UNREACHABLE();
}

} // namespace

QString handledName(const QString& path, FileKind kind, quint32 number)
{
    const NameRule rule = ruleFor(kind);
    // A path shorter than the cut is dropped whole; left() with a negative length would keep all
    // of it.
    return path.left(qMax<qsizetype>(0, path.size() - rule.cut)) + QLatin1String(rule.before) +
           QString::number(number) + QLatin1String(rule.extension);
}

QString drawHandledName(Random& random, const QString& path, FileKind kind)
{
    random.reseed();
    return handledName(path, kind, random.drawNameNumber());
}

bool isHandledPath(const QString& path)
{
    // From the end: a handled name has it in its last characters, and most paths are handled.
    return path.lastIndexOf(kHandledMark, -1, Qt::CaseSensitive) >= 0;
}

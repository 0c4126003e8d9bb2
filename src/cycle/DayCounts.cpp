/*
 * Tallies one day's log entries by the text they start with and words the totals for the window.
 * The day's run is found backwards from the log's end, then read forwards, because the entry that
 * begins a file decides whether those after it count.
 */
#include "cycle/DayCounts.h"

#include "cycle/LogTexts.h"

namespace {

bool tellsAnError(const QString& text)
{
    if (text.startsWith(LogTexts::kFaulty))
        return true;
    // Searched anywhere in the text, as a cause may follow the error.
    for (const QString* error : LogTexts::kErrorTexts)
        if (text.contains(*error))
            return true;
    return false;
}

// k of "... - Etiquetas impressas: k".
int labelsPrinted(const QString& text)
{
    const qsizetype at = text.lastIndexOf(LogTexts::kLabelsPrinted);
    // The digits up to the next blank are the number; without a marker or a number the entry adds
    // 0.
    return at < 0 ? 0
                  : text.mid(at + LogTexts::kLabelsPrinted.size()).section(QLatin1Char(' '), 0, 0).toInt();
}

} // namespace

DayCounts DayCounts::of(const PrintLog& log, QDate day)
{
    auto dayOf = [&log](int i) {
        const QDateTime made = log.madeAt(i);
        return made.isValid() ? made.toLocalTime().date() : QDate();
    };
    // With entries of days 3, 4, 4, 5 and day 4 asked for, `end` stops at 3 and `first` at 1, so
    // entries 1 and 2 are read.
    int end = log.count();
    while (end > 0 && dayOf(end - 1).isValid() && dayOf(end - 1) > day)
        --end;
    int first = end;
    while (first > 0 && dayOf(first - 1) == day)
        --first;
    DayCounts counts;
    // Holds from one file's first entry to the next file's. Entries ahead of the day's first such
    // entry count as not failed.
    bool fileFailed = false;
    for (int i = first; i < end; ++i) {
        const QString text = log.text(i);
        if (PrintLog::beginsAFile(text)) {
            fileFailed = tellsAnError(text);
            counts.failedFiles += fileFailed ? 1 : 0;
            continue;
        }
        // Whatever a failed file still logged is left out; the file shows in failedFiles alone.
        if (fileFailed)
            continue;
        if (text.startsWith(LogTexts::kLabelHalf))
            ++counts.labels;
        else if (text.startsWith(LogTexts::kDanfeHalf))
            ++counts.danfes;
        else if (text.startsWith(LogTexts::kA4Document) || text.startsWith(LogTexts::kShippingDocument) ||
                 text.startsWith(LogTexts::kCoupon))
            ++counts.documents;
        else if (text.startsWith(LogTexts::kFullLabels) || text.startsWith(LogTexts::kAlmLabels) ||
                 text.startsWith(LogTexts::kSgcLabels))
            counts.productLabels += labelsPrinted(text);
    }
    return counts;
}

QString DayCounts::text() const
{
    // Only 1 takes the singular: "1 DANFE", but "0 DANFEs".
    auto count = [](int number, const char* one, const char* many) {
        return QString::number(number) + QLatin1Char(' ') + QString::fromUtf8(number == 1 ? one : many);
    };
    return QStringLiteral("Hoje: ") + count(labels, "etiqueta de envio", "etiquetas de envio") +
           QStringLiteral(", ") + count(danfes, "DANFE", "DANFEs") + QStringLiteral(", ") +
           count(documents, "documento", "documentos") + QStringLiteral(", ") +
           count(productLabels, "etiqueta de produto", "etiquetas de produto") + QStringLiteral(", ") +
           QString::number(failedFiles) + QStringLiteral(" com erro");
}

#include "cycle/SearchFold.h"

#include <algorithm>

QByteArray foldedForSearch(const QString& text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        // From the text itself, so that the bytes get a buffer of their own size rather than
        // keeping a lowered copy's twice as large one.
        QByteArray bytes = text.toLatin1();
        return std::move(bytes).toLower();
    }
    // Decomposed, an accented letter is its base letter and a mark, which is left out.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    return folded.toCaseFolded().toUtf8();
}

#include "cycle/SearchFold.h"

#include <algorithm>

QString foldedForSearch(const QString& text)
{
    // Most entries are plain ASCII paths: lower case is all they need, and it is cheap enough to
    // fold a year of entries at start.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return text.toLower();
    // Decomposed, an accented letter is its base letter and a mark, which is left out.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    return folded.toCaseFolded();
}

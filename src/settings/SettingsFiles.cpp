/*
 * Converts settings to and from the bytes of their two files, and does the reading and writing on
 * disk. Loading goes from readLines through splitLines to loadPatterns; saving builds the bytes
 * first and hands them to writeAtomically. Lines have no keys, so position alone gives each its
 * meaning, and reader and writer must agree on the order. Disk failures surface as
 * SettingsFileError.
 */
#include "settings/SettingsFiles.h"

#include "platform/TextLines.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace SettingsFiles {

QList<QByteArray> splitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    // Each pass must move start forward, which rests on line.next. A, CR LF, CR LF, B gives three
    // lines, the middle one empty.
    for (qsizetype start = 0; start < bytes.size();) {
        const LineSpan line = lineAt(bytes, start);
        lines.append(bytes.mid(start, line.end - start));
        start = line.next;
    }
    return lines;
}

QList<QByteArray> readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsFileError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                    .arg(path, file.errorString())
                                    .toStdString());
    const QByteArray bytes = file.readAll();
    // readAll signals no failure by itself, so without this check a partly read file would pass
    // for a whole one.
    if (file.error() != QFileDevice::NoError)
        throw SettingsFileError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                    .arg(path, file.errorString())
                                    .toStdString());
    return splitLines(bytes);
}

void loadPatterns(const QList<QByteArray>& lines, Settings::Patterns& patterns, qint32& count)
{
    // Slots from the new count onwards keep their old text, so count alone tells how many are
    // valid.
    count = 0;
    qsizetype next = 0;
    if (next < lines.size()) {
        // Only the first pattern line is tested for blankness (blanks and control bytes at
        // both ends), and even that one is stored untrimmed.
        const QByteArray& first = lines.at(next++);
        // Bytes of accented letters are negative where char is signed and would pass as blanks
        // without the cast. An empty line counts as blank too.
        const bool blank = std::all_of(first.begin(), first.end(),
                                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
        // A blank first line takes no slot, so a blank line followed by *.pdf gives a count of 1;
        // a blank line further down does take one.
        if (!blank)
            patterns[count++] = QString::fromUtf8(first);
    }
    while (next < lines.size() && count < Settings::kPatternSlots)
        patterns[count++] = QString::fromUtf8(lines.at(next++));
}

static void appendLine(QByteArray& out, const QString& text)
{
    out += text.toUtf8();
    out += "\r\n";
}

QByteArray mainFileBytes(const MainValues& values)
{
    // The order below is the file format: readMainFile picks these values by line number.
    QByteArray out;
    appendLine(out, values.ghost);
    appendLine(out, values.rule);
    appendLine(out, values.printer);
    appendLine(out, values.printerFull);
    appendLine(out, values.printerA4);
    appendLine(out, values.origem);
    appendLine(out, values.destino);
    appendLine(out, values.full ? QStringLiteral("1") : QStringLiteral("0"));
    // The memo goes out as it is, so its own line breaks make the ninth and later lines of the
    // file.
    appendLine(out, values.patternsMemo);
    return out;
}

QByteArray patternsFileBytes(const QString& patternsMemo)
{
    QByteArray out;
    appendLine(out, patternsMemo);
    return out;
}

void writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // A short write counts as a failure. The commit, which puts the new file in place, is reached
    // only after every byte was accepted.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw SettingsFileError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                    .arg(path, file.errorString())
                                    .toStdString());
}

} // namespace SettingsFiles

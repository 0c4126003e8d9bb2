#pragma once

#include "settings/Settings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

class SettingsFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The bytes of "taluvoprint.cfg" and "taluvoprint2.cfg".
namespace SettingsFiles {

inline constexpr const char* kMainName = "taluvoprint.cfg";
inline constexpr const char* kPatternsName = "taluvoprint2.cfg";

// Splits text into lines ended by CR LF, LF or CR; a terminator at the very end starts no line.
QList<QByteArray> splitLines(const QByteArray& bytes);

// Reads a whole file's lines; throws SettingsFileError when it cannot be read.
QList<QByteArray> readLines(const QString& path);

// Fills a pattern list from lines: only the first is tested for blankness, every other is
// stored as read, and lines beyond the last slot are ignored.
void loadPatterns(const QList<QByteArray>& lines, Settings::Patterns& patterns, qint32& count);

// The values of lines 1 to 8 and the text of the A4 memo.
struct MainValues
{
    QString ghost;
    QString rule;
    QString printer;
    QString printerFull;
    QString printerA4;
    QString origem;
    QString destino;
    bool full = true;
    QString patternsMemo; // lines separated by CR LF
};

QByteArray mainFileBytes(const MainValues& values);
QByteArray patternsFileBytes(const QString& patternsMemo);

// Replaces the file atomically: a failed write leaves the previous file whole.
// Throws SettingsFileError.
void writeAtomically(const QString& path, const QByteArray& bytes);

} // namespace SettingsFiles

#pragma once

#include <QString>
#include <optional>

// Text kept one item a line in the program's own files: backslashes and line breaks escaped,
// since a path may hold a line break.
QString escapedForLine(const QString& text);

// The text back; nothing when the escapes make no sense (a damaged line).
std::optional<QString> unescapedLine(const QString& line);

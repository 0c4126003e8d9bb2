#pragma once

#include <QString>

// Puts `from` in the place of `to` in one step of the file system, replacing it: a reader sees
// the old file or the new one, never neither. False when the system refuses.
bool replaceFile(const QString& from, const QString& to);

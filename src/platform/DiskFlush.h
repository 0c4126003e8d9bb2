#pragma once

#include <QFile>

// Writes what the file holds through the system's caches to the disk itself, so that it
// outlives a power cut: fdatasync on Linux, FlushFileBuffers on Windows. False when the
// system refuses.
bool flushToDisk(QFile& file);

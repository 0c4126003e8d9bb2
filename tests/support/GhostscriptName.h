#pragma once

#include <QString>

// The Ghostscript stand-in, under the name the program runs on this system: Windows starts
// only programs named .exe, and knows Ghostscript as gswin64c.exe.
#ifdef Q_OS_WIN
inline const QString kGhostscript = QStringLiteral("gswin64c.exe");
#else
inline const QString kGhostscript = QStringLiteral("gs");
#endif

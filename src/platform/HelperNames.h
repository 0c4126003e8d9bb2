#pragma once

#include <QString>
#include <QStringList>

// The names a helper program goes by in a folder. SumatraPDF's portable download keeps its
// version in its name ("SumatraPDF-3.5.2-64.exe"), its installer writes "SumatraPDF.exe", and
// older setups renamed it "sumatra.exe": any of them is the helper asked for as either plain name.

// The plain names to look for, the one asked for first; just the program for any other.
QStringList helperNames(const QString& program);

// In `folder`, the newest versioned download of the program ("SumatraPDF-*.exe"); empty when
// there is none, or the program has no such names.
QString newestVersionedHelper(const QString& program, const QString& folder);

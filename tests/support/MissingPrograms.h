#pragma once

#include <QString>

// The causes the entries of a file give when its helper is not found: which program, where it
// was looked for and what to do, after the stage's error text.
inline QString missingGhostscript(const QString& asked)
{
    return QStringLiteral(
               ": Ghostscript (%1) não encontrado na pasta do programa, na pasta de trabalho nem no "
               "PATH: instale-o ou escolha outro em Ghostscript")
        .arg(asked);
}

inline const QString kMissingSumatra = QStringLiteral(
    ": SumatraPDF (sumatra.exe) não encontrado na pasta do programa, na pasta de trabalho nem no PATH: "
    "instale-o ou coloque o SumatraPDF.exe na pasta de trabalho");

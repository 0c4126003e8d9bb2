#pragma once

#include <QString>

// The application's title: the title of plain message boxes and of the error box.
inline const QString kApplicationTitle = QStringLiteral("Taluvo Print");

// The main window's caption.
inline const QString kWindowCaption = QStringLiteral("TaluvoPrint - Versão 1.26");

#pragma once

#include <QStringList>

// The names of the programs holding a file open, as Windows' Restart Manager tells them to an
// installer ("Adobe Acrobat Reader"). Empty where the system does not tell, and on other systems.
QStringList programsHolding(const QString& path);

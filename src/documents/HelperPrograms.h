#pragma once

#include "platform/Programs.h"

#include <QList>
#include <QString>

// The programs the stages hand work to, told to the user in plain words: what each is for and
// where to get it, so that a missing one is known before the first order fails.
struct HelperProgram
{
    QString label;   // "Ghostscript"
    QString program; // the name it is run by: the settings' Ghostscript, "sumatra.exe", "spool.exe"
    QString purpose; // what it does here, to follow "Ele é necessário para"
    QString page;    // its official download page; empty for one that has none
};

namespace HelperPrograms {

// Those the settings call for: Ghostscript while label PDFs are cropped, and SumatraPDF, which
// prints every PDF. The spooler is only asked for by the coupons that come.
QList<HelperProgram> needed(const QString& ghostText);

// The helper a cycle found missing, from the label it told it by.
HelperProgram named(const QString& label, const QString& program);

// Of `helpers`, those the launcher cannot find.
QList<HelperProgram> missing(const Programs& programs, const QList<HelperProgram>& helpers);

// What the status bar says, short enough for it.
QString shortText(const HelperProgram& helper);

// The whole explanation, as rich text with the download page as a link.
QString explanation(const HelperProgram& helper, const QString& workingFolder);

} // namespace HelperPrograms

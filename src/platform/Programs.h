#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// The program could not be started.
class ProgramStartError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The program was not found: what was asked for, and where it was looked for (a phrase of the
// program's Portuguese, "na pasta do programa, na pasta de trabalho nem no PATH").
class ProgramNotFound : public ProgramStartError
{
public:
    ProgramNotFound(QString program, QString where)
        : ProgramStartError(QStringLiteral("Programa não encontrado: %1").arg(program).toStdString()),
          m_program(std::move(program)), m_where(std::move(where))
    {
    }

    const QString& program() const { return m_program; }
    const QString& where() const { return m_where; }

private:
    QString m_program;
    QString m_where;
};

struct ProgramResult
{
    int exitCode = 0;
    bool crashed = false;
    bool timedOut = false; // it outlived the time bound and was ended
    // The program is ending: it was ended at the stop's deadline, never started, or died by a
    // signal that ended this program too.
    bool stopped = false;

    bool succeeded() const { return !crashed && !timedOut && !stopped && exitCode == 0; }
    // Ended by a signal (or terminated) from outside while this program runs on: a failure of
    // this run, not of the file it was given.
    bool killed() const { return crashed && !timedOut && !stopped; }
};

// External programs (Ghostscript, the PDF print command, the coupon spooler). Each item
// reaches the program as one argument: nothing goes through a shell or a re-parsed command line.
class Programs
{
public:
    virtual ~Programs() = default;

    // Starts the program with its window hidden, in the inherited folder and environment, and
    // waits for its end, or ends it once it outlives the time bound or a stop's deadline has
    // passed. Throws ProgramStartError when it cannot start.
    virtual ProgramResult ExecutarPrograma(const QString& program, const QStringList& items) const = 0;

    // Where the program would be found; an empty text when it would not.
    virtual QString resolve(const QString& program) const = 0;
};

// How SumatraPDF fits a PDF page to the printer's paper.
enum class PdfScale
{
    // SumatraPDF's own default: a page larger than the paper's printable area shrinks to it. What a
    // seller expects of a whole document.
    ShrinkToFit,
    // The page prints at its own size: a cropped label half is already the label's size. Shrunk
    // to a printable area a little short of the label, or to the page of a driver that takes the
    // paper for another, its codes would print smaller than the carrier's scanners expect.
    OwnSize,
};

// Prints a whole PDF on the printer of that name with SumatraPDF's command line. "-silent" makes
// a file it cannot print end it with a failure instead of waiting on a message box that its
// hidden window keeps from anyone.
inline ProgramResult printPdf(const Programs& programs, const QString& printer, const QString& path,
                              PdfScale scale)
{
    QStringList items{QStringLiteral("-print-to"), printer};
    if (scale == PdfScale::OwnSize)
        items << QStringLiteral("-print-settings") << QStringLiteral("noscale");
    items << QStringLiteral("-silent") << path;
    return programs.ExecutarPrograma(QStringLiteral("sumatra.exe"), items);
}

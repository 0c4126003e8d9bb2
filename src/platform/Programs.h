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

struct ProgramResult
{
    int exitCode = 0;
    bool crashed = false;
    bool timedOut = false; // it outlived the time bound and was ended
    bool stopped = false;  // the program is ending: it was ended at the stop's deadline, or never started

    bool succeeded() const { return !crashed && !timedOut && !stopped && exitCode == 0; }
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

// Prints a whole PDF on the printer of that name with SumatraPDF's command line.
inline ProgramResult printPdf(const Programs& programs, const QString& printer, const QString& path)
{
    return programs.ExecutarPrograma(QStringLiteral("sumatra.exe"), {QStringLiteral("-print-to"), printer, path});
}

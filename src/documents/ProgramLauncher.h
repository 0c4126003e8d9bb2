#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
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
    bool timedOut = false; // it outlived the bound and was ended by us

    bool succeeded() const { return !crashed && !timedOut && exitCode == 0; }
};

// Starts external programs. Each item reaches the program as one argument: nothing goes
// through a shell or a re-parsed command line.
class ProgramLauncher
{
public:
    static constexpr std::chrono::milliseconds kDefaultBound = std::chrono::minutes(5);

    // ownFolders: where a bare program name is looked for first (the program's own folder);
    // then come the current folder and the search path.
    explicit ProgramLauncher(QStringList ownFolders, std::chrono::milliseconds bound = kDefaultBound);

    // Starts the program with its window hidden, in the inherited folder and environment, and
    // waits for its end, or ends it once it outlives the bound. Throws ProgramStartError when
    // it cannot start.
    ProgramResult ExecutarPrograma(const QString& program, const QStringList& items) const;

    // The program's path, or an empty text when no such program is found. Double quotes
    // around the whole name, as a path pasted from elsewhere carries them, are not part of it.
    QString resolve(const QString& program) const;

private:
    QStringList m_ownFolders;
    std::chrono::milliseconds m_bound;
};

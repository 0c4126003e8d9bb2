#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <stdexcept>

// The program could not be started, or did not end within the bound and was ended by us.
class ProgramStartError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct ProgramResult
{
    int exitCode = 0;
    bool crashed = false;

    bool succeeded() const { return !crashed && exitCode == 0; }
};

// Starts external programs. Each item reaches the program as one argument: nothing goes
// through a shell or a re-parsed command line.
class ProgramLauncher
{
public:
    static constexpr std::chrono::milliseconds kDefaultBound = std::chrono::minutes(5);

    // ownFolders: where a bare program name is looked for before the search path.
    explicit ProgramLauncher(QStringList ownFolders, std::chrono::milliseconds bound = kDefaultBound);

    // Starts the program with its window hidden, in the inherited folder and environment, and
    // waits for its end. Throws ProgramStartError when it cannot start or outlives the bound.
    ProgramResult ExecutarPrograma(const QString& program, const QStringList& items) const;

    // The program's path, or an empty text when no such program is found.
    QString resolve(const QString& program) const;

private:
    QStringList m_ownFolders;
    std::chrono::milliseconds m_bound;
};

#pragma once

#include "platform/Programs.h"

#include <chrono>

// Starts external programs with QProcess. A bare program name is looked up in the program's
// own folder, then the working folder, then the search path.
class ProgramLauncher : public Programs
{
public:
    static constexpr std::chrono::milliseconds kDefaultBound = std::chrono::minutes(5);

    // ownFolders: where a bare program name is looked for first (the program's own folder).
    explicit ProgramLauncher(QStringList ownFolders, std::chrono::milliseconds bound = kDefaultBound);

    ProgramResult ExecutarPrograma(const QString& program, const QStringList& items) const override;

    // Double quotes around the whole name, as a path pasted from elsewhere carries them, are
    // not part of it.
    QString resolve(const QString& program) const override;

private:
    QStringList m_ownFolders;
    std::chrono::milliseconds m_bound;
};

#pragma once

#include "cycle/HandledName.h"
#include "platform/Random.h"

#include <QSet>
#include <QString>

// Gives each file its new name before anything of it runs or prints: the claim. The rename is
// one step of the file system that never replaces and never copies, so when two stations watch
// one folder, whoever renames first owns the file and the other leaves it alone.
class FileClaims
{
public:
    explicit FileClaims(Random& random);

    enum class Result
    {
        Claimed,
        Gone,    // nothing under its name any more: someone else took it; no entry, no error
        Refused, // it keeps its name (held open, a read-only folder): nothing of it may run
    };

    struct Claim
    {
        Result result = Result::Refused;
        QString newName; // the name it has now when claimed
    };

    // Draws the file's new name (reseeded from the clock, as every stage does) and renames it.
    // A new name already taken draws another number.
    Claim claim(const QString& path, FileKind kind);

    // Gives a claimed file its found name back, so that it is taken anew: nothing of it was
    // handed over. False when it refuses.
    bool release(const QString& path, const QString& newName);

    // Whether this program claimed the file under that found name: a second listing of a file
    // it took, as opposed to one another program took.
    bool claimedHere(const QString& path) const { return m_claimed.contains(path); }

private:
    Random& m_random;
    QSet<QString> m_claimed;
};

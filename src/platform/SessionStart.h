#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// The per-user entry that starts the program when the user's session starts.
class SessionStart
{
public:
    virtual ~SessionStart() = default;

    virtual bool exists() const = 0;
    // Writes the entry so that the session starts `program` with `arguments`. Throws
    // std::runtime_error with the text to show the user when it cannot.
    virtual void write(const QString& program, const QStringList& arguments) = 0;
    // Removes the entry; throws std::runtime_error when it stays.
    virtual void remove() = 0;
};

// This system's kind: an XDG autostart entry, or the Run key of the user's registry on Windows.
std::unique_ptr<SessionStart> systemSessionStart();

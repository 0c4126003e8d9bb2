#pragma once

#include "platform/SessionStart.h"

// The value "TaluvoPrint" under the Run key of the user's registry, which Windows runs at
// logon unless the user switched it off in Windows' own list of startup apps (its mark under
// Explorer's StartupApproved\Run key). Built on Windows only.
class RunKeyAutostart : public SessionStart
{
public:
    bool exists() const override;
    void write(const QString& program, const QStringList& arguments) override;
    void remove() override;
};

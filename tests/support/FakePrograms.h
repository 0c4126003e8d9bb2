#pragma once

#include "support/QtPrinting.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

// A folder of stand-in programs (copies of fake_program under the given names) whose calls
// are recorded, in the order they were made.
class FakePrograms
{
public:
    FakePrograms();
    ~FakePrograms();

    // Puts a stand-in named `name` in the folder.
    void install(const QString& name);
    QString folder() const { return m_dir.path(); }

    // Every call so far: program name followed by its arguments.
    QList<QStringList> calls() const;
    void setExitCode(const QString& name, int code);
    void setSleepMs(int ms);

private:
    QTemporaryDir m_dir;
    QString m_log;
    QStringList m_variables;
};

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
    // A call with an argument containing `argumentPart` exits with `exitCode`, and writes no
    // output unless `writesOutput`.
    void setFault(const QString& argumentPart, int exitCode, bool writesOutput);
    // A call with an argument containing `argumentPart` hangs (sleeps a minute) before it
    // does anything else.
    void hangOnCallWith(const QString& argumentPart);
    // A call with an argument containing `argumentPart` removes its stand-in: later calls of
    // that program find it missing.
    void vanishAfterCallWith(const QString& argumentPart);

private:
    void set(const QString& variable, const QByteArray& value);

    QTemporaryDir m_dir;
    QString m_log;
    QStringList m_variables;
};

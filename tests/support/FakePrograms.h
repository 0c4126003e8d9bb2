#pragma once

#include "support/QtPrinting.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>

// How long a quick stand-in may run before a test takes it for hung: a program's start alone
// takes 300 to 500 ms under Wine.
#ifdef Q_OS_WIN
inline constexpr std::chrono::milliseconds kQuickProgramBound{5000};
#else
inline constexpr std::chrono::milliseconds kQuickProgramBound{500};
#endif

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
    // For every call so far, the arguments that named an existing file when the program ran,
    // with the file's bytes (its first 4 KiB) then.
    QList<QMap<QString, QByteArray>> filesSeen() const;
    void setExitCode(const QString& name, int code);
    void setSleepMs(int ms);
    // A call with an argument containing `argumentPart` exits with `exitCode`, and writes no
    // output unless `writesOutput`.
    void setFault(const QString& argumentPart, int exitCode, bool writesOutput);
    // A call with an argument containing `argumentPart` hangs (sleeps a minute) before it
    // does anything else; when `program` is given, only a call of the stand-in of that name.
    void hangOnCallWith(const QString& argumentPart, const QString& program = {});
    // A call with an argument containing `argumentPart` removes its stand-in: later calls of
    // that program find it missing.
    void vanishAfterCallWith(const QString& argumentPart);
    // A call with an argument containing `argumentPart` ends by SIGTERM once it has been
    // recorded, as a helper does when a session ends.
    void killOnCallWith(const QString& argumentPart);

private:
    void set(const QString& variable, const QByteArray& value);
    QList<QJsonObject> records() const;

    QTemporaryDir m_dir;
    QString m_log;
    QStringList m_variables;
};

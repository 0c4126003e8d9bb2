#include "support/FakePrograms.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

FakePrograms::FakePrograms() : m_log(m_dir.filePath(QStringLiteral(".calls.jsonl")))
{
    qputenv("FAKE_PROGRAM_LOG", QFile::encodeName(m_log));
    m_variables << QStringLiteral("FAKE_PROGRAM_LOG");
}

FakePrograms::~FakePrograms()
{
    // Unsets rather than restores: a value the variable had before the test is lost. A name noted
    // twice does no harm.
    for (const QString& variable : m_variables)
        qunsetenv(variable.toLocal8Bit().constData());
}

void FakePrograms::install(const QString& name)
{
    const QString target = QDir(m_dir.path()).filePath(name);
    // QFile::copy refuses to overwrite, so an earlier copy has to go first for a repeated install
    // to work.
    QFile::remove(target);
    QFile::copy(QStringLiteral(FAKE_PROGRAM_PATH), target);
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QList<QJsonObject> FakePrograms::records() const
{
    QList<QJsonObject> result;
    QFile log(m_log);
    // No log yet reads as no calls.
    if (!log.open(QIODevice::ReadOnly))
        return result;
    while (!log.atEnd()) {
        const QByteArray line = log.readLine().trimmed();
        if (!line.isEmpty())
            result << QJsonDocument::fromJson(line).object();
    }
    return result;
}

QList<QStringList> FakePrograms::calls() const
{
    QList<QStringList> result;
    for (const QJsonObject& record : records()) {
        QStringList call;
        for (const QJsonValue& value : record.value(QStringLiteral("call")).toArray())
            call << value.toString();
        result << call;
    }
    return result;
}

// One map per logged call, in the order of the log, so an index here matches the same index in
// calls().
QList<QMap<QString, QByteArray>> FakePrograms::filesSeen() const
{
    QList<QMap<QString, QByteArray>> result;
    for (const QJsonObject& record : records()) {
        QMap<QString, QByteArray> files;
        const QJsonObject seen = record.value(QStringLiteral("files")).toObject();
        for (auto it = seen.begin(); it != seen.end(); ++it)
            files.insert(it.key(), it.value().toString().toUtf8());
        result << files;
    }
    return result;
}

void FakePrograms::setExitCode(const QString& name, int code)
{
    QString key = QStringLiteral("FAKE_PROGRAM_EXIT_");
    // Anything but ASCII letters and digits becomes an underscore and case is kept: "spool.exe"
    // gives FAKE_PROGRAM_EXIT_spool_exe.
    for (QChar c : name)
        key += c.isLetterOrNumber() && c.unicode() < 128 ? c : QLatin1Char('_');
    qputenv(key.toLocal8Bit().constData(), QByteArray::number(code));
    m_variables << key;
}

void FakePrograms::setSleepMs(int ms)
{
    qputenv("FAKE_PROGRAM_SLEEP_MS", QByteArray::number(ms));
    m_variables << QStringLiteral("FAKE_PROGRAM_SLEEP_MS");
}

void FakePrograms::set(const QString& variable, const QByteArray& value)
{
    qputenv(variable.toLocal8Bit().constData(), value);
    m_variables << variable;
}

void FakePrograms::setFault(const QString& argumentPart, int exitCode, bool writesOutput)
{
    set(QStringLiteral("FAKE_PROGRAM_FAULT_MATCH"), argumentPart.toLocal8Bit());
    set(QStringLiteral("FAKE_PROGRAM_FAULT_EXIT"), QByteArray::number(exitCode));
    if (!writesOutput)
        set(QStringLiteral("FAKE_PROGRAM_FAULT_NO_OUTPUT"), "1");
}

void FakePrograms::vanishAfterCallWith(const QString& argumentPart)
{
    set(QStringLiteral("FAKE_PROGRAM_VANISH_MATCH"), argumentPart.toLocal8Bit());
}

void FakePrograms::killOnCallWith(const QString& argumentPart)
{
    set(QStringLiteral("FAKE_PROGRAM_KILL_MATCH"), argumentPart.toLocal8Bit());
}

void FakePrograms::hangOnCallWith(const QString& argumentPart, const QString& program)
{
    set(QStringLiteral("FAKE_PROGRAM_HANG_MATCH"), argumentPart.toLocal8Bit());
    // Without a program name no name variable is set, leaving the argument text as the only
    // condition given.
    if (!program.isEmpty())
        set(QStringLiteral("FAKE_PROGRAM_HANG_NAME"), program.toLocal8Bit());
}

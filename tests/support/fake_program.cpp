// Records each call as one JSON line in $FAKE_PROGRAM_LOG: the array [program name, arguments...]
// and, for each argument that named an existing file, what the file held.
// Exit code from $FAKE_PROGRAM_EXIT_<name> (name with every non-alphanumeric as "_"), else
// $FAKE_PROGRAM_EXIT, else 0; sleeps $FAKE_PROGRAM_SLEEP_MS first. Like Ghostscript, it writes
// the file named after "-o" unless $FAKE_PROGRAM_NO_OUTPUT is set. A call any of whose arguments
// contains $FAKE_PROGRAM_FAULT_MATCH is faulty: it exits with $FAKE_PROGRAM_FAULT_EXIT, and
// writes no output when $FAKE_PROGRAM_FAULT_NO_OUTPUT is set. A call with an argument containing
// $FAKE_PROGRAM_VANISH_MATCH removes the stand-in itself, so that later calls cannot start it; one
// with an argument containing $FAKE_PROGRAM_HANG_MATCH hangs for a minute first (only when it is named
// $FAKE_PROGRAM_HANG_NAME, where that is set). One with an argument containing
// $FAKE_PROGRAM_KILL_MATCH ends by SIGTERM, as a helper does at a session's end.
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <algorithm>
#include <csignal>

int main(int argc, char** argv)
{
    // The arguments as Qt splits the command line: on Windows from the wide one, as every
    // Windows program's C runtime splits it, which argv's ANSI code page could not spell.
    const QCoreApplication application(argc, argv);
    QStringList args = QCoreApplication::arguments();
    const QString name = QFileInfo(args.takeFirst()).fileName();
    QJsonArray call{name};
    for (const QString& arg : args)
        call.append(arg);

    // The arguments that named an existing file at the call, with what the file held.
    QJsonObject files;
    for (const QString& arg : args) {
        QFile file(arg);
        if (QFileInfo(arg).isFile() && file.open(QIODevice::ReadOnly))
            files.insert(arg, QString::fromUtf8(file.read(4096)));
    }

    const QByteArray logPath = qgetenv("FAKE_PROGRAM_LOG");
    if (!logPath.isEmpty()) {
        QFile log(QString::fromLocal8Bit(logPath));
        if (log.open(QIODevice::Append)) {
            log.write(
                QJsonDocument(QJsonObject{{"call", call}, {"files", files}}).toJson(QJsonDocument::Compact));
            log.write("\n");
        }
    }

    const int sleepMs = qEnvironmentVariableIntValue("FAKE_PROGRAM_SLEEP_MS");
    if (sleepMs > 0)
        QThread::msleep(static_cast<unsigned long>(sleepMs));

    auto anyArgumentContains = [&args](const char* variable) {
        const QString part = qEnvironmentVariable(variable);
        return !part.isEmpty() && std::any_of(args.cbegin(), args.cend(),
                                              [&part](const QString& arg) { return arg.contains(part); });
    };
    const QString hangName = qEnvironmentVariable("FAKE_PROGRAM_HANG_NAME");
    if (anyArgumentContains("FAKE_PROGRAM_HANG_MATCH") && (hangName.isEmpty() || hangName == name))
        QThread::sleep(60);
    if (anyArgumentContains("FAKE_PROGRAM_KILL_MATCH"))
        std::raise(SIGTERM);
    if (anyArgumentContains("FAKE_PROGRAM_VANISH_MATCH")) {
        // Windows deletes no running program's file, but lets it be renamed out of the way.
        const QString self = QCoreApplication::applicationFilePath();
        if (!QFile::remove(self))
            QFile::rename(self, self + QStringLiteral(".removido"));
    }
    const bool faulty = anyArgumentContains("FAKE_PROGRAM_FAULT_MATCH");

    const bool writesOutput = qgetenv("FAKE_PROGRAM_NO_OUTPUT").isEmpty() &&
                              !(faulty && qEnvironmentVariableIsSet("FAKE_PROGRAM_FAULT_NO_OUTPUT"));
    if (writesOutput) {
        const qsizetype o = args.indexOf(QStringLiteral("-o"));
        if (o >= 0 && o + 1 < args.size()) {
            QFile out(args.at(o + 1));
            // An output it cannot write is told with its reason, so that a test that then sees a
            // fault it never asked for says where it came from; the exit code stays the one the
            // test set, as some tests name outputs that cannot be written on purpose.
            if (!out.open(QIODevice::WriteOnly) || out.write("%PDF-1.4 fake output\n") < 0)
                qWarning() << "fake_program: cannot write" << args.at(o + 1) << out.errorString()
                           << "called with" << args;
        }
    }

    if (faulty)
        return qEnvironmentVariableIntValue("FAKE_PROGRAM_FAULT_EXIT");

    QByteArray key = "FAKE_PROGRAM_EXIT_";
    for (QChar c : name)
        key += c.isLetterOrNumber() && c.unicode() < 128 ? static_cast<char>(c.unicode()) : '_';
    bool ok = false;
    int code = qEnvironmentVariableIntValue(key.constData(), &ok);
    if (!ok)
        code = qEnvironmentVariableIntValue("FAKE_PROGRAM_EXIT");
    return code;
}

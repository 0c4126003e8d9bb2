// The real program told to end in the middle of a batch of label PDFs, while Ghostscript keeps one
// of them waiting: every file must be left either as it was found or handled whole, both halves
// printed, and the program gone within 10 s. A session's end signals the whole process group,
// helpers included, and a closed terminal sends SIGHUP: a helper that dies with the program is
// its end, never a broken file. An installer ends it through a later start from its folder,
// which returns once the program is gone.
#include "support/Polling.h"
#include "support/PrivateCups.h"
#include "support/SampleFiles.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(EndSignal, ASignalInTheMiddleOfABatchLeavesEveryFileUntouchedOrHandledWhole)
{
    const struct
    {
        const char* name;
        int signal; // 0: a later start with --end-running-copy
        bool wholeGroup;
    } cases[] = {
        {"SIGTERM to the program", SIGTERM, false},    {"SIGTERM to its process group", SIGTERM, true},
        {"SIGHUP to its process group", SIGHUP, true}, {"SIGINT to the program", SIGINT, false},
        {"a later start asking it to end", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateCups cups;
        ASSERT_TRUE(cups.problem().isEmpty()) << cups.problem().toStdString();
        const QString envios =
            cups.addQueue(QStringLiteral("Envios"),
                          readFile(QStringLiteral(TEST_DATA_DIR "/../../tools/cups/label-saver.ppd")));

        TempTree work;
        const QString source = work.mkdir(QStringLiteral("origem"));
        const QString destination = work.mkdir(QStringLiteral("destino"));
        // Ghostscript, except that it does not answer for the fifth file.
        const QString marker = work.filePath(QStringLiteral("waiting-on-05"));
        const QString ghostscript =
            work.write(QStringLiteral("slow-gs"),
                       "#!/bin/sh\n"
                       "case \"$*\" in *pedido_05*) : > \"$TALUVO_TEST_MARKER\"; exec sleep 60;; esac\n"
                       "exec gs \"$@\"\n");
        QFile::setPermissions(ghostscript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        work.write(
            QStringLiteral("taluvoprint.cfg"),
            QStringLiteral(
                "%1\r\nEtiqueta + Danfe Simplificado\r\nEnvios\r\nEnvios\r\nEnvios\r\n%2\r\n%3\r\n1\r\n")
                .arg(ghostscript, source, destination)
                .toUtf8());
        const QString sample = work.filePath(QStringLiteral("sample.pdf"));
        SampleLabels::writePdf(sample);
        const QByteArray sampleBytes = readFile(sample);
        constexpr int kFiles = 8;
        auto name = [](int i) { return QStringLiteral("pedido_%1").arg(i, 2, 10, QLatin1Char('0')); };
        for (int i = 1; i <= kFiles; ++i)
            QFile::copy(sample, QDir(source).filePath(name(i) + QStringLiteral("_labels.pdf")));

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TALUVO_TEST_MARKER"), marker);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(work.path());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        // A group of its own, as a session's scope: the signal reaches it and its helpers together.
        program.setChildProcessModifier([] { ::setpgid(0, 0); });
        program.start(QStringLiteral(TALUVOPRINT_PATH), {});
        ASSERT_TRUE(program.waitForStarted());
        const bool waiting = waitFor([&] { return QFile::exists(marker); }, 90000);
        if (!waiting) {
            program.kill();
            program.waitForFinished();
        }
        ASSERT_TRUE(waiting) << "Ghostscript was never asked for the fifth file";

        QElapsedTimer sinceSignal;
        sinceSignal.start();
        const pid_t pid = static_cast<pid_t>(program.processId());
        QProcess ending;
        bool ended = false;
        if (c.signal != 0) {
            ::kill(c.wholeGroup ? -pid : pid, c.signal);
            ended = program.waitForFinished(15000);
        } else {
            ending.setProcessEnvironment(environment);
            ending.setWorkingDirectory(work.path());
            ending.start(QStringLiteral(TALUVOPRINT_PATH), {QStringLiteral("--end-running-copy")});
            ASSERT_TRUE(ending.waitForFinished(30000));
            EXPECT_EQ(ending.exitCode(), 0) << "0: a copy ran and has ended";
            // The installer replaces the files as soon as it returns: the program is gone by then.
            ended = program.waitForFinished(2000);
        }
        const qint64 endedAfter = sinceSignal.elapsed();
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        ASSERT_TRUE(ended) << "still running 15 s after the signal, or 2 s after the ending start returned";
        EXPECT_LT(endedAfter, 10000);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);

        // Every file as found, or handled with both halves made and printed.
        const QStringList names = QDir(source).entryList(QDir::Files);
        int handled = 0;
        for (int i = 1; i <= kFiles; ++i) {
            SCOPED_TRACE(name(i).toStdString());
            const bool untouched = names.contains(name(i) + QStringLiteral("_labels.pdf"));
            const bool renamed =
                !names.filter(QRegularExpression(QStringLiteral("^%1_processado\\d+\\.pdf$").arg(name(i))))
                     .isEmpty();
            auto has = [&names, &name, i](const char* half) {
                return !names
                            .filter(QRegularExpression(
                                QStringLiteral("^%1_processado\\d+_%2\\.pdf$").arg(name(i), half)))
                            .isEmpty();
            };
            const bool halves = has("etiqueta") && has("danfe");
            const bool anyHalf = has("etiqueta") || has("danfe");
            EXPECT_NE(untouched, renamed) << names.join(", ").toStdString();
            if (renamed) {
                EXPECT_TRUE(halves);
                ++handled;
            } else {
                EXPECT_FALSE(anyHalf);
                EXPECT_EQ(readFile(QDir(source).filePath(name(i) + QStringLiteral("_labels.pdf"))),
                          sampleBytes);
            }
        }
        EXPECT_TRUE(names.contains(QStringLiteral("pedido_05_labels.pdf")))
            << "the file Ghostscript kept is put back";
        EXPECT_TRUE(QDir(destination).entryList(QDir::Files).isEmpty()) << "no temporary file is left";
        // Two pages a handled file reach the queue, and nothing of the others.
        EXPECT_TRUE(waitFor(
            [&] {
                return QDir(envios).entryList({QStringLiteral("*.pdf")}, QDir::Files).size() >= 2 * handled;
            },
            30000));
        QThread::msleep(1000);
        EXPECT_EQ(QDir(envios).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 2 * handled);
        // Nothing of the run is shown as an error: the file at hand was put back, not broken.
        const QString history =
            QString::fromUtf8(readFile(work.filePath(QStringLiteral("taluvoprint-historico.txt"))));
        EXPECT_FALSE(history.contains(QStringLiteral(" ERRO"))) << history.toStdString();
        EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("taluvoprint.lock"))))
            << "the lock is let go";
        if (c.signal == 0) {
            ending.start(QStringLiteral(TALUVOPRINT_PATH), {QStringLiteral("--end-running-copy")});
            ASSERT_TRUE(ending.waitForFinished(30000));
            EXPECT_EQ(ending.exitCode(), 1) << "1: no copy runs in the folder";
        }
    }
}

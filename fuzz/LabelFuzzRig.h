#pragma once

// In-memory doubles for running a label stage over arbitrary bytes: one printer that counts
// documents and the labels drawn on each, the tests' window and random numbers, and a file in
// a temporary folder that the stage renames as it would in the source tree.
#include "cycle/CycleProgress.h"
#include "cycle/FileClaims.h"
#include "cycle/PrintLog.h"
#include "labels/HeaderBarcodes.h"
#include "labels/LabelFile.h"
#include "labels/LabelStage.h"
#include "support/Doubles.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <vector>

namespace fuzzing {

inline void require(bool condition)
{
    if (!condition)
        std::abort();
}

class CountingPrinters : public Printers, public Canvas
{
public:
    std::vector<int> labelsPerDocument;
    int begun = 0;
    int ended = 0;
    QSize pictureSize;

    QStringList names() const override { return {QStringLiteral("Etiquetas")}; }
    void setCurrentIndex(int index) override { require(index == 0); }
    void setCurrentByName(const QString& name) override { require(name == QLatin1String("Etiquetas")); }
    void setPageLayout(const QString&, const QPageLayout&) override {}
    Canvas& beginDocument() override
    {
        require(!m_open);
        m_open = true;
        ++begun;
        labelsPerDocument.push_back(0);
        return *this;
    }
    void endDocument() override
    {
        if (m_open)
            ++ended;
        m_open = false;
    }
    void drawText(int, int, const QByteArray&, const QString&, int, bool) override { require(m_open); }
    void drawImage(int, int, const QImage& picture) override
    {
        require(m_open && picture.size() == pictureSize);
        ++labelsPerDocument.back();
    }

private:
    bool m_open = false;
};

struct Rig
{
    FakeCycleWindow window;
    PrintLog log;
    CountingPrinters printers;
    FixedRandom random;
    Journal journal{stateFolder().filePath(Journal::kFileName)};
    FileClaims claims{random, journal};
    HeaderBarcodes header;
    StopRequest stop; // never requested
    CycleProgress progress{stop};

    // The program's own files, the journal among them: one folder for every run.
    static QTemporaryDir& stateFolder()
    {
        static QTemporaryDir folder;
        return folder;
    }

    Rig()
    {
        for (FakeCycleWindow::Group& group : window.groups)
            group = {{QStringLiteral("Etiquetas")}, 0};
    }

    // Runs the stage over the bytes as the file `name` and checks what every label stage
    // guarantees: the file handled once under its new name, every document ended, the window
    // hidden at the end, no more rows than row blocks begun, and a count of whole rows.
    void run(LabelStage& stage, const QByteArray& bytes, const QString& name, const QString& newName,
             int linesPerRow, int labelsPerRow)
    {
        static QTemporaryDir folder;
        const QString path = folder.filePath(name);
        const QString renamed = folder.filePath(newName);
        {
            QFile file(path);
            require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }

        require(stage.run({path}, window.inputs()) == Stage::End::Completed);
        require(!QFile::exists(path) && QFile::remove(renamed));

        int lines = 0;
        QByteArray line;
        LabelFile walk = LabelFile::fromBytes(bytes);
        while (walk.readLine(line))
            ++lines;

        const qint32 total = stage.values().TOTAL;
        const int documents = static_cast<int>(printers.labelsPerDocument.size());
        require(total % labelsPerRow == 0 && total / labelsPerRow == documents);
        require(documents <= lines / linesPerRow + 1);
        require(printers.begun == documents && printers.ended == documents);
        for (const int labels : printers.labelsPerDocument)
            require(labels >= 1 && labels <= labelsPerRow);
        require(window.windowEvents.count(QStringLiteral("up")) <= lines &&
                window.windowEvents.count(QStringLiteral("hidden")) == 1);
        const bool failed = stage.values().failed();
        require(failed || (stage.values().LINHAS >= 0 && stage.values().LINHAS < linesPerRow));
        require(log.count() == (failed ? 1 : 2));
        require(log.text(0) == (failed ? QStringLiteral("Arquivo com erro ---------> ")
                                       : QStringLiteral("Arquivo processado -------> ")) +
                                   renamed);
        if (!failed)
            require(
                log.text(1).endsWith(QStringLiteral(" - Etiquetas impressas: ") + QString::number(total)));
    }
};

} // namespace fuzzing

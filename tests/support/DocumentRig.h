#pragma once

#include "cycle/CycleProgress.h"
#include "cycle/FileClaims.h"
#include "cycle/PrintLog.h"
#include "cycle/SharedWalk.h"
#include "platform/ProgramLauncher.h"
#include "settings/Settings.h"
#include "support/Doubles.h"
#include "support/FakePrograms.h"
#include "support/RecordingPrinters.h"
#include "support/TempTree.h"

#include <QStringList>

// What a document stage works with: a source tree, a destination folder, the window's controls,
// the print log, fixed random numbers and stand-in programs (Ghostscript, "sumatra.exe", "spool.exe").
// Printer names are captured as the cycle would: "Zebra" for shipping, "HP A4" for A4.
struct DocumentRig
{
    // programBound: how long a stand-in may run before it is ended as hung.
    explicit DocumentRig(std::chrono::milliseconds programBound = ProgramLauncher::kDefaultBound);

    TempTree source;
    TempTree destination;
    Settings settings;
    FakeCycleWindow window;
    PrintLog log;
    RecordingPrinters printers;
    FixedRandom random;
    // At the file system's time; settle() moves it on.
    FakeClock clock;
    FakePrograms fakes;
    TempTree state; // the program's own files, as its working folder holds them
    Journal journal{state.filePath(Journal::kFileName)};
    FileClaims claims{random, journal, clock};
    // Followed by the stages and the stand-in programs, as in the program.
    StopRequest stop;
    CycleProgress progress{stop};
    ProgramLauncher programs;
    SystemFolderTimeTrust folderTimes;
    // As the program searches: one listing until told that a stage may have changed the tree,
    // then only the folders that changed are read again.
    SharedWalk finder{clock, folderTimes};

    // The window's inputs, with the printer names captured into the settings.
    CycleInputs inputs() const;
    QStringList entries() const;
    // Moves the clock past the time a file the cycle looked at, empty ones included, waits
    // before it is taken: as a cycle that much later would see them. A file written and closed
    // while the finder watched is taken at the first look without it.
    void settle();
    QList<QStringList> calls() const { return fakes.calls(); }
};

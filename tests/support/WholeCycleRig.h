#pragma once

#include "engine/Engine.h"
#include "support/DocumentRig.h"

// The program's engine, every real stage in its cycle, over stand-in programs and recording
// printers; A4 pattern "boleto*" and shipping pattern "nf*". Tick it with cycle.TimerTimer(window).
struct WholeCycleRig : DocumentRig
{
    HeaderBarcodes header;
    ScriptedDialogs dialogs;
    RecordingDesktop desktop;
    Engine engine{{settings, log, header, window, printers, random, clock, finder, programs, dialogs, desktop,
                   claims, progress}};
    ProcessingCycle& cycle = engine.cycle();

    explicit WholeCycleRig(std::chrono::milliseconds programBound = ProgramLauncher::kDefaultBound)
        : DocumentRig(programBound)
    {
        settings.EXTENSOES[0] = QStringLiteral("boleto*");
        settings.EXTENSOES_COUNT = 1;
        settings.EXTENSOES2[0] = QStringLiteral("nf*");
        settings.EXTENSOES2_COUNT = 1;
    }

    QStringList programsCalled() const
    {
        QStringList names;
        for (const QStringList& call : calls())
            names << call.first();
        return names;
    }
};

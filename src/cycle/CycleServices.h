/*
 * Hands a cycle's stages one bundle of references; it owns nothing, so every object must exist
 * before it and outlive it.
 */
#pragma once

#include "app/settings/Settings.h"
#include "cycle/CycleWindow.h"
#include "cycle/FileFinder.h"
#include "cycle/PrintLog.h"
#include "documents/ProgramLauncher.h"
#include "platform/Printers.h"
#include "platform/Random.h"

// What the stages of a cycle work with.
struct CycleServices
{
    Settings& settings;
    CycleWindow& window;
    PrintLog& log;
    Printers& printers;
    Random& random;
    const ProgramLauncher& programs;
    FileFinder& finder;
};

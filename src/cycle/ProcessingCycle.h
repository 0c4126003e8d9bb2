#pragma once

#include "cycle/CycleControls.h"
#include "cycle/CycleDisplay.h"
#include "cycle/CycleInputs.h"
#include "cycle/FileFinder.h"
#include "cycle/Stage.h"
#include "cycle/WriteSettling.h"
#include "platform/Clock.h"
#include "platform/StopRequest.h"
#include "settings/Settings.h"

#include <QStringList>
#include <optional>

struct CycleStages
{
    Stage& labelPdf;
    Stage& fullProduto;
    Stage& fullProducto;
    Stage& alm;
    Stage& sgc;
    Stage& a4Documents;
    Stage& coupons;
    Stage& shippingDocuments;
};

// Told when a cycle begins, and when all its stages ran to their ends: none left out by a
// failure, a stop or a search that broke off.
class CycleListener
{
public:
    virtual ~CycleListener() = default;
    virtual void cycleBegins() = 0;
    virtual void everyStageRan() = 0;
};

// The masks of a pattern list: every ";"-separated part of each pattern, with ".pdf" added.
QStringList patternMasks(const Settings::Patterns& patterns, qint32 count);

// One run of the timer: the checks, the capture of the printer names, then the stages in their
// fixed order, each after its search, with the reach of their errors. Files still being
// written are left out of a stage's list until they have settled (see WriteSettling). A search
// that broke off ends the cycle with a SearchError, for the application's error box, once the
// stages it feeds have run.
class ProcessingCycle
{
public:
    // stop: once requested, no further stage runs.
    ProcessingCycle(Settings& settings, CycleDisplay& display, FileFinder& finder, const Clock& clock,
                    CycleStages stages, const StopRequest* stop = nullptr);

    // The checks, then the run: the whole tick on one thread.
    void TimerTimer(const CycleControls& controls);

    // The checks in their order, capturing the printer names into the settings; the inputs when
    // all pass, nothing after the first failure. Reads the controls and the settings: runs on
    // their thread. Whether the folders are there is left to run(): a look at a share whose
    // server is gone may take long, and must not hold the window.
    std::optional<CycleInputs> prepare(const CycleControls& controls);
    // The folder checks, then the stages over the inputs; touches neither the controls nor the
    // settings. False when a folder check failed, which searched nothing.
    bool run(const CycleInputs& inputs);

    void setListener(CycleListener* listener) { m_listener = listener; }

private:
    // Where a failed search is reported: at once, after the stage it feeds, or after the block.
    enum class SearchPairing
    {
        None,
        Stage,
        Block,
    };
    // What a stage's failure ends besides the stage.
    enum class FailureEnds
    {
        Stage,
        Block,
        Cycle,
    };
    struct Step
    {
        Stage& stage;
        bool runs;
        QStringList masks; // nothing to search when empty
        bool sorted;
        SearchPairing pairing;
        FailureEnds failureEnds;
    };
    struct Block
    {
        bool runs;
        std::vector<Step> steps;
    };

    std::vector<Block> blocks(const CycleInputs& inputs) const;
    // Runs the block's steps; false when a stage failure or a stop ends the whole cycle.
    bool runBlock(const Block& block, const CycleInputs& inputs);
    Stage::End runStage(Stage& stage, QStringList& paths, const CycleInputs& inputs);

    Settings& m_settings;
    CycleDisplay& m_display;
    FileFinder& m_finder;
    CycleStages m_stages;
    WriteSettling m_settling; // remembers the files it looked at from one cycle to the next
    const StopRequest* m_stop;
    CycleListener* m_listener = nullptr;
    bool m_everyStageRan = false; // in the cycle at hand
};

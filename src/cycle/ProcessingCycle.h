#pragma once

#include "app/settings/Settings.h"
#include "cycle/CycleWindow.h"
#include "cycle/FileFinder.h"
#include "cycle/Stage.h"

#include <QStringList>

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

// One run of the timer: the checks, the capture of the printer names, the searches, and the
// stages in their fixed order with the reach of their errors. Errors outside the stages'
// own guards leave TimerTimer as exceptions, for the application's error box.
class ProcessingCycle
{
public:
    ProcessingCycle(Settings& settings, CycleWindow& window, FileFinder& finder, CycleStages stages);

    void TimerTimer();

private:
    bool checksPass();
    Stage::End runStage(Stage& stage, const QStringList& paths);
    void firstBlock();
    void documentBlock();
    // Searches each mask into the list; a failure is kept for the caller to raise later.
    std::exception_ptr search(const QStringList& masks, QStringList& list, bool sorted);
    void searchOrThrow(const QString& mask, QStringList& list);

    Settings& m_settings;
    CycleWindow& m_window;
    FileFinder& m_finder;
    CycleStages m_stages;
};

#pragma once

#include "cycle/CycleControls.h"
#include "cycle/CycleDisplay.h"
#include "cycle/CycleInputs.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "support/GhostscriptName.h"
#include "support/QtPrinting.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>

// The main window as the cycle sees it, with its controls as plain fields, recording what the
// cycle tells it.
class FakeCycleWindow : public CycleControls, public CycleDisplay
{
public:
    struct Group
    {
        QStringList items;
        int selected = -1;
    };

    std::array<Group, 3> groups;
    QString origem;
    QString destino;
    QString ghost = kGhostscript;
    QString rule = QStringLiteral("Etiqueta + Danfe Simplificado");
    bool full = true;
    QStringList statusTexts;
    QStringList windowEvents; // "up" and "hidden", in order

    // Two printers in every group, the first selected.
    void selectTwoPrinters();
    // What a cycle would take from these controls once its checks passed.
    CycleInputs inputs() const;

    QStringList printerItems(PrinterGroup group) const override { return groups[index(group)].items; }
    int selectedPrinterIndex(PrinterGroup group) const override { return groups[index(group)].selected; }
    QString origemText() const override { return origem; }
    QString destinoText() const override { return destino; }
    QString ghostText() const override { return ghost; }
    QString ruleText() const override { return rule; }
    bool fullChecked() const override { return full; }
    void setStatus(const QString& text) override { statusTexts << text; }
    void bringUp() override { windowEvents << QStringLiteral("up"); }
    void minimizeAndHide() override { windowEvents << QStringLiteral("hidden"); }

    static int index(PrinterGroup group) { return static_cast<int>(group); }
};

// The time as the cycle sees it: the fixed time `at`, or else the real time moved by `ahead`, an
// hour unless told otherwise, which makes every file a test writes look long settled.
class FakeClock : public Clock
{
public:
    std::optional<QDateTime> at;
    std::chrono::seconds ahead{3600};
    QDateTime now() const override
    {
        return at ? *at : QDateTime::currentDateTimeUtc().addSecs(ahead.count());
    }
    void advance(std::chrono::seconds by)
    {
        if (at)
            at = at->addSecs(by.count());
        else
            ahead += by;
    }
};

// Answers questions from a script and records every message and question.
class ScriptedDialogs : public Dialogs
{
public:
    std::deque<bool> answers;
    std::deque<std::optional<QString>> folders;
    QStringList messages;
    QStringList errors;
    QStringList questions;                 // "title|text"
    QStringList printerSetups;             // printer names the setup dialog was opened for
    std::optional<QPageLayout> pageChosen; // what the setup dialog answers
    std::function<void()> duringError;     // runs while an error box is "open"

    void message(const QString& text) override { messages << text; }
    void error(const QString& text) override;
    bool askYesNo(const QString& title, const QString& text) override;
    std::optional<QString> selectFolder(const QString&) override;
    std::optional<QPageLayout> printerSetup(const QString& printerName) override
    {
        printerSetups << printerName;
        return pageChosen;
    }
};

class RecordingDesktop : public Desktop
{
public:
    QStringList openedFiles;
    QStringList openedUrls;
    void openFile(const QString& path) override { openedFiles << path; }
    void openUrl(const QString& url) override { openedUrls << url; }
};

// Draws fixed numbers and counts the reseeds.
class FixedRandom : public Random
{
public:
    quint32 number = 17;
    quint64 temp = 0xABCDEF0123456789ull & 0x7FFFFFFFFFFFFFFEull;
    std::deque<quint64> nextTemps; // drawn first, one each, before `temp`
    int reseeds = 0;

    void reseed() override { ++reseeds; }
    quint32 drawNameNumber() override { return number; }
    quint64 drawTempNumber() override
    {
        if (nextTemps.empty())
            return temp;
        const quint64 drawn = nextTemps.front();
        nextTemps.pop_front();
        return drawn;
    }
};

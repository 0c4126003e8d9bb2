#pragma once

#include "cycle/FileClaims.h"
#include "cycle/PrintLog.h"
#include "cycle/ProcessingCycle.h"

// The files the run before left unfinished whose stage no longer runs (the Full labels switched
// off, the document patterns cleared): once a cycle has run every stage, each is settled, so that
// the journal does not carry it for good and every file told as interrupted has its entry.
// - Nothing of it went out: it gets its found name back, as if never taken; its stage takes it
//   if it runs again.
// - A part of it went out, or may have: its entry names it as interrupted, and it keeps its new
//   name, so that it is not printed again by itself.
// - Gone from its folder: its entry says it cannot be printed, as for any unfinished file.
class LeftOverFiles : public CycleListener
{
public:
    LeftOverFiles(FileClaims& claims, PrintLog& log) : m_claims(claims), m_log(log) {}

    void cycleBegins() override { m_claims.cycleBegins(); }
    void everyStageRan() override;

private:
    FileClaims& m_claims;
    PrintLog& m_log;
};

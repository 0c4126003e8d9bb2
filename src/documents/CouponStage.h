#pragma once

#include "cycle/CycleDisplay.h"
#include "cycle/CycleProgress.h"
#include "cycle/FileClaims.h"
#include "cycle/PrintLog.h"
#include "cycle/Stage.h"
#include "platform/Programs.h"

// Hands each coupon file ("*.cup"), under its new name, with the shipping printer's name to
// the outside spooler "spool.exe", and deletes it once the spooler has taken it.
class CouponStage : public Stage
{
public:
    CouponStage(PrintLog& log, FileClaims& claims, const Programs& programs, CycleDisplay& display,
                CycleProgress& progress);

    End run(const QStringList& paths, const CycleInputs& inputs) override;

private:
    // The coupon's work from its new name on: one just claimed, or one the run before left.
    End handleClaimed(const QString& path, const QString& newName, int item, const QString& printer);

    PrintLog& m_log;
    FileClaims& m_claims;
    const Programs& m_programs;
    CycleDisplay& m_display;
    CycleProgress& m_progress;
};

#pragma once

#include "cycle/CycleServices.h"
#include "cycle/Stage.h"

// Hands each coupon file ("*.cup"), under its new name, with the shipping printer's name to
// the outside spooler "spool.exe", and deletes it once the spooler has taken it.
class CouponStage : public Stage
{
public:
    explicit CouponStage(CycleServices& services);

    End run(const QStringList& paths) override;

private:
    CycleServices& m_services;
};

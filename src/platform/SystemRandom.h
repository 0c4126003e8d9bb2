#pragma once

#include "platform/Random.h"

#include <random>

// Random numbers seeded from the system's millisecond tick count, so that files handled
// within the same tick get the same number.
class SystemRandom : public Random
{
public:
    void reseed() override;
    quint32 drawNameNumber() override;
    quint64 drawTempNumber() override;

private:
    std::mt19937_64 m_engine;
};

#pragma once

#include "platform/Random.h"

#include <cstdint>
#include <random>

// Random numbers seeded from the system's millisecond tick count, so that files handled
// within the same tick get the same number. Two copies on one shared folder reseed within the
// same tick when one change wakes both: the process and the machine are mixed in, so that their
// new names never meet, and a file the other copy took is never taken for one's own rename
// whose answer a share lost.
class SystemRandom : public Random
{
public:
    void reseed() override;
    // As reseed(), at a given tick of the system's millisecond count.
    void reseedAt(std::int64_t tick);
    quint32 drawNameNumber() override;
    quint64 drawTempNumber() override;

    static std::uint64_t seedOf(std::int64_t tick, std::int64_t process, std::uint64_t machine);

private:
    std::mt19937_64 m_engine;
};

#include "platform/SystemRandom.h"

#include <chrono>

void SystemRandom::reseed()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    m_engine.seed(static_cast<std::uint64_t>(ms.count()));
}

quint32 SystemRandom::drawNameNumber()
{
    return std::uniform_int_distribution<quint32>(0, 999999998u)(m_engine);
}

quint64 SystemRandom::drawTempNumber()
{
    return std::uniform_int_distribution<quint64>(0, 9223372036854775806ull)(m_engine);
}

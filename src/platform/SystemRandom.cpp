/*
 * Draws numbers from a Mersenne Twister whose whole state follows from tick, process number and
 * host name. The same three give the same sequence again, so a number depends on how many draws
 * came before it since the reseed.
 */
#include "platform/SystemRandom.h"

#include <QCoreApplication>
#include <QHash>
#include <QSysInfo>
#include <chrono>

std::uint64_t SystemRandom::seedOf(std::int64_t tick, std::int64_t process, std::uint64_t machine)
{
    constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ull; // odd: every process number its own
    return static_cast<std::uint64_t>(tick) ^ (static_cast<std::uint64_t>(process) * kSpread) ^
           (machine << 1);
}

void SystemRandom::reseed()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    reseedAt(ms.count());
}

void SystemRandom::reseedAt(std::int64_t tick)
{
    // Worked out once and kept: the host name's hash serves every later reseed of this process.
    static const std::uint64_t machine = qHash(QSysInfo::machineHostName(), 0);
    m_engine.seed(seedOf(tick, QCoreApplication::applicationPid(), machine));
}

quint32 SystemRandom::drawNameNumber()
{
    return std::uniform_int_distribution<quint32>(0, 999999998u)(m_engine);
}

quint64 SystemRandom::drawTempNumber()
{
    return std::uniform_int_distribution<quint64>(0, 9223372036854775806ull)(m_engine);
}

#pragma once

#include <QDateTime>

// The time of day, as the cycle judges how long ago a file was written.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

// The one system clock, for those that take a clock only so that tests can set it.
inline const Clock& systemClock()
{
    static const SystemClock clock;
    return clock;
}

#pragma once

#include <QtGlobal>

// The random numbers of new file names, reseeded from the millisecond clock before each file.
class Random
{
public:
    virtual ~Random() = default;

    virtual void reseed() = 0;

    // A whole number from 0 to 999999998.
    virtual quint32 drawNameNumber() = 0;

    // A whole number from 0 to 2^63 - 2.
    virtual quint64 drawTempNumber() = 0;
};

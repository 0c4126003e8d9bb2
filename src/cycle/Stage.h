#pragma once

#include "cycle/CycleInputs.h"

#include <QStringList>

// One stage of the processing cycle. Errors while a file is handled are caught inside the
// stage, logged on the file's entry, and end the stage; the cycle decides what else they end.
class Stage
{
public:
    enum class End
    {
        Completed,
        Failed,
    };

    virtual ~Stage() = default;
    virtual End run(const QStringList& paths, const CycleInputs& inputs) = 0;
};

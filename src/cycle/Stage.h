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
        // A stop was requested: the files not begun, and one whose program the stop ended
        // before anything of it was printed, are left as they were found.
        Stopped,
    };

    virtual ~Stage() = default;
    virtual End run(const QStringList& paths, const CycleInputs& inputs) = 0;
};

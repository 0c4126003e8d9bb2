#pragma once

#include "cycle/HandledName.h"
#include "platform/Random.h"

// Reseeds from the clock and forms the file's new name in its own folder.
inline QString drawHandledName(Random& random, const QString& path, FileKind kind)
{
    random.reseed();
    return handledName(path, kind, random.drawNameNumber());
}

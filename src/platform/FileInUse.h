#pragma once

#include <QString>

// Whether another program holds the file open for writing, where the system can tell: on
// Windows a writer's open file refuses a reader that denies writing. Elsewhere nothing tells,
// and the answer is no.
bool isOpenForWritingElsewhere(const QString& path);

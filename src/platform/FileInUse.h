#pragma once

#include <QString>

// Whether another program holds the file open for writing, where the system can tell: on
// Windows a writer's open file refuses a reader that denies writing; on Linux a read lease is
// refused while anyone has the file open for writing. Where nothing tells (another system, a
// file system without leases, a file of another user), the answer is no.
bool isOpenForWritingElsewhere(const QString& path);

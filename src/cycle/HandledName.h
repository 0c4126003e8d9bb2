#pragma once

#include "platform/Random.h"

#include <QString>
#include <QtGlobal>

// The kinds of file a stage handles; each gets its own form of new name.
enum class FileKind
{
    LabelPdf,
    Full,
    Alm,
    Sgc,
    A4Document,
    Coupon,
    ShippingDocument,
};

// The name a handled file gets in its own folder: the path with its last characters replaced
// by "processado", the number and the kind's lower-case extension.
QString handledName(const QString& path, FileKind kind, quint32 number);

// Reseeds from the clock and forms the file's new name with the number drawn.
QString drawHandledName(Random& random, const QString& path, FileKind kind);

// What every new name holds, and what tells a handled file from a new one.
inline const QString kHandledMark = QStringLiteral("processado");

// True when the path holds kHandledMark anywhere, letter case significant.
bool isHandledPath(const QString& path);

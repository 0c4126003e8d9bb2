#pragma once

#include <QDir>
#include <QString>

// The folder's path followed by exactly one separator, as the paths of its entries begin: a
// folder typed or picked with a separator at its end ("/srv/envios/", "E:\") gets no second.
inline QString entryPrefix(const QString& folder)
{
    QString prefix = QDir::fromNativeSeparators(folder);
    while (prefix.endsWith(QLatin1Char('/')))
        prefix.chop(1);
    return QDir::toNativeSeparators(prefix + QLatin1Char('/'));
}

// The path of an entry named `name` in the folder.
inline QString pathIn(const QString& folder, const QString& name)
{
    return entryPrefix(folder) + name;
}

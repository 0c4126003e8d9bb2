#pragma once

#include "cycle/FileFinder.h"

// Walks the folder tree on every search.
class TreeSearch : public FileFinder
{
public:
    SearchResult find(const QString& folder, const QStringList& masks) override;
};

#pragma once

#include "cycle/FileFinder.h"

// Walks the folder tree on every search.
class TreeSearch : public FileFinder
{
public:
    void find(const QString& folder, const QString& mask, QStringList& found) override;
};

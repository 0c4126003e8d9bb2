#pragma once

#include <QString>

// What the desktop session offers: opening files and web addresses with the user's programs.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // Opens the file with the program associated with its type; the result is not examined.
    virtual void openFile(const QString& path) = 0;
    virtual void openUrl(const QString& url) = 0;
};

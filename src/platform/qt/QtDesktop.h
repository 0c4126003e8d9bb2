#pragma once

#include "platform/Desktop.h"

// Files and web addresses opened by the desktop's own programs.
class QtDesktop : public Desktop
{
public:
    void openFile(const QString& path) override;
    void openUrl(const QString& url) override;
};

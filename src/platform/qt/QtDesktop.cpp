#include "platform/qt/QtDesktop.h"

#include <QDesktopServices>
#include <QUrl>

void QtDesktop::openFile(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtDesktop::openUrl(const QString& url)
{
    QDesktopServices::openUrl(QUrl(url));
}

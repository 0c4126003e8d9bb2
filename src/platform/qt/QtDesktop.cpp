#include "platform/qt/QtDesktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

namespace {

// The desktop's services belong to the application's thread; the log's actions run on the
// engine's.
void openOnApplicationThread(const QUrl& url)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [url] { QDesktopServices::openUrl(url); });
}

} // namespace

void QtDesktop::openFile(const QString& path)
{
    openOnApplicationThread(QUrl::fromLocalFile(path));
}

void QtDesktop::openUrl(const QString& url)
{
    openOnApplicationThread(QUrl(url));
}

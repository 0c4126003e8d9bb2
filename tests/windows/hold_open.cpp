// hold_open <file> <seconds>: opens the file for writing, as a program that is still saving it
// does, writes nothing, and closes it after the given time. Says "open" once it holds it.
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    QFile file(arguments.at(1));
    if (!file.open(QIODevice::Append))
        return 1;
    std::puts("open");
    std::fflush(stdout);
    QThread::sleep(static_cast<unsigned long>(arguments.at(2).toInt()));
    return 0;
}

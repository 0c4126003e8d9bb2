/*
 * Builds a tree of empty files on disk and returns its root, reusing an earlier one only if its
 * marker file shows that it was finished.
 */
#include "BenchTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString handledTree(const QString& parent, int files)
{
    const QString root = QDir(parent).filePath(QStringLiteral("handled-%1").arg(files));
    const QString done = QDir(root).filePath(QStringLiteral(".complete"));
    if (QFileInfo::exists(done))
        return root;
    // Without the marker the tree may be half built, so it is cleared and made afresh.
    QDir(root).removeRecursively();

    const QStringList names{"%1_processado%2.pdf",          "%1_etiqueta.processado%2.pdf",
                            "%1_danfe.processado%2.pdf",    "loja%1_produtos_processado%2.txt",
                            "loja%1_productos_processado%2.txt", "%1_processado%2.alm",
                            "%1_processado%2.sgc",          "boleto%1.processado%2.pdf",
                            "nota%1.processado%2.pdf",      "envio%1.processado%2.pdf"};
    const int perDay = 50;
    for (int i = 0; i < files; ++i) {
        const int day = i / perDay;
        // Adding 100 per 336 days keeps folders distinct once the months wrap: file 16800 is day
        // 336 and goes to 2025/01/101, not back to 001.
        const QString folder = QStringLiteral("%1/2025/%2/%3").arg(root).arg(day / 28 % 12 + 1, 2, 10, QLatin1Char('0'))
                                   .arg(day % 28 + 1 + day / 336 * 100, 3, 10, QLatin1Char('0'));
        if (i % perDay == 0)
            QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(names.at(i % names.size()).arg(i).arg(i * 7919 % 999999999)));
        file.open(QIODevice::WriteOnly);
    }
    // Made last, so an interrupted build leaves no marker.
    QFile(done).open(QIODevice::WriteOnly);
    return root;
}

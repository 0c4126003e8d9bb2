/*
 * Keeps the size and modification time of printed files in a hash, loaded from a text file at
 * construction and written back whole after each change. remember stores a stamp such as stampOf
 * gives, and printed compares it with the file's present one, dropping the entry when they differ.
 */
#include "cycle/UnrenamedPrints.h"

#include "cycle/LineEscape.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStringDecoder>

Q_LOGGING_CATEGORY(lcUnrenamed, "taluvo.unrenamed", QtInfoMsg)

// A line: size, a tab, modification time, a tab, the escaped path.
UnrenamedPrints::UnrenamedPrints(QString path) : m_path(std::move(path))
{
    if (m_path.isEmpty())
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.atEnd()) {
        // A decoder remembers an error, so each line gets its own and a damaged one does not spoil
        // those after it.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString line = utf8.decode(file.readLine());
        if (utf8.hasError() || !line.endsWith(QLatin1Char('\n')))
            continue; // damaged, or cut short
        const QStringList fields = line.chopped(1).split(QLatin1Char('\t'));
        bool sizeOk = false;
        bool timeOk = false;
        // value() gives an empty string for a missing field, whose conversion fails, so a short
        // line is refused below without a check here.
        Stamp stamp{fields.value(0).toLongLong(&sizeOk), fields.value(1).toLongLong(&timeOk)};
        const std::optional<QString> filePath = unescapedLine(fields.value(2));
        if (fields.size() == 3 && sizeOk && timeOk && filePath && !filePath->isEmpty())
            m_files.insert(*filePath, stamp);
    }
}

std::optional<UnrenamedPrints::Stamp> UnrenamedPrints::stampOf(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return std::nullopt;
    return Stamp{info.size(), info.lastModified().toMSecsSinceEpoch()};
}

bool UnrenamedPrints::printed(const QString& file)
{
    const auto known = m_files.constFind(file);
    if (known == m_files.cend())
        return false;
    // A file that is gone has no stamp, which equals none, so it is forgotten too.
    if (stampOf(file) == *known)
        return true;
    forget(file);
    return false;
}

void UnrenamedPrints::remember(const QString& file, Stamp stamp)
{
    m_files.insert(file, stamp);
    save();
}

void UnrenamedPrints::forget(const QString& file)
{
    if (m_files.remove(file))
        save();
}

void UnrenamedPrints::save() const
{
    if (m_path.isEmpty())
        return;
    // QSaveFile replaces the old file only on commit, so a failed write leaves the last good one.
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly)) {
        // The path is filled in last, since a later arg() would take a "%1" inside it for a place
        // marker.
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
            file.write(QStringLiteral("%1\t%2\t%3\n")
                           .arg(it->size)
                           .arg(it->modified)
                           .arg(escapedForLine(it.key()))
                           .toUtf8());
        if (file.commit())
            return;
    }
    qCWarning(lcUnrenamed) << "cannot write" << m_path << file.errorString();
}

#pragma once

#include <QHash>
#include <QString>
#include <optional>

// Documents that were printed but refused their new name (a read-only share, a viewer holding
// the file): their name still says they are new, so without this memory every cycle would print
// them again. A file is known by its path, size and modification time; one that changed since is
// a new document. The memory is kept in a file beside the print history, so a restart does not
// print them again either.
class UnrenamedPrints
{
public:
    static inline const QString kFileName = QStringLiteral("taluvoprint-impressos-sem-novo-nome.txt");

    // What tells a printed file from a changed one.
    struct Stamp
    {
        qint64 size = -1;
        qint64 modified = 0; // ms since the epoch
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    // path: the file the memory is kept in; empty keeps it in memory only. Reads what the file
    // holds; lines that make no sense are left out.
    explicit UnrenamedPrints(QString path = {});

    static std::optional<Stamp> stampOf(const QString& file);

    // True when the file was printed as it is now; a file that changed since is forgotten.
    bool printed(const QString& file);
    void remember(const QString& file, Stamp stamp);
    void forget(const QString& file);

private:
    void save() const;

    QString m_path;
    QHash<QString, Stamp> m_files;
};

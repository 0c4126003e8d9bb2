#pragma once

#include <QString>
#include <array>

// The user's settings values, one instance for the whole program.
struct Settings
{
    static constexpr int kPatternSlots = 101;
    using Patterns = std::array<QString, kPatternSlots>;

    QString GS;
    QString REGRA;
    QString PRN;
    QString PRNFULL;
    QString PRNA4;
    QString ORIGEM;
    QString DESTINO;
    QString FULL;
    Patterns EXTENSOES;
    qint32 EXTENSOES_COUNT = 0;
    Patterns EXTENSOES2;
    qint32 EXTENSOES2_COUNT = 0;
};

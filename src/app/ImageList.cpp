/*
 * Gives each Index its icon; the list below must follow the enum's order, and at() throws for a
 * value outside 0 to 3.
 */
#include "app/ImageList.h"

#include <array>

QIcon ImageList::icon(Index index)
{
    static const std::array<QString, 4> files{
        QStringLiteral(":/images/list-salvar.svg"),
        QStringLiteral(":/images/list-limpar.svg"),
        QStringLiteral(":/images/list-reimprimir.svg"),
        QStringLiteral(":/images/list-ajuda.svg"),
    };
    return QIcon(files.at(static_cast<std::size_t>(index)));
}

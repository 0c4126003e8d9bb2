#pragma once

#include <QString>

// The web addresses the window's pictures open in the user's browser.
namespace WebAddresses {

// Image2, the maker's picture in the header.
inline const QString kMakerSite = QStringLiteral("https://www.taluvo.com.br/");
// Image3, the promotional picture beside the print log.
inline const QString kShopHome = QStringLiteral("https://loja.taluvo.com.br/");
// Image6, the product picture of the help tab "Produtos para o Full".
inline const QString kShopLabelProducts = QStringLiteral("https://loja.taluvo.com.br/etiquetas-adesivas/");

} // namespace WebAddresses

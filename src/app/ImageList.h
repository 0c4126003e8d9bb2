#pragma once

#include <QIcon>
#include <QString>

// The window's one list of 16 x 16 button pictures.
namespace ImageList {

enum Index
{
    Salvar = 0,
    Limpar = 1,
    Reimprimir = 2,
    Ajuda = 3, // also on both "Localizar" buttons
};

inline constexpr int kPictureSize = 16;

QIcon icon(Index index);

} // namespace ImageList

// The window's larger pictures, as resource paths of their SVG drawings.
namespace Pictures {

inline const QString kAppIcon = QStringLiteral(":/images/app-icon.svg");
inline const QString kTrayIcon = QStringLiteral(":/images/tray-icon.svg");
inline const QString kMakerLogo = QStringLiteral(":/images/maker-logo.svg");
inline const QString kShopBanner = QStringLiteral(":/images/shop-banner.svg");
inline const QString kHelpFullLabels = QStringLiteral(":/images/help-full-labels.svg");
inline const QString kHelpShipping = QStringLiteral(":/images/help-shipping.svg");
inline const QString kProductFullLabels = QStringLiteral(":/images/product-full-labels.svg");
inline const QString kProductShippingLabels = QStringLiteral(":/images/product-shipping-labels.svg");

} // namespace Pictures

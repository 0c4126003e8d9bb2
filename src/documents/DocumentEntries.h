#pragma once

#include <QString>

// Print log texts written by the document stages. Entry prefixes are 28 characters long, so
// that the path can be taken back from the 29th character on; the coupon's is one shorter.
namespace DocumentEntries {

inline const QString kProcessed = QStringLiteral("Arquivo processado -------> ");
inline const QString kFaulty = QStringLiteral("Arquivo com erro ---------> ");
inline const QString kLabelHalf = QStringLiteral("--- Etiqueta -------------> ");
inline const QString kDanfeHalf = QStringLiteral("--- Danfe Simplificado  --> ");
inline const QString kA4Document = QStringLiteral("--- Documento A4 ---------> ");
inline const QString kShippingDocument = QStringLiteral("--- Impressora de Envios -> ");
inline const QString kCoupon = QStringLiteral("--- Cupom ALMOXARIFADO --> ");

inline QString vanished(const QString& path)
{
    return QStringLiteral("Arquivo ") + path + QStringLiteral(" não pode ser impresso.");
}

} // namespace DocumentEntries

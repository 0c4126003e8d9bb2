#pragma once

#include <QString>

// The texts the print log is made of. An entry that names a file is a prefix of 28 characters
// and the path, so that reprint and double-click take the path back from the 29th character
// on; the coupon's prefix is one shorter. Error texts begin with a blank and are appended to
// the entry of the file whose handling failed.
namespace LogTexts {

inline constexpr qsizetype kPrefixLength = 28;

inline const QString kProcessed = QStringLiteral("Arquivo processado -------> ");
inline const QString kFaulty = QStringLiteral("Arquivo com erro ---------> ");
inline const QString kLabelHalf = QStringLiteral("--- Etiqueta -------------> ");
inline const QString kDanfeHalf = QStringLiteral("--- Danfe Simplificado  --> ");
inline const QString kFullLabels = QStringLiteral("--- Etiquetas Full -------> ");
inline const QString kAlmLabels = QStringLiteral("--- Etiquetas ALMOXARIFADO> ");
inline const QString kSgcLabels = QStringLiteral("--- Etiquetas SGC --------> ");
inline const QString kA4Document = QStringLiteral("--- Documento A4 ---------> ");
inline const QString kShippingDocument = QStringLiteral("--- Impressora de Envios -> ");
inline const QString kCoupon = QStringLiteral("--- Cupom ALMOXARIFADO --> ");
inline const QString kLabelsPrinted = QStringLiteral(" - Etiquetas impressas: ");

inline const QString kProcessError = QStringLiteral(" ERRO AO PROCESSAR");
inline const QString kLabelProcessError = QStringLiteral(" ERRO AO PROCESSAR ETIQUETA");
inline const QString kDanfeProcessError = QStringLiteral(" ERRO AO PROCESSAR DANFE");
inline const QString kLabelPrintError = QStringLiteral(" ERRO AO IMPRIMIR ETIQUETA");
inline const QString kDanfePrintError = QStringLiteral(" ERRO AO IMPRIMIR DANFE");
inline const QString kFullError = QStringLiteral(" ERRO AO IMPRIMIR ETIQUETAS DO FULL");
inline const QString kAlmError = QStringLiteral(" ERRO AO IMPRIMIR ETIQUETAS DO QUONDEX ALMOXARIFADO");
inline const QString kSgcError = QStringLiteral(" ERRO AO IMPRIMIR ETIQUETAS DO SGC");
inline const QString kA4Error = QStringLiteral(" ERRO AO IMPRIMIR DOCUMENTO A4");
inline const QString kCouponError = QStringLiteral(" ERRO AO IMPRIMIR CUPOM DO QUONDEX ALMOXARIFADO");
inline const QString kShippingError = QStringLiteral(" ERRO AO IMPRIMIR ETIQUETA DE ENVIO");
inline const QString kReprintError = QStringLiteral(" ERRO AO REIMPRIMIR");
// The file refused its new name (held open elsewhere, a read-only folder): it was not handled.
inline const QString kRenameError = QStringLiteral(" ERRO AO RENOMEAR O ARQUIVO");
// Added to an error text when the program was ended for outliving its time bound.
inline const QString kTimedOut = QStringLiteral(" (NÃO TERMINOU A TEMPO)");

// A listed file that had vanished by its turn.
inline QString vanished(const QString& path)
{
    return QStringLiteral("Arquivo ") + path + QStringLiteral(" não pode ser impresso.");
}

// The error text, with the time-out note when the program was ended for outliving its bound.
inline QString failure(const QString& errorText, bool timedOut)
{
    return timedOut ? errorText + kTimedOut : errorText;
}

} // namespace LogTexts

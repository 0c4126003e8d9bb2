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
// A reprint the run before handed over and never saw end: it is not sent again by itself.
inline const QString kReprint = QStringLiteral("--- Reimpressão ----------> ");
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
// A record of the print journal could not be written (a full disk): the cycles stop, and the
// file at hand is put back, or left for the next start when part of it went out.
inline const QString kJournalError = QStringLiteral(" ERRO AO GRAVAR O DIÁRIO DE IMPRESSÃO");
// A file the run before left half done, a part of which it handed over without seeing its end:
// never printed again by itself, so the entry tells the user to look and reprint.
inline const QString kInterrupted = QStringLiteral(" INTERROMPIDO: PODE TER SIDO IMPRESSO");
// Added to an error text when the program was ended for outliving its time bound.
inline const QString kTimedOut = QStringLiteral(" (NÃO TERMINOU A TEMPO)");

// A listed file that had vanished by its turn.
inline QString vanished(const QString& path)
{
    return QStringLiteral("Arquivo ") + path + QStringLiteral(" não pode ser impresso.");
}

// Joins an error text and its cause, such as a missing program.
inline const QString kCauseSeparator = QStringLiteral(": ");

// A share did not tell whether it gave the file its new name: the next cycles find out, and
// print it once if it has.
inline const QString kRenameUnsettled =
    kRenameError + kCauseSeparator +
    QStringLiteral("a pasta não confirmou a troca de nome; o arquivo será conferido nos próximos ciclos");

// Every error text a stage or the journal appends to a file's entry.
inline const QString* const kErrorTexts[] = {
    &kProcessError,  &kLabelProcessError, &kDanfeProcessError, &kLabelPrintError, &kDanfePrintError,
    &kFullError,     &kAlmError,          &kSgcError,          &kA4Error,         &kCouponError,
    &kShippingError, &kRenameError,       &kReprintError,      &kJournalError,
};

// The path an entry names: its text from the 29th character on, less the texts appended to it
// (errors with their causes, the time-out note, "INTERROMPIDO"), so that a reprint or a
// double-click of any entry reaches its file.
inline QString pathOf(const QString& entryText)
{
    QString path = entryText.mid(kPrefixLength);
    for (bool cut = true; cut;) {
        cut = false;
        for (const QString* appended : {&kInterrupted, &kTimedOut}) {
            if (path.endsWith(*appended)) {
                path.chop(appended->size());
                cut = true;
            }
        }
        for (const QString* error : kErrorTexts) {
            const qsizetype withCause = path.lastIndexOf(*error + kCauseSeparator);
            if (withCause >= 0) {
                path.truncate(withCause);
                cut = true;
            } else if (path.endsWith(*error)) {
                path.chop(error->size());
                cut = true;
            }
        }
    }
    return path;
}

// What a program that could not be found is told as: which program, where it was looked for and
// what to do. `label` names the helper ("Ghostscript", "SumatraPDF"); `program` is what was asked for.
inline QString missingProgram(const QString& label, const QString& program, const QString& where)
{
    const QString name = program.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    const QString named = label == name ? name : label + QStringLiteral(" (") + name + QLatin1Char(')');
    QString advice;
    if (label == QLatin1String("Ghostscript"))
        advice = QStringLiteral("instale-o ou escolha outro em Ghostscript");
    else if (label == QLatin1String("SumatraPDF"))
        advice = QStringLiteral("instale-o ou coloque o SumatraPDF.exe na pasta de trabalho");
    else
        advice = QStringLiteral("coloque-o na pasta do programa ou na pasta de trabalho");
    return named + QStringLiteral(" não encontrado ") + where + QStringLiteral(": ") + advice;
}

// The error text, with the time-out note when the program was ended for outliving its bound.
inline QString failure(const QString& errorText, bool timedOut)
{
    return timedOut ? errorText + kTimedOut : errorText;
}

} // namespace LogTexts

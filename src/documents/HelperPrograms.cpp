/*
 * Describes the outside programs that printing needs and words the Portuguese notices for one that
 * is not found. needed picks helpers by the Ghostscript setting, missing keeps those that Programs
 * cannot resolve, and shortText and explanation turn one into a short line and an HTML text. named
 * makes a description again from a label and a program name.
 */
#include "documents/HelperPrograms.h"

#include <QDir>

namespace {

const QString kNoCropping = QStringLiteral("sem recortes");

HelperProgram ghostscript(const QString& program)
{
    return {QStringLiteral("Ghostscript"), program,
            QStringLiteral("separar cada etiqueta de envio em etiqueta e DANFE"),
            QStringLiteral("https://ghostscript.com/releases/gsdnld.html")};
}

HelperProgram sumatra()
{
    return {QStringLiteral("SumatraPDF"), QStringLiteral("sumatra.exe"),
            QStringLiteral("imprimir os arquivos PDF: etiquetas, DANFEs e documentos"),
            QStringLiteral("https://www.sumatrapdfreader.org/download-free-pdf-viewer")};
}

HelperProgram spooler()
{
    return {QStringLiteral("spool.exe"), QStringLiteral("spool.exe"),
            QStringLiteral("enviar os cupons do Quondex Almoxarifado à impressora"), QString()};
}

} // namespace

namespace HelperPrograms {

QList<HelperProgram> needed(const QString& ghostText)
{
    QList<HelperProgram> helpers;
    // Any text but this exact one is taken as the program to look for.
    if (ghostText != kNoCropping)
        helpers << ghostscript(ghostText);
    helpers << sumatra();
    return helpers;
}

HelperProgram named(const QString& label, const QString& program)
{
    if (label == QLatin1String("Ghostscript"))
        return ghostscript(program);
    // The program passed in is ignored here, as the description has its own fixed one.
    if (label == QLatin1String("SumatraPDF"))
        return sumatra();
    // Any other label borrows the spooler's purpose and its lack of a page, so explanation asks
    // for the program to be put in the working folder.
    HelperProgram helper = spooler();
    helper.label = label;
    helper.program = program;
    return helper;
}

QList<HelperProgram> missing(const Programs& programs, const QList<HelperProgram>& helpers)
{
    QList<HelperProgram> absent;
    for (const HelperProgram& helper : helpers)
        if (programs.resolve(helper.program).isEmpty())
            absent << helper;
    return absent;
}

QString shortText(const HelperProgram& helper)
{
    return helper.label + QStringLiteral(" não encontrado: clique aqui");
}

QString explanation(const HelperProgram& helper, const QString& workingFolder)
{
    // The result is HTML, so the folder and label are escaped; purpose and page go in as they are
    // and must already be fit for HTML.
    const QString folder = QDir::toNativeSeparators(workingFolder).toHtmlEscaped();
    // Passing both values in one arg() call keeps a "%2" inside the label from being replaced.
    QString text = QStringLiteral("<p><b>O %1 não foi encontrado neste computador.</b> Ele é necessário para %2.</p>")
                       .arg(helper.label.toHtmlEscaped(), helper.purpose);
    if (!helper.page.isEmpty()) {
        // The single arg() fills both places, the link's target and its visible text.
        text += QStringLiteral("<p>Baixe-o gratuitamente pela página oficial:<br><a href=\"%1\">%1</a></p>")
                    .arg(helper.page);
        text += helper.label == QLatin1String("SumatraPDF")
                    ? QStringLiteral("<p>Instale-o, ou salve o arquivo baixado na pasta de trabalho:<br>%1</p>").arg(folder)
                    : QStringLiteral("<p>Instale-o com as opções que o instalador sugere.</p>");
    } else {
        text += QStringLiteral("<p>Coloque o %1 na pasta de trabalho:<br>%2</p>").arg(helper.label.toHtmlEscaped(), folder);
    }
    text += QStringLiteral("<p>Depois, clique em \"Verificar novamente\".</p>");
    return text;
}

} // namespace HelperPrograms

#include "cycle/PrintLogActions.h"

#include "cycle/LogTexts.h"

#include <QFileInfo>

PrintLogActions::PrintLogActions(PrintLog& log, const Settings& settings, const Programs& programs,
                                 Dialogs& dialogs, Desktop& desktop)
    : m_log(log), m_settings(settings), m_programs(programs), m_dialogs(dialogs), m_desktop(desktop)
{
}

void PrintLogActions::btnReimprimirClick()
{
    bool anyTicked = false;
    const int count = m_log.count();
    for (int i = 0; i < count; ++i) {
        if (!m_log.isTicked(i))
            continue;
        anyTicked = true;
        try {
            // What SumatraPDF makes of the path is not examined; only a failed start or a hang
            // is an error.
            if (printPdf(m_programs, m_settings.PRN, PrintLog::pathOf(m_log.text(i))).timedOut) {
                m_log.appendText(i, LogTexts::failure(LogTexts::kReprintError, true));
                return;
            }
        } catch (const std::exception&) {
            m_log.appendText(i, LogTexts::kReprintError);
            return;
        }
    }
    if (!anyTicked)
        m_dialogs.message(QStringLiteral("Selecione um item na lista para fazer a reimpressão do mesmo!"));
}

void PrintLogActions::btnLimparClick()
{
    if (m_dialogs.askYesNo(QStringLiteral("Limpar Seleção"),
                           QStringLiteral("Você realmente limpar as informações do registro de impressão ?")))
        m_log.clear();
}

void PrintLogActions::lstPrintDblClick(int selected)
{
    if (selected < 0 || selected >= m_log.count() || m_log.text(selected).isEmpty())
        return;
    const QString path = PrintLog::pathOf(m_log.text(selected));
    m_log.add(path);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        m_desktop.openFile(path);
}

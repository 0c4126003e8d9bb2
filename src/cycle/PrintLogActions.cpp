#include "cycle/PrintLogActions.h"

#include <QFileInfo>

PrintLogActions::PrintLogActions(PrintLog& log, const Settings& settings, const ProgramLauncher& programs,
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
            // What SumatraPDF makes of the path is not examined; only a failed start is an error.
            m_programs.ExecutarPrograma(QStringLiteral("sumatra.exe"),
                                        {QStringLiteral("-print-to"), m_settings.PRN,
                                         PrintLog::pathOf(m_log.text(i))});
        } catch (const std::exception&) {
            m_log.appendText(i, QStringLiteral(" ERRO AO REIMPRIMIR"));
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
    if (!path.isEmpty() && QFileInfo::exists(path))
        m_desktop.openFile(path);
}

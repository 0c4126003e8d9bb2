#include "cycle/PrintLogActions.h"

#include "cycle/LogTexts.h"

#include <QFileInfo>
#include <QScopeGuard>

PrintLogActions::PrintLogActions(PrintLog& log, const Settings& settings, const Programs& programs,
                                 Dialogs& dialogs, Desktop& desktop, FileClaims& claims)
    : m_log(log), m_settings(settings), m_programs(programs), m_dialogs(dialogs), m_desktop(desktop),
      m_claims(claims)
{
}

namespace {

int indexOf(const PrintLog& log, const PrintLogActions::Reprint::Entry& entry)
{
    const int count = log.count();
    if (entry.index < count && log.text(entry.index) == entry.text)
        return entry.index;
    for (int i = 0; i < count; ++i)
        if (log.text(i) == entry.text)
            return i;
    return -1;
}

} // namespace

void PrintLogActions::btnReimprimirClick()
{
    if (const std::optional<Reprint> asked = reprintAsked())
        reprint(*asked);
}

std::optional<PrintLogActions::Reprint> PrintLogActions::reprintAsked(const std::function<bool(int)>& shown)
{
    Reprint asked{{}, m_settings.PRN};
    const int count = m_log.count();
    for (int i = 0; i < count; ++i) {
        if (!m_log.isTicked(i) || (shown && !shown(i)))
            continue;
        // A label PDF's uncropped source, a warehouse file's own text: its details are what
        // prints.
        if (m_log.endOfGroup(i) > i + 1)
            continue;
        asked.entries.append({i, m_log.text(i)});
    }
    if (asked.entries.isEmpty()) {
        m_dialogs.message(QStringLiteral("Selecione um item na lista para fazer a reimpressão do mesmo!"));
        return std::nullopt;
    }
    return asked;
}

void PrintLogActions::reprint(const Reprint& reprint)
{
    for (const Reprint::Entry& entry : reprint.entries) {
        const int i = indexOf(m_log, entry);
        if (i < 0)
            continue; // taken back or cleared since it was ticked
        const QString text = m_log.text(i);
        const QString file = PrintLog::pathOf(text);
        // A label half prints again as it printed first, at its own size; a document shrinks to
        // the paper as before.
        const bool half = text.startsWith(LogTexts::kLabelHalf) || text.startsWith(LogTexts::kDanfeHalf);
        const Journal::Id record = m_claims.reprinting(file, reprint.printer);
        bool stopped = false;
        const auto ended = qScopeGuard([&] {
            if (!stopped)
                m_claims.reprinted(record);
        });
        try {
            const ProgramResult printed =
                printPdf(m_programs, reprint.printer, file, half ? PdfScale::OwnSize : PdfScale::ShrinkToFit);
            // Ended by the program's end, it may have printed: left open, the next start names
            // it as a kill's would be.
            if (printed.stopped) {
                stopped = true;
                return;
            }
            // A print command that says it could not print, hung or was killed did not print.
            if (!printed.succeeded()) {
                m_log.appendText(i, LogTexts::failure(LogTexts::kReprintError, printed.timedOut));
                return;
            }
        } catch (const std::exception&) {
            m_log.appendText(i, LogTexts::kReprintError);
            return;
        }
    }
}

void PrintLogActions::btnLimparClick()
{
    if (clearConfirmed())
        m_log.clear();
}

bool PrintLogActions::clearConfirmed()
{
    return m_dialogs.askYesNo(
        QStringLiteral("Limpar Seleção"),
        QStringLiteral("Você realmente limpar as informações do registro de impressão ?"));
}

void PrintLogActions::lstPrintDblClick(int selected)
{
    if (const std::optional<QString> path = openEntry(selected))
        m_log.add(*path);
}

std::optional<QString> PrintLogActions::openEntry(int selected)
{
    if (selected < 0 || selected >= m_log.count() || m_log.text(selected).isEmpty())
        return std::nullopt;
    const QString path = PrintLog::pathOf(m_log.text(selected));
    if (!path.isEmpty() && QFileInfo(path).isFile())
        m_desktop.openFile(path);
    return path;
}

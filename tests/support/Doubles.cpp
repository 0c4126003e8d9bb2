/*
 * Keeps test doubles for the window and the dialogs. Dialog answers come from queues the test
 * fills, used up front to back, and what was shown is recorded for later checks.
 */
#include "support/Doubles.h"

void FakeCycleWindow::selectTwoPrinters()
{
    for (Group& group : groups) {
        group.items = {QStringLiteral("Envios"), QStringLiteral("Escritorio")};
        group.selected = 0;
    }
}

CycleInputs FakeCycleWindow::inputs() const
{
    CycleInputs taken;
    taken.origem = origem;
    taken.destino = destino;
    taken.ghost = ghost;
    taken.rule = rule;
    taken.full = full;
    for (PrinterGroup group : kPrinterGroups) {
        const Group& list = groups[index(group)];
        // With no printer selected the index is still passed on, and a missing item becomes an
        // empty name.
        taken.printers[static_cast<size_t>(group)] = {list.selected, selectedItem(list.items, list.selected).value_or(QString())};
    }
    return taken;
}

void ScriptedDialogs::error(const QString& text)
{
    // Recorded first, so the callback already finds this message in the list.
    errors << text;
    if (duringError)
        duringError();
}

bool ScriptedDialogs::askYesNo(const QString& title, const QString& text)
{
    questions << title + QLatin1Char('|') + text;
    // An exhausted script answers no.
    if (answers.empty())
        return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::selectFolder(const QString&)
{
    std::optional<QString> folder;
    if (!folders.empty()) {
        folder.swap(folders.front());
        folders.pop_front();
    }
    return folder;
}

/*
 * Holds in public fields what a settings form would show: a test fills them before calling the
 * code that drives the form, then reads them to see what was written. Status and message texts
 * pile up in call order, whereas the other setters overwrite. The two folder setters also write to
 * the Settings object passed in, which is held by reference and so must outlive the form.
 */
#pragma once

#include "settings/Settings.h"
#include "settings/SettingsForm.h"

#include <array>
#include <functional>

// The settings controls as plain fields; the folder edits copy into the settings values as the
// window's change handlers do.
class FakeSettingsForm : public SettingsForm
{
public:
    explicit FakeSettingsForm(Settings& settings) : m_settings(settings) {}

    struct Group
    {
        QStringList items;
        int selected = -1;
    };

    QStringList statusTexts;
    QStringList messages;
    // Indexed by PrinterGroup's own integer value, so its values must stay within 0 to 2.
    std::array<Group, 3> groups;
    QString ghost = QStringLiteral("gswin32c.exe");
    QString rule = QStringLiteral("Etiqueta + Danfe Simplificado");
    QString origem;
    QString destino;
    bool full = true;
    QString memoA4 = QStringLiteral("txtExt");
    QString memoShipping = QStringLiteral("txtExt");
    std::optional<QString> chosenFolder;
    // While true, setGhostText throws before it stores anything, so ghost keeps its earlier text.
    bool failShowingValues = false;

    Group& group(PrinterGroup g) { return groups[static_cast<int>(g)]; }
    const Group& group(PrinterGroup g) const { return groups[static_cast<int>(g)]; }

    void setStatus(const QString& text) override { statusTexts << text; }
    void showMessage(const QString& text) override { messages << text; }
    void setPrinterItems(PrinterGroup g, const QStringList& names) override
    {
        group(g).items = names;
        // An index kept from the old list could name another printer in the new one.
        group(g).selected = -1;
    }
    QStringList printerItems(PrinterGroup g) const override { return group(g).items; }
    void selectPrinter(PrinterGroup g, int index) override { group(g).selected = index; }
    std::optional<QString> selectedPrinter(PrinterGroup g) const override
    {
        const Group& gr = group(g);
        // selectPrinter stores its index unchecked, so the range is tested here: with two items, 1
        // gives the second name, while -1 and 2 give nullopt.
        if (gr.selected < 0 || gr.selected >= gr.items.size())
            return std::nullopt;
        return gr.items.at(gr.selected);
    }
    QString ghostText() const override { return ghost; }
    void setGhostText(const QString& text) override
    {
        if (failShowingValues)
            throw std::runtime_error("valor inválido");
        ghost = text;
    }
    QString ruleText() const override { return rule; }
    void setRuleText(const QString& text) override { rule = text; }
    void setOrigemText(const QString& text) override
    {
        origem = text;
        m_settings.ORIGEM = text;
    }
    void setDestinoText(const QString& text) override
    {
        destino = text;
        m_settings.DESTINO = text;
    }
    bool fullChecked() const override { return full; }
    void setFullChecked(bool checked) override { full = checked; }
    QString memoText(Memo memo) const override { return memo == Memo::A4 ? memoA4 : memoShipping; }
    void setMemoText(Memo memo, const QString& text) override
    {
        (memo == Memo::A4 ? memoA4 : memoShipping) = text;
    }
    std::optional<QString> selectFolder() override { return chosenFolder; }

private:
    Settings& m_settings;
};

#pragma once

#include "app/settings/Settings.h"
#include "app/settings/SettingsForm.h"

#include <QString>
#include <QStringList>

// Start-up's printer lists and settings load, the save button, the folder pickers and the
// change handlers of the two folder edits.
class SettingsController
{
public:
    // folder: where the two settings files live (the process's current folder in the program).
    SettingsController(Settings& settings, SettingsForm& form, QString folder);

    // The creation steps: printer lists, then the settings load.
    void formCreate(const QStringList& printerNames);
    void loadSettings();

    void btSalvarCategoriesClick();
    void btOrigemClick();
    void btOrigem1Click();
    void txtOrigemChange(const QString& text);
    void txtDestinoChange(const QString& text);

    static inline const QString kFirstSettings =
        QStringLiteral("Faça as configurações iniciais e clique no botão Salvar para manter suas configurações.");

private:
    QString mainPath() const;
    QString patternsPath() const;
    bool readMainFile();
    void showValues();
    void selectSavedPrinters();

    Settings& m_settings;
    SettingsForm& m_form;
    QString m_folder;
};

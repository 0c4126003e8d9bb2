#pragma once

#include "settings/Settings.h"
#include "settings/SettingsForm.h"

#include <QString>
#include <QStringList>
#include <functional>

// Start-up's printer lists and settings load, the save button, the folder pickers and the
// change handlers of the two folder edits.
class SettingsController
{
public:
    // Whether a program of that name can be started on this system.
    using ProgramFound = std::function<bool(const QString& program)>;

    // The Ghostscript names cbGhost offers, in its order, before "sem recortes".
    static inline const QStringList kGhostscriptNames{QStringLiteral("gswin32c.exe"),
                                                      QStringLiteral("gswin64c.exe"), QStringLiteral("gs")};

    // folder: where the two settings files live (the process's current folder in the program).
    // programFound: which Ghostscript a first start, with no settings saved, begins with.
    SettingsController(Settings& settings, SettingsForm& form, QString folder, ProgramFound programFound = {});

    // The creation steps: printer lists, then the settings load.
    void formCreate(const QStringList& printerNames);
    void loadSettings();
    // Whether the last load found no settings saved: the program's first start in its folder.
    bool firstStart() const { return m_firstStart; }
    // Whether the last load found saved settings and showed them all.
    bool loaded() const { return m_loaded; }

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
    ProgramFound m_programFound;
    bool m_firstStart = false;
    bool m_loaded = false;
};

/*
 * Moves the user's settings between two files on disk, the Settings object and the window's form.
 * Start-up runs from formCreate into loadSettings, which reads the main file, then the patterns
 * file, then shows the values and picks the saved printers. Saving goes the other way, mostly
 * straight from the form's fields; the two folders are the exception, taken from Settings, where
 * the text-change handlers put them. The printer lists must be filled before loadSettings, since
 * saved printer names are matched against the form's items.
 */
#include "settings/SettingsController.h"

#include "settings/SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <algorithm>

using Memo = SettingsForm::Memo;

SettingsController::SettingsController(Settings& settings, SettingsForm& form, QString folder,
                                       ProgramFound programFound)
    : m_settings(settings), m_form(form), m_folder(std::move(folder)), m_programFound(std::move(programFound))
{
}

QString SettingsController::mainPath() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(SettingsFiles::kMainName));
}

QString SettingsController::patternsPath() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(SettingsFiles::kPatternsName));
}

void SettingsController::formCreate(const QStringList& printerNames)
{
    m_form.setStatus(QStringLiteral("Criando lista de impressoras..."));
    // Told before the printers: a first start on a machine without any must still show the
    // window whose status bar says so.
    m_firstStart = !QFile::exists(mainPath());
    m_form.setPrinterItems(PrinterGroup::Envios, printerNames);
    if (printerNames.isEmpty()) {
        m_form.setStatus(
            QStringLiteral("Sem impressoras instaladas, não é possível utilizar este aplicativo."));
        // The Full and A4 lists stay unfilled and no settings are read.
        return;
    }
    // The first printer is a provisional choice; loading replaces it where a saved name matches.
    m_form.selectPrinter(PrinterGroup::Envios, 0);
    for (PrinterGroup group : {PrinterGroup::Full, PrinterGroup::A4}) {
        m_form.setPrinterItems(group, printerNames);
        m_form.selectPrinter(group, 0);
    }
    loadSettings();
}

// Sets m_loaded only at the very end, so a first start or an unreadable main file leaves it false.
void SettingsController::loadSettings()
{
    m_form.setMemoText(Memo::A4, QString());
    m_form.setMemoText(Memo::Shipping, QString());
    m_form.setStatus(QStringLiteral("Verificando configurações salvas..."));
    m_loaded = false;

    m_firstStart = !QFile::exists(mainPath());
    if (m_firstStart) {
        // A first start offers a Ghostscript this system has ("gs" where the Windows names do
        // not exist), so that the first label PDF is cropped rather than failing. A current
        // Ghostscript for 64-bit Windows installs gswin64c.exe alone: there it comes first, and
        // is offered when none is found yet.
        const bool windows64 = QSysInfo::productType() == QLatin1String("windows") &&
                               QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
        QStringList names = kGhostscriptNames;
        // gswin64c.exe must be among kGhostscriptNames: indexOf gives -1 for an absent name, which
        // move cannot take.
        if (windows64)
            names.move(names.indexOf(QStringLiteral("gswin64c.exe")), 0);
        const auto found = std::find_if(names.cbegin(), names.cend(), [this](const QString& name) {
            // With no lookup function given, no name counts as found: 64-bit Windows is then still
            // offered gswin64c.exe, and other systems keep the Ghostscript field as it was.
            return m_programFound && m_programFound(name);
        });
        if (found != names.cend())
            m_form.setGhostText(*found);
        else if (windows64)
            m_form.setGhostText(names.first());
        m_form.setStatus(kFirstSettings);
        return;
    }
    if (!readMainFile()) {
        m_form.setMemoText(Memo::A4, QStringLiteral("*-DANFE.pdf"));
        m_form.setStatus(kFirstSettings);
        return;
    }

    // Not guarded: a failure here goes to the application's error box and skips the rest.
    if (QFile::exists(patternsPath()))
        SettingsFiles::loadPatterns(SettingsFiles::readLines(patternsPath()), m_settings.EXTENSOES2,
                                    m_settings.EXTENSOES2_COUNT);

    try {
        showValues();
    } catch (const std::exception&) {
        // With the file gone, the next load takes the first-start branch above.
        QFile::remove(mainPath());
        const QString text = QStringLiteral(
            "As configurações salvas estão inválidas. Refaça as configurações e salve novamente.");
        m_form.setStatus(text);
        m_form.showMessage(text);
    }

    selectSavedPrinters();
    m_form.setStatus(QStringLiteral("Inicialização concluída."));
    m_loaded = true;
}

bool SettingsController::readMainFile()
{
    try {
        const QList<QByteArray> lines = SettingsFiles::readLines(mainPath());
        // Counts from 1, as the file's lines are numbered. A line past the end reads as empty
        // text, so a short file is no failure.
        auto line = [&lines](int n) {
            return n <= lines.size() ? QString::fromUtf8(lines.at(n - 1)) : QString();
        };
        // Filled as a copy and assigned only once the patterns have loaded too: an exception
        // before that leaves the shared settings untouched.
        Settings loaded = m_settings;
        loaded.GS = line(1);
        loaded.REGRA = line(2);
        loaded.PRN = line(3);
        loaded.PRNFULL = line(4);
        loaded.PRNA4 = line(5);
        loaded.ORIGEM = line(6);
        loaded.DESTINO = line(7);
        loaded.FULL = line(8);
        // The minimum keeps the start inside the list: 10 lines give the patterns at indexes 8 and
        // 9, while 5 lines give mid(5), an empty list.
        SettingsFiles::loadPatterns(lines.mid(qMin<qsizetype>(8, lines.size())), loaded.EXTENSOES,
                                    loaded.EXTENSOES_COUNT);
        m_settings = loaded;
        m_form.setFullChecked(m_settings.FULL == QStringLiteral("1"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SettingsController::showValues()
{
    m_form.setGhostText(m_settings.GS);
    m_form.setRuleText(m_settings.REGRA);
    m_form.setOrigemText(m_settings.ORIGEM);
    m_form.setDestinoText(m_settings.DESTINO);

    // Ends each pattern with CR LF, the last included: "a" and "b" give "a\r\nb\r\n", and a count
    // of 0 gives empty text. The count must not exceed kPatternSlots, as the index is not checked.
    auto memoOf = [](const Settings::Patterns& patterns, qint32 count) {
        QString text;
        for (qint32 i = 0; i < count; ++i)
            text += patterns[i] + QStringLiteral("\r\n");
        return text;
    };
    m_form.setMemoText(Memo::A4, memoOf(m_settings.EXTENSOES, m_settings.EXTENSOES_COUNT));
    m_form.setMemoText(Memo::Shipping, memoOf(m_settings.EXTENSOES2, m_settings.EXTENSOES2_COUNT));
}

void SettingsController::selectSavedPrinters()
{
    const std::pair<PrinterGroup, const QString*> saved[] = {
        {PrinterGroup::Envios, &m_settings.PRN},
        {PrinterGroup::Full, &m_settings.PRNFULL},
        {PrinterGroup::A4, &m_settings.PRNA4},
    };
    for (const auto& [group, name] : saved) {
        const QStringList items = m_form.printerItems(group);
        if (items.isEmpty())
            continue;
        // A saved name that is no longer in the list falls back to the first printer. The loop
        // runs on after a match, so of equal names the last is chosen.
        int chosen = 0;
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i) == *name)
                chosen = i;
        m_form.selectPrinter(group, chosen);
    }
}

// Writes the main file first; if that fails, the patterns file is not touched. If only the second
// write fails, the main file stays saved.
void SettingsController::btSalvarCategoriesClick()
{
    const QString failure = QStringLiteral("Erro ao salvar o arquivo de configurações!");
    try {
        const auto printer = m_form.selectedPrinter(PrinterGroup::Envios);
        const auto printerFull = m_form.selectedPrinter(PrinterGroup::Full);
        const auto printerA4 = m_form.selectedPrinter(PrinterGroup::A4);
        // Thrown to reach the catch below, so a missing selection shows the same message as a
        // failed write, and nothing is written.
        if (!printer || !printerFull || !printerA4)
            throw SettingsFileError("no printer selected");
        SettingsFiles::MainValues values;
        values.ghost = m_form.ghostText();
        values.rule = m_form.ruleText();
        values.printer = *printer;
        values.printerFull = *printerFull;
        values.printerA4 = *printerA4;
        values.origem = m_settings.ORIGEM;
        values.destino = m_settings.DESTINO;
        values.full = m_form.fullChecked();
        values.patternsMemo = m_form.memoText(Memo::A4);
        SettingsFiles::writeAtomically(mainPath(), SettingsFiles::mainFileBytes(values));
    } catch (const std::exception&) {
        m_form.showMessage(failure);
        return;
    }
    m_form.showMessage(QStringLiteral("Suas configurações foram salvas localmente!"));

    try {
        SettingsFiles::writeAtomically(patternsPath(),
                                       SettingsFiles::patternsFileBytes(m_form.memoText(Memo::Shipping)));
    } catch (const std::exception&) {
        m_form.showMessage(failure);
    }
}

void SettingsController::btOrigemClick()
{
    // No folder returned leaves the field unchanged.
    if (const auto folder = m_form.selectFolder())
        m_form.setOrigemText(*folder);
}

// Fills the destination folder, despite its name.
void SettingsController::btOrigem1Click()
{
    if (const auto folder = m_form.selectFolder())
        m_form.setDestinoText(*folder);
}

// Keeps the shared value in step with the field; saving reads ORIGEM from there and not from the
// form.
void SettingsController::txtOrigemChange(const QString& text)
{
    m_settings.ORIGEM = text;
}

void SettingsController::txtDestinoChange(const QString& text)
{
    m_settings.DESTINO = text;
}

#pragma once

#include "app/ErrorBox.h"
#include "settings/SettingsController.h"
#include "settings/SettingsForm.h"
#include "cycle/CycleControls.h"
#include "engine/Engine.h"

#include <QWidget>
#include <memory>

class DisplaySignals;
class HeaderPanel;
class HelpPanel;
class PictureBox;
class PrinterQueues;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class RadioGroup;
class StatusBar;
class TrayIcon;
class TrayNotices;
class TrayNotifier;

// The main window. It shows what the engine reports and forwards its events: the settings
// steps to SettingsController, the timer to the processing cycle, the log buttons to
// PrintLogActions. Every handler runs behind the application-wide error box.
class TForm1 : public QWidget, public SettingsForm, public CycleControls
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 1224;
    static constexpr int kClientHeight = 716;
    static constexpr int kTimerInterval = 3000;

    // engine: what the window drives; display: what the engine tells it. settingsFolder: where
    // the two settings files live. trayAvailable: whether the desktop has a system tray to hide
    // in. taskbarOwner: a hidden window that owns this one, which keeps it off the taskbar; none
    // where the window must stay reachable there.
    TForm1(Engine& engine, DisplaySignals& display, const QString& settingsFolder, bool trayAvailable,
           QWidget* taskbarOwner = nullptr);
    ~TForm1() override;

    Engine& engine() { return m_engine; }
    TrayIcon& trayIcon() const { return *TrayIcon1; }
    QString statusText() const;

    // Start-up: the printer lists, then the settings load.
    void FormCreate();

    void MenuItem1Click();
    void mnMinimizeClick();
    void MenuItem3Click();
    void btnAjudaClick();
    void Button2Click();
    void Image2Click();
    void Image3Click();
    void Image6Click();
    void btSalvarCategoriesClick();
    void btOrigemClick();
    void btOrigem1Click();
    void txtOrigemChange();
    void txtDestinoChange();
    void btnReimprimirClick();
    void btnLimparClick();
    void lstPrintDblClick();
    void TimerTimer();
    // Where failed files and the last cycle are told: the window's own tray icon until set.
    void setTrayNotifier(TrayNotifier& notifier);
    // Where the tray asks whether the printers' queues print.
    void setPrinterQueues(const PrinterQueues& queues);

    // What the engine tells the window.
    void bringUp();
    void minimizeAndHide();

    // SettingsForm and CycleControls
    void setStatus(const QString& text) override;
    void showMessage(const QString& text) override;
    void setPrinterItems(PrinterGroup group, const QStringList& names) override;
    QStringList printerItems(PrinterGroup group) const override;
    void selectPrinter(PrinterGroup group, int index) override;
    std::optional<QString> selectedPrinter(PrinterGroup group) const override;
    int selectedPrinterIndex(PrinterGroup group) const override;
    QString ghostText() const override;
    void setGhostText(const QString& text) override;
    QString ruleText() const override;
    void setRuleText(const QString& text) override;
    void setOrigemText(const QString& text) override;
    void setDestinoText(const QString& text) override;
    QString origemText() const override;
    QString destinoText() const override;
    bool fullChecked() const override;
    void setFullChecked(bool checked) override;
    QString memoText(Memo memo) const override;
    void setMemoText(Memo memo, const QString& text) override;
    std::optional<QString> selectFolder() override;

signals:
    void statusChanged(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FormCloseQuery();
    void FormWindowStateChange();
    void sendToTray();
    RadioGroup* group(PrinterGroup group) const;
    QPlainTextEdit* memo(Memo memo) const;

    void buildPrinterGroups();
    void buildSettingsGroups();
    void buildButtonsAndLog();
    // Connects a signal to a handler that runs behind the error box.
    template <typename Sender, typename Signal>
    void bind(Sender* sender, Signal signal, void (TForm1::*handler)());

    Dialogs& m_dialogs;
    Desktop& m_desktop;
    Printers& m_printers;
    ErrorBox m_errors;
    const bool m_trayAvailable;
    bool m_cycleRunning = false;

    Engine& m_engine;
    SettingsController m_settings;

    HeaderPanel* Panel3;
    RadioGroup* lstImpressoras;
    RadioGroup* lstImpressorasFull;
    RadioGroup* lstImpressorasA4;
    QGroupBox* grpCategorias;
    QComboBox* cbGhost;
    QComboBox* cbImprimir;
    QLineEdit* txtOrigem;
    QLineEdit* txtDestino;
    QPushButton* btOrigem;
    QPushButton* btOrigem1;
    QGroupBox* GroupBox1;
    QPlainTextEdit* txtExt;
    QPlainTextEdit* txtExt2;
    QPushButton* Button2;
    QPushButton* btSalvarCategories;
    QCheckBox* chkFull;
    QPushButton* btnReimprimir;
    QPushButton* btnLimpar;
    QListView* lstPrint;
    PictureBox* Image3;
    StatusBar* stsBar;
    HelpPanel* panelAjuda;
    TrayIcon* TrayIcon1;
    QTimer* Timer;
    std::unique_ptr<TrayNotices> m_notices;
};

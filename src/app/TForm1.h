#pragma once

#include "app/CycleRunner.h"
#include "app/ErrorBox.h"
#include "app/TrayNotices.h"
#include "cycle/CycleControls.h"
#include "engine/Engine.h"
#include "labels/HeaderBarcodes.h"
#include "settings/SettingsController.h"
#include "settings/SettingsForm.h"

#include <QWidget>
#include <memory>

class DayCountsLabel;
class DisplaySignals;
class HeaderMirror;
class HeaderPanel;
class HelpPanel;
class HelperWatch;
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
class ShownLog;
class StatusBar;
class TrayIcon;
class TrayNotifier;

// The main window. It shows what the engine reports and forwards its events: the settings
// steps to SettingsController, the timer to the processing cycle, the log buttons to
// PrintLogActions. The cycles and the log's actions run on the engine's own thread, one at a
// time, so the window answers while they wait for programs and printers; what they read of the
// window is taken here first. Every handler runs behind the application-wide error box.
class TForm1 : public QWidget, public SettingsForm, public CycleControls
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 1224;
    static constexpr int kClientHeight = 716;
    static constexpr int kTimerInterval = 3000;

    // engine: what the window drives; printers: the window's own, for setting one up (the cycles
    // print through the engine's); display: what the engine tells it. settingsFolder: where
    // the two settings files live. trayAvailable: whether the desktop has a system tray to hide
    // in. taskbarOwner: a hidden window that owns this one, which keeps it off the taskbar; none
    // where the window must stay reachable there.
    TForm1(Engine& engine, Printers& printers, DisplaySignals& display, const QString& settingsFolder,
           bool trayAvailable, QWidget* taskbarOwner = nullptr);
    ~TForm1() override;

    Engine& engine() { return m_engine; }
    bool cycleRunning() const;
    // Drops the work not yet begun on the engine's thread and waits up to `within` for the
    // running work; whether it ended. Nothing the engine does is shown from then on.
    bool finishWork(std::chrono::milliseconds within);
    // While held, no cycle starts (see CycleRunner::hold); let go, a cycle starts at once.
    void holdCycles(bool held);
    // Waits up to `within` for the running cycle; whether none runs any more.
    bool waitForCycle(std::chrono::milliseconds within);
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
    void txtBuscarChange();
    // Starts a cycle on the engine's thread unless one is running; cycleEnded() tells its end.
    void TimerTimer();
    // Where failed files and the last cycle are told: the window's own tray icon until set.
    void setTrayNotifier(TrayNotifier& notifier);
    // Starts a cycle soon after the system tells of a change in the source tree, besides the
    // timer's ticks (see NoticeTrigger).
    void followNotices(qintptr noticeDescriptor);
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
    // A cycle ended, its error box (if any) closed.
    void cycleEnded();
    // Work asked from the log buttons ended.
    void logWorkEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Centres the window, frame and all, on the primary screen's work area.
    void placeOnScreen();
    bool FormCloseQuery();
    // A log button says when its work waits behind a cycle, and while it runs.
    void showLogWork(CycleRunner::LogWork work, CycleRunner::LogWorkState state);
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
    bool m_placedWithFrame = false;

    Engine& m_engine;
    SettingsController m_settings;
    HeaderBarcodes m_header; // what the header shows, following the engine's
    std::unique_ptr<HeaderMirror> m_headerMirror;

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
    QLineEdit* txtBuscar;
    DayCountsLabel* lblHoje;
    QListView* lstPrint;
    ShownLog* m_shownLog;
    PictureBox* Image3;
    StatusBar* stsBar;
    HelpPanel* panelAjuda;
    TrayIcon* TrayIcon1;
    QTimer* Timer;
    std::unique_ptr<TrayNotices> m_notices;
    std::unique_ptr<HelperWatch> m_helpers;
    // Last: taken down first, while everything the engine's work reports to is still there.
    std::unique_ptr<CycleRunner> m_runner;
};

/*
 * Builds the main window and passes on what the user, the tray and the timer do: settings go to
 * m_settings, cycles and log work to m_runner, helper checks to m_helpers. The constructor makes
 * the widgets first, then the notices, the runner and the helper watch, since these take
 * references to what came before. FormCreate() is a separate step after it, which loads the
 * settings and may show the window. With a tray, closing and minimising hide the window; without
 * one it stays, and closing asks whether to end the program.
 */
#include "app/TForm1.h"

#include "app/AppInfo.h"
#include "app/CycleRunner.h"
#include "app/DayCountsLabel.h"
#include "app/HeaderMirror.h"
#include "app/HeaderPanel.h"
#include "app/HelpPanel.h"
#include "app/HelperWatch.h"
#include "app/ImageList.h"
#include "app/PictureBox.h"
#include "app/RadioGroup.h"
#include "app/ShownLog.h"
#include "app/StatusBar.h"
#include "app/TrayIcon.h"
#include "app/TrayNotices.h"
#include "app/WebAddresses.h"
#include "cycle/DisplaySignals.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace {

const QString kAjuda = QStringLiteral("Ajuda");
const QString kFechar = QStringLiteral("Fechar");

// Names and places a widget in one expression and hands it back with its own type, so it can be
// assigned to its member at once. The geometry counts from the parent's corner: inside a group
// box, {10, 38} is measured from the box, not from the window.
template <typename Widget> Widget* named(Widget* widget, const QString& objectName, QRect geometry)
{
    widget->setObjectName(objectName);
    widget->setGeometry(geometry);
    return widget;
}

QPushButton* pictureButton(QWidget* parent, const QString& objectName, const QString& caption,
                           ImageList::Index picture, QRect geometry)
{
    auto* button = named(new QPushButton(ImageList::icon(picture), caption, parent), objectName, geometry);
    button->setIconSize({ImageList::kPictureSize, ImageList::kPictureSize});
    return button;
}

QLabel* caption(QWidget* parent, const QString& objectName, const QString& text, QPoint at)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // No layout sizes these labels, so each takes its size from its text here; callers give just
    // the top left corner.
    label->adjustSize();
    label->move(at);
    return label;
}

} // namespace

// Qt::Window keeps this a window of its own although taskbarOwner is its parent. With
// Qt::CustomizeWindowHint the title bar gets just the parts listed; the maximise button is left
// out, in keeping with the fixed size.
TForm1::TForm1(Engine& engine, Printers& printers, DisplaySignals& display, const QString& settingsFolder,
               bool trayAvailable, QWidget* taskbarOwner)
    : QWidget(taskbarOwner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowCloseButtonHint),
      m_dialogs(engine.parts.dialogs), m_desktop(engine.parts.desktop), m_printers(printers),
      m_errors(engine.parts.dialogs), m_trayAvailable(trayAvailable), m_engine(engine),
      m_settings(engine.settings, *this, settingsFolder,
                 [&programs = engine.parts.programs](const QString& program) {
                     // An empty path means the program was not found.
                     return !programs.resolve(program).isEmpty();
                 }),
      m_headerMirror(std::make_unique<HeaderMirror>(engine.header, m_header))
{
    connect(&display, &DisplaySignals::statusRequested, this, &TForm1::setStatus);
    connect(&display, &DisplaySignals::bringUpRequested, this, &TForm1::bringUp);
    connect(&display, &DisplaySignals::minimizeAndHideRequested, this, &TForm1::minimizeAndHide);

    Q_INIT_RESOURCE(resources); // the pictures live in a static library, which the linker would drop
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kWindowCaption);
    setWindowIcon(QIcon(Pictures::kAppIcon));
    setFixedSize(kClientWidth, kClientHeight);
    // Comes after setFixedSize(), because centring uses the window's size. showEvent() repeats it
    // when the frame's size is known.
    placeOnScreen();

    // Sibling widgets made later lie above earlier ones, so the order of construction from here on
    // decides what covers what and which widget gets a click where two overlap.
    Panel3 = new HeaderPanel(m_header, this);
    Panel3->setGeometry(0, 0, kClientWidth, 112);
    connect(Panel3->Image2, &PictureBox::clicked, this, &TForm1::Image2Click);
    connect(Panel3->btnAjuda, &QPushButton::clicked, this, &TForm1::btnAjudaClick);

    buildPrinterGroups();
    buildSettingsGroups();
    buildButtonsAndLog();

    Image3 = named(new PictureBox(QStringLiteral("Image3"), Pictures::kShopBanner, this),
                   QStringLiteral("Image3"), {928, 120, 288, 608});
    Image3->setClickable(true);
    connect(Image3, &PictureBox::clicked, this, &TForm1::Image3Click);

    // The status bar lies over the foot of the print log, and the help panel over everything
    // below the header.
    stsBar = new StatusBar(this);
    stsBar->setGeometry(0, kClientHeight - StatusBar::kHeight, kClientWidth, StatusBar::kHeight);
    connect(stsBar, &StatusBar::textChanged, this, &TForm1::statusChanged);

    panelAjuda = named(new HelpPanel(this), QStringLiteral("panelAjuda"), {8, 104, 1224, 618});
    panelAjuda->hide();
    connect(panelAjuda->Image6, &PictureBox::clicked, this, &TForm1::Image6Click);

    TrayIcon1 = new TrayIcon(this);
    connect(TrayIcon1->MenuItem1, &QAction::triggered, this, &TForm1::MenuItem1Click);
    connect(TrayIcon1->mnMinimize, &QAction::triggered, this, &TForm1::mnMinimizeClick);
    connect(TrayIcon1->MenuItem3, &QAction::triggered, this, &TForm1::MenuItem3Click);
    if (m_trayAvailable)
        TrayIcon1->show();

    m_notices =
        std::make_unique<TrayNotices>(engine.log, engine.parts.clock, display, *TrayIcon1, engine.settings);
    connect(TrayIcon1, &QSystemTrayIcon::messageClicked, this, &TForm1::MenuItem1Click);
    // Other kinds of activation, such as a single click or the opening of the context menu, are
    // ignored here.
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            MenuItem1Click();
    });

    m_runner = std::make_unique<CycleRunner>(engine, m_errors, *m_notices, *stsBar);
    connect(m_runner.get(), &CycleRunner::cycleEnded, this, &TForm1::cycleEnded);
    connect(m_runner.get(), &CycleRunner::logWorkEnded, this, &TForm1::logWorkEnded);
    connect(m_runner.get(), &CycleRunner::logWorkChanged, this, &TForm1::showLogWork);
    // A noticed change takes the same step as the timer, so it need not wait for the interval to
    // run out.
    connect(m_runner.get(), &CycleRunner::changeNoticed, this, &TForm1::TimerTimer);
    m_helpers = std::make_unique<HelperWatch>(engine.parts.programs, *stsBar, *this, settingsFolder);
    connect(m_runner.get(), &CycleRunner::helperMissing, m_helpers.get(), &HelperWatch::missingFound);
    connect(m_runner.get(), &CycleRunner::cycleEnded, m_helpers.get(), &HelperWatch::cycleEnded);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(kTimerInterval);
    connect(Timer, &QTimer::timeout, this, &TForm1::TimerTimer);
    // Started last, once the runner that each tick calls exists. The first tick needs the event
    // loop and comes after a full interval.
    Timer->start();
}

TForm1::~TForm1()
{
    // The runner was given references to the status bar, the notices and the error box, so its
    // work has to end before they are destroyed. It gets up to an hour for that.
    finishWork(std::chrono::hours(1));
}

bool TForm1::finishWork(std::chrono::milliseconds within)
{
    // Stopped before the runner finishes, so that no timer tick asks for another cycle meanwhile.
    // Nothing here starts the timer again.
    Timer->stop();
    return m_runner->finish(within);
}

// Holding tells the runner as well as stopping the timer, because ticks also come from
// changeNoticed, which the timer does not govern. On release, the zero-delay call asks for a cycle
// as soon as the event loop is reached instead of a whole interval later.
void TForm1::holdCycles(bool held)
{
    m_runner->hold(held);
    if (held) {
        Timer->stop();
    } else {
        Timer->start();
        QTimer::singleShot(0, this, &TForm1::TimerTimer);
    }
}

bool TForm1::waitForCycle(std::chrono::milliseconds within)
{
    return m_runner->waitForCycle(within);
}

bool TForm1::cycleRunning() const
{
    return m_runner->running();
}

void TForm1::setTrayNotifier(TrayNotifier& notifier)
{
    m_notices->setNotifier(notifier);
}

void TForm1::followNotices(qintptr noticeDescriptor)
{
    m_runner->followNotices(noticeDescriptor, *Timer);
}

void TForm1::setPrinterQueues(const PrinterQueues& queues)
{
    m_notices->setPrinterQueues(queues);
}

// Makes the three empty groups only; the printer names are read later, in FormCreate().
void TForm1::buildPrinterGroups()
{
    lstImpressoras =
        named(new RadioGroup(QStringLiteral("lstImpressoras"), QStringLiteral("Etiquetas de Envios"), this),
              QStringLiteral("lstImpressoras"), {16, 112, 168, 304});
    lstImpressorasFull = named(new RadioGroup(QStringLiteral("lstImpressorasFull"),
                                              QStringLiteral("Etiquetas de Produtos Full"), this),
                               QStringLiteral("lstImpressorasFull"), {192, 112, 180, 304});
    lstImpressorasA4 =
        named(new RadioGroup(QStringLiteral("lstImpressorasA4"), QStringLiteral("Documentos Papel A4"), this),
              QStringLiteral("lstImpressorasA4"), {376, 112, 180, 304});
}

void TForm1::buildSettingsGroups()
{
    grpCategorias = named(new QGroupBox(QStringLiteral("Recorte de PDF de Etiquetas de Envios"), this),
                          QStringLiteral("grpCategorias"), {561, 112, 364, 160});
    caption(grpCategorias, QStringLiteral("lblGhost"), QStringLiteral("Ghostscript"), {10, 22});
    cbGhost = named(new QComboBox(grpCategorias), QStringLiteral("cbGhost"), {10, 38, 150, 24});
    cbGhost->setEditable(true);
    // Its text is the program name exactly as typed: no inline completion from the items, and
    // Enter adds no item.
    cbGhost->setCompleter(nullptr);
    cbGhost->setInsertPolicy(QComboBox::NoInsert);
    cbGhost->addItems(SettingsController::kGhostscriptNames + QStringList{QStringLiteral("sem recortes")});
    cbGhost->setCurrentIndex(0);
    caption(grpCategorias, QStringLiteral("lblImprimir"), QStringLiteral("Imprimir após recorte"), {170, 22});
    cbImprimir = named(new QComboBox(grpCategorias), QStringLiteral("cbImprimir"), {170, 38, 184, 24});
    cbImprimir->addItems({QStringLiteral("Não imprimir automaticamente"),
                          QStringLiteral("Etiqueta + Danfe Simplificado"), QStringLiteral("Somente Etiqueta"),
                          QStringLiteral("Somente Danfe Simplificado")});
    // Index 1 is "Etiqueta + Danfe Simplificado", so the box starts on a choice that prints; index
    // 0 would be the one that does not print automatically.
    cbImprimir->setCurrentIndex(1);

    caption(grpCategorias, QStringLiteral("lblOrigem"), QStringLiteral("Diretório de Origem do PDF"),
            {10, 66});
    txtOrigem = named(new QLineEdit(grpCategorias), QStringLiteral("txtOrigem"), {10, 82, 250, 24});
    btOrigem = pictureButton(grpCategorias, QStringLiteral("btOrigem"), QStringLiteral("Localizar"),
                             ImageList::Ajuda, {266, 81, 88, 26});
    caption(grpCategorias, QStringLiteral("lblDestino"), QStringLiteral("Diretório de Destino dos PDFs"),
            {10, 110});
    txtDestino = named(new QLineEdit(grpCategorias), QStringLiteral("txtDestino"), {10, 126, 250, 24});
    btOrigem1 = pictureButton(grpCategorias, QStringLiteral("btOrigem1"), QStringLiteral("Localizar"),
                              ImageList::Ajuda, {266, 125, 88, 26});
    // textChanged is also sent when code sets the text, so a folder filled in by the program
    // reaches these handlers just as a typed one does.
    connect(txtOrigem, &QLineEdit::textChanged, this, &TForm1::txtOrigemChange);
    connect(txtDestino, &QLineEdit::textChanged, this, &TForm1::txtDestinoChange);
    connect(btOrigem, &QPushButton::clicked, this, &TForm1::btOrigemClick);
    connect(btOrigem1, &QPushButton::clicked, this, &TForm1::btOrigem1Click);

    GroupBox1 = named(new QGroupBox(QStringLiteral("Arquivos *.PDF sem recorte (utilize *nome*)"), this),
                      QStringLiteral("GroupBox1"), {564, 280, 361, 136});
    caption(GroupBox1, QStringLiteral("lblExt"), QStringLiteral("Na Impressora Papel A4"), {10, 20});
    txtExt = named(new QPlainTextEdit(QStringLiteral("txtExt"), GroupBox1), QStringLiteral("txtExt"),
                   {10, 36, 166, 92});
    caption(GroupBox1, QStringLiteral("lblExt2"), QStringLiteral("Na impressora de Envios "), {185, 20});
    txtExt2 = named(new QPlainTextEdit(QStringLiteral("txtExt"), GroupBox1), QStringLiteral("txtExt2"),
                    {185, 36, 166, 92});
}

void TForm1::buildButtonsAndLog()
{
    Button2 = named(new QPushButton(QStringLiteral("Configurar Impressora"), this), QStringLiteral("Button2"),
                    {16, 424, 152, 30});
    btSalvarCategories =
        pictureButton(this, QStringLiteral("btSalvarCategories"), QStringLiteral("Salvar Configurações"),
                      ImageList::Salvar, {176, 424, 152, 30});
    // The check box's frame reaches under the two log buttons, which stay on top and clickable.
    chkFull = named(new QCheckBox(QStringLiteral("Imprimir Etiquetas Full 4x2,5cm | 2 colunas"), this),
                    QStringLiteral("chkFull"), {368, 430, 422, 34});
    chkFull->setChecked(true);
    btnReimprimir = pictureButton(this, QStringLiteral("btnReimprimir"), QStringLiteral("Reimprimir"),
                                  ImageList::Reimprimir, {648, 424, 132, 30});
    btnLimpar = pictureButton(this, QStringLiteral("btnLimpar"), QStringLiteral("Limpar"), ImageList::Limpar,
                              {792, 424, 132, 30});
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(btSalvarCategories, &QPushButton::clicked, this, &TForm1::btSalvarCategoriesClick);
    connect(btnReimprimir, &QPushButton::clicked, this, &TForm1::btnReimprimirClick);
    connect(btnLimpar, &QPushButton::clicked, this, &TForm1::btnLimparClick);

    // The search takes the log's first rows; the log keeps its width and foot.
    txtBuscar = named(new QLineEdit(this), QStringLiteral("txtBuscar"), {16, 464, 296, 24});
    txtBuscar->setPlaceholderText(QStringLiteral("Buscar"));
    txtBuscar->setClearButtonEnabled(true);
    connect(txtBuscar, &QLineEdit::textChanged, this, &TForm1::txtBuscarChange);
    lblHoje = named(new DayCountsLabel(m_engine.log, this), QStringLiteral("lblHoje"), {320, 464, 608, 24});

    m_shownLog = new ShownLog(m_engine.log, this);
    lstPrint = named(new QListView(this), QStringLiteral("lstPrint"), {16, 490, 912, 198});
    // The list works on the filtered model, so its row numbers differ from the log's while a
    // search hides entries. A row taken from the list must go through mapToSource() before it is
    // used on the log.
    lstPrint->setModel(m_shownLog);
    lstPrint->setSelectionMode(QAbstractItemView::SingleSelection);
    lstPrint->setUniformItemSizes(true); // the log is never trimmed: keep long logs cheap to show
    // An item view receives its mouse events on the viewport, so a filter on the list itself would
    // miss the double click.
    lstPrint->viewport()->installEventFilter(this);
    txtBuscar->installEventFilter(this);
}

// ---- start-up and window behaviour

void TForm1::FormCreate()
{
    // What follows does not take the loading for granted: it asks firstStart() and loaded() how
    // things stand.
    m_errors.guard([this] { m_settings.formCreate(m_printers.names()); });
    // A first start shows the window, whose status bar asks for the settings, and says where the
    // program stays; later starts go to the tray. Without a tray the window shows anyway.
    if (m_trayAvailable && m_settings.firstStart()) {
        bringUp();
        m_notices->firstStart();
    }
    // Only over settings all loaded: otherwise the status bar asks for them, or says why the
    // start stopped, and their saving looks for the helpers.
    if (m_settings.loaded())
        m_helpers->check(ghostText());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Starts as false, so the window stays open if the question ends in an error.
    bool closes = false;
    m_errors.guard([&] { closes = FormCloseQuery(); });
    event->setAccepted(closes);
}

// Answers false on both paths, so closeEvent() refuses each close. The window is hidden instead,
// or the program ends through the exit() in MenuItem3Click().
bool TForm1::FormCloseQuery()
{
    if (!m_trayAvailable) {
        // Hidden without a tray there would be no way back: closing asks to end the program.
        MenuItem3Click();
        return false;
    }
    sendToTray();
    return false;
}

void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        m_errors.guard([this] { FormWindowStateChange(); });
    QWidget::changeEvent(event);
}

void TForm1::FormWindowStateChange()
{
    if (!m_trayAvailable || !isMinimized())
        return; // without a tray, a minimised window stays where the user can find it
    // Hiding from inside the state change confuses some window systems: hide right after it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Asked again because the window may have been restored between the state change and
            // this queued call.
            if (isMinimized())
                sendToTray();
        },
        Qt::QueuedConnection);
}

void TForm1::sendToTray()
{
    // The minimised state is left as it is, which is why bringUp() has to clear it.
    hide();
}

void TForm1::placeOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Centred with its frame, which the system adds once the window exists (the first show);
    // on a screen smaller than the window, its title bar and left edge stay on the screen (a
    // window's position is its frame's).
    const QRect available = screen->availableGeometry();
    // On an available area of 1920 by 1040 at 0,0 the centre is 959,519. A frame of 1000 by 700
    // has its centre at 499,349, so it goes to 460,170. On an area 800 wide the same sum gives x =
    // 399 - 499 = -100, which the next line raises to the area's left edge.
    const QPoint centred = available.center() - QRect(QPoint(), frameGeometry().size()).center();
    move(qMax(centred.x(), available.left()), qMax(centred.y(), available.top()));
}

void TForm1::showEvent(QShowEvent* event)
{
    // The two rectangles differ once the system has added its frame. The flag limits this to one
    // time, so that showing the window again from the tray leaves it where the user moved it.
    if (!m_placedWithFrame && frameGeometry() != geometry()) {
        m_placedWithFrame = true;
        placeOnScreen();
    }
    QWidget::showEvent(event);
}

void TForm1::bringUp()
{
    show();
    // Clears these two bits and keeps the others. Without it a window hidden while minimised would
    // still be minimised after show().
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    show();
}

void TForm1::minimizeAndHide()
{
    // Without a tray a hidden window could never be brought back: it stays where it is.
    if (m_trayAvailable)
        sendToTray();
}

// Serves the menu entry, a double click on the tray icon and a click on a notice. Unlike the
// display's own request, which stops at bringUp(), it also asks for the front and the keyboard
// focus. bringUp() goes first, since a hidden window cannot be activated.
void TForm1::MenuItem1Click()
{
    m_errors.guard([this] {
        bringUp();
        raise();
        activateWindow();
    });
}

void TForm1::mnMinimizeClick()
{
    m_errors.guard([this] { sendToTray(); });
}

void TForm1::MenuItem3Click()
{
    m_errors.guard([this] {
        // A yes only leaves the event loop. A cycle still at work is waited for by finishWork(),
        // at the latest in the destructor.
        if (m_dialogs.askYesNo(QStringLiteral("Encerrar"),
                               QStringLiteral("Você realmente deseja encerrar o Taluvo Print?")))
            // Not quit(): that closes the windows first, and closing the window sends it to the
            // tray, or without one asks this very question again.
            QCoreApplication::exit(0);
    });
}

void TForm1::btnAjudaClick()
{
    m_errors.guard([this] {
        QPushButton* btnAjuda = Panel3->btnAjuda;
        // The button's caption is the only record of whether the help is open: "Ajuda" means
        // hidden, anything else means shown. Code that changes the caption or hides the panel must
        // change the other too, or the next click does the wrong half.
        if (btnAjuda->text() == kAjuda) {
            panelAjuda->show();
            panelAjuda->raise();
            btnAjuda->setText(kFechar);
        } else {
            panelAjuda->hide();
            btnAjuda->setText(kAjuda);
        }
    });
}

void TForm1::Button2Click()
{
    m_errors.guard([this] {
        const int index = lstImpressoras->itemIndex();
        const std::optional<QString> printer = selectedItem(lstImpressoras->items(), index);
        if (!printer) {
            // No printer chosen (none installed): set up the system's default one, if any.
            m_dialogs.printerSetup(QString());
            return;
        }
        // The group's index is used for the printer list as well, so the group must keep its items
        // in that list's order.
        m_printers.setCurrentIndex(index);
        // What the user chose there is what the cycles print that printer's labels on.
        if (const std::optional<QPageLayout> page = m_dialogs.printerSetup(*printer))
            m_engine.parts.printers.setPageLayout(*printer, *page);
    });
}

// The addresses may fail to open; nothing is shown then.
void TForm1::Image2Click()
{
    m_errors.guard([this] { m_desktop.openUrl(WebAddresses::kMakerSite); });
}

void TForm1::Image3Click()
{
    m_errors.guard([this] { m_desktop.openUrl(WebAddresses::kShopHome); });
}

void TForm1::Image6Click()
{
    m_errors.guard([this] { m_desktop.openUrl(WebAddresses::kShopLabelProducts); });
}

// ---- settings, print log and timer: forwarded to the engine

void TForm1::btSalvarCategoriesClick()
{
    m_errors.guard([this] {
        m_settings.btSalvarCategoriesClick();
        // Shares the guard with the saving, so an exception there skips this check too.
        m_helpers->check(ghostText());
    });
}

void TForm1::btOrigemClick()
{
    m_errors.guard([this] { m_settings.btOrigemClick(); });
}

void TForm1::btOrigem1Click()
{
    m_errors.guard([this] { m_settings.btOrigem1Click(); });
}

void TForm1::txtOrigemChange()
{
    // Runs at each change, so the text may be a folder still half typed.
    m_errors.guard([this] { m_settings.txtOrigemChange(txtOrigem->text()); });
}

void TForm1::txtDestinoChange()
{
    m_errors.guard([this] { m_settings.txtDestinoChange(txtDestino->text()); });
}

void TForm1::btnReimprimirClick()
{
    // The runner gets a test to ask, not a list of rows. It takes the log's own row number and
    // answers from the search as it stands when asked, so entries the search hides can be left
    // out.
    m_runner->reprint([this](int row) { return m_shownLog->shows(row); });
}

void TForm1::txtBuscarChange()
{
    m_errors.guard([this] { m_shownLog->setSearch(txtBuscar->text()); });
}

void TForm1::btnLimparClick()
{
    m_runner->clearLog();
}

// The two log buttons show the progress of their own work in their captions: Reprint with Running
// puts "Reimprimindo..." on btnReimprimir, while Waiting reads the same on both. The buttons are
// not disabled here, so a click can still reach the runner while work is waiting or running, and
// Idle has to come at the end to restore the caption.
void TForm1::showLogWork(CycleRunner::LogWork work, CycleRunner::LogWorkState state)
{
    const bool reprint = work == CycleRunner::LogWork::Reprint;
    QPushButton* button = reprint ? btnReimprimir : btnLimpar;
    switch (state) {
    case CycleRunner::LogWorkState::Idle:
        button->setText(reprint ? QStringLiteral("Reimprimir") : QStringLiteral("Limpar"));
        break;
    case CycleRunner::LogWorkState::Waiting:
        button->setText(QStringLiteral("Aguardando..."));
        break;
    case CycleRunner::LogWorkState::Running:
        button->setText(reprint ? QStringLiteral("Reimprimindo...") : QStringLiteral("Limpando..."));
        break;
    }
}

void TForm1::lstPrintDblClick()
{
    // Single selection gives at most one row. With none, -1 is passed on. Otherwise the shown row
    // is turned into the log's: if a search hides the log's rows 0 to 4, the first shown row is
    // passed as 5.
    const QModelIndexList selected = lstPrint->selectionModel()->selectedRows();
    m_runner->openEntry(selected.isEmpty() ? -1 : m_shownLog->mapToSource(selected.constFirst()).row());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstPrint->viewport() && event->type() == QEvent::MouseButtonDblClick)
        lstPrintDblClick();
    // Esc in the search shows the whole log again.
    if (watched == txtBuscar && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !txtBuscar->text().isEmpty()) {
        // Clearing sends textChanged, which lifts the filter through txtBuscarChange(). Returning
        // true keeps the key from the field; when the search is already empty, Esc takes its usual
        // way.
        txtBuscar->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Called by the timer, by a noticed change and after a hold is released, so two calls may come
// much closer together than the timer's interval.
void TForm1::TimerTimer()
{
    m_runner->tick(*this);
}

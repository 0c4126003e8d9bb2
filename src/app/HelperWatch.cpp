/*
 * Holds the list of missing helper programs and shows it in two places, the status bar and a box
 * opened by a click there. check() makes the list anew from the settings, missingFound() adds to
 * it, and cycleEnded() and lookAgain() only narrow it by looking again for what is already listed.
 * Each of them refills the box if it is open, so the box and the list agree.
 */
#include "app/HelperWatch.h"

#include "app/StatusBar.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kAllFound = QStringLiteral("<p>Todos os programas auxiliares foram encontrados.</p>");

} // namespace

HelperWatch::HelperWatch(const Programs& programs, StatusBar& status, QWidget& window, QString workingFolder)
    : m_programs(programs), m_status(status), m_window(window), m_workingFolder(std::move(workingFolder))
{
    connect(&m_status, &StatusBar::clicked, this, [this] {
        // With the box open a click is taken even when nothing is missing any more: it brings the
        // box to the front.
        if (!m_missing.isEmpty() || m_box)
            openBox();
    });
}

void HelperWatch::check(const QString& ghostText)
{
    m_missing = HelperPrograms::missing(m_programs, HelperPrograms::needed(ghostText));
    show();
}

void HelperWatch::missingFound(const HelperProgram& helper)
{
    // The cycle put its short text in the status bar itself, where its end keeps it.
    const bool known = std::any_of(m_missing.cbegin(), m_missing.cend(),
                                   [&](const HelperProgram& h) { return h.label == helper.label; });
    // The same helper may be reported cycle after cycle; it is listed once, told apart by its
    // label.
    if (!known)
        m_missing << helper;
    if (m_box)
        fillBox();
}

// With an empty list no program is looked for, so a cycle with nothing missing costs no search
// here.
void HelperWatch::cycleEnded()
{
    // A cycle's own status (a folder not found, the journal failing) is not covered again.
    if (!m_missing.isEmpty())
        m_missing = HelperPrograms::missing(m_programs, m_missing);
    if (m_missing.isEmpty())
        clearShown();
    if (m_box)
        fillBox();
}

void HelperWatch::lookAgain()
{
    // Looks only for the listed helpers. One that the settings have newly come to need enters the
    // list through check() or missingFound().
    m_missing = HelperPrograms::missing(m_programs, m_missing);
    show();
}

void HelperWatch::show()
{
    if (!m_missing.isEmpty())
        m_status.setText(HelperPrograms::shortText(m_missing.first()));
    else
        clearShown();
    if (m_box)
        fillBox();
}

void HelperWatch::clearShown()
{
    // Only a helper's text goes: the status bar may tell something else by now.
    const QString shown = m_status.text();
    // Asked for a helper without a label, shortText() gives the part common to the helpers' texts,
    // so whichever helper was named is recognised by the ending: "Ghostscript não encontrado:
    // clique aqui" goes, a folder's message stays.
    if (shown.endsWith(HelperPrograms::shortText({})))
        m_status.setText(QString());
}

void HelperWatch::openBox()
{
    if (!m_box) {
        auto* box = new QDialog(&m_window, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        box->setObjectName(QStringLiteral("frmProgramasAuxiliares"));
        box->setWindowTitle(QStringLiteral("Programas auxiliares"));
        // Closing deletes the box and m_box turns null by itself, so the next click builds a new
        // one. m_boxText is not reset, and may be used only while m_box is set.
        box->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(box);
        m_boxText = new QLabel(box);
        m_boxText->setObjectName(QStringLiteral("lblAuxiliares"));
        m_boxText->setTextFormat(Qt::RichText);
        m_boxText->setWordWrap(true);
        m_boxText->setOpenExternalLinks(true);
        m_boxText->setTextInteractionFlags(Qt::TextBrowserInteraction);
        m_boxText->setMinimumWidth(480);
        layout->addWidget(m_boxText);
        auto* buttons = new QDialogButtonBox(box);
        // The action role leaves the box open when pressed, so the new result appears in place.
        QPushButton* again = buttons->addButton(QStringLiteral("Verificar novamente"), QDialogButtonBox::ActionRole);
        again->setObjectName(QStringLiteral("btnVerificarNovamente"));
        QPushButton* close = buttons->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
        close->setObjectName(QStringLiteral("btnFechar"));
        connect(again, &QPushButton::clicked, this, &HelperWatch::lookAgain);
        connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::reject);
        layout->addWidget(buttons);
        m_box = box;
    }
    fillBox();
    // open() returns at once, unlike exec(), so cycles can end and refill the box while it is
    // shown. The two calls after it matter for a box already open behind another window.
    m_box->open();
    m_box->raise();
    m_box->activateWindow();
}

// Needs an open box: the callers check m_box first, or have just made it.
void HelperWatch::fillBox()
{
    QString text;
    for (const HelperProgram& helper : m_missing)
        text += HelperPrograms::explanation(helper, m_workingFolder);
    m_boxText->setText(text.isEmpty() ? kAllFound : text);
    m_box->adjustSize();
}

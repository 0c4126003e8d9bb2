/*
 * Shows Qt's modal dialogs: each method builds its dialog on the stack, blocks in exec() until the
 * user answers and returns any choice as a plain value. Cancelling the folder or page dialog gives
 * nullopt. Being widgets, they must run on the application's thread.
 */
#include "platform/qt/QtDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>

QtDialogs::QtDialogs(QString title) : m_title(std::move(title)) {}

void QtDialogs::message(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, m_title, text, QMessageBox::Ok);
    box.exec();
}

void QtDialogs::error(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, m_title, text, QMessageBox::Ok);
    box.exec();
}

bool QtDialogs::askYesNo(const QString& title, const QString& text)
{
    // Closing the box counts as No.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::selectFolder(const QString& startFolder)
{
    QFileDialog selDir;
    selDir.setObjectName(QStringLiteral("selDir"));
    selDir.setFileMode(QFileDialog::Directory);
    selDir.setOption(QFileDialog::ShowDirsOnly);
    // With an empty start folder the dialog keeps its own starting place.
    if (!startFolder.isEmpty())
        selDir.setDirectory(startFolder);
    if (selDir.exec() != QDialog::Accepted || selDir.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(selDir.selectedFiles().constFirst());
}

std::optional<QPageLayout> QtDialogs::printerSetup(const QString& printerName)
{
    QPrinter printer;
    // An empty name leaves QPrinter on the system's default printer.
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    QPageSetupDialog PrinterSetupDialog1(&printer);
    PrinterSetupDialog1.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    if (PrinterSetupDialog1.exec() != QDialog::Accepted)
        return std::nullopt;
    // The accepted dialog has stored the choices in printer, which ends with this call; the page
    // layout alone is handed on.
    return printer.pageLayout();
}

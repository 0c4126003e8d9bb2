#pragma once

#include "platform/Dialogs.h"

// Message boxes, questions, the select-folder and the printer setup dialogs of Qt.
class QtDialogs : public Dialogs
{
public:
    // title: the application's title, shown on plain message boxes and on the error box.
    explicit QtDialogs(QString title);

    void message(const QString& text) override;
    void error(const QString& text) override;
    bool askYesNo(const QString& title, const QString& text) override;
    std::optional<QString> selectFolder(const QString& startFolder) override;
    std::optional<QPageLayout> printerSetup(const QString& printerName) override;

private:
    QString m_title;
};

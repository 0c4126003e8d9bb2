#pragma once

#include <QPageLayout>
#include <QString>
#include <optional>

// Message boxes and questions, so that tests can answer them.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A plain message box titled with the application's title.
    virtual void message(const QString& text) = 0;

    // The application-wide error box: the error's own text under the application's title.
    virtual void error(const QString& text) = 0;

    // A Yes/No question with a question-mark icon; true for Yes.
    virtual bool askYesNo(const QString& title, const QString& text) = 0;

    // The select-folder dialog; nothing when the user cancels.
    virtual std::optional<QString> selectFolder(const QString& startFolder) = 0;

    // The printing system's setup dialog for the named printer (empty: the system's default
    // printer); the page chosen, when the user accepted it.
    virtual std::optional<QPageLayout> printerSetup(const QString& printerName) = 0;
};

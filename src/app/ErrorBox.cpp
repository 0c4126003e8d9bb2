#include "app/ErrorBox.h"

#include "platform/Dialogs.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcErrors, "taluvo.errors", QtInfoMsg) // debug lines on request (QT_LOGGING_RULES)

QString ErrorBox::textOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

void ErrorBox::show(std::exception_ptr error) noexcept
{
    const QString text = textOf(error);
    try {
        m_dialogs.error(text);
    } catch (...) {
        // The box itself failed: there is nowhere left to show it, so keep it in the diagnostics.
        qCWarning(lcErrors) << "could not show the error box for:" << text;
    }
}

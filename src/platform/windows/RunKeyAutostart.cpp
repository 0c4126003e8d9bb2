#include "platform/windows/RunKeyAutostart.h"

#include <QDir>
#include <QSettings>
#include <stdexcept>

namespace {

// A registry key, not a file path: the registry's own separator.
const QString kRunKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kValueName = QStringLiteral("TaluvoPrint");

// Windows splits the command line itself: the program's path in double quotes, then the
// arguments, quoted where they hold a blank.
QString commandLine(const QString& program, const QStringList& arguments)
{
    QStringList items{QLatin1Char('"') + QDir::toNativeSeparators(program) + QLatin1Char('"')};
    for (const QString& argument : arguments)
        items << (argument.contains(QLatin1Char(' ')) ? QLatin1Char('"') + argument + QLatin1Char('"')
                                                      : argument);
    return items.join(QLatin1Char(' '));
}

} // namespace

bool RunKeyAutostart::exists() const
{
    return QSettings(kRunKey, QSettings::NativeFormat).contains(kValueName);
}

void RunKeyAutostart::write(const QString& program, const QStringList& arguments)
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.setValue(kValueName, commandLine(program, arguments));
    run.sync();
    if (run.status() != QSettings::NoError)
        throw std::runtime_error(
            "Não foi possível gravar a entrada de início automático no registro do Windows.");
}

void RunKeyAutostart::remove()
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.remove(kValueName);
    run.sync();
    if (run.status() != QSettings::NoError)
        throw std::runtime_error(
            "Não foi possível remover a entrada de início automático do registro do Windows.");
}

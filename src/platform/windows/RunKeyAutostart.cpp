#include "platform/windows/RunKeyAutostart.h"

#include <QDir>
#include <QSettings>
#include <stdexcept>

#include <windows.h>

namespace {

// A registry key, not a file path: the registry's own separator.
const QString kRunKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kValueName = QStringLiteral("TaluvoPrint");
// Where Windows' startup-apps switch keeps its mark: 12 bytes, the first odd while switched off.
constexpr wchar_t kApprovedKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

bool switchedOffInWindows()
{
    BYTE mark[12] = {};
    DWORD size = sizeof mark;
    const LSTATUS read = RegGetValueW(HKEY_CURRENT_USER, kApprovedKey, L"TaluvoPrint", RRF_RT_REG_BINARY,
                                      nullptr, mark, &size);
    return read == ERROR_SUCCESS && size >= 1 && (mark[0] & 1) != 0;
}

// Ticked again in the program: the switch goes back on, as Windows reads a missing mark.
void switchOnInWindows()
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kApprovedKey, L"TaluvoPrint");
}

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
    return QSettings(kRunKey, QSettings::NativeFormat).contains(kValueName) && !switchedOffInWindows();
}

void RunKeyAutostart::write(const QString& program, const QStringList& arguments)
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.setValue(kValueName, commandLine(program, arguments));
    run.sync();
    if (run.status() != QSettings::NoError)
        throw std::runtime_error(
            "Não foi possível gravar a entrada de início automático no registro do Windows.");
    switchOnInWindows();
}

void RunKeyAutostart::remove()
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.remove(kValueName);
    run.sync();
    switchOnInWindows(); // no mark left behind for a value that is gone
    if (run.status() != QSettings::NoError)
        throw std::runtime_error(
            "Não foi possível remover a entrada de início automático do registro do Windows.");
}

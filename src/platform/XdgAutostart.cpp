/*
 * Turns session autostart on and off by writing or deleting one desktop entry; the file's presence
 * is the whole state. Values in the entry may pass through two layers of escaping, first the
 * quoting of Exec arguments and then that of desktop entry strings. Failures are thrown with a
 * Portuguese text that ends in the path.
 */
#include "platform/XdgAutostart.h"

#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <stdexcept>

namespace {

// Characters that make an Exec argument need double quotes.
const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

// Writes one argument as Exec wants it: 100% becomes 100%% without quotes, while a b becomes "a b"
// in double quotes.
QString execArgument(QString argument)
{
    argument.replace(QLatin1Char('%'), QStringLiteral("%%")); // a lone % would be a field code
    // An empty argument needs quotes too, or it would vanish between the spaces of the line.
    const bool quoted = argument.isEmpty() || std::any_of(argument.cbegin(), argument.cend(),
                                                          [](QChar c) { return kReserved.contains(c); });
    if (!quoted)
        return argument;
    QString text = QStringLiteral("\"");
    for (const QChar c : std::as_const(argument)) {
        // Inside double quotes these four still have a meaning and need a backslash; for the other
        // reserved characters the quotes are enough.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            text += QLatin1Char('\\');
        text += c;
    }
    return text + QLatin1Char('"');
}

// A desktop entry's string value: backslashes and line breaks escaped.
QString stringValue(const QString& text)
{
    QString value;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            value += QStringLiteral("\\\\");
            break;
        case '\n':
            value += QStringLiteral("\\n");
            break;
        case '\r':
            value += QStringLiteral("\\r");
            break;
        case '\t':
            value += QStringLiteral("\\t");
            break;
        default:
            value += c;
        }
    }
    return value;
}

[[noreturn]] void fail(const QString& what, const QString& path)
{
    throw std::runtime_error((what + QDir::toNativeSeparators(path)).toStdString());
}

} // namespace

XdgAutostart::XdgAutostart(QString folder) : m_folder(std::move(folder)) {}

QString XdgAutostart::defaultFolder()
{
    return UserFolders::configuration() + QStringLiteral("/autostart");
}

QString XdgAutostart::filePath() const
{
    return QDir(m_folder).filePath(kFileName);
}

bool XdgAutostart::exists() const
{
    return QFileInfo(filePath()).isFile();
}

// Quoting must come before string escaping, as the desktop undoes them in reverse: /opt/a$b
// becomes "/opt/a\$b" and then "/opt/a\\$b", with the backslash doubled.
QString XdgAutostart::execLine(const QString& program, const QStringList& arguments)
{
    QStringList items{execArgument(program)};
    for (const QString& argument : arguments)
        items << execArgument(argument);
    return stringValue(items.join(QLatin1Char(' ')));
}

void XdgAutostart::write(const QString& program, const QStringList& arguments)
{
    if (!QDir().mkpath(m_folder))
        fail(QStringLiteral("Não foi possível criar a pasta de início automático: "), m_folder);
    // Both values go in through one arg() call, so a %2 inside the program's path is not taken for
    // a placeholder. TryExec holds the bare path, without the quotes and doubled % of Exec.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Taluvo Print\n"
                                        "Comment=Recorte e impressão automáticos de etiquetas\n"
                                        "Icon=taluvoprint\n"
                                        "Exec=%1\n"
                                        // A program removed since leaves a harmless entry behind.
                                        "TryExec=%2\n"
                                        "Terminal=false\n")
                             .arg(execLine(program, arguments), stringValue(program));
    // The text goes to a temporary file that takes the entry's place at commit(), so a failed
    // write leaves the earlier entry as it was.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        fail(QStringLiteral("Não foi possível gravar a entrada de início automático: "), filePath());
}

void XdgAutostart::remove()
{
    // An entry that is already gone counts as removed.
    if (QFileInfo::exists(filePath()) && !QFile::remove(filePath()))
        fail(QStringLiteral("Não foi possível remover a entrada de início automático: "), filePath());
}

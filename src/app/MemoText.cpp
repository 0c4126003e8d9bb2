#include "app/MemoText.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>

QString memoTextOf(const QPlainTextEdit& memo)
{
    QStringList lines;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    // A soft line break (Shift+Enter) looks like any other line break to the user.
    return lines.join(QStringLiteral("\r\n")).replace(QChar::LineSeparator, QStringLiteral("\r\n"));
}

void showMemoText(QPlainTextEdit& memo, const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    memo.setPlainText(lines);
}

#pragma once

#include <QString>

class QPlainTextEdit;

// A memo's text as the settings files hold it: its lines separated by CR LF, every character
// kept as typed (the editor's own plain text would turn non-breaking spaces into blanks).
QString memoTextOf(const QPlainTextEdit& memo);

// Shows the text one line per line break; CR LF, a lone CR and a lone LF each break a line.
void showMemoText(QPlainTextEdit& memo, const QString& text);

#pragma once

#include <QByteArray>
#include <QString>

// A text as the log's search compares it: letter case and accents dropped, so that "acao"
// finds "AÇÃO" and "joao" finds "João"; in UTF-8, which for the plain ASCII paths most entries
// are is a byte a letter, half the room of the text itself, and compared by a plain byte search.
QByteArray foldedForSearch(const QString& text);

#pragma once

#include <QString>

// A text as the log's search compares it: letter case and accents dropped, so that "acao"
// finds "AÇÃO" and "joao" finds "João".
QString foldedForSearch(const QString& text);

#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <array>

// The working values of a label stage while it walks a file. The label fields are indexed by
// label: LB_CODE[0] is label 1's code. Texts are the file's bytes, uncut until a row is printed.
struct LabelValues
{
    static constexpr int kMaxLabels = 3;
    using Fields = std::array<QByteArray, kMaxLabels>;

    QByteArray LINHA;
    qint32 LINHAS = 0;
    qint32 LB_POS = 1;
    QByteArray CONTEUDO;
    qint32 TOTAL = 0;
    Fields LB_CODE;
    Fields LB_NOME;
    Fields LB_SKU;
    Fields LB_VAR;
    qint32 MARGIN = 0;

    // The start of every file; the label fields keep their values.
    void startFile()
    {
        TOTAL = 0;
        CONTEUDO.clear();
        LB_POS = 1;
        LINHAS = 0;
    }

    bool failed() const { return CONTEUDO == "fail"; }
    void fail() { CONTEUDO = "fail"; }
};

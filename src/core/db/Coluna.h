#pragma once

// Where one column of a result row lives in the row buffer, read once at prepare.

#include "core/db/Sessao.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>

namespace virer::db::detail {

struct Coluna {
    QString nome;          // alias as written (the field name when there is none)
    Valor::Tipo tipo = Valor::Tipo::Nulo;
    unsigned tipoSql = 0;  // SQL_TEXT, SQL_VARYING, ... without the nullable bit
    unsigned subtipo = 0;  // blobs: 1 is text
    unsigned tamanho = 0;  // bytes in the buffer
    int casas = 0;         // decimal places (minus the Firebird scale)
    unsigned deslocamento = 0;
    unsigned deslocamentoNulo = 0;
    QByteArray blob;       // the current row's blob, read whole at fetch
};

// Firebird's day 0 is 17 November 1858 (modified Julian day 0).
inline constexpr qint64 kDiaZeroJuliano = 2400001;

}  // namespace virer::db::detail

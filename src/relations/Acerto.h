#pragma once

// The reference-month adjustment of programmes, actions and budget units (TfrmAcerto): every
// value from the clerk or the database travels as a bound parameter.

#include "core/Tdm.h"
#include "relations/ListaEscolha.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace virer::relacoes {

// ---- Reference months of programmes, actions and budget units.
enum class GrupoAcerto { Programa, Acao, Unidade };
// "01.2011" to "12.2011" for the exercise year.
QStringList mesesDoExercicio(int ano);
// The first day of the month a reference text ("03.2011") names; invalid when it names none.
QDate dataDaReferencia(const QString& referencia);

enum class ResultadoAcerto { Feito, NaoEncontrado };
// Checks that `codigo` exists in the group's table and writes DT_INSERIR; each statement is
// committed at once. Throws (ErroBanco, std::invalid_argument for a reference that names no
// month) when it cannot be done.
ResultadoAcerto acerta(Tdm& dm, GrupoAcerto grupo, const QString& codigo, const QString& referencia);

// The look-up of each group (TfrmCosulta): its list, read once, and the column taken.
struct ConsultaAcerto {
    QString sql;
    std::vector<ColunaEscolha> colunas;
    QString coluna;  // the code put into the group's field
};
ConsultaAcerto consultaDoGrupo(GrupoAcerto grupo);
ListaEscolha listaDoGrupo(Tdm& dm, GrupoAcerto grupo);

}  // namespace virer::relacoes

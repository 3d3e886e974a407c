#pragma once

// The reference-month adjustment of programmes, actions and budget units (TfrmAcerto): every
// value from the clerk or the database travels as a bound parameter.

#include "core/Tdm.h"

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

// The look-up of each group: the statement shown first, the base of searches, the search
// condition (followed by one parameter) and the column taken.
struct ConsultaAcerto {
    QString inicial;
    QString base;
    QString condicao;
    QString coluna;
};
ConsultaAcerto consultaDoGrupo(GrupoAcerto grupo);
// The parameter of a search: the typed text in upper case between "%".
QString padraoDaPesquisa(const QString& texto);

}  // namespace virer::relacoes

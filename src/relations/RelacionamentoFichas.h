#pragma once

// What the code relationship window TFM9 reads and writes: the revenue fichas (RECDIS) of
// modes 09 and 11 and the expense fichas (DESDIS) of mode 10, each with its court code COD_TCE
// and the flag EXP_TCE, and the rules it applies to them (codes filled at opening, the dot
// correction, the automatic classification, the colours' test and the code band).

#include "core/ModeloTabela.h"
#include "core/TabelaEditavel.h"
#include "export/ListaCodigos.h"
#include "relations/ModoRelacionamento.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace virer::relacoes {

// ---- The fichas -------------------------------------------------------------------------------

// Revenue fichas, found by FICHA alone; NOMRE comes from RECTAB and is never written.
TabelaEditavel tabelaFichasReceita();
// Expense fichas, found by FICHA and every other column as read, so that a ficha someone else
// changed meanwhile is not overwritten; NOME comes from TABUNIDADE and is never written.
TabelaEditavel tabelaFichasDespesa();
TabelaEditavel tabelaFichas(ModoRelacionamento modo);

// The list code of a mode's court list: "09", "10", "11".
QString listaDoModo(ModoRelacionamento modo);
// The help topic of a mode ("::/IDH_Topic820.htm"...).
QString topicoAjudaDoModo(ModoRelacionamento modo);
// The window's caption in a mode.
QString legendaDoModo(ModoRelacionamento modo);

// A statement with its parameters.
struct ConsultaFichas {
    QString sql;
    std::vector<QVariant> parametros;
};

// The fichas a mode lists. `prefixoExcluido` is the transfer code of the parameter file
// (CAM_REC_EXTRA in mode 09, CAM_DEP_EXTRA in mode 10; ignored in mode 11): the fichas whose
// account code begins with it are left out; empty leaves nothing out. It is matched as plain
// text. `empresa` narrows the list to one entity (nullopt or 0: all). `filtrada` gives the
// order "Filtrar" uses (by revenue code in mode 11, none in 09 and 10) instead of the opening's.
ConsultaFichas consultaFichas(ModoRelacionamento modo, const QString& prefixoExcluido, std::optional<int> empresa,
                              bool filtrada);

// `texto` as a LIKE pattern matching itself: "\", "%" and "_" escaped with "\" (ESCAPE '\').
QString escapaLike(const QString& texto);

// ---- Rules ------------------------------------------------------------------------------------

// A court code typed with dots (a revenue code copied as it is): the first eight of its digits.
QString codigoSemPontos(const QString& codigo);

struct Preenchimento {
    int preenchidos = 0;  // null codes given the revenue code
    int corrigidos = 0;   // codes with a dot made digits
};
// Budget revenue: every null COD_TCE gets CODRE; then every COD_TCE with a "." becomes its
// first eight digits. Changes are pending, not saved.
Preenchimento preencheCodigosReceita(TabelaEditavel& fichas);

// How many listed fichas have no court code (null).
int quantosSemCodigo(const TabelaEditavel& fichas);

// Automatic classification: each ficha whose COD_TCE is empty (blanks only) gets the first
// court code, in code order, that begins with the first ten characters of its CODRE without
// the dots. Returns how many were classified.
int classificaAutomaticamente(TabelaEditavel& fichas, const exporta::ListaCodigos& lista);

// A court code the clerk must look at: empty, or, when the court's list is there, not in it
// (compared by digits).
bool codigoInvalido(const QVariant& codigo, const exporta::ListaCodigos* lista);

// A window's copy of a court list, shared with its grid's colours; empty while the file is
// missing.
using ListaTce = std::shared_ptr<std::optional<exporta::ListaCodigos>>;
inline const exporta::ListaCodigos* listaDe(const ListaTce& l)
{
    return l && *l ? &**l : nullptr;
}

// The colours of a grid of court codes: rows shaded #DADAC5 / #F9F9F7, the selected cell
// #FFB66C; the cell of `campo` marked #FF8080 and a selected cell of its row #FF0000 while
// the code is one to look at (codigoInvalido against the list as it is now).
CoresGrade coresCodigoTce(ListaTce lista, const QString& campo);

// The band under the grid: 17 blanks, the court code, 2 blanks and its description, for the
// list row whose CODIGO is the code's digits; empty when there is none or no list.
QString faixaCodigo(const QVariant& codigo, const exporta::ListaCodigos* lista);

}  // namespace virer::relacoes

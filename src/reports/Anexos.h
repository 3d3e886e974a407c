#pragma once

// The court's annexes as data: each annex's number, the launcher's two columns, the printed
// title, the window class, its statement and its report description; the reference the clerk
// chose (month or period, entity) and the common page header written once.

#include "reports/Composicao.h"
#include "reports/Descricao.h"
#include "reports/ModeloPaginas.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace virer::db {
class Sessao;
}

namespace virer::relatorios {

// What the launcher hands an annex.
struct ReferenciaAnexo {
    QString mes;       // "01".."12": accumulate up to this month; empty when only a period was given
    QString nomeMes;   // "Março"
    QDate DtIni, DtFim;
    QString CodEmp = QStringLiteral("00");  // "00": consolidated
    QString entidade;  // the launcher's entry, "03 - NOME DA ENTIDADE"
    QString vinGrupo;  // the source group of the launcher's (hidden) source box, usually blank
    QString CLNT1;     // installation record: name of the municipality or body
    QString MEXER;     // exercise year

    int empresa() const { return CodEmp.toInt(); }
    bool consolidado() const { return empresa() == 0; }
};

// A statement with its values bound by position.
struct ConsultaAnexo {
    QString sql;
    std::vector<QVariant> parametros;
};

struct DefinicaoAnexo {
    int numero = 0;          // 1..8
    QString rotulo;          // "ANEXO I": the launcher's column "ANEXOS"
    QString demonstrativo;   // the launcher's column "DEMONSTRATIVOS"
    QString titulo;          // the title printed
    QString classe;          // the suite's window class
    bool acumulaMes = false; // the statement accumulates January up to {MM}
    std::function<ConsultaAnexo(const ReferenciaAnexo&)> consulta;  // empty: not built here
    std::function<Descricao(const ReferenciaAnexo&)> descricao;
};

// The eight annexes in the launcher's order (row 0 is Annex I).
const std::vector<DefinicaoAnexo>& tabelaAnexos();
// Annex `numero` (1..8); null when there is none.
const DefinicaoAnexo* anexo(int numero);

// --- the reference -------------------------------------------------------------------------

// "01 - Janeiro" .. "12 - Dezembro": the launcher's month list.
QStringList entradasMes();
// The month's name, "Janeiro".."Dezembro".
QString nomeDoMes(int mes);

// The reference of month `mes` of `ano`: DtIni the first of the month (the 2nd in January),
// DtFim its last day; sDtIni and sDtFim the quoted 'dd.mm.yyyy' texts (sDtIni always the 1st).
struct ReferenciaMes {
    QDate DtIni, DtFim;
    QString sDtIni, sDtFim;
};
ReferenciaMes referenciaDoMes(int mes, int ano);

// The entity entry of the launcher: "00 - CONSOLIDADO", or the code in two digits + " - " + name.
QString entradaEntidade(int empresa, const QString& nome);

// A date edit's text counts as given when something was typed in it (not empty, not the
// mask's bare "/  /").
bool dataInformada(const QString& texto);

// What the launcher decides on a click: the reference, or the message that refuses it.
struct EscolhaReferencia {
    std::optional<ReferenciaAnexo> referencia;
    QString recusa;  // "Escolha o Mês de Referência ou Informe um Período !" and the like
};
// `mes` 1..12 or 0 when none is chosen; `de` and `ate` the texts of the two date edits
// (dd/mm/yyyy). A period given in both edits overrides the month's dates; otherwise a month
// is needed. An annex that accumulates by month, given a period and no month, takes the month
// of the period's end.
EscolhaReferencia escolheReferencia(int mes, const QString& de, const QString& ate, int ano);
// The annex's month when only a period was given (see above).
ReferenciaAnexo paraAnexo(const ReferenciaAnexo& r, const DefinicaoAnexo& anexo);

inline const QString kMensagemSemReferencia = QStringLiteral("Escolha o Mês de Referência ou Informe um Período !");

// --- the reports ---------------------------------------------------------------------------

// The common page header: CLNT1 and the page at the right, "PRESTAÇÃO DE CONTAS DO EXERCÍCIO
// DE " + MEXER, the title (none when empty) and the reference line, the entity line.
// Returns the header's height; `referencia` is the line at the right of the title.
Banda cabecalhoAnexo(const Descricao& d, const QString& titulo, const QString& linhaReferencia);
// "ENTIDADE: CONSOLIDADO" or "ENTIDADE: " + characters 5 to 54 of the entry, in upper case.
QString linhaEntidade(const ReferenciaAnexo& r);

// Runs the annex's statement on `sessao` and lays out its pages. `parar` and `progresso` as
// for compoe(). Throws db::ErroBanco when the database refuses, ErroRelatorio otherwise.
ModeloPaginas compoeAnexo(db::Sessao& sessao, const DefinicaoAnexo& anexo, const ReferenciaAnexo& r,
                          const std::function<bool()>& parar = {}, const std::function<void(long long)>& progresso = {});

// Annexes I to III read the liquidations of a commitment's reinforcements joined from the
// commitment's children, for speed; `original` gives the text that join replaces.
QString trechoLiquidacoesReforcos(bool original);

// A statement written with :NAME markers turned into positional parameters from `valores`
// (a name may appear many times). Throws ErroRelatorio for a marker without value.
ConsultaAnexo consultaNomeada(const QString& sql, const QHash<QString, QVariant>& valores);

}  // namespace virer::relatorios

#pragma once

// Annex VIII: the text of every budget decree (or ordinance) of the period that opened an
// additional credit, one act per page group. The texts computed per act are plain functions
// so that each rule can be checked on its own.

#include "core/Decimal.h"
#include "reports/Anexos.h"
#include "reports/Composicao.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace virer::db {
class Sessao;
}

namespace virer::relatorios {

inline const QString kMensagemSemDecretos = QStringLiteral("Nenhum Decreto encontrado no período selecionado!");

// The period holds nothing to print: a warning for the clerk, not a failure.
class SemDocumentos : public ErroRelatorio {
public:
    using ErroRelatorio::ErroRelatorio;
};

// The allocation of the act's first movement, as far as the credit type needs it.
struct DotacaoMovimento {
    Decimal dotac;
    QString credito;  // "OR", "EX" or anything else
};

// " especial ", " suplementar " or " extraordinário "; no allocation: " especial ".
QString tipoCredito(const std::optional<DotacaoMovimento>& dotacao);
// The entity's TIPO "1" issues decrees; any other, ordinances.
bool atoEhDecreto(const QString& tipoEntidade);
// "05 DE MARÇO DE 2012".
QString dataCabecalho(const QDate& data);
// "05 de março de 2012".
QString dataPorExtenso(const QDate& data);
// "R$" and the amount in "###,###,##0.00" padded on the left to 17 characters.
QString valorArtigo1(const Decimal& valor);
// "DECRETO Nº 12 , DE 05 DE MARÇO DE 2012 - LEI N.1234" (or PORTARIA), all upper case.
QString cabecalhoAto(bool decreto, qint64 numero, const QDate& data, const QString& lei);
// "e decreto" or "a portaria", for "Est" + noun + " entra em vigor ...".
QString substantivoEncerramento(bool decreto);
// The text of a movement kind on the sources-of-funds lines; empty for a kind without one.
QString descricaoMovimento(int ie);

// The decrees of the period: NUMDEC, DTLAN, LEI.
ConsultaAnexo consultaDecretos(const ReferenciaAnexo& r);

// The acts' layout: one act per page group, Letter portrait, the common header without a title.
Descricao descricaoDecretos(const ReferenciaAnexo& r);

// Reads the period's acts and lays them out. Throws SemDocumentos with kMensagemSemDecretos
// when the period has none, db::ErroBanco when the database refuses.
ModeloPaginas compoeDecretos(db::Sessao& sessao, const ReferenciaAnexo& r, const std::function<bool()>& parar = {},
                             const std::function<void(long long)>& progresso = {});

}  // namespace virer::relatorios

// Files 26 to 29: movement in the month of commitments carried over from earlier years
// (fichas whose account begins with 3211): cancellations, payments, payment reversals and
// the withholdings on their payments.

#include "export/Arquivos.h"
#include "export/ConsultaComum.h"
#include "export/Primitivas.h"
#include "export/RegrasDespesa.h"
#include "export/RestosRegras.h"

namespace virer::exporta {

namespace restos {

// Gives the year as four digits, zero-padded, so year 987 becomes "0987"; a date that is not valid
// gives "1899", which still fills the 4-digit "ano de DATAE" field.
QString ano(const QDate& data)
{
    return data.isValid() ? QStringLiteral("%1").arg(data.year(), 4, 10, QLatin1Char('0')) : QStringLiteral("1899");
}

// A blank or all-space PRODU becomes "NAO INFORMADO". Otherwise the text goes through TiraEnter
// and then LimpaTexto, and is cut to 120 characters, the width of the layout's "descricao" field.
QString descricaoCancelamento(const QString& produ)
{
    if (produ.trimmed().isEmpty())
        return QStringLiteral("NAO INFORMADO");
    return LimpaTexto(TiraEnter(produ)).left(120);
}

// Returns "S" when DataValida accepts the liquidation date and "N" otherwise, the only two codes
// the "liquidado" field allows.
QString liquidado(const QDate& dtliq)
{
    return DataValida(dtliq) ? QStringLiteral("S") : QStringLiteral("N");
}

}  // namespace restos

namespace {

using restos::ano;

// ---- 26 CancelamentoRestos.txt ----

Layout layoutCancelamento()
{
    // The field widths sum to the record length: 6+4+5+7+7+8+16+120+1+6 = 180.
    return Layout(180, {
        digitos("UnidadeGestora", 6),
        digitos("ano de DATAE", 4),
        {"UNIDADE", 5, Formato::Codigo},
        {"NUMEST", 7, Formato::Codigo},
        {"NEMPG", 7, Formato::Codigo},
        {"DATAEST", 8, Formato::Data},
        {"VADEM", 16, Formato::Valor},
        {"descricao", 120, Formato::Limpo},
        codigos("liquidado", 1, "S N"),
        digitos("UnidadeGestora", 6),
    }, Registro{"CANCELAMENTO DE RESTOS", "EMPENHO: {#NEMPG}",
                "MODULO CONTAS, NO CANCELAMENTO DO EMPENHO DE RESTOS A PAGAR"});
}

// Writes the cancellations of carried-over commitments. A row counts only if it has a negative
// VADEM, dated in the period, on a ficha whose account begins with 3211. The description comes
// from the cancellation row's PRODU, but "liquidado" comes from the DTLIQ of the original
// commitment, reached through PKEMPA.
void geraCancelamento(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // NUMEST, DATAE and DTLIQ belong to the cancelled commitment; DATAEST is the cancellation's date.
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT T.CODAUDESP AS UNIDADE,"
                       " (SELECT D.NEMPG FROM DESPES D WHERE D.PKEMP = A.PKEMPA) AS NUMEST,"
                       " (SELECT D.DATAE FROM DESPES D WHERE D.PKEMP = A.PKEMPA) AS DATAE,"
                       " (SELECT D.DTLIQ FROM DESPES D WHERE D.PKEMP = A.PKEMPA) AS DTLIQ,"
                       " A.NEMPG, A.DATAE AS DATAEST, A.VADEM, A.PRODU, A.DTLIQ AS DTLIQEST"
                       " FROM DESPES A"
                       " INNER JOIN DESDIS B ON B.FICHA = A.FICHA"
                       " LEFT JOIN TABUNIDADE T ON T.CODLO = A.CODLO_ANT"
                       " WHERE A.VADEM < 0 AND (A.DATAE >= ? AND A.DATAE <= ?)")
        + ctx.filtroEmpresa(QStringLiteral("B"))
        + QStringLiteral(" AND B.BALCO LIKE '3211%'"));
    // Fills the two placeholders of the DATAE range.
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        a.escreve({ctx.unidadeGestora,
                   ano(q.campo("DATAE").data()),
                   q.campo("UNIDADE").texto(),
                   q.campo("NUMEST").texto(),
                   q.campo("NEMPG").texto(),
                   q.campo("DATAEST").data(),
                   q.campo("VADEM").decimal(),
                   restos::descricaoCancelamento(q.campo("PRODU").texto()),
                   restos::liquidado(q.campo("DTLIQ").data()),
                   ctx.unidadeGestora});
    }
}

// ---- 27 PagamentosRestos.txt ----

Layout layoutPagamento()
{
    // Widths: 6+4+5+7+7+8+16+12+6+11+3+6+12+2+6 = 111.
    return Layout(111, {
        digitos("UnidadeGestora", 6),
        digitos("ano de DATAE", 4),
        {"UNIDADE", 5, Formato::Codigo},
        {"NEMPG", 7, Formato::Codigo},
        {"ID", 7, Formato::Codigo},
        {"DTLAN", 8, Formato::Data},
        {"VALOR", 16, Formato::Valor},
        {"CONTA", 12, Formato::Codigo},
        // NZ 6 applied by the generator: a discount share carries "DESCON" here, which the court
        // expects, so the field is not a plain number for the output self-check.
        {"CHEQN", 6, Formato::Texto},
        digitos("zeros", 11),
        digitos("zeros", 3),
        digitos("zeros", 6),
        digitos("zeros", 12),
        codigos("fonte 99", 2, "99"),
        digitos("UnidadeGestora", 6),
    }, Registro{"PAGAMENTOS RESTOS", "EMPENHO: {#NEMPG} PARCELA: {#ID}",
                "MODULO CONTAS, NO PAGAMENTO DO EMPENHO DE RESTOS A PAGAR"});
}

// The query is two branches joined by UNION ALL with the same columns. In the first, A.CONTA is
// the paying account of a non-cash share. In the second, cash shares (DESCON account beginning
// with 3111) get a CONTA of twelve zeros. ORDER BY 2 sorts the union by NEMPG.
void geraPagamento(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    const QString empresa = ctx.filtroEmpresa(QStringLiteral("C"));
    // Shares paid from bank accounts, then shares paid in cash (account written as zeros).
    // Discount shares and reversals are included.
    const QString colunas = QStringLiteral(
        " A.CHEQN, B.DATAE,"
        " CASE WHEN A.NUMSUB = 0 THEN (SELECT FIRST 1 G.DOCUM FROM DESPES G WHERE G.PKEMP = A.PKEMP)"
        " ELSE (SELECT FIRST 1 H.DOC FROM DESSUB H WHERE H.PKEMP = A.PKEMP) END AS NRNOTA"
        " FROM RATEIO_PAGAMENTO A"
        " INNER JOIN DESPES B ON B.PKEMP = A.PKEMP"
        " INNER JOIN DESDIS C ON C.FICHA = B.FICHA"
        " INNER JOIN DESCON D ON A.CONTA = D.CONTA"
        " LEFT JOIN TABUNIDADE T ON T.CODLO = B.CODLO_ANT"
        " WHERE (C.EXTRA = 'S') AND (A.DTLAN >= ? AND A.DTLAN <= ?)");
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT T.CODAUDESP AS UNIDADE, A.NEMPG, A.ID, A.DTLAN, A.VALOR, A.CONTA,") + colunas + empresa
        + QStringLiteral(" AND (C.BALCO LIKE '3211%') AND (NOT D.BALCO LIKE '3111%')"
                         " UNION ALL"
                         " SELECT T.CODAUDESP AS UNIDADE, A.NEMPG, A.ID, A.DTLAN, A.VALOR,"
                         " CAST('000000000000' AS VARCHAR(12)) AS CONTA,")
        + colunas + empresa
        + QStringLiteral(" AND (C.BALCO LIKE '3211%') AND (D.BALCO LIKE '3111%')"
                         " ORDER BY 2"));
    // The shared column text brings its own DTLAN range into each branch, so there are four
    // placeholders. The first branch takes indices 0 and 1, and this call fills indices 2 and 3 of
    // the second.
    definePeriodo(q, ctx);
    definePeriodo(q, ctx, 2);
    q.abre();
    while (a.proxima(q)) {
        // CHEQN is padded by NumeroZeros to 6. The literal zero strings match the layout's zero
        // fields of 11, 3, 6 and 12 digits, and "99" is the only code the source field accepts.
        a.escreve({ctx.unidadeGestora,
                   ano(q.campo("DATAE").data()),
                   q.campo("UNIDADE").texto(),
                   q.campo("NEMPG").texto(),
                   q.campo("ID").texto(),
                   q.campo("DTLAN").data(),
                   q.campo("VALOR").decimal(),
                   q.campo("CONTA").texto(),
                   NumeroZeros(q.campo("CHEQN").texto(), 6),
                   QStringLiteral("00000000000"),
                   QStringLiteral("000"),
                   QStringLiteral("000000"),
                   QStringLiteral("000000000000"),
                   QStringLiteral("99"),
                   ctx.unidadeGestora});
    }
}

// ---- 28 EstornoPagamentoRestos.txt ----

Layout layoutEstornoPagamento()
{
    // Widths: 6+4+5+7+7+8+120+1+16+6 = 180.
    return Layout(180, {
        digitos("UnidadeGestora", 6),
        digitos("mexer", 4),
        {"UNIDADE", 5, Formato::Codigo},
        {"NEMPG", 7, Formato::Codigo},
        {"ID", 7, Formato::Codigo},
        {"DTLAN", 8, Formato::Data},
        {"motivo", 120, Formato::Texto},
        codigos("liquidado", 1, "S"),
        {"VALOR", 16, Formato::Valor},
        digitos("UnidadeGestora", 6),
    }, Registro{"ESTORNO PAGAMENTOS RESTO", "EMPENHO: {#NEMPG} PARCELA: {#ID}",
                "MODULO CONTAS, NO ESTORNO DO PAGAMENTO DE RESTOS A PAGAR"});
}

// Reads the negative shares of the period on 3211 fichas. ORDER BY 5 sorts by NEMPG. Each record
// is written with ctx.mexer in the 4-digit slot, a fixed motive "NADA INFORMADO" and "S" for
// liquidado.
void geraEstornoPagamento(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // A share counts only when its commitment's creditor and source exist.
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT DISTINCT A.ID, A.ORDPG, A.ITEM, A.PKEMP, A.NEMPG, A.NUMSUB, A.DESCO, A.ANULA, A.CONTA,"
                       " A.CHEQN, A.VALOR, A.DTLAN, A.EMPRESA, T.CODAUDESP AS UNIDADE, E.BALCO, E.EMPRESA,"
                       " CASE WHEN A.NUMSUB = 0 THEN (SELECT FIRST 1 G.DOCUM FROM DESPES G WHERE G.PKEMP = A.PKEMP)"
                       " ELSE (SELECT FIRST 1 H.DOC FROM DESSUB H WHERE H.PKEMP = A.PKEMP) END AS NRNOTA, G.VINCODIGO_TCE"
                       " FROM RATEIO_PAGAMENTO A"
                       " INNER JOIN DESPES B ON B.PKEMP = A.PKEMP"
                       " INNER JOIN DESFOR D ON D.CODIF = B.CODIF"
                       " INNER JOIN DESDIS C ON C.FICHA = B.FICHA"
                       " INNER JOIN DESCON E ON E.CONTA = A.CONTA"
                       " INNER JOIN VINCODIGO G ON B.VINGRUPO = G.VINGRUPO AND B.VINCODIGO = G.VINCODIGO"
                       " LEFT JOIN TABUNIDADE T ON T.CODLO = B.CODLO_ANT"
                       " WHERE (A.DTLAN >= ? AND A.DTLAN <= ?) AND (A.VALOR < 0) AND (C.BALCO LIKE '3211%')")
        + ctx.filtroEmpresa(QStringLiteral("C"))
        + QStringLiteral(" ORDER BY 5"));
    // Fills the DTLAN range placeholders.
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        a.escreve({ctx.unidadeGestora,
                   ctx.mexer,
                   q.campo("UNIDADE").texto(),
                   q.campo("NEMPG").texto(),
                   q.campo("ID").texto(),
                   q.campo("DTLAN").data(),
                   QStringLiteral("NADA INFORMADO"),
                   QStringLiteral("S"),
                   q.campo("VALOR").decimal(),
                   ctx.unidadeGestora});
    }
}

// ---- 29 RetencaoRestos.txt ----

Layout layoutRetencao()
{
    // Widths: 6+4+5+7+7+16+1+6 = 52.
    return Layout(52, {
        digitos("UnidadeGestora", 6),
        digitos("ano de DATAE", 4),
        {"UNIDADE", 5, Formato::Codigo},
        {"NEMPG", 7, Formato::Codigo},
        {"ID do desconto", 7, Formato::Codigo},
        {"VAREC", 16, Formato::Valor},
        codigos("tipo de retencao", 1, "1 2 4 5"),
        digitos("UnidadeGestora", 6),
    }, Registro{"RETENCAO RESTOS", "EMPENHO: {#NEMPG} DESCONTO: {#ID do desconto}",
                "MODULO CONTAS, NO VALOR RETIDO NO PAGAMENTO DE RESTOS A PAGAR"});
}

// First column of the first row of a per-row statement, as text; empty when there is none.
QString primeiroTexto(db::Consulta& q)
{
    // Only the first row is read and any others are ignored. With no row the result stays empty,
    // so the field written from it is blank.
    q.abre();
    QString texto;
    if (q.proxima()) {
        texto = q.campo(0).texto();
        q.fecha();
    }
    return texto;
}

// Sums the withheld VAREC per commitment, grouped by unit, NEMPG, PKEMP and DATAE. C is a LEFT
// JOIN, but the WHERE test on C.BALCO still drops every row without a 3211 ficha, so the query
// works as an inner join there. Two other statements, prepared before the loop, are run once per
// commitment.
void geraRetencao(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT T.CODAUDESP AS UNIDADE, B.NEMPG, A.PKEMP, B.DATAE, SUM(A.VAREC) AS VAREC"
                       " FROM RECEIT A"
                       " INNER JOIN DESPES B ON B.PKEMP = A.PKEMP"
                       " LEFT JOIN DESDIS C ON C.FICHA = B.FICHA"
                       " LEFT JOIN RECDIS D ON D.FICHA = A.FICHA"
                       " LEFT JOIN TABUNIDADE T ON T.CODLO = B.CODLO_ANT"
                       " WHERE (A.DTLAN >= ? AND A.DTLAN <= ?)")
        + ctx.filtroEmpresa(QStringLiteral("C"))
        + QStringLiteral(" AND (C.BALCO LIKE '3211%')"
                         " GROUP BY T.CODAUDESP, B.NEMPG, A.PKEMP, B.DATAE"));
    definePeriodo(q, ctx);

    // Prepared once; run for each commitment with its key.
    db::Consulta desconto = a.prepara(QStringLiteral(
        "SELECT R.ID FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = ?"
        " AND (R.DTLAN >= ? AND R.DTLAN <= ?) AND R.CHEQN = 'DESCONTO'"));
    // Placeholder 0 of this statement is PKEMP, so the period goes into indices 1 and 2.
    definePeriodo(desconto, ctx, 1);
    // This lookup is not limited to the period. The first CODRE found among all RECEIT rows of the
    // commitment decides the withholding kind.
    db::Consulta receita = a.prepara(QStringLiteral(
        "SELECT D.CODRE FROM RECEIT A LEFT JOIN RECDIS D ON D.FICHA = A.FICHA WHERE A.PKEMP = ?"));

    q.abre();
    while (a.proxima(q)) {
        // The key is read once and bound to both per-row statements before each of them is run.
        const QVariant pkemp = parametro(q.campo("PKEMP"));
        desconto.define(0, pkemp);
        // Empty when the commitment has no share marked 'DESCONTO' in the period.
        const QString idDesconto = primeiroTexto(desconto);
        receita.define(0, pkemp);
        // The same kinds as the withholdings of the year's own payments.
        const QString tipo = tipoRetencao(primeiroTexto(receita));
        a.escreve({ctx.unidadeGestora,
                   ano(q.campo("DATAE").data()),
                   q.campo("UNIDADE").texto(),
                   q.campo("NEMPG").texto(),
                   idDesconto,
                   q.campo("VAREC").decimal(),
                   tipo,
                   ctx.unidadeGestora});
    }
}

}  // namespace

// Pairs file numbers 26 to 29 with their layouts and generators.
std::vector<ParteArquivo> arquivosRestos()
{
    return {
        {26, layoutCancelamento(), geraCancelamento},
        {27, layoutPagamento(), geraPagamento},
        {28, layoutEstornoPagamento(), geraEstornoPagamento},
        {29, layoutRetencao(), geraRetencao},
    };
}

}  // namespace virer::exporta

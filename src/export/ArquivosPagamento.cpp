// Files 18 to 20: payments, payment reversals, withholdings.

#include "export/Arquivos.h"

#include "export/ConsultaComum.h"
#include "export/Primitivas.h"
#include "export/RegrasDespesa.h"

#include <QHash>

#include <optional>

namespace virer::exporta {

namespace {

// Whether an amount is written with a digit other than zero (two decimals, no sign).
bool quantiaPositiva(const ValorCampo& q)
{
    // The check runs on the text CampoValor would write, not on the raw number, so an amount is
    // "positive" only if some digit of that text is not zero. Because the text has no sign, a
    // negative amount with a non-zero digit also passes.
    const QString texto = std::holds_alternative<double>(q) ? CampoValor(std::get<double>(q))
                                                             : CampoValor(std::get<virer::Decimal>(q));
    // Only the characters left by SoNumeros are scanned; an empty result falls through to false.
    for (QChar c : SoNumeros(texto))
        if (c != u'0')
            return true;
    return false;
}

// The account written for cash shares. It is the same twelve zeros that the second branch of the
// UNION in geraPagamentos casts into CONTA, so comparing a row's CONTA with it picks the cash
// total for that row.
const QString contaCaixa = QStringLiteral("000000000000");

// Joins and conditions shared by the payment and payment-reversal statements.
const char* const rateioJoins =
    "FROM RATEIO_PAGAMENTO A "
    "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
    "INNER JOIN DESFOR D ON D.CODIF = B.CODIF "
    "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
    "INNER JOIN DESCON E ON E.CONTA = A.CONTA "
    "INNER JOIN VINCODIGO G ON B.VINGRUPO = G.VINGRUPO AND B.VINCODIGO = G.VINCODIGO "
    "LEFT JOIN TABUNIDADE T ON T.CODLO = C.CODLO ";

// The total of the positive shares of one payment (unit, commitment, sub-number) in the
// period, over its cash shares or over its bank shares. A unit without a court code matches
// the shares of units without one.
QString somaPagamento(bool caixa, const QString& empresa)
{
    // Placeholders are bound in this order: 0 and 1 for the period, then 2 unit, 3 commitment and
    // 4 sub-number, which is what total() relies on. The empresa text is spliced between them and
    // must add no placeholders of its own. An aggregate without GROUP BY always returns one row,
    // and COALESCE turns "no shares" into 0 rather than null.
    return QStringLiteral("SELECT DISTINCT COALESCE(SUM(A.VALOR), 0) AS VALOR ") + QLatin1String(rateioJoins)
        + QStringLiteral("WHERE (A.DTLAN >= ? AND A.DTLAN <= ?) "
                         "AND (C.EXTRA = 'N') "
                         "AND (NOT C.BALCO LIKE '3211%' OR C.BALCO IS NULL) "
                         "AND (A.VALOR > 0)")
        + (caixa ? QStringLiteral(" AND (E.BALCO LIKE '3111%') ")
                 : QStringLiteral(" AND (NOT E.BALCO LIKE '3111%' OR E.BALCO IS NULL) "))
        + empresa
        + QStringLiteral(" AND (T.CODAUDESP IS NOT DISTINCT FROM ?) AND (A.NEMPG = ?) AND (A.NUMSUB = ?)");
}

// Those totals for every payment of the period in one pass, by unit, commitment, sub-number
// and kind (cash or bank), instead of one statement per row.
QString somasPagamentos(const QString& empresa)
{
    // The filters repeat somaPagamento's, so both modes produce the same totals. CAIXA is 1 only
    // when BALCO starts with 3111; a null BALCO falls to ELSE 0, the same as the bank branch's
    // "NOT LIKE OR IS NULL". Only the two period placeholders are bound here.
    return QStringLiteral("SELECT T.CODAUDESP AS UNIDADE, A.NEMPG, A.NUMSUB, "
                          "CASE WHEN E.BALCO LIKE '3111%' THEN 1 ELSE 0 END AS CAIXA, "
                          "COALESCE(SUM(A.VALOR), 0) AS VALOR ")
        + QLatin1String(rateioJoins)
        + QStringLiteral("WHERE (A.DTLAN >= ? AND A.DTLAN <= ?) "
                         "AND (C.EXTRA = 'N') "
                         "AND (NOT C.BALCO LIKE '3211%' OR C.BALCO IS NULL) "
                         "AND (A.VALOR > 0)")
        + empresa + QStringLiteral(" GROUP BY 1, 2, 3, 4");
}

// A payment's key among the totals: the unit may be null (it matches the units without a
// court code), the commitment and sub-number never match when null.
QString chavePagamento(const db::Valor& unidade, const db::Valor& nempg, const db::Valor& numsub, bool caixa)
{
    // The "-" and "+" prefixes keep a null unit apart from a unit whose text is empty. The 0x1f
    // separator keeps adjacent parts from running together. For example, unit 02001, commitment
    // 15, sub-number 1, cash gives "+02001", 15, 1 and C joined by 0x1f. Both the loader and
    // total() build keys from untrimmed db::Valor text, so they agree.
    return (unidade.nulo() ? QStringLiteral("-") : QStringLiteral("+") + unidade.texto()) + QChar(u'\x1f')
        + nempg.texto() + QChar(u'\x1f') + numsub.texto() + QChar(u'\x1f') + QChar(caixa ? u'C' : u'B');
}

// The amount of a payment row, read from the period's totals or by the row's own statement.
class TotaisPagamento {
public:
    // The mode is fixed for the object's life by ctx().consultasPorLinha: either two prepared
    // statements re-run per row, or one grouped query read entirely here.
    TotaisPagamento(Arquivo& a, const QString& empresa)
        : porLinha_(a.ctx().consultasPorLinha)
    {
        // Per-row mode binds the period once, on both statements; total() sets only parameters 2
        // to 4 for each row.
        if (porLinha_) {
            somaCaixa_.emplace(a.prepara(somaPagamento(true, empresa)));
            somaBanco_.emplace(a.prepara(somaPagamento(false, empresa)));
            definePeriodo(*somaCaixa_, a.ctx());
            definePeriodo(*somaBanco_, a.ctx());
            return;
        }
        // Grouped mode reads every total of the period into totais_ before the caller opens its
        // own query.
        db::Consulta q = a.prepara(somasPagamentos(empresa));
        definePeriodo(q, a.ctx());
        q.abre();
        while (q.proxima()) {
            const db::Valor nempg = q.campo(1);
            const db::Valor numsub = q.campo(2);
            // In SQL, "A.NEMPG = ?" never matches null, so the per-row mode can never return a
            // total for these rows. Leaving them out of the hash keeps both modes in step.
            if (nempg.nulo() || numsub.nulo())
                continue;
            // Column 3 is the CAIXA flag from the CASE. GROUP BY makes the four key parts unique
            // per row, so no key is inserted twice.
            totais_.insert(chavePagamento(q.campo(0), nempg, numsub, q.campo(3).inteiro() == 1),
                           quantia(q.campo(4)));
        }
    }

    // The total of the row's payment and kind; empty when it adds up to nothing.
    std::optional<ValorCampo> total(const db::Valor& unidade, const db::Valor& nempg, const db::Valor& numsub,
                                    bool caixa)
    {
        // Stays empty when nothing is found in either mode.
        std::optional<ValorCampo> valor;
        if (porLinha_) {
            // This dereference is only reached when porLinha_ is set, which is exactly when the
            // constructor emplaced both statements.
            db::Consulta& soma = caixa ? *somaCaixa_ : *somaBanco_;
            soma.define(2, parametro(unidade));
            soma.define(3, parametro(nempg));
            soma.define(4, parametro(numsub));
            // Open, read the single aggregate row, then close, so the same statement can be
            // reopened with the next row's parameters.
            soma.abre();
            if (soma.proxima())
                valor = quantia(soma.campo(0));
            soma.fecha();
        } else if (!nempg.nulo() && !numsub.nulo()) {
            const auto it = totais_.constFind(chavePagamento(unidade, nempg, numsub, caixa));
            if (it != totais_.constEnd())
                valor = *it;
        }
        // The per-row statement always yields a value, 0 when there are no shares. This is where a
        // zero total, from either mode, becomes "nothing to send".
        if (valor && !quantiaPositiva(*valor))
            valor.reset();
        return valor;
    }

private:
    // The mode chosen in the constructor.
    bool porLinha_;
    // Engaged only in per-row mode; the statement for cash shares.
    std::optional<db::Consulta> somaCaixa_;
    // Engaged only in per-row mode; the statement for bank shares.
    std::optional<db::Consulta> somaBanco_;
    // Filled only in grouped mode, keyed by chavePagamento.
    QHash<QString, ValorCampo> totais_;
};

Layout layoutPagamentos()
{
    // The widths add up to the record length: 6+4+5+7+7+8+16+12+6+11+3+6+12+2+6 = 111.
    // geraPagamentos must pass its 15 values in this same order.
    return Layout(111, {
        digitos("UnidadeGestora", 6),
        digitos("mexer", 4),
        {"UNIDADE", 5, Formato::Codigo},
        {"NEMPG", 7, Formato::Codigo},
        {"NUMSUB", 7, Formato::Codigo},
        {"DTLAN", 8, Formato::Data},
        {"VALOR somado", 16, Formato::Valor},
        {"conta", 12, Formato::Codigo},
        {"CHEQN", 6, Formato::Codigo},
        digitos("zeros", 11),
        digitos("zeros", 3),
        digitos("zeros", 6),
        digitos("zeros", 12),
        {"VINCODIGO_TCE", 2, Formato::Codigo},
        digitos("UnidadeGestora", 6),
    }, Registro{"PAGAMENTOS", "EMPENHO: {#NEMPG} SUB: {#NUMSUB}", "MODULO CONTAS, NO PAGAMENTO DO EMPENHO"});
}

// One line per distinct payment row of the period. The amount on each line is the total of its
// payment's shares of the same kind (cash or bank), taken from TotaisPagamento rather than from
// the row itself.
void geraPagamentos(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // The empresa filter goes on alias B (DESPES) here and in the totals, so both see the same
    // commitments.
    const QString empresa = ctx.filtroEmpresa("B");
    // Rows are selected by B.VADEM > 0, while the totals only add shares with A.VALOR > 0. A row
    // can therefore be selected and still be dropped when its total is zero.
    const QString comum = QStringLiteral("WHERE (A.DTLAN >= ? AND A.DTLAN <= ?) "
                                         "AND (C.EXTRA = 'N') "
                                         "AND (NOT C.BALCO LIKE '3211%' OR C.BALCO IS NULL) "
                                         "AND (B.VADEM > 0) ");
    // Bank shares with their account, and cash shares under the account 000000000000.
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT DISTINCT T.CODAUDESP AS UNIDADE, A.NEMPG, A.NUMSUB, A.DTLAN, E.BALCO, A.CONTA, "
                       "G.VINCODIGO_TCE, A.CHEQN ")
        + QLatin1String(rateioJoins) + comum
        + QStringLiteral("AND (A.CHEQN <> 'DESCONTO') "
                         "AND (NOT E.BALCO LIKE '3111%' OR E.BALCO IS NULL)")
        + empresa
        + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 "
                         "UNION "
                         "SELECT DISTINCT T.CODAUDESP AS UNIDADE, A.NEMPG, A.NUMSUB, A.DTLAN, E.BALCO, "
                         "CAST('000000000000' AS VARCHAR(12)) AS CONTA, G.VINCODIGO_TCE, A.CHEQN ")
        + QLatin1String(rateioJoins) + comum
        + QStringLiteral("AND (E.BALCO LIKE '3111%') "
                         "AND (A.CHEQN <> 'DESCONTO')")
        + empresa + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 ORDER BY 1, 2, 3"));
    // The UNION repeats the period condition. The second call, given 2, covers the second branch's
    // pair of period placeholders.
    definePeriodo(q, ctx);
    definePeriodo(q, ctx, 2);

    // Built before q is opened; in grouped mode its own query runs to completion here.
    TotaisPagamento totais(a, empresa);

    q.abre();
    while (a.proxima(q)) {
        const db::Valor unidade = q.campo("UNIDADE");
        // The trimmed text is used only in messages. total() is given the raw field values so that
        // its keys match those built from the totals query.
        const QString nempg = q.campo("NEMPG").texto().trimmed();
        const QString conta = q.campo("CONTA").texto().trimmed();

        // A payment whose shares of this kind add up to nothing is not sent; not an error.
        const std::optional<ValorCampo> valor =
            totais.total(unidade, q.campo("NEMPG"), q.campo("NUMSUB"), conta == contaCaixa);
        // The skip comes before any error is logged, so rows that are not sent produce no
        // messages.
        if (!valor)
            continue;

        const QString fonte = q.campo("VINCODIGO_TCE").texto().trimmed();
        // A source with no digits is written as 99 and reported with error code 17.
        const bool semFonte = SoNumeros(fonte).isEmpty();
        if (semFonte)
            a.erro(17, QStringLiteral("PAGAMENTOS"), QStringLiteral("EMPENHO: ") + nempg,
                   QStringLiteral("RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS"),
                   QStringLiteral("INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> "
                                  "\"RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO\""));
        // The unit's court code is missing: the line goes with 00000 and the clerk is told.
        if (vazio(unidade))
            a.erro(17, QStringLiteral("UNIDADE ORCAMENTARIA"), QStringLiteral("EMPENHO: ") + nempg,
                   QStringLiteral("UNIDADE ORCAMENTARIA DO EMPENHO SEM CODIGO DO SAGRES"),
                   QStringLiteral("INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> "
                                  "\"RELACIONAMENTO DAS UNIDADES ORÇAMENTÁRIAS (ZORV - SAGRES)\""));

        // The second branch of the UNION holds the only BALCO values starting with 3111. Cash rows
        // get contaCaixa as their account; bank rows keep their own CONTA.
        const bool caixa = q.campo("BALCO").texto().left(4) == u"3111";
        // These are 15 values in layout order. The four zero strings fill the fixed zero fields of
        // widths 11, 3, 6 and 12.
        a.escreve({ctx.unidadeGestora, ctx.mexer, unidade.texto(), nempg, q.campo("NUMSUB").texto(),
                   q.campo("DTLAN").data(), *valor, caixa ? contaCaixa : conta, q.campo("CHEQN").texto(),
                   QStringLiteral("00000000000"), QStringLiteral("000"), QStringLiteral("000000"),
                   QStringLiteral("000000000000"), semFonte ? QStringLiteral("99") : fonte,
                   ctx.unidadeGestora});
    }
}

Layout layoutEstornosPagamento()
{
    // 6+4+5+7+7+8+120+1+16+6 = 180.
    return Layout(180, {
        digitos("UnidadeGestora", 6),
        digitos("ano de DTEMP", 4),
        {"UNIDADE", 5, Formato::Codigo},
        {"NEMPG", 7, Formato::Codigo},
        {"NUMSUB", 7, Formato::Codigo},
        {"DTLAN", 8, Formato::Data},
        {"descricao", 120, Formato::Texto},
        codigos("liquidado", 1, "S"),
        {"VALOR", 16, Formato::Valor},
        digitos("UnidadeGestora", 6),
    }, Registro{"ESTORNO DE PAGAMENTO", "EMPENHO: {#NEMPG} SUB: {#NUMSUB}",
                "MODULO CONTAS, NO ESTORNO DO PAGAMENTO DO EMPENHO"});
}

// Reversals are the negative shares of the period. Grouping by DTLAN gives one line per payment
// per day. For example, shares of -100 and -50 on the same day become one line of 150, because
// each VALOR is multiplied by -1 before summing.
void geraEstornosPagamento(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT DISTINCT B.DATAE \"DTEMP\", T.CODAUDESP AS UNIDADE, A.NEMPG, A.NUMSUB, A.DTLAN, "
                       "SUM(A.VALOR*-1) AS \"VALOR\" ")
        + QLatin1String(rateioJoins)
        + QStringLiteral("WHERE (A.DTLAN >= ? AND A.DTLAN <= ?) "
                         "AND (C.EXTRA = 'N') "
                         "AND (A.VALOR < 0) "
                         "AND (NOT C.BALCO LIKE '3211%' OR C.BALCO IS NULL)")
        + ctx.filtroEmpresa("B")
        + QStringLiteral(" GROUP BY B.DATAE, T.CODAUDESP, A.NEMPG, A.NUMSUB, A.DTLAN"));
    // Only one period pair here, since there is no UNION.
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        // The year field is the last four characters of DataTxt's text for the commitment date.
        // The description and liquidation flag are fixed values.
        a.escreve({ctx.unidadeGestora, DataTxt(q.campo("DTEMP").data()).right(4), q.campo("UNIDADE").texto(),
                   q.campo("NEMPG").texto(), q.campo("NUMSUB").texto(), q.campo("DTLAN").data(),
                   QStringLiteral("NADA INFORMADO"), QStringLiteral("S"), quantia(q.campo("VALOR")),
                   ctx.unidadeGestora});
    }
}

Layout layoutRetencoes()
{
    // 6+4+5+7+7+16+1+6 = 52. The one-character type accepts only the codes listed.
    return Layout(52, {
        digitos("UnidadeGestora", 6),
        digitos("mexer", 4),
        {"UNIDADE", 5, Formato::Codigo},
        {"NEMPG", 7, Formato::Codigo},
        {"NUMSUB", 7, Formato::Codigo},
        {"VAREC", 16, Formato::Valor},
        codigos("tipo de retencao", 1, "1 2 4 5"),
        digitos("UnidadeGestora", 6),
    }, Registro{"RETENCAO", "EMPENHO: {#NEMPG} SUB: {#NUMSUB}",
                "MODULO CONTAS, NO VALOR RETIDO NO PAGAMENTO DESSE EMPENHO"});
}

// One line per withholding (RECEIT) of the period on a non-extra expense record, with its
// commitment, sub-number and withholding code.
void geraRetencoes(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // In this statement E is DESFOR, the creditor, not DESCON as in rateioJoins. With the option
    // set, withholdings whose creditor has a null or empty INSMF are left out.
    const QString validar = ctx.opcoes.soCredoresComCpfCnpj
        ? QStringLiteral(" AND ((NOT E.INSMF IS NULL) AND (E.INSMF <> ''))") : QString();
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT T.CODAUDESP AS UNIDADE, B.NEMPG, A.NUMSUB, A.VAREC, D.CODRE "
                       "FROM RECEIT A "
                       "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                       "INNER JOIN DESFOR E ON E.CODIF = B.CODIF "
                       "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                       "INNER JOIN RECDIS D ON D.FICHA = A.FICHA "
                       "LEFT JOIN TABUNIDADE T ON T.CODLO = C.CODLO "
                       "WHERE (A.DTLAN >= ? AND A.DTLAN <= ?)")
        + ctx.filtroEmpresa("C") + QStringLiteral(" AND C.EXTRA = 'N'") + validar);
    // The empresa filter here is on alias C (DESDIS), and it must add no placeholders beyond the
    // two the period binds.
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        const QString nempg = q.campo("NEMPG").texto().trimmed();
        // An empty sub-number is written as 1.
        QString numsub = q.campo("NUMSUB").texto().trimmed();
        if (numsub.isEmpty())
            numsub = QStringLiteral("1");
        const db::Valor varec = q.campo("VAREC");
        // A withholding without a value is sent as zero and logged, never with another row's value.
        if (varec.nulo())
            a.erro(QStringLiteral("RETENCAO"), QStringLiteral("EMPENHO: %1 SUB: %2").arg(nempg, numsub),
                   QStringLiteral("VALOR DA RETENCAO NAO INFORMADO"),
                   QStringLiteral("INFORME NO MODULO CONTAS O VALOR RETIDO NO PAGAMENTO DESSE EMPENHO"));
        // tipoRetencao maps the code in CODRE to the one-character type the layout allows.
        a.escreve({ctx.unidadeGestora, ctx.mexer, q.campo("UNIDADE").texto(), nempg, numsub, quantia(varec),
                   tipoRetencao(q.campo("CODRE").texto()), ctx.unidadeGestora});
    }
}

}  // namespace

// Each entry pairs a file number with its layout and the generator that fills it.
std::vector<ParteArquivo> arquivosPagamento()
{
    return {
        {18, layoutPagamentos(), geraPagamentos},
        {19, layoutEstornosPagamento(), geraEstornosPagamento},
        {20, layoutRetencoes(), geraRetencoes},
    };
}

}  // namespace virer::exporta

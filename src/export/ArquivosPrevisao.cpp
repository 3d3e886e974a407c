// Files 12 to 14: revenue forecast, budget updates by decree, decrees.

#include "export/Arquivos.h"

#include "export/ConsultaComum.h"
#include "export/Primitivas.h"
#include "export/RegrasDespesa.h"

namespace virer::exporta {

namespace {

// Returns -1, 0 or 1. Double values use numero(); every other type is read through decimal() and
// the sign of its valor member.
int sinal(const db::Valor& v)
{
    if (v.tipo() == db::Valor::Tipo::Double) {
        const double d = v.numero();
        return d > 0 ? 1 : (d < 0 ? -1 : 0);
    }
    const auto n = v.decimal().valor;
    return n > 0 ? 1 : (n < 0 ? -1 : 0);
}

// "Number of the year": the number zero-filled to four digits followed by the exercise year.
QString numeroDoAno(const QString& numero, const QString& mexer)
{
    return NumeroZeros(numero, 4) + mexer;
}

Layout layoutReceitaPrevista()
{
    // 6+4+9+16+6 = 41.
    return Layout(41, {
        digitos("UnidadeGestora", 6),
        digitos("mexer", 4),
        digitosAEsquerda("CODRE", 9),
        {"TOTOR", 16, Formato::Valor},
        digitos("UnidadeGestora", 6),
    }, Registro{"RECEITA PREVISTA", "{CODRE}", "MODULO CONTAS, NA FICHA DA RECEITA (PREVISAO INICIAL)"});
}

void geraReceitaPrevista(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // Opening-of-year file: skipped without a status of its own, so the empty file shows
    // as without information.
    if (ctx.opcoes.semArquivosIniciais)
        return;
    // RECEITA_NIVEL receives the period as its two parameters. Revenue entries with an empty N6 or
    // a zero initial forecast are left out. Entries that share the first ten characters of N6 are
    // summed into one line.
    db::Consulta q = a.prepara(
        "SELECT SUBSTRING(A.N6 FROM 1 FOR 10) AS CODRE, SUM(A.ORCADA_INICIAL) AS TOTOR "
        "FROM RECEITA_NIVEL(?, ?) A "
        "INNER JOIN RECDIS R ON R.FICHA = A.FICHA "
        "WHERE A.N6 <> ''" + ctx.filtroEmpresa("R") + " AND A.ORCADA_INICIAL <> 0 "
        "GROUP BY 1");
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        // The code is written as the digits SoNumeros keeps from that prefix.
        a.escreve({ctx.unidadeGestora, ctx.mexer, SoNumeros(q.campo("CODRE").texto()),
                   quantia(q.campo("TOTOR")), ctx.unidadeGestora});
    }
}

Layout layoutAtualizacaoOrcamentaria()
{
    // 6+4+5+2+3+4+4+6+8+2+1+1+2+2+16+6 = 72.
    return Layout(72, {
        digitos("UnidadeGestora", 6),
        digitos("mexer", 4),
        {"UNIDADE", 5, Formato::Codigo},
        {"FUNCAO", 2, Formato::Codigo},
        {"SUBFUNCAO", 3, Formato::Codigo},
        {"PROGRAMA", 4, Formato::Codigo},
        {"PROJATIV", 4, Formato::Codigo},
        digitos("UnidadeGestora", 6),
        digitos("DECRETO e exercicio", 8),
        {"tipo de atualizacao", 2, Formato::Codigo},
        {"CATEGORIA", 1, Formato::Codigo},
        {"GRUPO", 1, Formato::Codigo},
        {"MODALIDADE", 2, Formato::Codigo},
        {"ELEMENTO", 2, Formato::Codigo},
        {"VALOR", 16, Formato::Valor},
        digitos("UnidadeGestora", 6),
    }, Registro{"ATUALIZACAO ORCAMENTARIA", "DECRETO: {DECRETO e exercicio}",
                "MODULO CONTAS MENU DESPESA, 6-MANUTENCAO DE DOTACAO"});
}

void geraAtualizacaoOrcamentaria(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    const QString empresa = ctx.filtroEmpresa(QStringLiteral("C"));
    // Rows are grouped by appropriation, decree, IE and CREDITO, and groups whose changes sum to
    // zero are dropped by HAVING. DOTAC is summed only so that its sign can be tested.
    db::Consulta q = a.prepara(
        "SELECT T.CODAUDESP AS UNIDADE, C.FUNCAO, C.SUBFUNCAO, C.PROGRAMA, C.PROJATIV, C.CREDITO, "
        "B.DECRETO, B.IE, C.CATEGORIA, C.GRUPO, C.MODALIDADE, C.ELEMENTO, "
        "SUM(COALESCE(B.VALOR,0)) AS VALOR, SUM(COALESCE(C.DOTAC,0)) AS DOTAC "
        "FROM DESDIS C "
        "INNER JOIN DESALD B ON B.FICHA = C.FICHA "
        "INNER JOIN CADDECRETO D ON D.DECRETO = B.DECRETO "
        "LEFT JOIN TABUNIDADE T ON T.CODLO = C.CODLO "
        "WHERE (B.DTLAN >= ? AND B.DTLAN <= ?)" + empresa + " "
        "GROUP BY T.CODAUDESP, C.FUNCAO, C.SUBFUNCAO, C.PROGRAMA, C.PROJATIV, C.CREDITO, "
        "B.DECRETO, B.IE, C.CATEGORIA, C.GRUPO, C.MODALIDADE, C.ELEMENTO "
        "HAVING (SUM(B.VALOR) <> 0)");
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        const QString decreto = q.campo("DECRETO").texto().trimmed();
        const QString ie = q.campo("IE").texto().trimmed();
        const db::Valor valor = q.campo("VALOR");
        // tipoAtualizacao gets IE, whether the summed DOTAC is non-zero, and the sign of the
        // summed change. It returns the court code, or an empty text when none applies.
        const QString tipo = tipoAtualizacao(ie, sinal(q.campo("DOTAC")) != 0, sinal(valor));
        // A kind of change the court has no code for: written as 00 (never another row's
        // code) and logged once per decree and kind.
        if (tipo.isEmpty())
            a.erro(QStringLiteral("ATUALIZACAO ORCAMENTARIA"),
                   QStringLiteral("DECRETO: %1 TIPO: %2").arg(decreto, ie),
                   QStringLiteral("TIPO DE ALTERACAO ORCAMENTARIA (IE = %1) SEM CODIGO NO SAGRES").arg(ie),
                   QStringLiteral("CONFIRA NO MODULO CONTAS MENU DESPESA, 6-MANUTENCAO DE DOTACAO, "
                                  "O TIPO DAS ALTERACOES DO DECRETO"));
        // 16 values in layout order. The decree is written through numeroDoAno.
        a.escreve({ctx.unidadeGestora, ctx.mexer, q.campo("UNIDADE").texto(), q.campo("FUNCAO").texto(),
                   q.campo("SUBFUNCAO").texto(), q.campo("PROGRAMA").texto(), q.campo("PROJATIV").texto(),
                   ctx.unidadeGestora, numeroDoAno(decreto, ctx.mexer), tipo,
                   q.campo("CATEGORIA").texto(), q.campo("GRUPO").texto(), q.campo("MODALIDADE").texto(),
                   q.campo("ELEMENTO").texto(), quantia(valor), ctx.unidadeGestora});
    }
}

Layout layoutDecretos()
{
    // 6+4+8+8+6 = 32.
    return Layout(32, {
        digitos("UnidadeGestora", 6),
        digitos("mexer", 4),
        digitos("DECRETO e exercicio", 8),
        digitos("LEI e exercicio", 8),
        digitos("UnidadeGestora", 6),
    }, Registro{"DECRETOS", "{DECRETO e exercicio}",
                "MODULO CONTAS MENU DESPESA, 6-MANUTENCAO DE DOTACAO, 1-SUPLEMENTACAO"});
}

void geraDecretos(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // A decree without a law of its own is authorised by the budget law.
    db::Consulta q = a.prepara(
        "SELECT DECRETO, COALESCE(LEI, (SELECT LEI FROM PARAMORC)) AS \"LEI\" FROM CADDECRETO "
        "WHERE (DTLAN >= ? AND DTLAN <= ?)");
    // The only placeholders are the two DTLAN bounds.
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        const QString decreto = q.campo("DECRETO").texto().trimmed();
        const QString lei = q.campo("LEI").texto().trimmed();
        // The text is empty only when both the decree's own law and PARAMORC's LEI are null or
        // blank. It is logged, and the line is still written.
        if (lei.isEmpty())
            a.erro(QStringLiteral("DECRETOS"), decreto, QStringLiteral("NUMERO DA LEI INVALIDO"),
                   QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA, 6-MANUTENCAO DE DOTACAO, 1-SUPLEMENTACAO"));
        a.escreve({ctx.unidadeGestora, ctx.mexer, numeroDoAno(decreto, ctx.mexer), numeroDoAno(lei, ctx.mexer),
                   ctx.unidadeGestora});
    }
}

}  // namespace

// Each entry pairs a file number with its layout and generator.
std::vector<ParteArquivo> arquivosPrevisao()
{
    return {
        {12, layoutReceitaPrevista(), geraReceitaPrevista},
        {13, layoutAtualizacaoOrcamentaria(), geraAtualizacaoOrcamentaria},
        {14, layoutDecretos(), geraDecretos},
    };
}

}  // namespace virer::exporta

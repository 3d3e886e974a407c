// Files 12 to 14: revenue forecast, budget updates by decree, decrees.

#include "export/Arquivos.h"

#include "export/ConsultaComum.h"
#include "export/Primitivas.h"
#include "export/RegrasDespesa.h"

namespace virer::exporta {

namespace {

using F = Formato;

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

void receitaPrevista(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // Opening-of-year file: skipped without a status of its own, so the empty file shows
    // as without information.
    if (ctx.opcoes.semArquivosIniciais)
        return;
    db::Consulta q = a.prepara(
        "SELECT SUBSTRING(A.N6 FROM 1 FOR 10) AS CODRE, SUM(A.ORCADA_INICIAL) AS TOTOR "
        "FROM RECEITA_NIVEL(?, ?) A "
        "INNER JOIN RECDIS R ON R.FICHA = A.FICHA "
        "WHERE A.N6 <> ''" + ctx.filtroEmpresa("R") + " AND A.ORCADA_INICIAL <> 0 "
        "GROUP BY 1");
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        a.escreve({ctx.unidadeGestora, ctx.mexer, SoNumeros(q.campo("CODRE").texto()),
                   quantia(q.campo("TOTOR")), ctx.unidadeGestora});
    }
}

void atualizacaoOrcamentaria(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    const QString empresa = ctx.filtroEmpresa(QStringLiteral("C"));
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
        const QString tipo = tipoAtualizacao(ie, sinal(q.campo("DOTAC")) != 0, sinal(valor));
        // A kind of change the court has no code for: written as 00 (never another row's
        // code) and logged once per decree and kind.
        if (tipo.isEmpty())
            a.erro(QStringLiteral("ATUALIZACAO ORCAMENTARIA"),
                   QStringLiteral("DECRETO: %1 TIPO: %2").arg(decreto, ie),
                   QStringLiteral("TIPO DE ALTERACAO ORCAMENTARIA (IE = %1) SEM CODIGO NO SAGRES").arg(ie),
                   QStringLiteral("CONFIRA NO MODULO CONTAS MENU DESPESA, 6-MANUTENCAO DE DOTACAO, "
                                  "O TIPO DAS ALTERACOES DO DECRETO"));
        a.escreve({ctx.unidadeGestora, ctx.mexer, q.campo("UNIDADE").texto(), q.campo("FUNCAO").texto(),
                   q.campo("SUBFUNCAO").texto(), q.campo("PROGRAMA").texto(), q.campo("PROJATIV").texto(),
                   ctx.unidadeGestora, numeroDoAno(decreto, ctx.mexer), tipo,
                   q.campo("CATEGORIA").texto(), q.campo("GRUPO").texto(), q.campo("MODALIDADE").texto(),
                   q.campo("ELEMENTO").texto(), quantia(valor), ctx.unidadeGestora});
    }
}

void decretos(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // A decree without a law of its own is authorised by the budget law.
    db::Consulta q = a.prepara(
        "SELECT DECRETO, COALESCE(LEI, (SELECT LEI FROM PARAMORC)) AS \"LEI\" FROM CADDECRETO "
        "WHERE (DTLAN >= ? AND DTLAN <= ?)");
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        const QString decreto = q.campo("DECRETO").texto().trimmed();
        const QString lei = q.campo("LEI").texto().trimmed();
        if (lei.isEmpty())
            a.erro(QStringLiteral("DECRETOS"), decreto, QStringLiteral("NUMERO DA LEI INVALIDO"),
                   QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA, 6-MANUTENCAO DE DOTACAO, 1-SUPLEMENTACAO"));
        a.escreve({ctx.unidadeGestora, ctx.mexer, numeroDoAno(decreto, ctx.mexer), numeroDoAno(lei, ctx.mexer),
                   ctx.unidadeGestora});
    }
}

}  // namespace

std::vector<ParteArquivo> arquivosPrevisao()
{
    return {
        {12,
         Layout(41, {{"UnidadeGestora", 6, F::Texto},
                     {"mexer", 4, F::Texto},
                     {"CODRE", 9, F::Texto},
                     {"TOTOR", 16, F::Valor},
                     {"UnidadeGestora", 6, F::Texto}}),
         receitaPrevista},
        {13,
         Layout(72, {{"UnidadeGestora", 6, F::Texto},
                     {"mexer", 4, F::Texto},
                     {"UNIDADE", 5, F::Codigo},
                     {"FUNCAO", 2, F::Codigo},
                     {"SUBFUNCAO", 3, F::Codigo},
                     {"PROGRAMA", 4, F::Codigo},
                     {"PROJATIV", 4, F::Codigo},
                     {"UnidadeGestora", 6, F::Texto},
                     {"DECRETO", 8, F::Texto},
                     {"tipo de atualizacao", 2, F::Codigo},
                     {"CATEGORIA", 1, F::Codigo},
                     {"GRUPO", 1, F::Codigo},
                     {"MODALIDADE", 2, F::Codigo},
                     {"ELEMENTO", 2, F::Codigo},
                     {"VALOR", 16, F::Valor},
                     {"UnidadeGestora", 6, F::Texto}}),
         atualizacaoOrcamentaria},
        {14,
         Layout(32, {{"UnidadeGestora", 6, F::Texto},
                     {"mexer", 4, F::Texto},
                     {"DECRETO", 8, F::Texto},
                     {"LEI", 8, F::Texto},
                     {"UnidadeGestora", 6, F::Texto}}),
         decretos},
    };
}

}  // namespace virer::exporta

// Files 21 to 25: budget revenue collected in the month, extra-budgetary revenue and expense,
// and the transfers received from and granted to the chamber.

#include "export/Arquivos.h"
#include "export/ConsultaComum.h"
#include "export/ContasRegras.h"
#include "export/Primitivas.h"
#include "export/ReceitaRegras.h"

namespace virer::exporta {

namespace receita {

QString tipoReceitaOrcamentaria(const QString& codigo, const virer::Decimal& valor)
{
    // Deductions (codes beginning with 9) are their own kind whatever the sign.
    if (codigo.startsWith(QLatin1Char('9')))
        return QStringLiteral("3");
    return valor.valor > 0 ? QStringLiteral("1") : QStringLiteral("2");
}

QString tipoMovimento(const virer::Decimal& valor)
{
    return valor.valor > 0 ? QStringLiteral("1") : QStringLiteral("2");
}

QString tipoTransferencia(const QString& conta)
{
    return conta == QLatin1String("3236") ? QStringLiteral("7") : QStringLiteral("1");
}

}  // namespace receita

namespace {

using contas::contaEmpresa;
using receita::tipoMovimento;
using receita::tipoReceitaOrcamentaria;
using receita::tipoTransferencia;

// The account prefixes of the chamber's transfers come from the parameter file: they go in as
// a bound LIKE pattern, never as SQL text. The cast keeps the pattern from taking the
// column's length.
QString padraoConta(const QString& prefixo)
{
    return prefixo + QLatin1Char('%');
}

// Month and year of the period, month first (032011).
QString mesAno(const ContextoGeracao& ctx)
{
    return ctx.fim.toString(QStringLiteral("MMyyyy"));
}

QString semBrancosFinais(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// ---- 21 ReceitaOrcamentaria.txt ----

Layout layoutReceitaOrcamentaria()
{
    return Layout(44, {
        digitos("UnidadeGestora", 6),
        digitosAEsquerda("CODRE", 9),
        codigos("tipo", 1, "1 2 3"),
        {"VAREC", 16, Formato::Valor},
        digitos("mes e ano", 6),
        digitos("UnidadeGestora", 6),
    }, Registro{"RECEITA ORCAMENTARIA", "{CODRE}", "MODULO CONTAS, NA ARRECADACAO DA RECEITA"});
}

void geraReceitaOrcamentaria(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT SUBSTRING(A.N6 FROM 1 FOR 10) AS CODRE, SUM(A.MES) AS VAREC"
                       " FROM RECEITA_NIVEL(?, ?) A"
                       " INNER JOIN RECDIS R ON R.FICHA = A.FICHA"
                       " WHERE R.EXTRA = 'N' AND A.MES <> 0")
        + ctx.filtroEmpresa(QStringLiteral("R"))
        + QStringLiteral(" GROUP BY SUBSTRING(A.N6 FROM 1 FOR 10)"));
    definePeriodo(q, ctx);
    q.abre();
    const QString periodo = mesAno(ctx);
    while (a.proxima(q)) {
        const QString codigo = SoNumeros(q.campo("CODRE").texto());
        const virer::Decimal valor = q.campo("VAREC").decimal();
        a.escreve({ctx.unidadeGestora, codigo, tipoReceitaOrcamentaria(codigo, valor), valor, periodo,
                   ctx.unidadeGestora});
    }
}

// ---- 22 ReceitaExtra.txt, 23 DespesaExtra.txt ----

Layout layoutMovimentoExtra(const char* valor, Registro registro)
{
    return Layout(50, {
        digitos("UnidadeGestora", 6),
        {"conta e empresa", 15, Formato::Codigo},
        codigos("tipo", 1, "1 2"),
        {valor, 16, Formato::Valor},
        digitos("mes e ano", 6),
        digitos("UnidadeGestora", 6),
    }, registro);
}

// The two files differ only in where the movement comes from. The chamber's transfer account
// is left out of both: it goes to TransfRecebida.txt and TransfConcedida.txt.
struct MovimentoExtra {
    const char* valor;   // the summed column, named as in the layout
    const char* origem;  // the movement A and its ficha B
    const char* data;    // the movement's date column
    QString ContextoGeracao::*transferencia;  // the chamber's transfer account prefix
};

const MovimentoExtra kReceitaExtra{"VAREC", "RECEIT A INNER JOIN RECDIS B", "DTLAN", &ContextoGeracao::camRecExtra};
const MovimentoExtra kDespesaExtra{"VAPAG", "VIEWVAPAG A INNER JOIN DESDIS B", "DTPAG", &ContextoGeracao::camDepExtra};

void geraMovimentoExtra(Arquivo& a, const MovimentoExtra& m)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT B.BALCO, B.EMPRESA, SUM(A.%1) AS %1"
                       " FROM %2 ON B.FICHA = A.FICHA"
                       " WHERE B.EXTRA = 'S'"
                       " AND (A.%3 >= ? AND A.%3 <= ?)")
            .arg(QLatin1String(m.valor), QLatin1String(m.origem), QLatin1String(m.data))
        + ctx.filtroEmpresa(QStringLiteral("B"))
        + QStringLiteral(" AND (B.BALCO NOT LIKE CAST(? AS VARCHAR(64)))"
                         " GROUP BY B.BALCO, B.EMPRESA"));
    definePeriodo(q, ctx);
    q.define(2, padraoConta(ctx.*m.transferencia));
    q.abre();
    const QString periodo = mesAno(ctx);
    while (a.proxima(q)) {
        const virer::Decimal valor = q.campo(m.valor).decimal();
        const QString conta = contaEmpresa(q.campo("BALCO").texto(),
                                           q.campo("EMPRESA").inteiro());
        a.escreve({ctx.unidadeGestora, conta, tipoMovimento(valor), valor, periodo, ctx.unidadeGestora});
    }
}

// ---- 24 TransfRecebida.txt, 25 TransfConcedida.txt ----
// Neither is limited to one entity: the transfer concerns the municipality as a whole.

Layout layoutTransferencia(const char* valor, Registro registro)
{
    return Layout(35, {
        digitos("UnidadeGestora", 6),
        guardadoEm({"ENTE_TRANS", 6, Formato::Codigo}, kParametroEnteTrans),
        codigos("tipo", 1, "1 7"),
        {valor, 16, Formato::Valor},
        digitos("UnidadeGestora", 6),
    }, registro);
}

void geraTransfRecebida(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara(QStringLiteral(
        "SELECT SUBSTRING(B.BALCO FROM 1 FOR 4) AS BALCO, SUM(A.VAREC) AS VAREC"
        " FROM RECEIT A"
        " INNER JOIN RECDIS B ON B.FICHA = A.FICHA"
        " INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA"
        " WHERE (A.DTLAN >= ? AND A.DTLAN <= ?)"
        " AND (B.BALCO LIKE CAST(? AS VARCHAR(64)))"
        " AND A.VAREC > 0"
        " GROUP BY SUBSTRING(B.BALCO FROM 1 FOR 4)"));
    definePeriodo(q, ctx);
    q.define(2, padraoConta(ctx.camRecExtra));
    q.abre();
    while (a.proxima(q)) {
        const QString tipo = tipoTransferencia(semBrancosFinais(q.campo("BALCO").texto()).left(4));
        if (ctx.enteTrans.trimmed().isEmpty())
            a.erro(22, QStringLiteral("TRANSF. RECEBIDA"), QString(),
                   QStringLiteral("NENHUM CÓDIGO INFORMADO PARA ENTRE TRANSFERIDOR"),
                   QStringLiteral("INFORME NO MODULO ATUAL MENU RELACIONAMENTO DAS TABELAS, CODIGO DO ENTE TRANSFERIDOR"));
        a.escreve({ctx.unidadeGestora, ctx.enteTrans, tipo, q.campo("VAREC").decimal(),
                   ctx.unidadeGestora});
    }
}

void geraTransfConcedida(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara(QStringLiteral(
        "SELECT B.BALCO, SUM(A.VAPAG) AS VAPAG"
        " FROM VIEWVAPAG A"
        " INNER JOIN DESDIS B ON B.FICHA = A.FICHA"
        " WHERE B.EXTRA = 'S'"
        " AND (A.DTPAG >= ? AND A.DTPAG <= ?)"
        " AND (B.BALCO LIKE CAST(? AS VARCHAR(64)))"
        " GROUP BY B.BALCO"));
    definePeriodo(q, ctx);
    q.define(2, padraoConta(ctx.camDepExtra));
    q.abre();
    while (a.proxima(q)) {
        // Here the whole account must be 3236 (file 24 compares its first four characters).
        const QString tipo = tipoTransferencia(semBrancosFinais(q.campo("BALCO").texto()));
        a.escreve({ctx.unidadeGestora, ctx.enteTrans, tipo, q.campo("VAPAG").decimal(),
                   ctx.unidadeGestora});
    }
}

}  // namespace

std::vector<ParteArquivo> arquivosReceita()
{
    return {
        {21, layoutReceitaOrcamentaria(), geraReceitaOrcamentaria},
        {22,
         layoutMovimentoExtra(kReceitaExtra.valor, {"RECEITA EXTRA", "{#conta e empresa}",
                                                    "MODULO CONTAS, NA ARRECADACAO DA RECEITA EXTRAORCAMENTARIA"}),
         [](Arquivo& a) { geraMovimentoExtra(a, kReceitaExtra); }},
        {23,
         layoutMovimentoExtra(kDespesaExtra.valor, {"DESPESA EXTRA", "{#conta e empresa}",
                                                    "MODULO CONTAS, NO PAGAMENTO DA DESPESA EXTRAORCAMENTARIA"}),
         [](Arquivo& a) { geraMovimentoExtra(a, kDespesaExtra); }},
        {24, layoutTransferencia("VAREC", {"TRANSF. RECEBIDA", "",
                                       "MODULO CONTAS, NA RECEITA DA TRANSFERENCIA RECEBIDA"}), geraTransfRecebida},
        {25, layoutTransferencia("VAPAG", {"TRANSF. CONCEDIDA", "",
                                       "MODULO CONTAS, NA DESPESA DA TRANSFERENCIA CONCEDIDA"}), geraTransfConcedida},
    };
}

}  // namespace virer::exporta

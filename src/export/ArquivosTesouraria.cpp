// Files 30 to 34: the bank reconciliation items open at the end of the month, the opening and
// monthly balances of the bank accounts and of the cash, the headers of the month's accounting
// entries (financial diary) and their account lines. None of them checks its rows.
//
// Cash accounts are those of the chart beginning with 3111; the court gets them summed as one
// account ("000000000000" in the balance files, 31110199 in the diary and its entries).

#include "export/Arquivos.h"
#include "export/ConsultaComum.h"
#include "export/Primitivas.h"
#include "export/TesourariaRegras.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace virer::exporta {

namespace {

using namespace tesouraria;

// ---- 30 ConciliacaoBancaria.txt ----

Layout layoutConciliacao()
{
    return Layout(224, {
        digitos("UnidadeGestora", 6),
        {"CONTA", 12, Formato::Codigo},
        {"sequencial", 8, Formato::Codigo},
        codigos("GRUPO", 1, "1 2 3 4 5"),
        {"descricao", 150, Formato::Limpo},
        {"DTLAN", 8, Formato::Data},
        {"CHEQN", 6, Formato::Codigo},
        digitos("zeros", 11),
        {"VALOR", 16, Formato::Valor},
        digitos("UnidadeGestora", 6),
    }, Registro{"CONCILIACAO BANCARIA", "CONTA: {#CONTA} ITEM: {#sequencial}",
                "MODULO CONTAS, NA CONCILIACAO BANCARIA DA CONTA"});
}

void geraConciliacao(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // No ORDER BY: items come in the procedure's order (account, then the statement's balance
    // first), and the sequence numbers follow it.
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT A.CONTA, CASE A.GRUPO WHEN 0 THEN '1' WHEN 1 THEN '2' WHEN 2 THEN '5'"
                       " WHEN 3 THEN '3' WHEN 4 THEN '4' END AS GRUPO,"
                       " A.NOME, A.DTLAN, A.CHEQN, (A.CREDI+A.DEBIT) AS VALOR, A.SALDO, B.BALCO"
                       " FROM CONCILIA(?) A"
                       " INNER JOIN DESCON B ON B.CONTA = A.CONTA"
                       " WHERE GRUPO < 5"
                       " AND B.BALCO NOT LIKE '3111%'"
                       " AND (A.DTLAN >= ? AND A.DTLAN <= ?)")
        + ctx.filtroEmpresa(QStringLiteral("B")));
    q.define(0, ctx.fim);
    definePeriodo(q, ctx, 1);
    q.abre();


    qint64 sequencia = 0;
    while (a.proxima(q)) {
        // Every item counts, written or not: the court sees the gaps of the zero items.
        ++sequencia;
        const QString grupo = q.campo("GRUPO").texto().trimmed();
        const Decimal valor = valorConciliacao(grupo, q.campo("SALDO").decimal(), q.campo("VALOR").decimal());
        if (valorZero(valor))
            continue;
        a.escreve({ctx.unidadeGestora,
                   q.campo("CONTA").texto(),
                   QString::number(sequencia),
                   grupo,
                   descricaoConciliacao(q.campo("NOME").texto()),
                   dataConciliacao(q.campo("DTLAN").data(), ctx.fim),
                   q.campo("CHEQN").texto(),
                   QStringLiteral("00000000000"),
                   valor,
                   ctx.unidadeGestora});
    }
}

// ---- 31 SaldoInicial.txt ----

// The balances are the bank account's: its number is what the clerk can correct.
constexpr const char* kLugarConta = "MODULO CONTAS MENU CONTAS CORRENTES, MANUTENCAO";

Layout layoutSaldo(Registro registro)
{
    return Layout(40, {
        digitos("UnidadeGestora", 6),
        {"CONTA", 12, Formato::Codigo},
        {"saldo", 16, Formato::Valor},
        digitos("UnidadeGestora", 6),
    }, registro);
}

const QString kContaCaixaSaldo = QStringLiteral("000000000000");

void geraSaldoInicial(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    if (ctx.opcoes.semArquivosIniciais) {
        a.semInformacao();
        return;
    }
    const QString empresa = ctx.filtroEmpresa(QStringLiteral("A"));
    // One row per bank account, then one row with the sum of every cash account. A sum over no
    // account is no row at all: nothing to send is no information, not a file generated.
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT A.CONTA, SUM(A.SALDOINICIAL) AS SALDOINICIAL FROM DESCON A"
                       " WHERE A.DTLAN <= ?"
                       " AND A.BALCO NOT LIKE '3111%'")
        + empresa
        + QStringLiteral(" GROUP BY A.CONTA"
                         " HAVING SUM(A.SALDOINICIAL) IS NOT NULL"
                         " UNION ALL"
                         " SELECT CAST('000000000000' AS VARCHAR(12)), SUM(A.SALDOINICIAL) AS SALDOINICIAL FROM DESCON A"
                         " WHERE A.DTLAN <= ?"
                         " AND A.BALCO LIKE '3111%'")
        + empresa
        + QStringLiteral(" HAVING SUM(A.SALDOINICIAL) IS NOT NULL"));
    q.define(0, ctx.fim);
    q.define(1, ctx.fim);
    q.abre();
    while (a.proxima(q))
        a.escreve({ctx.unidadeGestora, q.campo("CONTA").texto(), q.campo("SALDOINICIAL").decimal(), ctx.unidadeGestora});
}

// ---- 32 SaldoMensal.txt ----

// The balance of one account at the end of the period, as its bank book gives it.
class SaldoDaConta {
public:
    explicit SaldoDaConta(Arquivo& a)
        : q_(a.prepara(QStringLiteral(
              "SELECT (SUM(CREDI)-SUM(DEBIT)) AS VALOR FROM PROCEDURE_ORDCAIBANCO(?, ?, ?) WHERE"
              " (DTCONCILIA IS NULL OR DTCONCILIA <= ?)"
              " AND ((DTCONTABILIZADO IS NULL OR DTCONTABILIZADO > ?) OR (EXTRACT(YEAR FROM DTCONTABILIZADO) < ?))"
              " AND (EXTRACT(YEAR FROM DTCONCILIA) >= ?)")))
    {
        const ContextoGeracao& ctx = a.ctx();
        // The exercise year is the period's year (both come from the installation record).
        const int exercicio = ctx.inicio.year();
        definePeriodo(q_, ctx, 1);
        q_.define(3, ctx.fim);
        q_.define(4, ctx.fim);
        q_.define(5, exercicio);
        q_.define(6, exercicio);
    }

    // Zero when the account has no movement (no row or a null sum).
    Decimal de(const QVariant& conta)
    {
        q_.define(0, conta);
        q_.abre();
        Decimal valor{0, 2};
        if (q_.proxima()) {
            valor = q_.campo(0).decimal();
            q_.fecha();
        }
        return valor;
    }

private:
    db::Consulta q_;
};

void geraSaldoMensal(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    const QString empresa = ctx.filtroEmpresa(QStringLiteral("A"));
    SaldoDaConta saldo(a);

    // Bank accounts, one line each.
    db::Consulta bancos = a.prepara(
        QStringLiteral("SELECT DISTINCT A.CONTA, A.BALCO FROM DESCON A WHERE A.BALCO NOT LIKE '3111%'") + empresa);
    bancos.abre();
    bool algumBanco = false;
    while (a.proxima(bancos)) {
        algumBanco = true;
        const db::Valor conta = bancos.campo(0);
        a.escreve({ctx.unidadeGestora, conta.texto(), saldo.de(conta.texto()), ctx.unidadeGestora});
    }
    // Without bank accounts the file stays empty, cash or no cash.
    if (!algumBanco)
        return;

    // The cash, one line with the sum of every cash account.
    db::Consulta caixas = a.prepara(
        QStringLiteral("SELECT DISTINCT A.CONTA, A.BALCO FROM DESCON A WHERE A.BALCO LIKE '3111%'") + empresa);
    caixas.abre();
    bool algumCaixa = false;
    Decimal total{0, 2};
    while (a.proxima(caixas)) {
        algumCaixa = true;
        total = soma(total, saldo.de(caixas.campo(0).texto()));
    }
    if (algumCaixa)
        a.escreve({ctx.unidadeGestora, kContaCaixaSaldo, total, ctx.unidadeGestora});
}

// ---- 33 DiarioFinanceiro.txt and 34 LancamentoContabil.txt ----

// The entries' accounts with their net value in the period: bank and other accounts per entity,
// the cash as one account "000000" of entity 0. Groups that net to zero are left out.
QString sqlContasDosLancamentos(const ContextoGeracao& ctx)
{
    const QString empresa = ctx.filtroEmpresa(QStringLiteral("B"));
    return QStringLiteral("SELECT DISTINCT A.IE, A.IMP, A.BALCO, COALESCE(A.EMPRESA,0) AS \"EMPRESA\","
                          " SUM(A.CREDI-A.DEBIT) AS VALOR"
                          " FROM CONDIA A"
                          " INNER JOIN CONPLA_ZORV B ON B.BALCO = A.BALCO AND B.EMPRESA = A.EMPRESA"
                          " WHERE A.DATAE >= ? AND A.DATAE <= ?"
                          " AND NOT A.BALCO IS NULL")
           + empresa
           + QStringLiteral(" AND NOT A.BALCO LIKE '3111%'"
                            " GROUP BY A.IE, A.IMP, A.BALCO, A.EMPRESA"
                            " HAVING CAST(SUM(A.CREDI-A.DEBIT) AS NUMERIC(14,2)) <> 0"
                            " UNION"
                            " SELECT DISTINCT A.IE, A.IMP, CAST('000000' AS VARCHAR(6)), CAST(0 AS INTEGER),"
                            " SUM(A.CREDI-A.DEBIT) AS VALOR"
                            " FROM CONDIA A"
                            " INNER JOIN CONPLA_ZORV B ON B.BALCO = A.BALCO AND B.EMPRESA = A.EMPRESA"
                            " WHERE A.DATAE >= ? AND A.DATAE <= ?"
                            " AND NOT A.BALCO IS NULL")
           + empresa
           + QStringLiteral(" AND A.BALCO LIKE '3111%'"
                            " GROUP BY A.IE, A.IMP"
                            " HAVING CAST(SUM(A.CREDI-A.DEBIT) AS NUMERIC(14,2)) <> 0");
}

Layout layoutDiario()
{
    return Layout(180, {
        digitos("UnidadeGestora", 6),
        digitos("numero do lancamento", 8),
        {"fim do periodo", 8, Formato::Data},
        codigos("constante 1", 1, "1"),
        codigos("TIPO", 1, "1 2 3"),
        {"contas", 150, Formato::Texto},
        digitos("UnidadeGestora", 6),
    }, Registro{"DIARIO FINANCEIRO", "LANCAMENTO: {numero do lancamento}", "MODULO DIARIO/RAZAO, NO LANCAMENTO"});
}

// The entries' accounts of the period, open.
struct ContasDosLancamentos {
    explicit ContasDosLancamentos(Arquivo& a)
        : q(a.prepara(sqlContasDosLancamentos(a.ctx())))
    {
        definePeriodo(q, a.ctx());
        definePeriodo(q, a.ctx(), 2);
        q.abre();
    }

    db::Consulta q;
};

ContasDoDiario carregaContas(Arquivo& a)
{
    ContasDosLancamentos l(a);
    ContasDoDiario contas;
    while (l.q.proxima())
        contas.adiciona(l.q.campo("IE").inteiro(), l.q.campo("IMP").inteiro(), l.q.campo("BALCO").texto(),
                        l.q.campo("EMPRESA").inteiro());
    contas.conclui();
    return contas;
}

// The rows of the entries' accounts statement, in its order: the diary and the entries files
// both need them, and the statement is the heaviest of either, so the run sends it once.
struct ContasLancadas {
    struct Linha {
        qint64 ie;  // 0 when null, as the statement's value reads
        qint64 imp;
        qint64 empresa;
        std::int64_t valor;   // VALOR's digits
        std::uint32_t balco;  // index in `balcos`
        std::int8_t escala;   // VALOR's scale
        bool ieNulo;
        bool impNulo;

        Decimal decimal() const { return {valor, escala}; }
    };
    // A deque: a month's few hundred thousand rows grow without copying them all again.
    std::deque<Linha> linhas;
    std::vector<QString> balcos;  // each account's text once
    bool nulos = false;           // some IE or IMP is null

    static QString texto(qint64 n, bool nulo) { return nulo ? QString() : QString::number(n); }

    ContasDoDiario contasDoDiario() const
    {
        ContasDoDiario contas;
        for (const Linha& l : linhas)
            contas.adiciona(l.ie, l.imp, balcos[l.balco], l.empresa);
        contas.conclui();
        return contas;
    }
};

constexpr int kContasLancadas = 33;

std::shared_ptr<const ContasLancadas> contasLancadas(Arquivo& a)
{
    return a.partilhado<ContasLancadas>(kContasLancadas, 2, [&a] {
        ContasDosLancamentos l(a);
        ContasLancadas c;
        QHash<QString, std::uint32_t> indice;
        // Columns: IE, IMP, BALCO, EMPRESA, VALOR.
        while (l.q.proxima()) {
            const db::Valor ie = l.q.campo(0);
            const db::Valor imp = l.q.campo(1);
            const QString balco = l.q.campo(2).texto();
            auto it = indice.constFind(balco);
            if (it == indice.constEnd()) {
                it = indice.insert(balco, static_cast<std::uint32_t>(c.balcos.size()));
                c.balcos.push_back(balco);
            }
            const Decimal valor = l.q.campo(4).decimal();
            c.linhas.push_back({ie.inteiro(), imp.inteiro(), l.q.campo(3).inteiro(), valor.valor, it.value(),
                                static_cast<std::int8_t>(valor.escala), ie.nulo(), imp.nulo()});
            c.nulos = c.nulos || ie.nulo() || imp.nulo();
        }
        return c;
    });
}

// TIPO: 1 opening (IE below 4), 3 closing (35 and 36), 2 the others.
QString tipoDiario(qint64 ie)
{
    if (ie < 4)
        return QStringLiteral("1");
    if (ie == 35 || ie == 36)
        return QStringLiteral("3");
    return QStringLiteral("2");
}

// The diary's line of one entry.
void escreveEntrada(Arquivo& a, const QString& ie, const QString& imp, const QString& tipo, const QString& contas)
{
    const ContextoGeracao& ctx = a.ctx();
    a.escreve({ctx.unidadeGestora, numeroLancamento(ctx.inicio, ie, imp), ctx.fim, QStringLiteral("1"), tipo, contas,
               ctx.unidadeGestora});
}

// One line per entry with accounts, from the entries' own statement: an entry is IE and IMP
// together, as in its number, and only those the accounts know are written.
void diarioPelosLancamentos(Arquivo& a, const std::function<ContasDoDiario()>& carrega)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT DISTINCT A.IE, A.IMP, CASE WHEN (A.IE < 4) THEN '1'"
                       " WHEN (((A.IE > 3) AND (A.IE < 35)) OR (A.IE > 36)) THEN '2'"
                       " WHEN ((A.IE = 35) OR (A.IE = 36)) THEN '3' ELSE '0' END AS \"TIPO\""
                       " FROM CONDIA A"
                       " INNER JOIN CONPLA_ZORV B ON B.BALCO = A.BALCO AND B.EMPRESA = A.EMPRESA"
                       " WHERE A.DATAE >= ? AND A.DATAE <= ?"
                       " AND NOT A.BALCO IS NULL")
        + ctx.filtroEmpresa(QStringLiteral("B"))
        + QStringLiteral(" GROUP BY 1, 2"));
    definePeriodo(q, ctx);
    q.abre();
    if (!a.proxima(q))
        return;

    // The accounts of every entry, read once; an entry whose accounts all net to zero has none.
    const ContasDoDiario contas = carrega();
    do {
        const db::Valor ie = q.campo("IE");
        const db::Valor imp = q.campo("IMP");
        // Entries of other kinds that share the IMP must not lend it their accounts.
        if (!contas.contem(ie.inteiro(), imp.inteiro()))
            continue;
        escreveEntrada(a, ie.texto(), imp.texto(), q.campo("TIPO").texto(), contas.lista(ie.inteiro(), imp.inteiro()));
    } while (a.proxima(q));
}

void geraDiario(Arquivo& a)
{
    if (a.ctx().consultasPorLinha) {
        diarioPelosLancamentos(a, [&a] { return carregaContas(a); });
        return;
    }
    const std::shared_ptr<const ContasLancadas> c = contasLancadas(a);
    if (c->linhas.empty() || c->nulos) {
        // No account nets to non-zero, or an entry without IE or IMP: the entries' statement
        // decides the status and which entries show, as it always did.
        diarioPelosLancamentos(a, [&c] { return c->contasDoDiario(); });
        return;
    }
    // Every entry with accounts is among the entries' statement's rows (same rows, same
    // filters), and that statement gives them in IE and IMP order: its rows are the accounts'
    // entries, sorted.
    std::vector<std::pair<qint64, qint64>> entradas;
    for (const ContasLancadas::Linha& l : c->linhas)
        if (entradas.empty() || entradas.back() != std::pair(l.ie, l.imp))
            entradas.emplace_back(l.ie, l.imp);
    std::sort(entradas.begin(), entradas.end());
    entradas.erase(std::unique(entradas.begin(), entradas.end()), entradas.end());
    const ContasDoDiario contas = c->contasDoDiario();
    for (const auto& [ie, imp] : entradas) {
        a.conta(true);
        escreveEntrada(a, QString::number(ie), QString::number(imp), tipoDiario(ie), contas.lista(ie, imp));
    }
    a.conta(false);
}

Layout layoutLancamento()
{
    return Layout(52, {
        digitos("UnidadeGestora", 6),
        digitos("numero do lancamento", 8),
        {"conta e empresa", 15, Formato::Codigo},
        codigos("lado", 1, "1 2"),
        {"VALOR", 16, Formato::Valor},
        digitos("UnidadeGestora", 6),
    }, Registro{"LANCAMENTO CONTABIL", "LANCAMENTO: {numero do lancamento} CONTA: {#conta e empresa}",
                "MODULO DIARIO/RAZAO, NO LANCAMENTO"});
}

void escreveLancamento(Arquivo& a, const QString& ie, const QString& imp, const QString& balco, qint64 empresa,
                       const Decimal& valor)
{
    if (valorZero(valor))
        return;
    const ContextoGeracao& ctx = a.ctx();
    a.escreve({ctx.unidadeGestora,
               numeroLancamento(ctx.inicio, ie, imp),
               contaLancamento(balco, empresa),
               lado(valor),
               absoluto(valor),
               ctx.unidadeGestora});
}

void geraLancamento(Arquivo& a)
{
    if (a.ctx().consultasPorLinha) {
        ContasDosLancamentos l(a);
        while (a.proxima(l.q))
            escreveLancamento(a, l.q.campo("IE").texto(), l.q.campo("IMP").texto(), l.q.campo("BALCO").texto(),
                              l.q.campo("EMPRESA").inteiro(), l.q.campo("VALOR").decimal());
        return;
    }
    const std::shared_ptr<const ContasLancadas> c = contasLancadas(a);
    for (const ContasLancadas::Linha& l : c->linhas) {
        a.conta(true);
        escreveLancamento(a, ContasLancadas::texto(l.ie, l.ieNulo), ContasLancadas::texto(l.imp, l.impNulo),
                          c->balcos[l.balco], l.empresa, l.decimal());
    }
    a.conta(false);
}

}  // namespace

std::vector<ParteArquivo> arquivosTesouraria()
{
    return {
        {30, layoutConciliacao(), geraConciliacao},
        {31, layoutSaldo({"SALDO INICIAL", "{#CONTA}", kLugarConta}), geraSaldoInicial},
        {32, layoutSaldo({"SALDO MENSAL", "{#CONTA}", kLugarConta}), geraSaldoMensal},
        {33, layoutDiario(), geraDiario},
        {34, layoutLancamento(), geraLancamento},
    };
}

}  // namespace virer::exporta

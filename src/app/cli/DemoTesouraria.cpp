// Bank and cash accounts, the transfers between the city hall and the chamber, the monthly
// pay-over of what the payments withheld, and the bank's own items (fees and interest) that
// the reconciliation shows until they are booked.

#include "app/cli/Demo.h"

namespace virer::demo {

namespace {

constexpr std::uint64_t kAreaContas = 3;
constexpr std::uint64_t kArea = 9;

struct DefConta {
    int empresa;
    const char* conta;
    const char* banco;
    const char* agencia;
    const char* titulo;
    const char* balco;
    const char* vingrupo;
    int foncodigo;  // -1: not informed
    int abertura;   // month the account was opened (1: it comes from last year)
    int encerramento;  // month it was closed (0: open)
};

// "7771-0" has a title too short for the court's register of bank accounts.
const DefConta kContas[] = {
    {1, "12345-6", "001", "1234-5", "PREFEITURA MOV.", "311201", "001", 0, 1, 0},
    {1, "22001-9", "001", "1234-5", "FPM - COTA PARTE", "311201", "001", 0, 1, 0},
    {1, "33100-2", "104", "0045", "TRIB. PRÓPRIOS", "311201", "001", 0, 1, 0},
    {1, "45678-1", "001", "1234-5", "FUNDEB 60%", "311301", "002", 1, 1, 0},
    {1, "45679-0", "001", "1234-5", "FUNDEB 40%", "311301", "002", 1, 1, 0},
    {1, "50010-3", "104", "0045", "EDUCAÇÃO MDE", "311301", "002", 1, 1, 0},
    {1, "51200-7", "001", "1234-5", "SALÁRIO EDUCAÇÃO", "311301", "002", 1, 1, 0},
    {1, "60300-4", "001", "1234-5", "CONVÊNIOS", "311301", "005", 12, 1, 0},
    {1, "7771-0", "237", "3456", "BB", "311201", "001", -1, 1, 0},
    {1, "8640-2", "001", "1234-5", "ANTIGA MOVIMENTO", "311201", "001", 0, 1, 6},
    {1, "88001-5", "104", "0045", "OBRAS PAC", "311301", "005", 12, 3, 0},
    {1, "CAIXA-01", "000", "", "CAIXA", "311101", "", 0, 1, 0},
    {2, "70001-2", "001", "1234-5", "CÂMARA MUNICIPAL", "311201", "001", 0, 1, 0},
    {2, "CAIXA-02", "000", "", "CAIXA", "311101", "", 0, 1, 0},
    {3, "80001-5", "104", "0045", "FMS - SUS", "311301", "003", 2, 1, 0},
    {3, "80002-3", "001", "1234-5", "FMS - PRÓPRIOS", "311201", "003", 2, 1, 0},
    {3, "CAIXA-03", "000", "", "CAIXA", "311101", "", 0, 1, 0},
    {4, "90001-8", "001", "1234-5", "FMAS - FNAS", "311301", "004", 4, 1, 0},
    {4, "CAIXA-04", "000", "", "CAIXA", "311101", "", 0, 1, 0},
};

}  // namespace

void criaContas(Contexto& ctx)
{
    Aleatorio a = ctx.aleatorio(kAreaContas);
    Insercao conta(ctx, QStringLiteral("DESCON"),
                   {"CONTA", "BANCO", "AGENCIA", "RECUR", "BALCO", "EMPRESA", "CONTAC", "DATA_ENCERRA", "FONCODIGO",
                    "VINGRUPO", "VINCODIGO", "SALDOINICIAL", "DTLAN", "DT_INSERIR"});
    auto registra = [&](const DefConta& d, const QString& numero, const QString& titulo) {
        ContaBancaria c;
        c.conta = numero;
        c.balco = QString::fromLatin1(d.balco);
        c.empresa = d.empresa;
        c.caixa = c.balco.startsWith(u"3111");
        c.vingrupo = QString::fromLatin1(d.vingrupo);
        const bool nova = d.abertura > 1;
        const qint64 saldo = nova ? 0 : qint64(a.entre(50, 4000)) * 10000 * ctx.escala / (c.caixa ? 20 : 1);
        const QDate inicio = nova ? ctx.data(d.abertura, 5) : QDate(ctx.ano - 1, 12, 31);
        conta({c.conta, QString::fromLatin1(d.banco), textoOuNulo(QString::fromLatin1(d.agencia)), titulo, c.balco,
               c.empresa, c.balco, d.encerramento ? QVariant(ctx.data(d.encerramento, 30)) : QVariant(),
               d.foncodigo >= 0 ? QVariant(d.foncodigo) : QVariant(), textoOuNulo(c.vingrupo),
               c.vingrupo.isEmpty() ? QVariant() : QVariant(QStringLiteral("001")), dinheiro(saldo), inicio,
               nova ? inicio : ctx.data(1, 1)});
        // Closed accounts keep their history but take no new movement.
        if (!d.encerramento)
            ctx.contas.push_back(c);
    };
    for (const DefConta& d : kContas)
        registra(d, QString::fromLatin1(d.conta), QString::fromUtf8(d.titulo));
    // A bigger town keeps more movement accounts.
    for (int k = 1; k <= ctx.escala / 5; ++k) {
        const DefConta& modelo = kContas[(k % 2) ? 0 : 14];
        registra(modelo, QStringLiteral("9%1-%2").arg(k, 4, 10, QLatin1Char('0')).arg(k % 10),
                 QStringLiteral("MOVIMENTO %1").arg(k));
    }
    ctx.fimDeArea(QStringLiteral("contas"));
}

void criaTesouraria(Contexto& ctx)
{
    Aleatorio a = ctx.aleatorio(kArea);
    Insercao ordem(ctx, QStringLiteral("ORDPAG"), {"ORDPG", "COMP", "DTPAG", "FICHA", "VAPAG", "CONTA", "EMPRESA"});
    Insercao entrada(ctx, QStringLiteral("RECEIT"), {"FICHA", "DTLAN", "VAREC", "PKEMP", "NUMSUB"});

    // An order that pays an extra-budgetary ficha directly, out of one account.
    auto pagaExtra = [&](int indice, const QDate& dia, qint64 valor, int ie, const QString& historico) {
        const FichaDespesa& f = ctx.fichas[static_cast<size_t>(indice)];
        const ContaBancaria& c = ctx.contaPara(f.empresa, QStringLiteral("001"), a);
        ordem({ctx.proximaOrdem(), QStringLiteral("N"), dia, f.ficha, dinheiro(valor), c.conta, f.empresa});
        ctx.movimentaConta(c.conta, dia, historico, QString::number(ctx.proximoCheque()), 0, valor,
                           dia.addDays(a.entre(0, 2)), dia);
        ctx.lancaDiario(ie, dia, f.empresa, {{f.balco, valor, 0}, {c.balco, 0, valor}});
    };

    // The chamber's monthly share, paid by the city hall and received by the chamber.
    const int transferencia = ctx.fichaExtraDe(QStringLiteral("TRANSF"), 1);
    const int recebida = ctx.receitaDe(QStringLiteral("TRANSF"), 2);
    const qint64 duodecimo = qint64(9500000) * ctx.escala;
    for (int mes = 1; mes <= 12; ++mes) {
        const QDate dia = ctx.data(mes, 20);
        pagaExtra(transferencia, dia, duodecimo, 36, QStringLiteral("DUODECIMO CAMARA MUNICIPAL"));
        const FichaReceita& r = ctx.receitas[static_cast<size_t>(recebida)];
        entrada({r.ficha, dia, dinheiro(duodecimo), QVariant(), QVariant()});
        const ContaBancaria& c = ctx.contaPara(2, QStringLiteral("001"), a);
        ctx.movimentaConta(c.conta, dia, QStringLiteral("DUODECIMO RECEBIDO"), QString(), duodecimo, 0, dia, dia);
        ctx.lancaDiario(3, dia, 2, {{c.balco, duodecimo, 0}, {r.balco, 0, duodecimo}});
    }

    // What was withheld in a month is paid over on the 15th of the next (December's in December).
    const QStringList papeis{QStringLiteral("INSS"), QStringLiteral("RPPS"), QStringLiteral("ISS"), QStringLiteral("IRRF")};
    for (const Entidade& e : ctx.entidades) {
        for (const QString& papel : papeis) {
            const int ficha = ctx.fichaExtraDe(papel, e.empresa);
            if (ficha < 0 || ctx.fichas[static_cast<size_t>(ficha)].empresa != e.empresa)
                continue;
            for (int mes = 1; mes <= 12; ++mes) {
                const qint64 valor = ctx.retido.value(Contexto::chaveRetido(papel, e.empresa, mes));
                if (valor <= 0)
                    continue;
                const QDate dia = mes == 12 ? ctx.data(12, 30) : ctx.data(mes + 1, 15);
                pagaExtra(ficha, dia, valor, 35, QStringLiteral("RECOLHIMENTO ") + papel);
            }
        }
    }
    // Guarantees of the works returned at the end of the year.
    const int caucao = ctx.fichaExtraDe(QStringLiteral("CAUCAO"), 1);
    qint64 caucoes = 0;
    for (int mes = 1; mes <= 12; ++mes)
        caucoes += ctx.retido.value(Contexto::chaveRetido(QStringLiteral("CAUCAO"), 1, mes));
    if (caucao >= 0 && caucoes > 0)
        pagaExtra(caucao, ctx.data(12, 22), caucoes / 2, 35, QStringLiteral("DEVOLUCAO DE CAUCOES"));

    // The bank's own items: a monthly fee and interest on each bank account, booked by the
    // treasury in the following month (so each month's reconciliation shows them).
    for (const ContaBancaria& c : ctx.contas) {
        if (c.caixa)
            continue;
        for (int mes = 1; mes <= 12; ++mes) {
            const QDate dia = ctx.data(mes, 28);
            const QDate contabiliza = ctx.depois(dia, a.entre(5, 12));
            const qint64 tarifa = qint64(a.entre(15, 90)) * 100;
            ctx.movimentaConta(c.conta, dia, QStringLiteral("TARIFA BANCARIA"), QString(), 0, tarifa, dia, contabiliza);
            if (c.vingrupo != u"001") {
                const qint64 juros = qint64(a.entre(100, 5000)) * 100 * ctx.escala;
                ctx.movimentaConta(c.conta, dia, QStringLiteral("RENDIMENTO DE APLICACAO"), QString(), juros, 0, dia,
                                   contabiliza);
            }
        }
    }
    ctx.fimDeArea(QStringLiteral("tesouraria"));
}

}  // namespace virer::demo

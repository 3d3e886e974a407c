// Revenue table, revenue fichas (budget and extra-budgetary) and the year's collections.

#include "app/cli/Demo.h"

#include <QSet>

namespace virer::demo {

namespace {

// Key passed to ctx.aleatorio to get this area's random source for the collection amounts, days
// and accounts.
constexpr std::uint64_t kArea = 6;

// One budget revenue ficha. Each entry becomes one RECTAB code row and one RECDIS ficha, and most
// of them also get monthly RECEIT collections.
struct DefReceita {
    const char* codre;  // the ficha's code; its first ten characters are the court's level
    const char* nome;
    int peso;           // share of the forecast, per mil (negative: a deduction)
    int empresa;
    // With empresa, this is handed to ctx.contaPara to choose the bank account that receives the
    // ficha's collections.
    const char* vingrupo;
    const char* vincodigo;
    const char* papel;  // withholdings it receives ("" none)
};

// Two fichas share the FPM code: the court's relationship file sends it once.
const DefReceita kReceitas[] = {
    {"1112.02.00.01", "Imposto sobre a Propriedade Predial e Territorial Urbana - IPTU", 20, 1, "001", "001", ""},
    {"1112.04.31.01", "Imposto de Renda Retido nas Fontes sobre Rendimentos do Trabalho", 15, 1, "001", "001", "IRRF"},
    {"1112.08.00.01", "Imposto sobre Transmissão Inter Vivos de Bens Imóveis - ITBI", 8, 1, "001", "001", ""},
    {"1113.05.00.01", "Imposto sobre Serviços de Qualquer Natureza - ISS", 30, 1, "001", "001", "ISS"},
    {"1121.00.00.01", "Taxas pela Prestação de Serviços e Poder de Polícia", 6, 1, "001", "001", ""},
    {"1210.29.00.01", "Contribuição do Servidor para o Regime Próprio de Previdência", 10, 1, "001", "001", "RPPS_ORC"},
    {"1325.01.00.01", "Remuneração de Depósitos Bancários", 4, 1, "001", "001", ""},
    {"1721.01.02.01", "Cota-Parte do Fundo de Participação dos Municípios - FPM", 330, 1, "001", "001", ""},
    {"1721.01.02.02", "Cota-Parte do FPM - 1% Dezembro", 30, 1, "001", "001", ""},
    {"1721.01.05.01", "Cota-Parte do Imposto sobre a Propriedade Territorial Rural - ITR", 3, 1, "001", "001", ""},
    {"1721.33.00.01", "Transferências de Recursos do Sistema Único de Saúde - SUS", 120, 3, "003", "002", ""},
    {"1721.34.00.01", "Transferências de Recursos do Fundo Nacional de Assistência Social", 30, 4, "004", "001", ""},
    {"1721.35.00.01", "Transferências do FNDE - Salário-Educação e Programas", 40, 1, "002", "004", ""},
    {"1722.01.01.01", "Cota-Parte do ICMS", 150, 1, "001", "001", ""},
    {"1722.01.02.01", "Cota-Parte do IPVA", 20, 1, "001", "001", ""},
    {"1724.01.00.01", "Transferências de Recursos do FUNDEB", 200, 1, "002", "002", ""},
    {"1990.99.00.01", "Outras Receitas Correntes", 0, 1, "001", "001", ""},
    {"2471.99.00.01", "Transferências de Convênios - Outros", 40, 1, "005", "001", ""},
    {"9721.01.00.01", "Dedução de Receita para a Formação do FUNDEB", -80, 1, "002", "002", ""},
};

// One extra-budgetary revenue, opened as a separate ficha for each entity in empresas. Its papel
// plus "/" plus the entity number becomes the ficha's key in ctx.receitaPapel.
struct DefExtraReceita {
    const char* papel;
    const char* codre;
    const char* nome;
    const char* balco;
    const char* tce;   // nullptr: the chamber's transfer
    std::vector<int> empresas;
};

const DefExtraReceita kExtras[] = {
    {"INSS", "8101.01.00.01", "Consignações - INSS", "321201", "10000010", {1, 2, 3, 4}},
    {"ISS", "8101.02.00.01", "Consignações - ISS", "321202", "10000012", {3}},
    {"IRRF", "8101.03.00.01", "Consignações - Imposto de Renda", "321203", "10000013", {2, 3}},
    {"RPPS", "8101.04.00.01", "Consignações - Previdência Própria", "321204", "10000011", {1}},
    {"CAUCAO", "8102.01.00.01", "Cauções em Dinheiro", "321301", "10000027", {1}},
    {"TRANSF", "8201.01.00.01", "Transferência Financeira Recebida", "323602", nullptr, {2}},
};

// The chart account of a budget revenue code: 111, its first digit, 0, its second digit.
QString contaDaReceita(const QString& codre)
{
    // Example: "1721.01.02.01" gives "111" + "1" + "0" + "7" = "111107". codre needs at least two
    // characters.
    return QStringLiteral("111") + codre.at(0) + QLatin1Char('0') + codre.at(1);
}

}  // namespace

// Budget fichas are pushed first and in table order, so ctx.receitas[i] matches kReceitas[i] in
// the collections loop. Extra fichas follow, and their numbering continues from the budget ones.
void criaReceita(Contexto& ctx)
{
    Aleatorio a = ctx.aleatorio(kArea);
    Insercao tabela(ctx, QStringLiteral("RECTAB"), {"CODRE", "NOMRE"});
    Insercao ficha(ctx, QStringLiteral("RECDIS"),
                   {"FICHA", "EMPRESA", "EXTRA", "CODRE", "BALCO", "ORCADA", "VINGRUPO", "VINCODIGO", "COD_TCE", "EXP_TCE"});
    Insercao entrada(ctx, QStringLiteral("RECEIT"), {"FICHA", "DTLAN", "VAREC", "PKEMP", "NUMSUB"});

    // Worked forecast at escala 1: IPTU's peso 20 gives 2,000,000,000 * 20 / 1000 = 40,000,000,
    // and "/ 100 * 100" drops any remainder below 100. The FUNDEB deduction's peso -80 gives
    // -160,000,000.
    const qint64 orcamento = qint64(2000000000) * ctx.escala;
    QSet<QString> niveis;
    int numero = 0;
    for (const DefReceita& d : kReceitas) {
        const QString codre = QString::fromLatin1(d.codre);
        // The level is the first ten characters, for example "1112.02.00". A level row ending in
        // ".00" is written once per level. It takes its name from the first ficha of that level,
        // so the second FPM ficha adds no second level row.
        const QString nivel = codre.left(10);
        if (!niveis.contains(nivel)) {
            niveis.insert(nivel);
            tabela({nivel + QStringLiteral(".00"), QString::fromUtf8(d.nome).left(60)});
        }
        tabela({codre, QString::fromUtf8(d.nome).left(60)});
        FichaReceita f;
        f.ficha = ++numero;
        f.empresa = d.empresa;
        f.extra = false;
        f.codre = codre;
        f.nome = QString::fromUtf8(d.nome);
        f.balco = contaDaReceita(codre);
        f.orcada = orcamento * d.peso / 1000 / 100 * 100;
        // The court code as the relationship window fills it: the first eight digits.
        QString tce = nivel;
        // "1112.02.00" becomes "11120200", which is eight digits.
        tce.remove(QLatin1Char('.'));
        ficha({f.ficha, f.empresa, QStringLiteral("N"), codre, f.balco, dinheiro(f.orcada), QString::fromLatin1(d.vingrupo),
               QString::fromLatin1(d.vincodigo), tce.left(8), QStringLiteral("S")});
        // The value is the index the ficha is about to take in ctx.receitas. Budget keys always
        // end in "/1".
        if (*d.papel)
            ctx.receitaPapel.insert(QString::fromLatin1(d.papel) + QStringLiteral("/1"), int(ctx.receitas.size()));
        ctx.receitas.push_back(f);
    }
    // A null tce puts a null COD_TCE on the ficha, as for TRANSF.
    for (const DefExtraReceita& d : kExtras) {
        tabela({QString::fromLatin1(d.codre), QString::fromUtf8(d.nome)});
        for (int empresa : d.empresas) {
            FichaReceita f;
            f.ficha = ++numero;
            f.empresa = empresa;
            f.extra = true;
            f.codre = QString::fromLatin1(d.codre);
            f.nome = QString::fromUtf8(d.nome);
            f.balco = QString::fromLatin1(d.balco);
            f.orcada = 0;
            ficha({f.ficha, empresa, QStringLiteral("S"), f.codre, f.balco, dinheiro(0), QStringLiteral("001"),
                   QStringLiteral("001"), d.tce ? QVariant(QString::fromLatin1(d.tce)) : QVariant(), QStringLiteral("S")});
            ctx.receitaPapel.insert(QString::fromLatin1(d.papel) + QLatin1Char('/') + QString::number(empresa),
                                    int(ctx.receitas.size()));
            ctx.receitas.push_back(f);
        }
    }

    // Collections: each budget ficha a few times a month into the account of its source;
    // the city's own taxes partly at the cash desk.
    const int vezes = 1 + ctx.escala / 3;
    // Indexing ctx.receitas by i relies on the budget fichas occupying its first
    // std::size(kReceitas) entries.
    for (size_t i = 0; i < std::size(kReceitas); ++i) {
        const DefReceita& d = kReceitas[i];
        const FichaReceita& f = ctx.receitas[i];
        // Withholdings only: the municipal fund's contribution and the income tax come from payments.
        if (QString::fromLatin1(d.papel) == u"RPPS_ORC")
            continue;
        // A ficha with no forecast gets a random monthly base instead. A draw of 500 gives 50,000
        // * escala.
        const qint64 mensal = f.orcada != 0 ? f.orcada / 12 : qint64(a.entre(200, 900)) * 100 * ctx.escala;
        const bool propria = f.codre.startsWith(u"11");
        for (int mes = 1; mes <= 12; ++mes) {
            // The extra FPM quota arrives in December only; other revenue now and then.
            if (f.codre == u"1721.01.02.02" && mes != 12)
                continue;
            // A ficha with no forecast is collected only in March, June, September and December.
            if (f.orcada == 0 && mes % 3 != 0)
                continue;
            // vezes is 1 + escala / 3, so at escala 1 each FPM ficha is split into 3 collections a
            // month.
            const int n = f.codre.startsWith(u"1721.01.02") ? 3 * vezes : a.entre(1, 3) * vezes;
            // The December FPM quota is collected once but as twelve months' worth. Every monthly
            // total is scaled by a random 85–115%.
            const qint64 total = mensal * (f.codre == u"1721.01.02.02" ? 12 : 1) * a.entre(85, 115) / 100;
            qint64 resto = total;
            for (int k = 0; k < n; ++k) {
                // The last piece takes the remainder so the pieces add up exactly to total. For
                // example, a total of 1000 in 3 pieces gives 333, 333 and 334. Zero pieces are
                // skipped but still count in the split.
                const qint64 valor = k == n - 1 ? resto : total / n;
                resto -= valor;
                if (valor == 0)
                    continue;
                // The first three FPM pieces of a month fall on days 10, 20 and 30, and any
                // further pieces fall on random days.
                const QDate dia = f.codre.startsWith(u"1721.01.02") && k < 3 ? ctx.data(mes, 10 * (k + 1))
                                                                             : ctx.data(mes, a.entre(1, 28));
                entrada({f.ficha, dia, dinheiro(valor), QVariant(), QVariant()});
                // Only the city's own taxes, whose codes start with "11", and only positive pieces
                // can go to the cash desk.
                const bool caixa = propria && valor > 0 && a.chance(100);
                const ContaBancaria& conta = ctx.contaPara(f.empresa, QString::fromLatin1(d.vingrupo), a, caixa);
                // Cash settles the same day. Bank collections usually settle 0–2 days later, and
                // sometimes 20–40 days later.
                const QDate compensa = caixa ? dia : dia.addDays(a.chance(30) ? a.entre(20, 40) : a.entre(0, 2));
                // A positive piece debits the bank and credits the revenue account. A negative
                // piece, such as the FUNDEB deduction, reverses both sides, and its amount is
                // passed as a positive value in the opposite column.
                if (valor > 0) {
                    ctx.movimentaConta(conta.conta, dia, QStringLiteral("RECEITA ") + f.codre, QString(), valor, 0, compensa,
                                       dia);
                    ctx.lancaDiario(1, dia, f.empresa, {{conta.balco, valor, 0}, {f.balco, 0, valor}});
                } else {
                    ctx.movimentaConta(conta.conta, dia, QStringLiteral("DEDUCAO ") + f.codre, QString(), 0, -valor, compensa,
                                       dia);
                    ctx.lancaDiario(1, dia, f.empresa, {{f.balco, -valor, 0}, {conta.balco, 0, -valor}});
                }
            }
        }
        // Fees refunded in November beyond what came in: the month closes negative.
        if (f.codre == u"1121.00.00.01") {
            // The refund is booked against entity 1 and group "001" regardless of the ficha.
            const QDate dia = ctx.data(11, 29);
            // At escala 1, Taxas has an orcada of 12,000,000 and a mensal of 1,000,000, so
            // 3,000,000 is refunded. This exceeds a normal November collection of about 1,000,000.
            const qint64 devolvido = mensal * 3;
            entrada({f.ficha, dia, dinheiro(-devolvido), QVariant(), QVariant()});
            const ContaBancaria& conta = ctx.contaPara(1, QStringLiteral("001"), a);
            ctx.movimentaConta(conta.conta, dia, QStringLiteral("RESTITUICAO DE TAXAS"), QString(), 0, devolvido, dia, dia);
            ctx.lancaDiario(1, dia, 1, {{f.balco, devolvido, 0}, {conta.balco, 0, devolvido}});
        }
    }
    // Called only after every row and booking of this area has been issued.
    ctx.fimDeArea(QStringLiteral("receita"));
}

}  // namespace virer::demo

// Suppliers and the expense cycle of the year: commitments (with reinforcements and
// reversals), liquidations (whole or by sub-commitment, with invoices) and payments.

#include "app/cli/Demo.h"
#include "app/cli/DemoPagamento.h"

#include <algorithm>

namespace virer::demo {

namespace {

// Area numbers handed to ctx.aleatorio: suppliers use 4, the year's expense uses 7 and
// carried-over commitments use 7 + 1.
constexpr std::uint64_t kAreaFornecedores = 4;
constexpr std::uint64_t kArea = 7;

// Creditors with a fixed code: payroll, social security, utilities, the bank of the loans,
// and the three whose register the court files report (see the note in Demo.cpp).
constexpr int kFolha = 1;
// These codes also serve as positions: criaFornecedores appends suppliers in code order starting
// at 1, so code minus one is the index in ctx.fornecedores (kInss - 1 is 1, kBanco - 1 is 5).
constexpr int kInss = 2;
constexpr int kBanco = 6;
constexpr int kCpfSemPontuacao = 7;
constexpr int kSemNome = 13;
constexpr int kSemDocumento = 19;

const char* const kPrefixos[] = {"Construtora", "Comercial", "Distribuidora", "Papelaria", "Farmácia", "Auto Peças",
                                 "Posto de Combustíveis", "Gráfica", "Mercadinho", "Clínica"};
const char* const kNomes[] = {"São João", "Nossa Senhora da Conceição", "Paraíba", "Borborema", "Sertão", "Cariri",
                              "Brejo", "Potengi", "Santa Luzia", "Piancó", "Serra Branca", "Monteiro"};
const char* const kSufixos[] = {"Ltda", "ME", "EIRELI", "S.A.", "& Cia Ltda"};
const char* const kPrenomes[] = {"José", "Maria", "João", "Antônio", "Francisca", "Sebastião", "Luíza", "Severino",
                                 "Cícero", "Conceição", "Raimundo", "Lúcia"};
const char* const kSobrenomes[] = {"da Silva", "de Souza", "Gonçalves", "Araújo", "Cavalcanti", "Nóbrega", "Brandão",
                                   "Medeiros", "Lacerda", "Figueirêdo", "Dantas", "Leitão"};
const char* const kCidades[] = {"São José do Virer", "Campina Grande", "João Pessoa", "Patos", "Sousa", "Cajazeiras"};

// Indexed by QDate::month() - 1, so it must keep twelve entries in calendar order.
const char* const kMeses[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                              "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};

// Drawn with std::size, so entries can be added without touching the callers.
const char* const kServicos[] = {"manutenção preventiva e corretiva dos veículos da frota",
                                 "fornecimento de refeições",
                                 "serviços de limpeza e conservação",
                                 "locação de som e palco para evento",
                                 "serviços gráficos e impressão de material educativo",
                                 "assessoria técnica especializada",
                                 "transporte de alunos da zona rural"};

// Normal is a fresh commitment, Reforco adds to its pai, and Estorno takes value back from its pai
// with a negative valor.
enum class Tipo { Normal, Reforco, Estorno };

// Indices point into the ctx vectors, while pai points into the same plan; once planejaEmpenhos
// sorts the plan, pai is remapped to the sorted position.
struct Empenho {
    int ficha;      // index into ctx.fichas
    int fornecedor; // index into ctx.fornecedores
    QDate data;
    qint64 valor;   // negative for a reversal
    Tipo tipo;
    int pai;        // index of the reinforced or reversed commitment, -1 none
    int licitacao;  // index into ctx.licitacoes, -1 none
    int contrato;   // index into ctx.contratos, -1 none
    int obra;       // index into ctx.obras, -1 none
    // Key and number come from the ctx counters and are assigned in date order after the whole
    // plan is built; they stay zero until then.
    int pkemp = 0;
    int nempg = 0;
    // Summed during planning from each reversal whose pai is this commitment; criaDespesa
    // liquidates only valor - estornado.
    qint64 estornado = 0;  // reversals of this commitment
    int ordem = 0;         // creation order, to sort stably
};

// One liquidation: either whole (numsub 0, written into the commitment's own DESPES row) or a
// numbered part written to DESSUB.
struct Liquidacao {
    // Position in the sorted vector that planejaEmpenhos returns.
    int empenho;
    int numsub;   // 0: the whole commitment
    QDate data;
    qint64 valor;
};

// Elements 11 and 13 are handled as payroll: monthly estimated commitments with no reinforcements
// or reversals, whole liquidation, and payment without the chance of being left unpaid.
bool ehFolha(const QString& elemento) { return elemento == u"11" || elemento == u"13"; }

}  // namespace

// Creates 40 + 30 * ctx.escala suppliers (70 at scale 1) with codes counting up from 1, writes
// each one to DESFOR and appends it to ctx.fornecedores in code order; other areas rely on that
// order to turn a code into an index.
void criaFornecedores(Contexto& ctx)
{
    Aleatorio a = ctx.aleatorio(kAreaFornecedores);
    Insercao fornecedor(ctx, QStringLiteral("DESFOR"), {"CODIF", "NOME", "NOM_FANT", "INSMF", "CEPCI"});
    const int quantos = 40 + 30 * ctx.escala;
    for (int codif = 1; codif <= quantos; ++codif) {
        Fornecedor f;
        f.codif = codif;
        switch (codif) {
        case kFolha:
            f.nome = QStringLiteral("Servidores Municipais - Folha de Pagamento");
            f.insmf = cnpjFormatado(8123456);
            break;
        case kInss:
            f.nome = QStringLiteral("Instituto Nacional do Seguro Social - INSS");
            f.insmf = cnpjFormatado(29979036);
            break;
        case 3:
            f.nome = QStringLiteral("Energisa Paraíba - Distribuidora de Energia S.A.");
            f.insmf = cnpjFormatado(9095183);
            break;
        case 4:
            f.nome = QStringLiteral("Companhia de Água e Esgotos da Paraíba - CAGEPA");
            f.insmf = cnpjFormatado(9123654);
            break;
        case 5:
            f.nome = QStringLiteral("Associação Comunitária dos Moradores do Sítio Caiçara");
            f.insmf = cnpjFormatado(3456789);
            break;
        case kBanco:
            f.nome = QStringLiteral("Caixa Econômica Federal");
            f.insmf = cnpjFormatado(360305);
            break;
        // This individual's document is kept as bare digits, unlike the documents built with
        // cpfFormatado or cnpjFormatado.
        case kCpfSemPontuacao:
            f.nome = QStringLiteral("João Batista de Souza");
            f.insmf = QStringLiteral("12345678909");
            f.pessoaFisica = true;
            break;
        // No name: textoOuNulo turns the empty name and its 30-character short form into nulls in
        // the row.
        case kSemNome:
            f.insmf = cnpjFormatado(11222333);
            break;
        // No document: insmf stays empty, and the procurement area leaves this supplier out
        // because its document is not 18 characters long.
        case kSemDocumento:
            f.nome = QStringLiteral("Mercadinho São João");
            break;
        default:
            // Every third generated code is an individual. The document is derived from the code:
            // code 9 gives cpfFormatado(9 * 7919 + 100000000), and companies use 104729 and
            // 10000000 in the same way.
            f.pessoaFisica = codif % 3 == 0;
            if (f.pessoaFisica) {
                f.nome = QString::fromUtf8(kPrenomes[a.entre(0, 11)]) + QLatin1Char(' ') +
                         QString::fromUtf8(kSobrenomes[a.entre(0, 11)]) + QLatin1Char(' ') +
                         QString::fromUtf8(kSobrenomes[a.entre(0, 11)]);
                f.insmf = cpfFormatado(qint64(codif) * 7919 + 100000000);
            } else {
                f.nome = QString::fromUtf8(kPrefixos[a.entre(0, 9)]) + QLatin1Char(' ') +
                         QString::fromUtf8(kNomes[a.entre(0, 11)]) + QLatin1Char(' ') + QString::fromUtf8(kSufixos[a.entre(0, 4)]);
                f.insmf = cnpjFormatado(qint64(codif) * 104729 + 10000000);
            }
        }
        // NOM_FANT holds the first 30 characters of the name; a city is drawn for every supplier,
        // fixed ones included.
        fornecedor({f.codif, textoOuNulo(f.nome), textoOuNulo(f.nome.left(30)), textoOuNulo(f.insmf),
                    QString::fromUtf8(kCidades[a.entre(0, 5)])});
        // Appended in code order, so ctx.fornecedores[codif - 1] is this supplier.
        ctx.fornecedores.push_back(f);
    }
    ctx.fimDeArea(QStringLiteral("fornecedores"));
}

namespace {

// Builds the DESPES text from the ficha's element, the unit's name and the commitment's month;
// reversals get either nothing or a fixed text that names the unit.
QString descricao(const Contexto& ctx, const FichaDespesa& f, const Empenho& e, Aleatorio& a)
{
    const QString unidade = ctx.unidades[static_cast<size_t>(f.unidade)].nome;
    // month() runs 1..12, hence the minus one.
    const QString mes = QString::fromUtf8(kMeses[e.data.month() - 1]);
    if (e.tipo == Tipo::Estorno)
        return a.chance(150) ? QString() : QStringLiteral("Anulação de saldo do empenho, conforme solicitação da %1.").arg(unidade);
    QString t;
    const QString& el = f.elemento;
    if (el == u"11")
        t = QStringLiteral("Folha de pagamento dos servidores da %1 referente ao mês de %2/%3.").arg(unidade, mes).arg(ctx.ano);
    else if (el == u"13")
        t = QStringLiteral("Obrigações patronais sobre a folha de %1/%2 - %3.").arg(mes).arg(ctx.ano).arg(unidade);
    else if (el == u"30")
        t = QStringLiteral("Aquisição de material de consumo (expediente, limpeza e gêneros alimentícios) para a %1.").arg(unidade);
    else if (el == u"36")
        t = QStringLiteral("Serviços prestados por pessoa física à %1: %2.")
                .arg(unidade, QString::fromUtf8(kServicos[a.entre(0, int(std::size(kServicos)) - 1)]));
    else if (el == u"39")
        t = QStringLiteral("Contratação de empresa para %1 na %2.")
                .arg(QString::fromUtf8(kServicos[a.entre(0, int(std::size(kServicos)) - 1)]), unidade);
    else if (el == u"51")
        t = QStringLiteral("Execução de obra e instalações sob responsabilidade da %1, conforme medição.").arg(unidade);
    else if (el == u"52")
        t = QStringLiteral("Aquisição de equipamentos e material permanente para a %1.").arg(unidade);
    else if (el == u"14")
        t = QStringLiteral("Diárias para viagem a João Pessoa a serviço da %1.").arg(unidade);
    else if (el == u"21" || el == u"71")
        t = QStringLiteral("Pagamento de parcela do financiamento junto à Caixa Econômica Federal.");
    else if (el == u"43")
        t = QStringLiteral("Subvenção social à Associação Comunitária dos Moradores do Sítio Caiçara.");
    else
        t = QStringLiteral("Despesa de exercício anterior reconhecida pela %1.").arg(unidade);
    // Of r's 1000 values, 0-9 drop the text (written as null), 10-39 add a long justification,
    // 40-59 add a process number after a CRLF, and the rest keep the text as it is.
    const int r = a.entre(0, 999);
    if (r < 10)
        return QString();
    if (r < 40)
        t += QStringLiteral(" Justificativa: a despesa atende às necessidades do serviço público municipal, foi precedida "
                            "de pesquisa de preços junto a fornecedores da região e observa os limites da dotação "
                            "orçamentária, conforme parecer da Controladoria Geral do Município e despacho do ordenador "
                            "da despesa, que autorizou o empenho na forma da legislação vigente.");
    else if (r < 60)
        t += QStringLiteral("\r\nProcesso administrativo nº %1/%2.").arg(a.entre(1, 900)).arg(ctx.ano);
    return t;
}

// Plans the year's commitments in memory, in date order.
std::vector<Empenho> planejaEmpenhos(Contexto& ctx, Aleatorio& a)
{
    // Pools for random creditors: individuals for elements 36 and 14, companies for the rest.
    // Codes 1 to kBanco (6) stay out because they are assigned explicitly.
    std::vector<int> pf, pj;
    for (size_t i = 0; i < ctx.fornecedores.size(); ++i) {
        const int codif = ctx.fornecedores[i].codif;
        if (codif <= kBanco)
            continue;
        (ctx.fornecedores[i].pessoaFisica ? pf : pj).push_back(int(i));
    }
    std::vector<Empenho> plano;
    // Appends a commitment with no procurement, contract or work and returns its position, which
    // also goes into ordem. push_back can reallocate plano, so a reference into it taken before a
    // call to novo must not be used after the call.
    auto novo = [&](int ficha, int fornecedor, const QDate& data, qint64 valor, Tipo tipo, int pai) {
        Empenho e{ficha, fornecedor, data, valor, tipo, pai, -1, -1, -1};
        e.ordem = int(plano.size());
        plano.push_back(e);
        return int(plano.size()) - 1;
    };

    // Contracts with an empty numlic (the rents) stay out of the map.
    QHash<QString, int> contratoDe;  // procurement → its contract
    for (size_t c = 0; c < ctx.contratos.size(); ++c)
        if (!ctx.contratos[c].numlic.isEmpty())
            contratoDe.insert(ctx.contratos[c].numlic, int(c));

    std::vector<int> compras;
    qint64 dotacaoCompras = 0;
    for (size_t i = 0; i < ctx.fichas.size(); ++i) {
        const FichaDespesa& f = ctx.fichas[i];
        // Extra fichas, fichas without positive dotation and element 99 get no commitments here.
        if (f.extra || f.dotac <= 0 || f.elemento == u"99")
            continue;
        if (ehFolha(f.elemento)) {
            // Payroll: one estimated commitment a month.
            const int meses = 13 - f.inserida.month();
            for (int mes = f.inserida.month(); mes <= 12; ++mes) {
                // One commitment per month from the insertion month to December, each 96% of the
                // dotation split over the months left and varied by 95..105%: dotac 1200000
                // inserted in January gives 1200000 * 96 / 100 / 12 = 96000, so between 91200 and
                // 100800.
                const qint64 valor = f.dotac * 96 / 100 / meses * a.entre(95, 105) / 100;
                // Element 13 goes to code 2 and other payroll to code 1, dated in the first five
                // days of the month.
                novo(int(i), f.elemento == u"13" ? kInss - 1 : kFolha - 1, ctx.data(mes, a.entre(1, 5)), valor, Tipo::Normal, -1);
            }
        } else {
            compras.push_back(int(i));
            dotacaoCompras += f.dotac;
        }
    }

    // Target count of purchase commitments: 3000 per scale step minus the payroll already planned,
    // but never fewer than one per purchase ficha. At scale 1 with 120 payroll commitments the
    // target is 2880.
    const qint64 alvo = std::max<qint64>(qint64(3000) * ctx.escala - qint64(plano.size()), qint64(compras.size()));
    for (int i : compras) {
        const FichaDespesa& f = ctx.fichas[static_cast<size_t>(i)];
        // Each ficha gets a share of the target in proportion to its dotation, at least one: a
        // ficha holding 5% of dotacaoCompras gets 144 of 2880. The divisor is at least 1 so that
        // it is never zero.
        const int n = int(std::max<qint64>(1, alvo * f.dotac / std::max<qint64>(dotacaoCompras, 1)));
        const int inicio = f.inserida.dayOfYear();
        // Dates fall between the ficha's insertion day and 20 December, drawn as days of the year
        // and added to 1 January.
        const int fim = QDate(ctx.ano, 12, 20).dayOfYear();
        for (int k = 0; k < n; ++k) {
            const QDate data = QDate(ctx.ano, 1, 1).addDays(a.entre(inicio, fim) - 1);
            // 88% of the dotation split among n commitments and varied by 50..150%, then cut down
            // to whole hundreds with a floor of 1000: 100000 over 4 at 73% gives 16060, stored as
            // 16000.
            qint64 valor = f.dotac * 88 / 100 / n * a.entre(50, 150) / 100;
            valor = std::max<qint64>(valor / 100 * 100, 1000);
            int fornecedor;
            // These creditors are positions, code minus one: 5 (kBanco - 1) is code 6 for elements
            // 21 and 71, 4 is code 5 for element 43, and 2 and 3 are codes 3 and 4.
            if (f.elemento == u"21" || f.elemento == u"71")
                fornecedor = kBanco - 1;
            else if (f.elemento == u"43")
                fornecedor = 4;
            else if (f.elemento == u"36" || f.elemento == u"14")
                fornecedor = a.um(pf);
            else if (f.elemento == u"39" && a.chance(150))
                fornecedor = a.chance(500) ? 2 : 3;  // energy and water bills
            else
                fornecedor = a.um(pj);
            const int e = novo(i, fornecedor, data, valor, Tipo::Normal, -1);
            // Taken after novo; no other novo call runs in this iteration, so the reference stays
            // valid.
            Empenho& emp = plano[static_cast<size_t>(e)];
            // Purchases tied to a procurement homologated before, and to its contract.
            if ((f.elemento == u"30" || f.elemento == u"39" || f.elemento == u"51" || f.elemento == u"52") && a.chance(500) &&
                !ctx.licitacoes.empty()) {
                // One random procurement is tried. If its homologation comes after the commitment
                // date, the purchase stays unlinked and keeps its random creditor.
                const int l = a.entre(0, int(ctx.licitacoes.size()) - 1);
                const Licitacao& lic = ctx.licitacoes[static_cast<size_t>(l)];
                if (lic.homologacao <= data) {
                    emp.licitacao = l;
                    // The creditor becomes the procurement's winner. The contract is linked when
                    // one exists for that numlic and was signed by the commitment date.
                    emp.fornecedor = lic.codif - 1;  // codes are numbered from 1, in order
                    const auto c = contratoDe.constFind(lic.numlic);
                    if (c != contratoDe.constEnd() && ctx.contratos[static_cast<size_t>(c.value())].assinatura <= data)
                        emp.contrato = c.value();
                }
            }
            // A work is linked when the random one belongs to the ficha's entity and started by
            // the commitment date; otherwise none is linked.
            if (f.elemento == u"51" && !ctx.obras.empty()) {
                const int o = a.entre(0, int(ctx.obras.size()) - 1);
                if (ctx.obras[static_cast<size_t>(o)].empresa == f.empresa && ctx.obras[static_cast<size_t>(o)].inicio <= data)
                    emp.obra = o;
            }
        }
    }

    // The creditors the court files report: a commitment each early in the year.
    const int material = [&] {
        // First purchase ficha with element 30, falling back to the first purchase ficha.
        for (int i : compras)
            if (ctx.fichas[static_cast<size_t>(i)].elemento == u"30")
                return i;
        return compras.front();
    }();
    // Fixed dates and values, so these three creditors get a commitment in every run.
    novo(material, kCpfSemPontuacao - 1, ctx.data(2, 14), 45000, Tipo::Normal, -1);
    novo(material, kSemNome - 1, ctx.data(3, 9), 128000, Tipo::Normal, -1);
    novo(material, kSemDocumento - 1, ctx.data(5, 17), 36550, Tipo::Normal, -1);

    // Reinforcements of estimated commitments and reversals of a share of the purchases.
    const size_t originais = plano.size();
    // Only the commitments planned before this loop are visited, so new reinforcements and
    // reversals are not themselves reinforced or reversed.
    for (size_t i = 0; i < originais; ++i) {
        // A copy, because novo below may reallocate plano; for the same reason estornado is
        // updated through plano[i].
        const Empenho e = plano[i];
        const FichaDespesa& f = ctx.fichas[static_cast<size_t>(e.ficha)];
        if (!ehFolha(f.elemento) && a.chance(15)) {
            const QDate d = ctx.depois(e.data, a.entre(10, 60));
            if (d.isValid())
                novo(e.ficha, e.fornecedor, d, e.valor * a.entre(10, 30) / 100 / 100 * 100, Tipo::Reforco, int(i));
        }
        if (!ehFolha(f.elemento) && a.chance(40)) {
            const QDate d = ctx.depois(e.data, a.entre(1, 30));
            if (d.isValid()) {
                // Either the whole value or 10..60% cut to hundreds. A whole reversal leaves no
                // balance, so criaDespesa does not liquidate that commitment.
                const qint64 parte = a.chance(300) ? e.valor : e.valor * a.entre(10, 60) / 100 / 100 * 100;
                plano[i].estornado += parte;
                novo(e.ficha, e.fornecedor, d, -parte, Tipo::Estorno, int(i));
            }
        }
    }
    // Numbers follow the dates, as the suite gives them.
    std::vector<int> ordem(plano.size());
    // The stable sort keeps creation order among commitments on the same day; keys and numbers are
    // then drawn from the ctx counters in that order.
    for (size_t i = 0; i < ordem.size(); ++i)
        ordem[i] = int(i);
    std::stable_sort(ordem.begin(), ordem.end(), [&](int x, int y) { return plano[size_t(x)].data < plano[size_t(y)].data; });
    for (int i : ordem) {
        plano[static_cast<size_t>(i)].pkemp = ctx.proximoPkemp();
        plano[static_cast<size_t>(i)].nempg = ctx.proximoNempg();
    }
    std::vector<Empenho> ordenado;
    ordenado.reserve(plano.size());
    // novoIndice maps an old position to its sorted one so that pai follows its parent: with plan
    // A (March), B (January), R (February, pai 1), ordem is 1, 2, 0 and R's pai becomes 0.
    std::vector<int> novoIndice(plano.size());
    for (size_t k = 0; k < ordem.size(); ++k)
        novoIndice[static_cast<size_t>(ordem[k])] = int(k);
    for (int i : ordem) {
        Empenho e = plano[static_cast<size_t>(i)];
        if (e.pai >= 0)
            e.pai = novoIndice[static_cast<size_t>(e.pai)];
        ordenado.push_back(e);
    }
    return ordenado;
}

// Gives the TPEM value. Reinforcements get GL and payroll gets ES; other commitments are chosen by
// r over 0..99, with 60 values for OR, 15 for ES, 17 for GL, 4 for AD and 4 for RD.
QString tipoEmpenho(const FichaDespesa& f, const Empenho& e, Aleatorio& a)
{
    if (e.tipo == Tipo::Reforco)
        return QStringLiteral("GL");
    if (ehFolha(f.elemento))
        return QStringLiteral("ES");
    const int r = a.entre(0, 99);
    if (r < 60)
        return QStringLiteral("OR");
    if (r < 75)
        return QStringLiteral("ES");
    if (r < 92)
        return QStringLiteral("GL");
    return r < 96 ? QStringLiteral("AD") : QStringLiteral("RD");
}

}  // namespace

// Plans the commitments, then settles their liquidations before any DESPES row is written, because
// a whole liquidation's date and document go into the commitment's own row; rows with diary
// postings, parts and invoices, and then payments follow.
void criaDespesa(Contexto& ctx)
{
    Aleatorio a = ctx.aleatorio(kArea);
    std::vector<Empenho> empenhos = planejaEmpenhos(ctx, a);

    Insercao despes(ctx, QStringLiteral("DESPES"),
                    {"PKEMP", "PKEMPA", "NEMPG", "FICHA", "EMPRESA", "CODIF", "TPEM", "DATAE", "VADEM", "PRODU", "LICIT",
                     "NUMLIC", "CATEGORIA", "GRUPO", "MODALIDADE", "ELEMENTO", "DESDOBRO", "CATEC", "DTLIQ", "DOCUM",
                     "CODOBRA", "CONTRATO", "VINGRUPO", "VINCODIGO", "REFORCO"});
    Insercao sub(ctx, QStringLiteral("DESSUB"), {"PKEMP", "NUMSUB", "DOC", "DTLIQ", "VALOR"});
    Insercao nota(ctx, QStringLiteral("NOTA"), {"PKEMP", "NUMSUB", "NOTA", "SERIE", "DTLAN"});

    // Liquidations first, so that a whole liquidation goes into the commitment's own row.
    std::vector<Liquidacao> liquidacoes;
    // For each sorted commitment, the date of a whole liquidation, or an invalid date when there
    // is none.
    std::vector<QDate> liquidacaoInteira(empenhos.size());
    std::vector<QString> documento(empenhos.size());
    for (size_t i = 0; i < empenhos.size(); ++i) {
        const Empenho& e = empenhos[i];
        if (e.tipo == Tipo::Estorno)
            continue;
        const FichaDespesa& f = ctx.fichas[static_cast<size_t>(e.ficha)];
        // Reversed amounts reduce what can be liquidated; reversals and fully reversed commitments
        // get no liquidation.
        const qint64 saldo = e.valor - e.estornado;
        if (saldo <= 0)
            continue;
        if (ehFolha(f.elemento)) {
            // Payroll is liquidated whole 15..24 days later. Its document is set even when that
            // date turns out invalid.
            liquidacaoInteira[i] = ctx.depois(e.data, a.entre(15, 24));
            if (liquidacaoInteira[i].isValid())
                liquidacoes.push_back({int(i), 0, liquidacaoInteira[i], saldo});
            // Month 3 gives "FOLHA 03/" followed by the year.
            documento[i] = QStringLiteral("FOLHA %1/%2").arg(e.data.month(), 2, 10, QLatin1Char('0')).arg(ctx.ano);
            continue;
        }
        if (a.chance(80))
            continue;  // still to be liquidated at the end of the year
        // A whole liquidation is possible only for commitments that were never reversed; partly
        // reversed ones are split when they are liquidated.
        if (e.estornado == 0 && a.chance(550)) {
            liquidacaoInteira[i] = ctx.depois(e.data, a.entre(3, 40));
            if (liquidacaoInteira[i].isValid())
                liquidacoes.push_back({int(i), 0, liquidacaoInteira[i], saldo});
            continue;
        }
        // 2 or 3 parts numbered from 1, each 5..40 days after the one before. Each part takes
        // resto divided by the parts left and the last takes what remains: saldo 10000 in three
        // parts gives 3333, 3333 and 3334. An invalid date ends the split and leaves the rest
        // unliquidated.
        const int partes = a.entre(2, 3);
        QDate dia = e.data;
        qint64 resto = saldo;
        for (int p = 1; p <= partes; ++p) {
            dia = ctx.depois(dia, a.entre(5, 40));
            if (!dia.isValid())
                break;
            const qint64 valor = p == partes ? resto : resto / (partes - p + 1);
            resto -= valor;
            liquidacoes.push_back({int(i), p, dia, valor});
        }
    }

    for (size_t i = 0; i < empenhos.size(); ++i) {
        const Empenho& e = empenhos[i];
        const FichaDespesa& f = ctx.fichas[static_cast<size_t>(e.ficha)];
        QString licit, numlic;
        // Linked commitments carry the procurement's texts. Other purchases, apart from payroll
        // and elements 21 and 71, get a DISPENSA or INEXIGIBILIDADE label by chance.
        if (e.licitacao >= 0) {
            licit = ctx.licitacoes[static_cast<size_t>(e.licitacao)].licit;
            numlic = ctx.licitacoes[static_cast<size_t>(e.licitacao)].numlic;
        } else if (!ehFolha(f.elemento) && f.elemento != u"21" && f.elemento != u"71") {
            licit = a.chance(850) ? QStringLiteral("DISPENSA") : QStringLiteral("INEXIGIBILIDADE");
        }
        // DESDOBRO gets a two-digit 01..20 for these elements and null for the rest.
        const bool desdobra = f.elemento == u"30" || f.elemento == u"36" || f.elemento == u"39" || f.elemento == u"52" ||
                              f.elemento == u"92";
        // A reversal's DTLIQ is sometimes its own date and otherwise null; other rows get the
        // whole-liquidation date, if there is one.
        const QDate liquidado = e.tipo == Tipo::Estorno ? (a.chance(200) ? e.data : QDate()) : liquidacaoInteira[i];
        // Whole-liquidated non-payroll commitments get an NF document in their row. Split ones
        // keep none here; their invoice numbers go to DESSUB.
        if (liquidacaoInteira[i].isValid() && documento[i].isEmpty())
            documento[i] = QStringLiteral("NF %1").arg(a.entre(1, 99999));
        // PKEMPA works because pai already points into the sorted vector. CATEC joins categoria,
        // grupo, modalidade and elemento with dots.
        despes({e.pkemp, e.pai >= 0 ? QVariant(empenhos[static_cast<size_t>(e.pai)].pkemp) : QVariant(), e.nempg, f.ficha,
                f.empresa, ctx.fornecedores[static_cast<size_t>(e.fornecedor)].codif, tipoEmpenho(f, e, a), e.data,
                dinheiro(e.valor), textoOuNulo(descricao(ctx, f, e, a)), textoOuNulo(licit), textoOuNulo(numlic), f.categoria,
                f.grupo, f.modalidade, f.elemento,
                desdobra ? QVariant(QString::number(a.entre(1, 20)).rightJustified(2, QLatin1Char('0'))) : QVariant(),
                f.categoria + QLatin1Char('.') + f.grupo + QLatin1Char('.') + f.modalidade + QLatin1Char('.') + f.elemento,
                dataOuNulo(liquidado), textoOuNulo(documento[i]),
                e.obra >= 0 ? QVariant(ctx.obras[static_cast<size_t>(e.obra)].sequencial) : QVariant(),
                e.contrato >= 0 ? QVariant(ctx.contratos[static_cast<size_t>(e.contrato)].codigo) : QVariant(), f.vingrupo,
                f.vincodigo, e.tipo == Tipo::Reforco ? QStringLiteral("S") : QStringLiteral("N")});
        // Diary: the credit committed (a reversal gives it back).
        const qint64 v = e.valor;
        // Type 10 debits 221101 and credits 221201 with the value; a reversal posts the opposite
        // pair under type 11 with the amount made positive.
        if (v > 0)
            ctx.lancaDiario(10, e.data, f.empresa, {{QStringLiteral("221101"), v, 0}, {QStringLiteral("221201"), 0, v}});
        else
            ctx.lancaDiario(11, e.data, f.empresa, {{QStringLiteral("221201"), -v, 0}, {QStringLiteral("221101"), 0, -v}});
    }

    // Liquidations: sub-commitments, invoices and the diary.
    for (const Liquidacao& l : liquidacoes) {
        const Empenho& e = empenhos[static_cast<size_t>(l.empenho)];
        const FichaDespesa& f = ctx.fichas[static_cast<size_t>(e.ficha)];
        QString numeroNota;
        if (!ehFolha(f.elemento)) {
            // Non-payroll invoice numbers: r 0..79 gives a number, 80..84 gives "S/N" for even r
            // and "000" for odd r, and 85..99 gives no NOTA row. The series is null, "1" or "U",
            // and DTLAN falls 0..5 days before the liquidation.
            const int r = a.entre(0, 99);
            if (r < 80)
                numeroNota = QString::number(a.entre(1, 99999));
            else if (r < 85)
                numeroNota = r % 2 ? QStringLiteral("000") : QStringLiteral("S/N");
            if (!numeroNota.isEmpty())
                nota({e.pkemp, l.numsub, numeroNota, a.chance(300) ? QVariant() : QVariant(a.chance(500) ? QStringLiteral("1") : QStringLiteral("U")),
                      l.data.addDays(-a.entre(0, 5))});
        }
        // Whole liquidations already sit in the DESPES row, so DESSUB receives only numbered
        // parts.
        if (l.numsub > 0)
            sub({e.pkemp, l.numsub, numeroNota.isEmpty() ? QVariant() : QVariant(QStringLiteral("NF ") + numeroNota), l.data,
                 dinheiro(l.valor)});
        // Type 20 debits 211102 when the ficha's category is "4" and 211101 otherwise, and credits
        // 321001 with the liquidated value.
        ctx.lancaDiario(20, l.data, f.empresa,
                        {{f.categoria == u"4" ? QStringLiteral("211102") : QStringLiteral("211101"), l.valor, 0},
                         {QStringLiteral("321001"), 0, l.valor}});
    }

    // Payments in date order, so that order and share numbers follow the calendar.
    struct Pagamento {
        int liquidacao;
        QDate data;
    };
    std::vector<Pagamento> pagamentos;
    for (size_t i = 0; i < liquidacoes.size(); ++i) {
        const Liquidacao& l = liquidacoes[i];
        const FichaDespesa& f = ctx.fichas[static_cast<size_t>(empenhos[static_cast<size_t>(l.empenho)].ficha)];
        // Some non-payroll liquidations stay unpaid. Payroll is paid 0..6 days after liquidation
        // and other expense 0..20 days after; an invalid date drops the payment.
        if (!ehFolha(f.elemento) && a.chance(110))
            continue;  // liquidated, not paid yet
        const QDate d = ehFolha(f.elemento) ? ctx.depois(l.data, a.entre(0, 6)) : ctx.depois(l.data, a.entre(0, 20));
        if (d.isValid())
            pagamentos.push_back({int(i), d});
    }
    // Stable by date, so payments on the same day keep the liquidation order when Pagador numbers
    // them.
    std::stable_sort(pagamentos.begin(), pagamentos.end(), [](const Pagamento& x, const Pagamento& y) { return x.data < y.data; });
    Pagador pagador(ctx);
    for (const Pagamento& p : pagamentos) {
        const Liquidacao& l = liquidacoes[static_cast<size_t>(p.liquidacao)];
        const Empenho& e = empenhos[static_cast<size_t>(l.empenho)];
        const FichaDespesa& f = ctx.fichas[static_cast<size_t>(e.ficha)];
        const Fornecedor& credor = ctx.fornecedores[static_cast<size_t>(e.fornecedor)];
        // Deductions come from descontosPara, given the element, whether the creditor is an
        // individual, the entity and the value; the boolean argument after them is false for
        // payroll and true otherwise.
        PedidoPagamento pedido{e.pkemp,
                               e.nempg,
                               l.numsub,
                               f.empresa,
                               f.vingrupo,
                               p.data,
                               l.valor,
                               descontosPara(ctx, f.elemento, credor.pessoaFisica, f.empresa, l.valor, a),
                               !ehFolha(f.elemento),
                               f.ficha,
                               30,
                               QStringLiteral("321001"),
                               QStringLiteral("PAGAMENTO EMPENHO %1").arg(e.nempg)};
        pagador.paga(pedido, a);
    }
    ctx.fimDeArea(QStringLiteral("despesa"));
}

// ---- Carried-over commitments ------------------------------------------------------------

void criaRestos(Contexto& ctx)
{
    // An area number of its own, separate from the year's expense.
    Aleatorio a = ctx.aleatorio(kArea + 1);
    Insercao despes(ctx, QStringLiteral("DESPES"),
                    {"PKEMP", "PKEMPA", "NEMPG", "FICHA", "EMPRESA", "CODIF", "TPEM", "DATAE", "VADEM", "PRODU", "CATEGORIA",
                     "GRUPO", "MODALIDADE", "ELEMENTO", "CATEC", "DTLIQ", "DOCUM", "CODLO_ANT", "CFPRO_ANT", "CATEC_ANT",
                     "VINGRUPO", "VINCODIGO", "REFORCO"});
    // Source classifications: non-extra fichas with positive dotation, inserted in January, with
    // an element other than 99.
    std::vector<int> orcamentarias;
    for (size_t i = 0; i < ctx.fichas.size(); ++i)
        if (!ctx.fichas[i].extra && ctx.fichas[i].dotac > 0 && ctx.fichas[i].inserida.month() == 1 &&
            ctx.fichas[i].elemento != u"99")
            orcamentarias.push_back(int(i));
    Pagador pagador(ctx);
    // 120 carried-over commitments per scale step.
    const int quantos = 120 * ctx.escala;
    for (int k = 0; k < quantos; ++k) {
        // The classification the commitment was made with last year.
        const FichaDespesa& origem = ctx.fichas[static_cast<size_t>(a.um(orcamentarias))];
        // Processed ones (drawn by chance) go to the entity's RESTOS_P extra ficha and are
        // liquidated; the others go to RESTOS_NP and have no liquidation date.
        const bool processado = a.chance(700);
        const int ficha = ctx.fichaExtraDe(processado ? QStringLiteral("RESTOS_P") : QStringLiteral("RESTOS_NP"), origem.empresa);
        const FichaDespesa& f = ctx.fichas[static_cast<size_t>(ficha)];
        // Dated one year before ctx.ano, or by chance two years before; the day stops at 28, so
        // every month gives a valid date.
        const QDate data(ctx.ano - (a.chance(100) ? 2 : 1), a.entre(1, 12), a.entre(1, 28));
        // Liquidated 5..40 days later, but no later than 31 December of the commitment's own year.
        const QDate liquidacao = processado ? std::min(data.addDays(a.entre(5, 40)), QDate(data.year(), 12, 31)) : QDate();
        // From 5000 to 3000000 in steps of 100.
        const qint64 valor = qint64(a.entre(50, 30000)) * 100;
        const int pkemp = ctx.proximoPkemp();
        // Numbers count up from 5000 + k instead of coming from ctx.proximoNempg; the key above
        // does come from its counter.
        const int nempg = 5000 + k;
        const QString catec = origem.categoria + QLatin1Char('.') + origem.grupo + QLatin1Char('.') + origem.modalidade +
                              QLatin1Char('.') + origem.elemento;
        const Unidade& u = ctx.unidades[static_cast<size_t>(origem.unidade)];
        // Positions start at kBanco, which is code 7, so the six fixed creditors are never drawn.
        const Fornecedor& credor = ctx.fornecedores[static_cast<size_t>(a.entre(kBanco, int(ctx.fornecedores.size()) - 1))];
        // CODLO_ANT, CFPRO_ANT and CATEC_ANT keep the source classification (function,
        // subfunction, program and projativ joined with dots), while FICHA points at the extra
        // ficha.
        despes({pkemp, QVariant(), nempg, f.ficha, origem.empresa, credor.codif, QStringLiteral("OR"), data, dinheiro(valor),
                QStringLiteral("Restos a pagar %1 - %2").arg(data.year()).arg(u.nome), origem.categoria, origem.grupo,
                origem.modalidade, origem.elemento, catec, dataOuNulo(liquidacao), QVariant(), origem.codlo,
                u.funcao + QLatin1Char('.') + u.subfuncao + QLatin1Char('.') + u.programa + QLatin1Char('.') + origem.projativ,
                catec, origem.vingrupo, origem.vincodigo, QStringLiteral("N")});
        // destino 0..14 cancels (15 of 100 values), 15..89 pays in full (75), and 90..99 leaves
        // the commitment open.
        const int destino = a.entre(0, 99);
        if (destino < 15) {
            // Cancelled during the year.
            const QDate dia = ctx.data(a.entre(1, 8), a.entre(1, 28));
            // Cancels the whole value or 10..90% of it, with no rounding. It is written as a
            // negative row whose PKEMPA is the original pkemp and posted under type 12 against the
            // extra ficha's balco.
            const qint64 parte = a.chance(500) ? valor : valor * a.entre(10, 90) / 100;
            despes({ctx.proximoPkemp(), pkemp, ctx.proximoNempg(), f.ficha, origem.empresa, credor.codif, QStringLiteral("OR"),
                    dia, dinheiro(-parte),
                    a.chance(200) ? QVariant() : QVariant(QStringLiteral("Cancelamento de restos a pagar prescritos.")),
                    origem.categoria, origem.grupo, origem.modalidade, origem.elemento, catec, QVariant(), QVariant(),
                    origem.codlo, QVariant(), catec, origem.vingrupo, origem.vincodigo, QStringLiteral("N")});
            ctx.lancaDiario(12, dia, origem.empresa, {{f.balco, parte, 0}, {QStringLiteral("211101"), 0, parte}});
        } else if (destino < 90) {
            // Paid in full, with sub number 0, on a date in January to May.
            const QDate dia = ctx.data(a.entre(1, 5), a.entre(1, 28));
            PedidoPagamento pedido{pkemp,
                                   nempg,
                                   0,
                                   origem.empresa,
                                   origem.vingrupo,
                                   dia,
                                   valor,
                                   descontosPara(ctx, origem.elemento, credor.pessoaFisica, origem.empresa, valor, a),
                                   true,
                                   f.ficha,
                                   32,
                                   f.balco,
                                   QStringLiteral("PAGAMENTO RESTOS A PAGAR %1").arg(nempg),
                                   60};
            pagador.paga(pedido, a);
        }
    }
    ctx.fimDeArea(QStringLiteral("restos"));
}

}  // namespace virer::demo

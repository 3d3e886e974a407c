// Public works, the suite's procurements, this module's procurement register, contracts and
// their amendments, and the incorporated assets.

#include "app/cli/Demo.h"

#include <algorithm>

namespace virer::demo {

namespace {

// Area numbers for ctx.aleatorio: procurements use 5 and assets use 10.
constexpr std::uint64_t kArea = 5;
constexpr std::uint64_t kAreaPatrimonio = 10;

// Template for one work, repeated for larger scales; empresa is copied into ctx.obras, where
// planejaEmpenhos matches it against a ficha's empresa.
struct DefObra {
    const char* descricao;
    const char* local;
    int inicioAno;   // 0: this year, -1: last year
    int inicioMes;
    int conclusaoMes;  // 0: not concluded
    const char* situacao;
    int empresa;
};

// The first template starts in November of the previous year and concludes in March of this year.
// Three have conclusaoMes 0, so they get no conclusion or reception date.
const DefObra kObras[] = {
    {"Pavimentação em paralelepípedos da Rua Severino Cabral e adjacências", "Rua Severino Cabral, Bairro Centro", -1, 11, 3,
     "3", 1},
    {"Construção de escola com seis salas de aula no Sítio Lagoa Seca", "Sítio Lagoa Seca, Zona Rural", 0, 2, 8, "3", 1},
    {"Reforma e ampliação da Unidade Básica de Saúde José Américo", "Av. José Américo de Almeida, 450", 0, 4, 0, "1", 3},
    {"Construção do Ginásio Poliesportivo Municipal", "Rua do Estádio, s/n, Bairro São José", 0, 6, 0, "2", 1},
    {"Drenagem e pavimentação asfáltica da Avenida Getúlio Vargas", "Avenida Getúlio Vargas, trecho urbano", 0, 9, 0, "1", 1},
    {"Recuperação de estradas vicinais e passagens molhadas", "Estradas vicinais dos Sítios Boa Vista e Caiçara", 0, 1, 12, "3",
     1},
};

struct DefModalidade {
    const char* suite;     // the suite's modality text
    const char* registro;  // this module's register entry
};

// The suite's texts are free; the register keeps the chosen entry, cut to 30 characters.
const DefModalidade kModalidades[] = {
    {"PREGAO PRESENCIAL", "0 - Pregão (Eletrônico e Pressencial)"},
    {"CONCORRENCIA PUBLICA", "1 - Concorrência"},
    {"TOMADA DE PRECOS - Obras", "2 - Tomada de Preço"},
    {"CONVITE", "3 - Convite"},
    {"CONCURSO", "4 - Concurso"},
    {"LEILAO", "5 - Leilão"},
    {"DISPENSA DE LICITACAO", "6 - Dispensa por Valor"},
    {"DISPENSA - EMERGENCIA", "7 - Dispensa por Outros Motivos"},
    {"INEXIGIBILIDADE", "8 - Inexigível"},
    {"PREGAO ELETRONICO", "9 - Sem Licitação"},
};

// Drawn with std::size, so entries can be added freely.
const char* const kObjetos[] = {
    "Aquisição de gêneros alimentícios para a merenda escolar da rede municipal de ensino",
    "Contratação de empresa para a coleta de lixo e limpeza urbana",
    "Aquisição de medicamentos e material hospitalar para o Fundo Municipal de Saúde",
    "Locação de veículos para o transporte escolar dos alunos da zona rural",
    "Aquisição de combustíveis e lubrificantes para a frota municipal",
    "Contratação de empresa de engenharia para execução de obras de pavimentação",
    "Aquisição de material de expediente e de limpeza para as secretarias",
    "Prestação de serviços de assessoria contábil e jurídica",
    "Aquisição de equipamentos de informática e mobiliário escolar",
    "Aquisição de cestas básicas para famílias em situação de vulnerabilidade",
};

// Cut to 30 characters by corta, like the modality entries.
const char* const kTipos[] = {"1 - Obras e Serviços  de Engenharia", "2 - Compras e Serviços", "3 - Alienação"};

// Converts from UTF-8 and keeps the first largura QChar units.
QString corta(const char* texto, int largura) { return QString::fromUtf8(texto).left(largura); }

}  // namespace

// Writes works, the suite's procurements with participants, items, contracts and amendments, and
// the module register. Works, homologated procurements and contracts also go into ctx, so
// commitments can link to them only if this runs before criaDespesa.
void criaLicitacoes(Contexto& ctx)
{
    Aleatorio a = ctx.aleatorio(kArea);

    // Works.
    Insercao obra(ctx, QStringLiteral("CADOBRA"),
                  {"SEQUENCIAL", "NUMERO", "ANO", "EMPRESA", "DATA", "INCORPORAVEL", "LOCALIZACAO", "DESCRICAO", "TIPO",
                   "CATEGORIA", "FONTE", "ESTIMATIVA", "DATAINI", "DATACON", "DATAREC", "SITUACAO"});
    // One extra set of six works per ten scale steps: scale 25 gives 3 copies and sequentials
    // 1..18. Copy c starts on day 5 + c and concludes on day 18 + c, both capped at 28.
    const int copias = 1 + ctx.escala / 10;
    int sequencial = 0;
    for (int c = 0; c < copias; ++c) {
        for (const DefObra& d : kObras) {
            ++sequencial;
            const int anoInicio = ctx.ano + d.inicioAno;
            const QDate inicio(anoInicio, d.inicioMes, std::min(5 + c, 28));
            const QDate conclusao = d.conclusaoMes ? ctx.data(d.conclusaoMes, std::min(18 + c, 28)) : QDate();
            QString descricao = QString::fromUtf8(d.descricao);
            if (c > 0)
                descricao += QStringLiteral(" - etapa %1").arg(c + 1);
            // DATA falls ten days before the start, ESTIMATIVA is a multiple of 30 from 180 to
            // 720, and DATAREC comes 7 days after the conclusion or is null without one.
            obra({sequencial, sequencial, anoInicio, d.empresa, inicio.addDays(-10), a.chance(700) ? QStringLiteral("S")
                                                                                                    : QStringLiteral("N"),
                  QString::fromUtf8(d.local), descricao, QStringLiteral("0%1").arg(a.entre(1, 5)),
                  QString::number(a.entre(1, 3)), QString::number(a.entre(1, 3)), QString::number(a.entre(6, 24) * 30),
                  inicio, dataOuNulo(conclusao), dataOuNulo(conclusao.isValid() ? ctx.depois(conclusao, 7) : QDate()),
                  QString::fromLatin1(d.situacao)});
            // Keeps sequential, entity and start so that element 51 commitments can be linked.
            ctx.obras.push_back({sequencial, d.empresa, inicio});
        }
    }

    // The suite's procurements: a few a month, each with participants, their proposal
    // items and, for most, a contract with the winner.
    Insercao licitacao(ctx, QStringLiteral("CADLIC"), {"NUMLIC", "LICIT", "DATAE", "DTHOM", "VALOR", "DISCR"});
    Insercao participante(ctx, QStringLiteral("PROLIC"), {"NUMLIC", "CODIF"});
    Insercao item(ctx, QStringLiteral("CADPRO"), {"NUMLIC", "CODIF", "VAUN1"});
    Insercao contrato(ctx, QStringLiteral("CONTRATOS"),
                      {"CODIGO", "DTASSI", "VIGENI", "CODIF", "NPROLI", "VALCON", "OBJETO"});
    Insercao aditivo(ctx, QStringLiteral("CONTRATOSADITAMENTO"),
                     {"CONTRATO", "TERMO", "DTLAN", "DATAENCERRAMENTO", "DESCRICAO", "VALOR"});
    // Leaves out individuals, unnamed suppliers and documents that are not exactly 18 characters
    // long. The participant draws below repeat until they find distinct entries, so this list
    // needs at least five members.
    std::vector<int> empresas;  // suppliers that are companies with a well-formed CNPJ
    for (size_t i = 0; i < ctx.fornecedores.size(); ++i)
        if (!ctx.fornecedores[i].pessoaFisica && ctx.fornecedores[i].insmf.size() == 18 && !ctx.fornecedores[i].nome.isEmpty())
            empresas.push_back(int(i));
    // Two-digit year suffix: numero 12 in a year ending in 05 gives "12/05".
    const QString aa = QString::number(ctx.ano % 100).rightJustified(2, QLatin1Char('0'));
    int numero = 0;
    int codigoContrato = 0;
    // By chance a contract gets one or two amendments, each 40..120 days after the date before.
    // Term t ends at vigencia + 90 t days and adds a quarter of the value unless it only extends
    // the term (400000 adds 100000). An invalid date stops the amendments.
    auto registraAditivos = [&](const QString& codigo, const QDate& assinatura, const QDate& vigencia, qint64 valor) {
        if (!a.chance(350))
            return;
        const int termos = a.chance(300) ? 2 : 1;
        QDate dia = assinatura;
        for (int t = 1; t <= termos; ++t) {
            dia = ctx.depois(dia, a.entre(40, 120));
            if (!dia.isValid())
                return;
            const bool soPrazo = a.chance(300);
            aditivo({codigo, t, dia, vigencia.addDays(90 * t),
                     soPrazo ? QStringLiteral("Prorrogação do prazo de vigência por mais noventa dias.")
                             : QStringLiteral("Acréscimo de 25% no valor contratado e prorrogação do prazo, "
                                              "conforme art. 65 da Lei nº 8.666/93."),
                     dinheiro(soPrazo ? 0 : valor / 4)});
        }
    };
    // 2 + escala / 4 procurements a month.
    const int porMes = 2 + ctx.escala / 4;
    for (int mes = 1; mes <= 12; ++mes) {
        for (int k = 0; k < porMes; ++k) {
            ++numero;
            // Modality index is (numero * 7 + k) mod 10: numero 1 with k 0 picks index 7, and
            // numero 2 with k 1 picks index 5.
            const DefModalidade& m = kModalidades[(numero * 7 + k) % std::size(kModalidades)];
            const QString numlic = QStringLiteral("%1/%2").arg(numero).arg(aa);
            const QDate abertura = ctx.data(mes, a.entre(1, 20));
            const QDate homologacao = ctx.depois(abertura, a.entre(8, 30));
            // From 800000 to 60000000, multiplied by escala / 10 when that is above 1.
            const qint64 valor = qint64(a.entre(8, 600)) * 100000 * std::max(1, ctx.escala / 10);
            const QString objeto = QString::fromUtf8(kObjetos[a.entre(0, int(std::size(kObjetos)) - 1)]);
            licitacao({numlic, QString::fromLatin1(m.suite), abertura, dataOuNulo(homologacao), dinheiro(valor), objeto});
            // 2..5 distinct participants, each with 1..4 proposal items.
            const int n = a.entre(2, 5);
            std::vector<int> proponentes;
            while (int(proponentes.size()) < n) {
                const int s = a.um(empresas);
                if (std::find(proponentes.begin(), proponentes.end(), s) == proponentes.end())
                    proponentes.push_back(s);
            }
            for (int s : proponentes) {
                const Fornecedor& f = ctx.fornecedores[static_cast<size_t>(s)];
                participante({numlic, f.codif});
                const int itens = a.entre(1, 4);
                for (int i = 0; i < itens; ++i)
                    item({numlic, f.codif, QVariant::fromValue(Decimal{qint64(a.entre(100, 900000)) * 100, 4})});
            }
            // The first participant drawn is the winner.
            const Fornecedor& vencedor = ctx.fornecedores[static_cast<size_t>(proponentes.front())];
            // Without a homologation date the procurement keeps its rows, but it stays out of
            // ctx.licitacoes and gets no contract.
            if (!homologacao.isValid())
                continue;
            ctx.licitacoes.push_back({numlic, QString::fromLatin1(m.suite), homologacao, vencedor.codif});
            // By chance a contract, signed 1..10 days after homologation, valid for 180..365 days
            // and worth the procurement's full value.
            if (a.chance(650)) {
                const QString codigo = QString::number(++codigoContrato);
                const QDate assinatura = ctx.depois(homologacao, a.entre(1, 10));
                if (!assinatura.isValid())
                    continue;
                const QDate vigencia = assinatura.addDays(a.entre(180, 365));
                contrato({codigo, assinatura, vigencia, vencedor.codif, numlic, dinheiro(valor), objeto});
                ctx.contratos.push_back({codigo, vencedor.codif, numlic, assinatura});
                registraAditivos(codigo, assinatura, vigencia, valor);
            }
        }
        // Now and then a contract without procurement (a rent).
        if (mes % 4 == 2) {
            // Rents come in months 2, 6 and 10. The landlord is drawn from position 5 (code 6)
            // onward, and the empty numlic keeps the contract out of planejaEmpenhos' procurement
            // map.
            const QString codigo = QString::number(++codigoContrato);
            const Fornecedor& locador = ctx.fornecedores[static_cast<size_t>(a.entre(5, int(ctx.fornecedores.size()) - 1))];
            const QDate assinatura = ctx.data(mes, 3);
            const QDate vigencia = assinatura.addDays(365);
            const qint64 valor = qint64(a.entre(12, 60)) * 100000;
            contrato({codigo, assinatura, vigencia, locador.codif, QVariant(), dinheiro(valor),
                      QStringLiteral("Locação de imóvel para o funcionamento de escola municipal na zona rural.")});
            ctx.contratos.push_back({codigo, locador.codif, QString(), assinatura});
            registraAditivos(codigo, assinatura, vigencia, valor);
        }
    }

    // This module's register of homologated procurements, with participants and proposals.
    Insercao registro(ctx, QStringLiteral("TCEPI_LICIT"),
                      {"EMPRESA", "NUMERO", "MODALIDADE", "TIPO", "DATAHOMO", "VALOR", "PROPOSTA", "DESCRICAO"});
    Insercao participanteRegistro(ctx, QStringLiteral("TCEPI_PARTICIPANTES"),
                                  {"EMPRESA", "NUMERO", "MODALIDADE", "DOCUMENTO", "NOME"});
    Insercao proposta(ctx, QStringLiteral("TCEPI_PROPOSTA"),
                      {"EMPRESA", "NUMERO", "MODALIDADE", "DOCUMENTO", "VALOR", "SITUACAO"});
    int registrado = 0;
    // 1 + escala / 8 register entries a month.
    const int registrosPorMes = 1 + ctx.escala / 8;
    for (int mes = 1; mes <= 12; ++mes) {
        for (int k = 0; k < registrosPorMes; ++k) {
            ++registrado;
            // Entity 3 for every third entry and entity 1 for the others.
            const int empresa = registrado % 3 == 0 ? 3 : 1;
            // Number padded to five digits: entry 7 gives "00007/" followed by the year.
            const QString numeroRegistro = QStringLiteral("%1/%2").arg(registrado, 5, 10, QLatin1Char('0')).arg(ctx.ano);
            // Modality and type cycle with the entry number, apart from the suite's modality
            // chosen above.
            const QString modalidade = corta(kModalidades[registrado % std::size(kModalidades)].registro, 30);
            const QString tipo = corta(kTipos[registrado % std::size(kTipos)], 30);
            const double valor = double(a.entre(10000, 5000000)) / 100.0 * std::max(1, ctx.escala / 10);
            const int n = a.entre(2, 4);
            std::vector<int> proponentes;
            while (int(proponentes.size()) < n) {
                const int s = a.um(empresas);
                if (std::find(proponentes.begin(), proponentes.end(), s) == proponentes.end())
                    proponentes.push_back(s);
            }
            // PROPOSTA holds the number of participants n.
            registro({empresa, numeroRegistro, modalidade, tipo, ctx.data(mes, a.entre(5, 25)), valor, n,
                      QString::fromUtf8(kObjetos[a.entre(0, int(std::size(kObjetos)) - 1)])});
            for (size_t i = 0; i < proponentes.size(); ++i) {
                const Fornecedor& f = ctx.fornecedores[static_cast<size_t>(proponentes[i])];
                participanteRegistro({empresa, numeroRegistro, modalidade, f.insmf, f.nome});
                // Offers rise 4% per position: on 1000.00 four offers are 1000, 1040, 1080 and
                // 1120.
                const double oferta = valor * (1.0 + 0.04 * double(i));
                // The winner, the losers, and now and then a price that was only researched.
                const QString situacao = i == 0 ? QStringLiteral("1") : (i == 3 ? QStringLiteral("0") : QStringLiteral("2"));
                // Situation is "1" for the first participant, "0" for the fourth when there are
                // four, and "2" for the rest.
                proposta({empresa, numeroRegistro, modalidade, f.insmf, oferta, situacao});
            }
        }
    }
    ctx.fimDeArea(QStringLiteral("licitações"));
}

// Writes one department per entity and three sectors per entity, numbered across all entities.
// Then come 150 * escala assets, each with an A movement and, by chance, a B movement at the end
// of the year.
void criaPatrimonio(Contexto& ctx)
{
    Aleatorio a = ctx.aleatorio(kAreaPatrimonio);
    Insercao departamento(ctx, QStringLiteral("PT_CADPATD"), {"CODIGO_DES", "EMPRESA_DES"});
    Insercao setor(ctx, QStringLiteral("PT_CADPATS"), {"CODIGO_SET", "CODIGO_DES_SET"});
    Insercao bem(ctx, QStringLiteral("PT_CADPAT"),
                 {"CODIGO_PAT", "BALCO_PAT", "DISCR_PAT", "CHAPA_PAT", "CODIGO_SET_ATU_PAT"});
    Insercao movimento(ctx, QStringLiteral("PT_MOVBEM"), {"CODIGO_PAT_MOV", "DATA_MOV", "TIPO_MOV", "VALOR_MOV"});
    int setores = 0;
    for (const Entidade& e : ctx.entidades) {
        // The department code is the entity code.
        departamento({e.empresa, e.empresa});
        for (int s = 0; s < 3; ++s)
            setor({++setores, e.empresa});
    }
    const char* const moveis[] = {"Computador desktop completo", "Impressora multifuncional a laser", "Mesa de escritório em MDF",
                                  "Cadeira giratória com braços", "Armário de aço com duas portas", "Aparelho de ar-condicionado split",
                                  "Geladeira frost free", "Carteira escolar", "Bebedouro industrial", "Motocicleta 150 cc"};
    const int quantos = 150 * ctx.escala;
    for (int i = 1; i <= quantos; ++i) {
        // Every 50th asset uses account 331201 and the property text, with an entry value up to
        // 90000000 instead of 1200000.
        const bool imovel = i % 50 == 0;
        // CHAPA is the code padded to six digits (42 gives "000042"). The sector is drawn from all
        // sectors, so it may belong to a different entity.
        bem({i, imovel ? QStringLiteral("331201") : QStringLiteral("331101"),
             imovel ? QStringLiteral("Imóvel: escola municipal concluída no exercício")
                    : QString::fromUtf8(moveis[a.entre(0, int(std::size(moveis)) - 1)]),
             QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), a.entre(1, setores)});
        // Entry date anywhere in the year, with the day at most 28.
        const QDate entrada = ctx.data(a.entre(1, 12), a.entre(1, 28));
        movimento({i, entrada, QStringLiteral("A"), dinheiro(qint64(a.entre(300, imovel ? 900000 : 12000)) * 100)});
        if (a.chance(20))
            movimento({i, ctx.fimDoAno(), QStringLiteral("B"), dinheiro(qint64(a.entre(100, 2000)) * 100)});
    }
    ctx.fimDeArea(QStringLiteral("patrimônio"));
}

}  // namespace virer::demo

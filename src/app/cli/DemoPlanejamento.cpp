// Installation record, entities, budget structure, sources of funds, chart of accounts,
// expense fichas and the decrees that change them.

#include "app/cli/Demo.h"

#include <algorithm>
#include <set>

namespace virer::demo {

namespace {

// Area identifier handed to ctx.aleatorio in criaPlanejamento to obtain the generator shared by
// criaFichas and criaDecretos.
constexpr std::uint64_t kArea = 1;

// One row becomes one Unidade in ctx.unidades, in array order.
struct DefUnidade {
    const char* poder;
    const char* orgao;
    const char* unidade;
    const char* nome;
    // Zero is written as a null CODAUDESP.
    int codaudesp;  // 0: none (extra-budgetary unit)
    int empresa;
    const char* funcao;
    const char* subfuncao;
    const char* programa;
    const char* vingrupo;
    const char* vincodigo;
    // Units registered in January are dated the 1st, and later ones the 12th of their month.
    int mes;     // month of registration
    // Multiplies the nature weight when sharing the budget among fichas.
    int peso;    // share of the budget
};

// Position matters. DefAcao::unidade indexes this array, and criaFichas takes the last row,
// through ctx.unidades.back(), as the extra-budgetary unit.
const DefUnidade kUnidades[] = {
    {"01", "001", "01", "Gabinete do Prefeito", 1001, 1, "04", "122", "0002", "001", "001", 1, 4},
    {"01", "002", "01", "Secretaria de Administração", 1002, 1, "04", "122", "0002", "001", "001", 1, 8},
    {"01", "003", "01", "Secretaria de Finanças", 1003, 1, "04", "123", "0003", "001", "001", 1, 5},
    {"01", "004", "01", "Secretaria de Educação e Cultura", 1004, 1, "12", "361", "0004", "002", "001", 1, 12},
    {"01", "004", "02", "Fundo de Manutenção da Educação Básica - FUNDEB", 1005, 1, "12", "361", "0004", "002", "002", 1, 18},
    {"01", "005", "01", "Fundo Municipal de Saúde", 1006, 3, "10", "301", "0005", "003", "001", 1, 20},
    {"01", "006", "01", "Secretaria de Obras, Transportes e Urbanismo", 1007, 1, "15", "451", "0006", "001", "001", 1, 12},
    {"01", "007", "01", "Fundo Municipal de Assistência Social", 1008, 4, "08", "244", "0007", "004", "001", 1, 6},
    {"01", "008", "01", "Secretaria de Agricultura e Meio Ambiente", 1009, 1, "20", "606", "0008", "001", "001", 1, 3},
    {"01", "009", "01", "Secretaria de Esporte, Juventude e Lazer", 1010, 1, "27", "812", "0009", "001", "001", 4, 2},
    {"02", "001", "01", "Câmara Municipal", 2001, 2, "01", "031", "0001", "001", "001", 1, 6},
    {"99", "999", "99", "Encargos Extraorçamentários", 0, 1, "", "", "", "001", "001", 1, 0},
};

// A programme with empty objetivos gets no PPATABPROGRAMAS row, as with 0007.
struct DefPrograma {
    const char* codigo;
    const char* nome;
    const char* objetivos;
    int mes;
};

// "0010" has no name: the programme check of the court file reports it.
const DefPrograma kProgramas[] = {
    {"0001", "Processo Legislativo", "Garantir o funcionamento do Poder Legislativo e a fiscalização dos atos do Executivo.", 1},
    {"0002", "Gestão Administrativa", "Manter os serviços administrativos da Prefeitura com eficiência e transparência.", 1},
    {"0003", "Gestão Financeira e Tributária", "Modernizar a arrecadação própria e o controle dos gastos públicos.", 1},
    {"0004", "Educação Básica de Qualidade",
     "Ampliar o acesso e a permanência dos alunos na rede municipal de ensino, valorizando os profissionais do "
     "magistério e melhorando a infraestrutura das escolas, a merenda e o transporte escolar.", 1},
    {"0005", "Saúde para Todos", "Assegurar a atenção básica e de média complexidade à população do município.", 1},
    {"0006", "Cidade Limpa e Urbanizada", "Pavimentar ruas, manter a limpeza urbana e a iluminação pública.", 1},
    {"0007", "Proteção Social Básica", "", 1},
    {"0008", "Agricultura Familiar", "Apoiar o pequeno produtor rural com assistência técnica e distribuição de sementes.", 1},
    {"0009", "Esporte e Lazer", "Promover a prática esportiva entre crianças, jovens e idosos.", 4},
    {"0010", "", "Programa cadastrado sem denominação.", 1},
    {"0099", "Reserva de Contingência", "Atender passivos contingentes e outros riscos fiscais imprevistos.", 1},
};

// tipo goes to TABPROJATIV. projeto selects capital natures in criaFichas. mes above 1 makes the
// action's fichas start with no appropriation.
struct DefAcao {
    const char* codigo;
    const char* nome;
    const char* tipo;
    const char* programa;
    int unidade;  // index into kUnidades
    int mes;
    bool projeto;
};

// criaFichas special-cases codes 9999, 0001, 2003, 2005, 2008, 2012, 1002 and 1004 by their code
// strings.
const DefAcao kAcoes[] = {
    {"2001", "Manutenção das Atividades da Câmara Municipal", "2", "0001", 10, 1, false},
    {"2002", "Manutenção do Gabinete do Prefeito", "2", "0002", 0, 1, false},
    {"2003", "Manutenção da Secretaria de Administração", "2", "0002", 1, 1, false},
    {"2004", "Manutenção da Secretaria de Finanças", "2", "0003", 2, 1, false},
    {"1001", "Modernização da Administração Tributária", "1", "0003", 2, 1, true},
    {"0001", "Amortização e Encargos da Dívida Contratual", "3", "0003", 2, 1, false},
    {"9999", "Reserva de Contingência", "4", "0099", 2, 1, false},
    {"2005", "Manutenção do Ensino Fundamental", "2", "0004", 3, 1, false},
    {"1002", "Construção e Ampliação de Escolas", "1", "0004", 3, 1, true},
    {"2006", "Remuneração do Magistério - FUNDEB 60%", "2", "0004", 4, 1, false},
    {"2007", "Manutenção do Ensino com o FUNDEB 40%", "2", "0004", 4, 1, false},
    {"2008", "Manutenção da Atenção Básica à Saúde", "2", "0005", 5, 1, false},
    {"2009", "Programa Saúde da Família - PSF", "2", "0005", 5, 1, false},
    {"1003", "Aquisição de Ambulâncias e Equipamentos Hospitalares", "1", "0005", 5, 6, true},
    {"2010", "Limpeza Urbana e Coleta de Lixo", "2", "0006", 6, 1, false},
    {"1004", "Pavimentação de Ruas e Avenidas", "1", "0006", 6, 1, true},
    {"2011", "Iluminação Pública", "2", "0006", 6, 1, false},
    {"2012", "Manutenção do Fundo Municipal de Assistência Social", "2", "0007", 7, 1, false},
    {"2013", "Apoio ao Pequeno Produtor Rural", "2", "0008", 8, 1, false},
    {"2014", "Promoção de Eventos Esportivos", "2", "0009", 9, 4, false},
    {"1005", "Construção do Ginásio Poliesportivo", "1", "0009", 9, 4, true},
};

// catec splits on dots into category, group, modality and element. A peso of 8 or more splits a
// nature into variants in criaFichas.
struct DefNatureza {
    const char* catec;
    const char* nome;
    int peso;
};

// Every catec that criaFichas names must be present here, since the looked-up entry is
// dereferenced.
const DefNatureza kNaturezas[] = {
    {"3.1.90.11", "Vencimentos e Vantagens Fixas - Pessoal Civil", 40},
    {"3.1.90.13", "Obrigações Patronais", 8},
    {"3.3.90.14", "Diárias - Civil", 1},
    {"3.3.90.30", "Material de Consumo", 10},
    {"3.3.90.36", "Outros Serviços de Terceiros - Pessoa Física", 4},
    {"3.3.90.39", "Outros Serviços de Terceiros - Pessoa Jurídica", 14},
    {"3.3.90.92", "Despesas de Exercícios Anteriores", 1},
    {"3.3.50.43", "Subvenções Sociais", 2},
    {"3.2.90.21", "Juros sobre a Dívida por Contrato", 1},
    {"4.4.90.51", "Obras e Instalações", 8},
    {"4.4.90.52", "Equipamentos e Material Permanente", 4},
    {"4.6.90.71", "Principal da Dívida Contratual Resgatado", 2},
    {"9.9.99.99", "Reserva de Contingência", 1},
};

// dc is the normal balance side. A null funcao writes no CONPLA_FUNCAO row.
struct DefConta {
    const char* balco;
    const char* titulo;
    const char* dc;
    const char* funcao;
};

// The chart: 1 revenue, 2 expense, 3 financial (3111 cash, 3211 carried-over commitments,
// 3236 transfers between entities), 4 memorandum.
const DefConta kPlano[] = {
    {"100000", "RECEITAS", "C", nullptr},
    {"110000", "RECEITAS ORÇAMENTÁRIAS", "C", nullptr},
    {"111000", "RECEITA REALIZADA", "C", "Registra a receita orçamentária arrecadada no exercício."},
    {"111101", "RECEITAS CORRENTES - TRIBUTÁRIAS", "C", nullptr},
    {"111102", "RECEITAS CORRENTES - CONTRIBUIÇÕES", "C", nullptr},
    {"111103", "RECEITAS CORRENTES - PATRIMONIAIS", "C", nullptr},
    {"111107", "RECEITAS CORRENTES - TRANSFERÊNCIAS", "C", nullptr},
    {"111109", "OUTRAS RECEITAS CORRENTES", "C", nullptr},
    {"111204", "RECEITAS DE CAPITAL - TRANSFERÊNCIAS", "C", nullptr},
    {"111907", "DEDUÇÕES DA RECEITA CORRENTE", "D", nullptr},
    {"200000", "DESPESAS", "D", nullptr},
    {"210000", "DESPESAS ORÇAMENTÁRIAS", "D", nullptr},
    {"211000", "DESPESA REALIZADA", "D", "Registra a despesa orçamentária liquidada no exercício."},
    {"211101", "DESPESAS CORRENTES", "D", nullptr},
    {"211102", "DESPESAS DE CAPITAL", "D", nullptr},
    {"220000", "EXECUÇÃO ORÇAMENTÁRIA", "C", nullptr},
    {"221000", "CRÉDITOS ORÇAMENTÁRIOS", "C", nullptr},
    {"221101", "CRÉDITO DISPONÍVEL", "C", nullptr},
    {"221201", "CRÉDITO EMPENHADO A LIQUIDAR", "C", nullptr},
    {"221301", "CRÉDITO EMPENHADO LIQUIDADO", "C", nullptr},
    {"300000", "FINANCEIRO", "D", nullptr},
    {"310000", "ATIVO FINANCEIRO", "D", nullptr},
    {"311000", "DISPONÍVEL", "D", "Registra as disponibilidades de caixa e bancos."},
    {"311100", "CAIXA", "D", nullptr},
    {"311101", "CAIXA TESOURARIA", "D", nullptr},
    {"311200", "BANCOS CONTA MOVIMENTO", "D", nullptr},
    {"311201", "BANCOS CONTA MOVIMENTO - RECURSOS LIVRES", "D", nullptr},
    {"311300", "BANCOS CONTAS VINCULADAS", "D", nullptr},
    {"311301", "BANCOS CONTAS VINCULADAS - RECURSOS VINCULADOS", "D", nullptr},
    {"320000", "PASSIVO FINANCEIRO", "C", nullptr},
    {"321000", "OBRIGAÇÕES EM CIRCULAÇÃO", "C", nullptr},
    {"321001", "FORNECEDORES A PAGAR", "C", nullptr},
    {"321100", "RESTOS A PAGAR", "C", "Registra os empenhos inscritos em restos a pagar."},
    {"321101", "RESTOS A PAGAR PROCESSADOS", "C", nullptr},
    {"321102", "RESTOS A PAGAR NÃO PROCESSADOS", "C", nullptr},
    {"321200", "CONSIGNAÇÕES", "C", nullptr},
    {"321201", "CONSIGNAÇÕES - INSS", "C", nullptr},
    {"321202", "CONSIGNAÇÕES - ISS", "C", nullptr},
    {"321203", "CONSIGNAÇÕES - IMPOSTO DE RENDA", "C", nullptr},
    {"321204", "CONSIGNAÇÕES - PREVIDÊNCIA PRÓPRIA", "C", nullptr},
    {"321300", "DEPÓSITOS DE DIVERSAS ORIGENS", "C", nullptr},
    {"321301", "CAUÇÕES EM DINHEIRO", "C", nullptr},
    {"323600", "TRANSFERÊNCIAS FINANCEIRAS", "C", nullptr},
    {"323601", "TRANSFERÊNCIA FINANCEIRA CONCEDIDA", "D", nullptr},
    {"323602", "TRANSFERÊNCIA FINANCEIRA RECEBIDA", "C", nullptr},
    {"400000", "COMPENSADO", "D", nullptr},
    {"410000", "ATOS POTENCIAIS", "D", nullptr},
    {"411101", "GARANTIAS RECEBIDAS", "D", nullptr},
};

// Source codes within a group; a null tce writes a null VINCODIGO_TCE.
struct DefFonte {
    const char* grupo;
    const char* codigo;
    const char* nome;
    const char* tce;  // nullptr: not related yet
};

// Group code and name pairs, written to VINGRUPO.
const char* const kGrupos[][2] = {
    {"001", "Recursos Ordinários"},
    {"002", "Recursos Vinculados à Educação"},
    {"003", "Recursos Vinculados à Saúde"},
    {"004", "Recursos Vinculados à Assistência Social"},
    {"005", "Convênios"},
};

// 005/002 has no court code yet: payments on it are reported by the payments file.
const DefFonte kFontes[] = {
    {"001", "001", "Recursos Ordinários", "00"},
    {"002", "001", "Manutenção e Desenvolvimento do Ensino - 25%", "01"},
    {"002", "002", "FUNDEB - Magistério 60%", "18"},
    {"002", "003", "FUNDEB - Outras Despesas 40%", "19"},
    {"002", "004", "FNDE - Salário-Educação", "15"},
    {"003", "001", "Ações e Serviços Públicos de Saúde - 15%", "02"},
    {"003", "002", "Transferências do SUS", "14"},
    {"004", "001", "Fundo Nacional de Assistência Social", "29"},
    {"005", "001", "Convênios - Outros", "24"},
    {"005", "002", "Convênio com o Ministério das Cidades", nullptr},
};

// Last n characters, for example ultimos("003", 2) gives "03". A shorter string comes back whole.
QString ultimos(const char* s, int n) { return QString::fromUtf8(s).right(n); }

}  // namespace

// ---- Installation record and entities --------------------------------------------------

void criaInstalacao(Contexto& ctx)
{
    // One installation row; MEXER holds the year as text.
    Insercao cadcli(ctx, QStringLiteral("CADCLI"),
                    {"MEXER", "CLNT1", "CLNT2", "ENDERE", "CGC", "SECN", "PRE", "PREN", "CID", "EMPRESA", "BLOQBANCO"});
    cadcli({QString::number(ctx.ano), QStringLiteral("PREF. MUN. DE SÃO JOSÉ DO VIRER"),
            QStringLiteral("Prefeitura Municipal de São José do Virer - Estado da Paraíba"),
            QStringLiteral("Praça João Pessoa, 100 - Centro"), cnpjFormatado(8123456), QStringLiteral("Maria José da Conceição"),
            QStringLiteral("Prefeito Constitucional"), QStringLiteral("Antônio Gonçalves de Araújo"),
            QStringLiteral("São José do Virer - PB"), 1, QStringLiteral("N")});

    // criaPlano writes one chart row per entry here, so this list must be filled before
    // criaPlanejamento runs.
    ctx.entidades = {
        {1, QStringLiteral("Prefeitura Municipal de São José do Virer"), 201001},
        {2, QStringLiteral("Câmara Municipal de São José do Virer"), 201002},
        {3, QStringLiteral("Fundo Municipal de Saúde"), 201003},
        {4, QStringLiteral("Fundo Municipal de Assistência Social"), 201004},
    };
    Insercao empresa(ctx, QStringLiteral("TABEMPRESA"), {"EMPRESA", "NOME", "CODAUDESP", "TIPO"});
    // TIPO is "2" for entity 2 and "1" for the others.
    for (const Entidade& e : ctx.entidades)
        empresa({e.empresa, e.nome, e.codaudesp, e.empresa == 2 ? QStringLiteral("2") : QStringLiteral("1")});

    Insercao poder(ctx, QStringLiteral("TABPODER"), {"PODER", "NOME"});
    poder({QStringLiteral("01"), QStringLiteral("Poder Executivo")});
    poder({QStringLiteral("02"), QStringLiteral("Poder Legislativo")});
    poder({QStringLiteral("99"), QStringLiteral("Extraorçamentário")});
    ctx.fimDeArea(QStringLiteral("instalação"));
}

// ---- Budget structure --------------------------------------------------------------------

namespace {

void criaUnidades(Contexto& ctx)
{
    Insercao orgao(ctx, QStringLiteral("TABORGAO"), {"PODER", "ORGAO", "NOME"});
    Insercao unidade(ctx, QStringLiteral("TABUNIDADE"),
                     {"PODER", "ORGAO", "UNIDADE", "CODLO", "NOME", "CODAUDESP", "DT_INSERIR"});
    std::set<QString> orgaos;
    for (const DefUnidade& d : kUnidades) {
        // Example codlo: ("01", "003", "01") gives "1" + "03" + "01" = "10301".
        Unidade u;
        u.poder = QString::fromLatin1(d.poder);
        u.orgao = QString::fromLatin1(d.orgao);
        u.unidade = QString::fromLatin1(d.unidade);
        // The suite's unit code: power digit, organ and unit, two digits each.
        u.codlo = u.poder.right(1) + ultimos(d.orgao, 2) + u.unidade;
        u.nome = QString::fromUtf8(d.nome);
        // A codaudesp of 0 becomes a null QVariant, as for the extra-budgetary unit.
        u.codaudesp = d.codaudesp ? QVariant(d.codaudesp) : QVariant();
        u.empresa = d.empresa;
        u.funcao = QString::fromLatin1(d.funcao);
        u.subfuncao = QString::fromLatin1(d.subfuncao);
        u.programa = QString::fromLatin1(d.programa);
        u.vingrupo = QString::fromLatin1(d.vingrupo);
        u.vincodigo = QString::fromLatin1(d.vincodigo);
        u.inserida = ctx.data(d.mes, d.mes == 1 ? 1 : 12);
        // Organs are keyed on poder + orgao, so each organ is written once and named after its
        // first unit. For example, 01/004 is named after Educação e Cultura, not after FUNDEB.
        if (orgaos.insert(u.poder + u.orgao).second)
            orgao({u.poder, u.orgao, u.nome});
        unidade({u.poder, u.orgao, u.unidade, u.codlo, u.nome, u.codaudesp, u.inserida});
        // ctx.unidades mirrors kUnidades by position, which criaFichas relies on.
        ctx.unidades.push_back(u);
    }
}

void criaProgramasEAcoes(Contexto& ctx)
{
    Insercao programa(ctx, QStringLiteral("TABPROGRAMA"), {"PROGRAMA", "NOME", "DT_INSERIR"});
    Insercao objetivos(ctx, QStringLiteral("PPATABPROGRAMAS"), {"PROGRAMA", "OBJETIVOS"});
    for (const DefPrograma& p : kProgramas) {
        const QString codigo = QString::fromLatin1(p.codigo);
        programa({codigo, textoOuNulo(QString::fromUtf8(p.nome)), ctx.data(p.mes, p.mes == 1 ? 1 : 12)});
        // Tests the first character, so an empty objetivos string writes no row.
        if (*p.objetivos)
            objetivos({codigo, QString::fromUtf8(p.objetivos)});
    }
    Insercao acao(ctx, QStringLiteral("TABPROJATIV"), {"PROJATIV", "NOME", "TIPO", "DT_INSERIR"});
    Insercao nome(ctx, QStringLiteral("TABACAO"), {"ACAO", "NOME"});
    for (const DefAcao& a : kAcoes) {
        const QString codigo = QString::fromLatin1(a.codigo);
        // Actions of a later month are dated the 20th, the same day their fichas get. criaDecretos
        // matches that month to credit them.
        acao({codigo, QString::fromUtf8(a.nome), QString::fromLatin1(a.tipo), ctx.data(a.mes, a.mes == 1 ? 1 : 20)});
        nome({codigo, QString::fromUtf8(a.nome)});
    }
    Insercao natureza(ctx, QStringLiteral("TABCATEC"), {"CATEC", "NOME"});
    for (const DefNatureza& n : kNaturezas)
        natureza({QString::fromLatin1(n.catec), QString::fromUtf8(n.nome)});
}

void criaLeis(Contexto& ctx)
{
    Insercao ppa(ctx, QStringLiteral("PPA_CADASTRO"), {"LEI", "DTAPROV", "TIPO_LANC", "MODULO"});
    // Dates are relative to ctx.ano: the plan dates from two years back, and the guidelines from
    // the previous year.
    ppa({QStringLiteral("1234"), QDate(ctx.ano - 2, 12, 18), QStringLiteral("NV"), QStringLiteral("PPA")});
    ppa({QStringLiteral("1298"), QDate(ctx.ano - 1, 7, 15), QStringLiteral("NV"), QStringLiteral("LDO")});
    // The previous guidelines law, no longer in force.
    ppa({QStringLiteral("1201"), QDate(ctx.ano - 2, 7, 10), QStringLiteral("AL"), QStringLiteral("LDO")});
    Insercao param(ctx, QStringLiteral("PARAMORC"), {"LEI"});
    // Law 1350 is the one criaDecretos cites on most decrees.
    param({QStringLiteral("1350")});
}

void criaFontes(Contexto& ctx)
{
    Insercao grupo(ctx, QStringLiteral("VINGRUPO"), {"VINGRUPO", "VINGRUPONOME"});
    for (const auto& g : kGrupos)
        grupo({QString::fromLatin1(g[0]), QString::fromUtf8(g[1])});
    // Source codes are written with their group, and a null tce gives a null court code.
    Insercao codigo(ctx, QStringLiteral("VINCODIGO"), {"VINGRUPO", "VINCODIGO", "VINCODIGONOME", "VINCODIGO_TCE"});
    for (const DefFonte& f : kFontes) {
        codigo({QString::fromLatin1(f.grupo), QString::fromLatin1(f.codigo), QString::fromUtf8(f.nome),
                f.tce ? QVariant(QString::fromLatin1(f.tce)) : QVariant()});
    }
    Insercao uso(ctx, QStringLiteral("FONINDUSO"), {"FONINDUSO", "NOME"});
    uso({QStringLiteral("0"), QStringLiteral("Não se aplica")});
    uso({QStringLiteral("1"), QStringLiteral("Contrapartida de convênios")});
    Insercao fgrupo(ctx, QStringLiteral("FONGRUPO"), {"FONGRUPO", "NOME"});
    fgrupo({QStringLiteral("1"), QStringLiteral("Recursos do Tesouro - Exercício Corrente")});
    fgrupo({QStringLiteral("2"), QStringLiteral("Recursos de Outras Fontes - Exercício Corrente")});
    Insercao fcodigo(ctx, QStringLiteral("FONCODIGO"), {"FONCODIGO", "NOME"});
    const char* const nomes[] = {"Recursos Ordinários", "Educação", "Saúde", "FUNDEB", "Assistência Social", "Convênios"};
    // The first five names get codes 0 to 4, and the sixth is written with code 12.
    for (int i = 0; i < 6; ++i)
        fcodigo({i == 5 ? 12 : i, QString::fromUtf8(nomes[i])});
}

void criaPlano(Contexto& ctx)
{
    Insercao geral(ctx, QStringLiteral("CONPLA"), {"BALCO", "TITCO", "D_C"});
    Insercao porEntidade(ctx, QStringLiteral("CONPLA_ZORV"), {"EMPRESA", "BALCO", "TITCO", "D_C", "DT_INSERIR"});
    Insercao funcao(ctx, QStringLiteral("CONPLA_FUNCAO"), {"BALCO", "FUNCAO", "FUNCIONAMENTO"});
    // Each account gets one global row and one row per entity, plus a CONPLA_FUNCAO row only when
    // funcao is set. All CONPLA_FUNCAO rows share the same functioning text.
    for (const DefConta& c : kPlano) {
        const QString balco = QString::fromLatin1(c.balco);
        const QString titulo = QString::fromUtf8(c.titulo);
        geral({balco, titulo, QString::fromLatin1(c.dc)});
        for (const Entidade& e : ctx.entidades)
            porEntidade({e.empresa, balco, titulo, QString::fromLatin1(c.dc), ctx.data(1, 1)});
        if (c.funcao)
            funcao({balco, QString::fromUtf8(c.funcao),
                    QStringLiteral("Debitada pelos estornos e creditada pelos registros do exercício; "
                                   "seu saldo indica o valor acumulado no período.")});
    }
    // A cash sub-account opened in March with a title too short for the court.
    porEntidade({1, QStringLiteral("311199"), QStringLiteral("CX"), QStringLiteral("D"), ctx.data(3, 10)});
}

// Budget fichas: every action of every unit with the natures that suit it; a bigger town
// splits each allocation over more sources.
void criaFichas(Contexto& ctx, Aleatorio& a)
{
    // One prospective ficha per action, nature and variant, with its share weight.
    struct Plano {
        int acao;
        const DefNatureza* natureza;
        int variante;
        double peso;
    };
    std::vector<Plano> planos;
    // Variant count grows with scale and is capped at 12: escala 20 gives 3, and escala 100 gives
    // 12.
    const int variantes = std::min(1 + ctx.escala / 8, 12);
    for (int i = 0; i < int(std::size(kAcoes)); ++i) {
        const DefAcao& ac = kAcoes[i];
        const QString codigo = QString::fromLatin1(ac.codigo);
        std::vector<const char*> naturezas;
        if (codigo == u"9999")
            naturezas = {"9.9.99.99"};
        else if (codigo == u"0001")
            naturezas = {"3.2.90.21", "4.6.90.71"};
        else if (ac.projeto)
            naturezas = {"4.4.90.51", "4.4.90.52", "3.3.90.39"};
        else {
            naturezas = {"3.1.90.11", "3.1.90.13", "3.3.90.30", "3.3.90.36", "3.3.90.39", "3.3.90.14"};
            if (codigo == u"2012")
                naturezas.push_back("3.3.50.43");
            if (codigo == u"2003")
                naturezas.push_back("3.3.90.92");
            if (codigo == u"2005" || codigo == u"2008")
                naturezas.push_back("4.4.90.52");
        }
        for (const char* n : naturezas) {
            const DefNatureza* def = nullptr;
            for (const DefNatureza& dn : kNaturezas)
                if (qstrcmp(dn.catec, n) == 0)
                    def = &dn;
            // Only natures of weight 8 or more split into variants, and the weight is divided by
            // nv, so splitting leaves the total about the same.
            const int nv = def->peso >= 8 ? variantes : 1;
            for (int v = 0; v < nv; ++v)
                planos.push_back({i, def, v, double(def->peso * kUnidades[ac.unidade].peso) / nv * (0.7 + a.entre(0, 60) / 100.0)});
        }
    }
    double pesoTotal = 0;
    for (const Plano& p : planos)
        pesoTotal += p.peso;
    // Money is in cents throughout: 2 000 000 000 cents is the stated R$ 20 million.
    const qint64 orcamento = qint64(2000000000) * ctx.escala;  // R$ 20 million per scale step

    Insercao ficha(ctx, QStringLiteral("DESDIS"),
                   {"FICHA", "EMPRESA", "EXTRA", "BALCO", "CODLO", "PODER", "ORGAO", "UNIDADE", "FUNCAO", "SUBFUNCAO",
                    "PROGRAMA", "PROJATIV", "CFPRO", "CATEC", "CATEGORIA", "GRUPO", "MODALIDADE", "ELEMENTO", "CREDITO",
                    "ESPECIAL", "DOTAC", "FONINDUSO", "FONGRUPO", "FONCODIGO", "VINGRUPO", "VINCODIGO", "COD_TCE",
                    "EXP_TCE", "DT_INSERIR"});
    Insercao desorc(ctx, QStringLiteral("DESORC"), {"CODLO", "PROJATIV"});
    // DESORC gets one row per codlo and action pair, however many fichas share it.
    std::set<QString> linhas;
    int numero = 0;
    for (const Plano& p : planos) {
        const DefAcao& ac = kAcoes[p.acao];
        // ac.unidade indexes ctx.unidades, so criaUnidades must run first.
        const Unidade& u = ctx.unidades[static_cast<size_t>(ac.unidade)];
        const QString catec = QString::fromLatin1(p.natureza->catec);
        const QStringList partes = catec.split(QLatin1Char('.'));
        FichaDespesa f;
        // Numbers run from 1 through the extra fichas too, so ctx.fichas[i] always holds ficha i +
        // 1.
        f.ficha = ++numero;
        f.empresa = u.empresa;
        f.extra = false;
        f.codlo = u.codlo;
        f.unidade = ac.unidade;
        f.projativ = QString::fromLatin1(ac.codigo);
        f.categoria = partes[0];
        f.grupo = partes[1];
        f.modalidade = partes[2];
        f.elemento = partes[3];
        f.vingrupo = u.vingrupo;
        f.vincodigo = u.vincodigo;
        // Education splits its money: salaries from FUNDEB 60%, the rest from 40% and 25%.
        if (u.vingrupo == u"002" && u.unidade == u"02")
            f.vincodigo = f.elemento == u"11" || f.elemento == u"13" ? QStringLiteral("002") : QStringLiteral("003");
        // Action 1002 keeps its unit's education group with code 004.
        if (f.projativ == u"1002")
            f.vincodigo = QStringLiteral("004");
        // Paving moves to group 005, alternating codes by variant parity. Variant 0, the only one
        // when nv is 1, gets 002.
        if (f.projativ == u"1004") {
            f.vingrupo = QStringLiteral("005");
            f.vincodigo = p.variante % 2 ? QStringLiteral("001") : QStringLiteral("002");
        }
        // Health fichas of odd variants take code 002. That only happens for natures split into
        // variants.
        if (f.vingrupo == u"003" && p.variante % 2)
            f.vincodigo = QStringLiteral("002");
        // Fichas of an action created during the year start without an appropriation and get one by decree.
        const bool nova = ac.mes > 1;
        // Allocation is truncated to whole reais: 1 234 567 cents becomes 1 234 500.
        f.dotac = nova ? 0 : qint64(double(orcamento) * p.peso / pesoTotal) / 100 * 100;
        f.inserida = nova ? ctx.data(ac.mes, 20) : ctx.data(1, 1);
        // Contingency reserve 9999 takes 99 and 999, debt action 0001 takes subfunction 843, and
        // the rest take the unit's.
        const QString funcao = f.projativ == u"9999" ? QStringLiteral("99") : u.funcao;
        const QString subfuncao = f.projativ == u"9999" ? QStringLiteral("999")
                                  : f.projativ == u"0001" ? QStringLiteral("843")
                                                          : u.subfuncao;
        const QString programa = QString::fromLatin1(ac.programa);
        // CFPRO joins function, subfunction, programme and action, for example "04.123.0003.2004".
        // BALCO stays null on budget fichas.
        ficha({f.ficha, f.empresa, QStringLiteral("N"), QVariant(), f.codlo, u.poder, u.orgao, u.unidade, funcao, subfuncao,
               programa, f.projativ, funcao + QLatin1Char('.') + subfuncao + QLatin1Char('.') + programa + QLatin1Char('.') + f.projativ,
               catec, f.categoria, f.grupo, f.modalidade, f.elemento, QStringLiteral("OR"), QStringLiteral("N"),
               dinheiro(f.dotac), QStringLiteral("0"), QStringLiteral("1"), 0, f.vingrupo, f.vincodigo, QVariant(), QVariant(),
               f.inserida});
        if (linhas.insert(f.codlo + f.projativ).second)
            desorc({f.codlo, f.projativ});
        ctx.fichas.push_back(f);
    }

    // Extra-budgetary fichas, by role and entity, on the extra-budgetary unit.
    struct DefExtra {
        const char* papel;
        const char* balco;
        const char* tce;  // nullptr: the chamber's transfer, which the court file leaves out
        const char* exporta;
        std::vector<int> empresas;
    };
    // One extra ficha per role and listed entity. Both remainder roles share one court code.
    const DefExtra extras[] = {
        {"INSS", "321201", "20000013", "S", {1, 2, 3, 4}},
        {"ISS", "321202", "20000015", "S", {1, 3}},
        {"IRRF", "321203", "20000016", "S", {1, 2, 3}},
        {"RPPS", "321204", "20000014", "S", {1}},
        // Guarantees are kept but not sent: no line in the relationship file.
        {"CAUCAO", "321301", "20000029", "N", {1}},
        {"RESTOS_P", "321101", "20000010", "S", {1, 2, 3, 4}},
        {"RESTOS_NP", "321102", "20000010", "S", {1, 3}},
        {"TRANSF", "323601", nullptr, "S", {1}},
    };
    // Relies on the extra-budgetary unit being the last kUnidades row.
    const Unidade& extraU = ctx.unidades.back();
    for (const DefExtra& d : extras) {
        for (int empresa : d.empresas) {
            FichaDespesa f;
            f.ficha = ++numero;
            f.empresa = empresa;
            f.extra = true;
            f.balco = QString::fromLatin1(d.balco);
            f.codlo = extraU.codlo;
            f.unidade = int(ctx.unidades.size()) - 1;
            f.vingrupo = QStringLiteral("001");
            f.vincodigo = QStringLiteral("001");
            f.dotac = 0;
            f.inserida = ctx.data(1, 1);
            ficha({f.ficha, empresa, QStringLiteral("S"), f.balco, f.codlo, extraU.poder, extraU.orgao, extraU.unidade,
                   QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                   QVariant(), QVariant(), QVariant(), dinheiro(0), QVariant(), QVariant(), QVariant(), f.vingrupo,
                   f.vincodigo, d.tce ? QVariant(QString::fromLatin1(d.tce)) : QVariant(), QString::fromLatin1(d.exporta),
                   f.inserida});
            // Key "role/entity", for example "ISS/3". It is inserted before push_back, so size()
            // is the index the ficha is about to take.
            ctx.fichaExtra.insert(QString::fromLatin1(d.papel) + QLatin1Char('/') + QString::number(empresa),
                                  int(ctx.fichas.size()));
            ctx.fichas.push_back(f);
        }
    }
}

// Decrees of the year: credits opened and cancelled on the fichas, a few a month.
void criaDecretos(Contexto& ctx, Aleatorio& a)
{
    Insercao decreto(ctx, QStringLiteral("CADDECRETO"), {"DECRETO", "LEI", "DTLAN"});
    Insercao alteracao(ctx, QStringLiteral("DESALD"), {"NLANC", "FICHA", "DECRETO", "IE", "VALOR", "DTLAN"});
    // Zero-allocation budget fichas go to novas; this includes any ficha whose computed share
    // truncated to 0, which, dated 1 January, is credited in January.
    std::vector<int> orcamentarias, novas;
    for (size_t i = 0; i < ctx.fichas.size(); ++i) {
        const FichaDespesa& f = ctx.fichas[i];
        if (f.extra)
            continue;
        (f.dotac == 0 ? novas : orcamentarias).push_back(int(i));
    }
    int numero = 0;
    int lancamento = 0;
    // Keeps the in-memory dotac in step with each DESALD line, so later donor checks see reduced
    // balances. numero must already hold the current decree.
    auto altera = [&](int ficha, int ie, qint64 valor, const QDate& dia) {
        alteracao({++lancamento, ctx.fichas[static_cast<size_t>(ficha)].ficha, numero, ie, dinheiro(valor), dia});
        ctx.fichas[static_cast<size_t>(ficha)].dotac += valor;
    };
    qint64 soma = 0;
    for (int i : orcamentarias)
        soma += ctx.fichas[static_cast<size_t>(i)].dotac;
    // The average is taken once from the initial allocations, so later changes do not move it.
    const qint64 media = soma / qint64(orcamentarias.size());
    // Truncates to whole reais, with a floor of R$ 100: 5 678 becomes 10 000, and 1 234 567
    // becomes 1 234 500.
    auto arredonda = [](qint64 centavos) { return std::max<qint64>(centavos / 100 * 100, 10000); };
    // An allocation that can give `valor` away: the largest of a few drawn, or none.
    auto doadora = [&](int evitar, qint64 valor) {
        int melhor = -1;
        // Eight draws, skipping evitar. The largest is accepted only if it holds at least twice
        // valor, so a cancellation leaves it at least half; otherwise the result is -1.
        for (int t = 0; t < 8; ++t) {
            const int c = a.um(orcamentarias);
            if (c != evitar && (melhor < 0 || ctx.fichas[size_t(c)].dotac > ctx.fichas[size_t(melhor)].dotac))
                melhor = c;
        }
        return melhor >= 0 && ctx.fichas[size_t(melhor)].dotac >= 2 * valor ? melhor : -1;
    };
    // Decrees per month grow with scale: escala 50 gives 4.
    const int porMes = 2 + ctx.escala / 25;
    for (int mes = 1; mes <= 12; ++mes) {
        // Fichas opened this month get their first credit now: by cancelling another
        // allocation in April, out of last year's surplus in June.
        for (int i : novas) {
            const FichaDespesa& f = ctx.fichas[static_cast<size_t>(i)];
            if (f.inserida.month() != mes)
                continue;
            const QDate dia = f.inserida;
            ++numero;
            decreto({numero, QStringLiteral("1402"), dia});
            // The first credit is 20 to 80 percent of the average allocation.
            const qint64 valor = arredonda(media * a.entre(20, 80) / 100);
            // Only April looks for a donor. With none, and in every other month, the credit is
            // surplus (ie 2).
            const int origem = mes == 4 ? doadora(-1, valor) : -1;
            if (origem >= 0) {
                altera(i, 1, valor, dia);
                altera(origem, 1, -valor, dia);
            } else {
                altera(i, 2, valor, dia);
            }
        }
        for (int k = 0; k < porMes; ++k) {
            const QDate dia = ctx.data(mes, a.entre(2, 27));
            ++numero;
            // Every fourth decree names no law: the budget law authorises it.
            decreto({numero, numero % 4 == 0 ? QVariant() : QVariant(QStringLiteral("1350")), dia});
            // The draw picks the kind in the switch below. Kinds 0–3 and 8–9 need a donor.
            int tipo = a.entre(0, 9);
            const int destino = a.um(orcamentarias);
            // The amount is 1 to 30 percent of the average allocation, with arredonda's floor.
            const qint64 valor = arredonda(media * a.entre(1, 30) / 100);
            const int origem = tipo <= 3 || tipo >= 8 ? doadora(destino, valor) : -1;
            // Without a donor, donor-based kinds fall back to excess collection.
            if ((tipo <= 3 || tipo >= 8) && origem < 0)
                tipo = 5;
            switch (tipo) {
            case 0: case 1: case 2: case 3:  // supplement by cancellation
                altera(destino, 1, valor, dia);
                altera(origem, 1, -valor, dia);
                break;
            case 4:
                altera(destino, 2, valor, dia);  // surplus
                break;
            case 5: case 6:
                altera(destino, 3, valor, dia);  // excess collection
                break;
            case 7:
                altera(destino, a.chance(500) ? 4 : 5, valor, dia);  // credit operation, other
                break;
            // Covers draws 8 and 9: ie 9 on the destination, ie 8 on the donor.
            default:  // transposition between programmes
                altera(destino, 9, valor, dia);
                altera(origem, 8, -valor, dia);
                break;
            }
        }
    }
}

}  // namespace

void criaPlanejamento(Contexto& ctx)
{
    // One generator feeds both criaFichas and criaDecretos, so adding draws to fichas shifts every
    // decree drawn after.
    Aleatorio a = ctx.aleatorio(kArea);
    criaUnidades(ctx);
    criaProgramasEAcoes(ctx);
    criaLeis(ctx);
    criaFontes(ctx);
    criaPlano(ctx);
    // Must follow criaUnidades, whose ctx.unidades it indexes, and precede criaDecretos, which
    // edits its allocations.
    criaFichas(ctx, a);
    criaDecretos(ctx, a);
    ctx.fimDeArea(QStringLiteral("planejamento"));
}

}  // namespace virer::demo

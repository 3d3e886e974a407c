// Chart of accounts, bank account and relationship files (6 to 11): the per-row rules, the
// expected files of golden/contas, and the completeness checks that abandon the run.

#include "PlanejamentoContasBase.h"

#include "export/ContasRegras.h"
#include "export/ListaCodigos.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

using namespace virer::teste::planejamentocontas;
using namespace virer::exporta;

namespace {

// ---- per-row rules --------------------------------------------------------------------------

TEST(Contas, ContaSuperiorSobeAteOGrupoDeZeros)
{
    // One row of the parent-account table: the account code, the entity number passed to
    // contaSuperior, and the parent code it must return.
    struct Caso {
        const char* balco;
        int empresa;
        const char* pai;
    };
    // Each row pins one result; the same code 111101 gives 11110000 with entity 0 but 11110100
    // with entity 3, while 111100 gives 11100000 with either entity 0 or 3.
    const Caso casos[] = {
        {"111101", 0, "11110000"}, {"111100", 0, "11100000"}, {"111000", 0, "11000000"},
        {"110000", 0, "10000000"}, {"100000", 0, "00000000"}, {"111101", 3, "11110100"},
        // An entity's own account: the zero groups still decide.
        {"111100", 3, "11100000"}, {"521300", 1, "52100000"}, {"211000", 3, "21000000"},
        // Short codes never match a zero group beyond their end.
        {"1111", 2, "111100"},
    };
    // The loop checks every row under one test, so the streamed code and entity name the row that
    // failed.
    for (const Caso& c : casos)
        EXPECT_EQ(contas::contaSuperior(QString::fromLatin1(c.balco), c.empresa), QString::fromLatin1(c.pai))
            << c.balco << " entity " << c.empresa;
}

TEST(Contas, ContaEmpresaEIndicadorDeEncerramento)
{
    // The entity number is appended as two digits: 3 gives the suffix 03 and 12 gives 12, entity 0
    // gives 00, and an empty code leaves only the suffix, "01".
    EXPECT_EQ(contas::contaEmpresa(QStringLiteral("111101"), 3), "11110103");
    EXPECT_EQ(contas::contaEmpresa(QStringLiteral("111101"), 12), "11110112");
    EXPECT_EQ(contas::contaEmpresa(QStringLiteral("111101"), 0), "11110100");
    EXPECT_EQ(contas::contaEmpresa(QString(), 1), "01");

    // Each closing date is compared with this start: "1" when there is no date or the date is on
    // or before the start, "0" only when it falls after it.
    const QDate inicio(2011, 3, 1);
    EXPECT_EQ(contas::indicadorEncerramento(inicio, QDate()), "1");               // never closed
    EXPECT_EQ(contas::indicadorEncerramento(inicio, QDate(2011, 3, 31)), "0");    // closes later
    EXPECT_EQ(contas::indicadorEncerramento(inicio, QDate(2011, 3, 1)), "1");     // closes that day
    EXPECT_EQ(contas::indicadorEncerramento(inicio, QDate(2010, 12, 31)), "1");   // already closed
}

// ---- the files against the expected ones --------------------------------------------------

// Rows of the expected files (golden/contas):
// - chart: 111101 of entities 1 (January) and 2 (March), 211000 of entity 3 (March; title
//   "CX", nature missing), 521300 of entity 1 (February; class 5); the general chart adds
//   100000 and 111100 (ending in 00) every month; 111101 of the general chart does not end in 00;
// - bank accounts: 12345-6 (entity 1, March, source 12, never closed), 987654 (entity 2,
//   March, bank 000, closes on 31 March, no source), 55 (entity 1, February, no bank digits,
//   closed in 2010, source 5), 3111-01 (cash, never sent);
// - budget revenue: 1112.04.00 of entities 1 and 2 (one line, the first), 1722.01.01 (court
//   code not in the list), 1911.99.00 (not sent), 1325.00.00 (entity 2), 1990.99.00 (empty
//   court code, no name in RECTAB);
// - extra revenue: 411201 (1001), 412101 (transfer to the chamber: no code, never checked nor
//   sent), fichas with an empty account, an empty code (entity 2), a code not in the list,
//   one not sent (EXP_TCE N) and one whose revenue is not in RECTAB;
// - extra expense: 211101 (2001), 212101 (transfer), 211102 (not sent), 211103 (unit
//   unknown), 211104 (entity 2, code not in the list), and a budget ficha.
// The runs of the consolidated cases have the code lists "09", "10" and "11"; the run for
// entity 1 has none, so no list check is made.
const char* const kScript = R"SQL(
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO, D_C, DT_INSERIR) VALUES (1, '111101', 'Bancos Conta Movimento', 'D', '2011-01-01');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO, D_C, DT_INSERIR) VALUES (2, '111101', 'Bancos Conta Movimento', 'D', '2011-03-10');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO, D_C, DT_INSERIR) VALUES (3, '211000', 'CX', NULL, '2011-03-15');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO, D_C, DT_INSERIR) VALUES (1, '521300', 'Receita Realizada', 'C', '2011-02-01');
INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('100000', 'Ativo', 'D');
INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('111100', 'Disponível em Bancos', 'D');
INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('111101', 'Bancos', 'D');
INSERT INTO CONPLA_FUNCAO (BALCO, FUNCAO, FUNCIONAMENTO)
  VALUES ('111101', 'Registra os saldos bancários', 'Debita-se pelos depósitos e credita-se pelos saques');
INSERT INTO CONPLA_FUNCAO (BALCO, FUNCAO, FUNCIONAMENTO) VALUES ('100000', 'Ativo', NULL);
INSERT INTO CONDIA (BALCO, EMPRESA, DATAE, DEBIT) VALUES ('111101', 1, '2011-01-05', 10.00);
INSERT INTO CONDIA (BALCO, EMPRESA, DATAE, DEBIT) VALUES ('111101', 1, '2011-01-06', 20.00);

INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, BALCO, EMPRESA, DATA_ENCERRA, FONCODIGO, DT_INSERIR)
  VALUES ('12345-6', '001', '1234-5', 'BB Movimento', '111101', 1, NULL, 12, '2011-03-05');
INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, BALCO, EMPRESA, DATA_ENCERRA, FONCODIGO, DT_INSERIR)
  VALUES ('987654', '000', '0001', 'Conta Zero Banco', '111102', 2, '2011-03-31', NULL, '2011-03-20');
INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, BALCO, EMPRESA, DATA_ENCERRA, FONCODIGO, DT_INSERIR)
  VALUES ('55', '', NULL, 'Cx', '111103', 1, '2010-12-31', 5, '2011-02-10');
INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, BALCO, EMPRESA, DATA_ENCERRA, FONCODIGO, DT_INSERIR)
  VALUES ('3111-01', '000', '', 'Caixa Geral', '311101', 1, NULL, 1, '2011-03-01');

INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112.04.00.00', 'Imposto sobre a Renda Retido');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1325.00.00.00', 'Receita de Remuneração de Depósitos');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1722.01.01.00', 'Cota-Parte do FPM');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('5.1.1.01', 'Consignações INSS');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('5.1.1.02', 'Repasse à Câmara');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('5.1.1.03', 'Depósitos de Terceiros');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('5.1.1.04', 'Cauções');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('5.1.1.05', 'Pensão Alimentícia');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('5.1.1.06', 'Não Enviada');

INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, ORCADA, COD_TCE, EXP_TCE) VALUES (1, 1, 'N', '1112.04.00', NULL, 1000.00, '11120400', 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, ORCADA, COD_TCE, EXP_TCE) VALUES (2, 2, 'N', '1112.04.00', NULL, 500.00, '11120400', 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, ORCADA, COD_TCE, EXP_TCE) VALUES (3, 1, 'N', '1722.01.01.00', NULL, 200.00, '99999999', 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, ORCADA, COD_TCE, EXP_TCE) VALUES (4, 1, 'N', '1911.99.00', NULL, 0, '19119900', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, ORCADA, COD_TCE, EXP_TCE) VALUES (5, 2, 'N', '1325.00.00', NULL, 50.00, '13250000', 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, ORCADA, COD_TCE, EXP_TCE) VALUES (7, 1, 'N', '1990.99.00', NULL, 10.00, '', 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, COD_TCE, EXP_TCE) VALUES (6, 1, 'S', '5.1.1.01', '411201', '1001', 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, COD_TCE, EXP_TCE) VALUES (8, 2, 'S', '5.1.1.02', '412101', NULL, 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, COD_TCE, EXP_TCE) VALUES (9, 1, 'S', '5.1.1.03', '', '1003', 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, COD_TCE, EXP_TCE) VALUES (10, 2, 'S', '5.1.1.04', '411202', '', 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, COD_TCE, EXP_TCE) VALUES (11, 1, 'S', '5.1.1.05', '411203', '7777', 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, COD_TCE, EXP_TCE) VALUES (12, 1, 'S', '5.1.1.06', '411204', '1001', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, COD_TCE, EXP_TCE) VALUES (13, 1, 'S', '5.9.9', '411205', '1001', 'S');

INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES ('1', '02', '01', '10201', 'Secretaria de Finanças', 20101);
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO, COD_TCE, EXP_TCE) VALUES (101, 1, 'S', '211101', '10201', '2001', 'S');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO, COD_TCE, EXP_TCE) VALUES (102, 1, 'S', '212101', '10201', NULL, 'S');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO, COD_TCE, EXP_TCE) VALUES (103, 2, 'S', '211102', '10201', '2003', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO, COD_TCE, EXP_TCE) VALUES (104, 1, 'S', '211103', '99999', '2004', 'S');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO, COD_TCE, EXP_TCE) VALUES (105, 2, 'S', '211104', '10201', '8888', 'S');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO, COD_TCE, EXP_TCE) VALUES (106, 1, 'N', '331901', '10201', NULL, NULL);
COMMIT;
)SQL";

// The six output files checked in every run; the chart, kArquivos[0], is singled out by index
// further down, so it must stay first.
const char* const kArquivos[] = {"ElencoContaContabil.txt",
                                 "CadastroContas.txt",
                                 "RelacionamentoCCorrenteFontePagadora.txt",
                                 "RelacionamentoReceitaOrcamentaria.txt",
                                 "RelacionamentoReceitaExtra.txt",
                                 "RelacionamentoDespesaExtra.txt"};

// Runs every scenario once against the same database, so that the tests below only read the
// results.
struct Execucoes {
    // Built from kScript before any run; all five runs below share its database and table folder,
    // one after another.
    Cenario cenario{QString::fromUtf8(kScript)};
    Execucao marcoConsolidado;
    Execucao marcoComoEscritas;  // the same run with the statements as first written
    Execucao marcoEmpresa1;
    Execucao janeiro;
    // Limited to file 6 without the chart option; only ElencoSemOpcaoNaoEEnviado reads it, and
    // de() never returns it.
    Execucao marcoSemElenco;

    // The order of the runs matters: the lists must exist for the consolidated runs, be absent for
    // the entity run and exist again for January.
    Execucoes()
    {
        // March first: the January run moves the registration dates to 1 January.
        auto comElenco = [](FormularioGeracao& f) { f.chElenco = true; };
        // The consolidated runs need the lists, since their expected errors include codes missing
        // from them, such as 1722.01.01 with 99999999, which is not in list 11.
        escreveListas();
        marcoConsolidado = cenario.executa(QStringLiteral("03"), true, 6, 11, comElenco);
        // The trailing true asks for the statements as first written; this run is judged against
        // the expectations of marco_consolidado.
        marcoComoEscritas = cenario.executa(QStringLiteral("03"), true, 6, 11, comElenco, true);
        // Removing all three lists makes the entity run skip the list check, which is why its
        // expected log has no "RELACIONADO" errors.
        QFile::remove(cenario.pastaTabelas() + QStringLiteral("/") + ListaCodigos::nomeArquivo(QStringLiteral("09")));
        QFile::remove(cenario.pastaTabelas() + QStringLiteral("/") + ListaCodigos::nomeArquivo(QStringLiteral("10")));
        QFile::remove(cenario.pastaTabelas() + QStringLiteral("/") + ListaCodigos::nomeArquivo(QStringLiteral("11")));
        // false selects the run for a single entity; every other argument matches the consolidated
        // run.
        marcoEmpresa1 = cenario.executa(QStringLiteral("03"), false, 6, 11, comElenco);
        // No configuring lambda, so chElenco is not set, and only file 6 is generated.
        marcoSemElenco = cenario.executa(QStringLiteral("03"), true, 6, 6);
        // The lists are written again so that January checks codes too; its expected log includes
        // 411203 (7777) and 211104 (8888).
        escreveListas();
        janeiro = cenario.executa(QStringLiteral("01"), true, 6, 11);
    }

    // Writes lists 09, 10 and 11 into the table folder with codes matching the COD_TCE values of
    // kScript for extra revenue, extra expense and budget revenue.
    void escreveListas()
    {
        cenario.escreveLista(QStringLiteral("09"), {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")});
        cenario.escreveLista(QStringLiteral("10"), {QStringLiteral("2001"), QStringLiteral("2002"), QStringLiteral("2003"),
                                                    QStringLiteral("2004")});
        cenario.escreveLista(QStringLiteral("11"), {QStringLiteral("11120400"), QStringLiteral("13250000")});
    }

    // Maps a parameter name to its run; any name other than the three tested here falls through to
    // marcoEmpresa1.
    const Execucao& de(const QString& caso) const
    {
        if (caso == QLatin1String("janeiro"))
            return janeiro;
        if (caso == QLatin1String("marco_como_escritas"))
            return marcoComoEscritas;
        return caso == QLatin1String("marco_consolidado") ? marcoConsolidado : marcoEmpresa1;
    }
};

// Kept alive with its output folders for the whole test program.
const Execucoes& execucoes()
{
    // Built on the first call and never deleted, so every test reads the same runs, whatever order
    // gtest runs them in.
    static const Execucoes* e = new Execucoes;
    return *e;
}

// Empty fixture; the parameter is a run name from the instantiation below.
class ContasGolden : public testing::TestWithParam<const char*> {};

// The run with the statements as first written expects what the consolidated March expects.
QString casoEsperado(const char* parametro)
{
    // Converts the raw parameter so the comparison below can use QLatin1String.
    const QString caso = QString::fromLatin1(parametro);
    return caso == QLatin1String("marco_como_escritas") ? QStringLiteral("marco_consolidado") : caso;
}

TEST_P(ContasGolden, ArquivosIguaisAosEsperados)
{
    const Execucao& e = execucoes().de(QString::fromLatin1(GetParam()));
    // e comes from the actual run name and caso from the expected one, so marco_como_escritas
    // checks its own files against the consolidated expectations.
    const QString caso = casoEsperado(GetParam());
    // For the entity run, the chart is compared with the consolidated folder and the other files
    // with its own folder.
    for (const char* nome : kArquivos) {
        // The chart is never limited to an entity: the entity's run sends the same file.
        const QString pasta = caso == QLatin1String("marco_empresa1") && QLatin1String(nome) == QLatin1String(kArquivos[0])
                                  ? pastaEsperada(QStringLiteral("contas"), QStringLiteral("marco_consolidado"))
                                  : pastaEsperada(QStringLiteral("contas"), caso);
        // Compares the whole content byte by byte, so line endings and encoding count too.
        EXPECT_TRUE(mesmosBytes(pasta + QLatin1String(nome), e.caminho(QLatin1String(nome))));
    }
}

// One expected log entry: the seq value, the type label, the record id and the message, all
// matched exactly.
struct ErroEsperado {
    int seq;
    const char* tipo;
    const char* id;
    const char* erro;
};

// Returns the expected log in logging order; the test compares it index by index, so both the
// order and the count matter.
std::vector<ErroEsperado> errosEsperados(const QString& caso)
{
    const char* elenco = "ELENCO CONTA CONTABIL";
    const char* banco = "CADASTRO DE CONTA BANCARIA";
    const char* rorc = "RELACIONAMENTO RECEITA ORÇAMENTÁRIA";
    const char* rext = "RELACIONAMENTO RECEITA EXTRA";
    const char* dext = "RELACIONAMENTO DESPESA EXTRA";
    // The entity run without lists logs only the 211000 title, the empty court code of 1990.99.00
    // and ficha 9's empty account.
    if (caso == QLatin1String("marco_empresa1")) {
        return {
            {6, elenco, "211000", "TITULO DA CONTA CONTABIL INVALIDO"},
            {8, rorc, "1990.99.00", "CODIGO DA RECEITA INVALIDO"},
            {9, rext, "", "CODIGO DA CONTA CONTABIL INVALIDO"},
        };
    }
    // Every other run starts with the 211000 title error ("CX").
    std::vector<ErroEsperado> r = {{6, elenco, "211000", "TITULO DA CONTA CONTABIL INVALIDO"}};
    // January adds the nature of 521300 and the code of account 55 around the 987654 bank error.
    if (caso == QLatin1String("janeiro")) {
        r.push_back({6, elenco, "521300", "NATUREZA DO SALDO INVALIDO"});
        r.push_back({7, banco, "987654", "NUMERO DO BANCO INVALIDO"});
        r.push_back({7, banco, "55", "CÓDIGO DA CONTA INVALIDO"});
    } else {
        // March logs only the bank error of 987654 (bank 000).
        r.push_back({7, banco, "987654", "NUMERO DO BANCO INVALIDO"});
    }
    // These relation errors are shared by January and the consolidated March. Three come from list
    // checks: 99999999 is not in list 11, 7777 not in 09 and 8888 not in 10. Two need no list:
    // 1990.99.00 has an empty court code, and ficha 9 has an empty account.
    const std::vector<ErroEsperado> relacionamentos = {
        {8, rorc, "1722.01.01", "CODIGO RELACIONADO DA RECEITA INVALIDO"},
        {8, rorc, "1990.99.00", "CODIGO DA RECEITA INVALIDO"},
        {9, rext, "411202", "CODIGO DA RECEITA EXTRA INVALIDO"},
        {9, rext, "", "CODIGO DA CONTA CONTABIL INVALIDO"},
        {9, rext, "411203", "CODIGO RELACIONADO DA RECEITA INVALIDO"},
        {10, dext, "211104", "CODIGO RELACIONADO DA DESPESA INVALIDO"},
    };
    // The relation errors follow the chart and bank errors, in the order the files are generated.
    r.insert(r.end(), relacionamentos.begin(), relacionamentos.end());
    return r;
}

TEST_P(ContasGolden, ErrosRegistrados)
{
    const Execucao& e = execucoes().de(QString::fromLatin1(GetParam()));
    const QString caso = casoEsperado(GetParam());
    const std::vector<ErroEsperado> esperados = errosEsperados(caso);
    // The ASSERT stops the test before the loop indexes past e.erros when the counts differ.
    ASSERT_EQ(e.erros.size(), esperados.size());
    for (std::size_t i = 0; i < esperados.size(); ++i) {
        // Tags each failure with the entry index, since all entries are checked in one loop.
        SCOPED_TRACE(i);
        EXPECT_EQ(e.erros[i].seq, esperados[i].seq);
        EXPECT_EQ(e.erros[i].tipo, QString::fromUtf8(esperados[i].tipo));
        EXPECT_EQ(e.erros[i].id, QString::fromUtf8(esperados[i].id));
        EXPECT_EQ(e.erros[i].erro, QString::fromUtf8(esperados[i].erro));
    }
}

TEST_P(ContasGolden, StatusDosArquivos)
{
    const Execucao& e = execucoes().de(QString::fromLatin1(GetParam()));
    const QString caso = casoEsperado(GetParam());
    const bool empresa = caso == QLatin1String("marco_empresa1");
    // All four runs log at least one error, so each ends as ComErros.
    EXPECT_EQ(e.resultado.fim, FimGeracao::ComErros);
    EXPECT_EQ(e.status(QStringLiteral("ElencoContaContabil.txt")), "0");
    // In these cases a file with a logged error expects "0" and one without expects "1". The bank
    // and extra-expense errors belong to entity 2, so the entity-1 run expects "1" for both.
    EXPECT_EQ(e.status(QStringLiteral("CadastroContas.txt")), empresa ? "1" : "0");
    // This file logs no error in any of the runs, so it expects "1" in all four.
    EXPECT_EQ(e.status(QStringLiteral("RelacionamentoCCorrenteFontePagadora.txt")), "1");
    EXPECT_EQ(e.status(QStringLiteral("RelacionamentoReceitaOrcamentaria.txt")), "0");
    EXPECT_EQ(e.status(QStringLiteral("RelacionamentoReceitaExtra.txt")), "0");
    EXPECT_EQ(e.status(QStringLiteral("RelacionamentoDespesaExtra.txt")), empresa ? "1" : "0");
}

// Four run names, so each TEST_P above runs four times.
INSTANTIATE_TEST_SUITE_P(Execucoes, ContasGolden, testing::Values("janeiro", "marco_consolidado", "marco_empresa1",
                                                                      "marco_como_escritas"));

// A missing file reads as "(missing)", so a check against an empty QByteArray passes only for a
// file that exists and is empty.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

TEST(Contas, ElencoSemOpcaoNaoEEnviado)
{
    const Execucao& e = execucoes().marcoSemElenco;
    // "3" marks the chart as not sent when its option is off; the check below also requires the
    // file to exist with zero bytes.
    EXPECT_EQ(e.status(QStringLiteral("ElencoContaContabil.txt")), "3");
    EXPECT_EQ(conteudo(e.caminho(QStringLiteral("ElencoContaContabil.txt"))), QByteArray());
}

// ---- completeness checks of files 9 to 11 --------------------------------------------------

QString mensagemEsperada(const char* assunto, const char* item)
{
    // Builds the exact warning text: lines separated by "\r" and the menu item indented by eight
    // spaces. It is compared for equality, so any change to the wording or spacing fails.
    return QStringLiteral("Existem Registro Sem Relacionamento de ") + QString::fromUtf8(assunto)
           + QStringLiteral(" \r"
                            "\r"
                            "Caso tenha Efetuado o Relacionamento Anteriormente basta acessar o Menu >>\r"
                            "Relacionamento das Tabelas >>\r"
                            "        ")
           + QString::fromUtf8(item)
           + QStringLiteral("\r"
                            "então Será Exibido a Mensagem: \r"
                            "        Informações Salvas Com Sucesso!\r"
                            "\r"
                            "Caso não tenha Relacionado Ainda Será Necessário Relacionar...");
}

// An empty database first (every selection empty; the chart asked for but empty keeps its
// code "1" and has no cash line), then one record without a court code at a time.
TEST(Contas, RelacionamentoIncompletoAbandonaAGeracao)
{
    // A minimal database of one entity, one unit and one RECTAB revenue; it has no account, bank
    // account or ficha rows.
    Cenario cenario(QStringLiteral(
        "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');"
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES ('1', '02', '01', '10201', 'Financas', 20101);"
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('5.1.1.01', 'Consignacoes');"));

    {
        const Execucao e = cenario.executa(QStringLiteral("01"), true, 6, 11);
        // The January run of files 6 to 11 finds nothing to export, so it ends as NadaExportado
        // rather than abandoning.
        EXPECT_EQ(e.resultado.fim, FimGeracao::NadaExportado);
        // The chart asked for keeps "1" even though it is empty; every other file expects "3".
        EXPECT_EQ(e.status(QStringLiteral("ElencoContaContabil.txt")), "1");
        for (const char* nome : kArquivos) {
            EXPECT_EQ(conteudo(e.caminho(QLatin1String(nome))), QByteArray()) << nome;
            // Each file must exist with no bytes; the chart is skipped only in the status check.
            if (QLatin1String(nome) != QLatin1String(kArquivos[0])) {
                EXPECT_EQ(e.status(QLatin1String(nome)), "3") << nome;
            }
        }
    }

    // One incomplete record, whether the run is consolidated, the file expected to abandon, and
    // the two texts expected in its warning.
    struct Caso {
        const char* linha;         // the record without a court code
        bool consolidado;
        int arquivo;               // file that abandons, 0: none
        const char* assunto;
        const char* item;
    };
    // Records use ficha 901 so that the cleanup below can delete them; the first three cases cover
    // files 9, 10 and 11 in turn.
    const Caso casos[] = {
        {"INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCADA, EXP_TCE) VALUES (901, 1, 'N', '1112.04.00', 10, 'S')",
         true, 9, "Receita Orçamentária", "11. Relacionamento Receita Orçamentária"},
        {"INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, EXP_TCE) VALUES (901, 1, 'S', '5.1.1.01', '411299', 'S')",
         true, 10, "Receita Extra", "09. Relacionamento Receita Extra"},
        {"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO, EXP_TCE) VALUES (901, 1, 'S', '211199', '10201', 'S')",
         true, 11, "Despesa Extra", "10. Relacionamento Despesa Extra"},
        // Not sent to the court, still without its code.
        {"INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, EXP_TCE) VALUES (901, 1, 'S', '5.1.1.01', '411299', 'N')",
         true, 10, "Receita Extra", "09. Relacionamento Receita Extra"},
        {"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO, EXP_TCE) VALUES (901, 1, 'S', '211199', '10201', NULL)",
         true, 11, "Despesa Extra", "10. Relacionamento Despesa Extra"},
        // Another entity's record does not stop the run of entity 1.
        {"INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCADA, EXP_TCE) VALUES (901, 2, 'N', '1112.04.00', 10, 'S')",
         false, 0, "", ""},
        {"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO, EXP_TCE) VALUES (901, 2, 'S', '211199', '10201', 'S')",
         false, 0, "", ""},
    };
    // Indexed by n - 9: file 9 is budget revenue, 10 extra revenue and 11 extra expense.
    const char* const nomes[] = {"RelacionamentoReceitaOrcamentaria.txt", "RelacionamentoReceitaExtra.txt",
                                 "RelacionamentoDespesaExtra.txt"};
    for (const Caso& c : casos) {
        // Each case runs twice, with the current statements and with those as first written,
        // expecting the same outcome.
        for (const bool comoEscritas : {false, true}) {
            SCOPED_TRACE(std::string(c.linha) + (comoEscritas ? " (statements as first written)" : ""));
            // The record is inserted on every iteration because the cleanup below removes it after
            // each run.
            cenario.executaScript(QString::fromLatin1(c.linha) + QStringLiteral(";"));
            // A March run of files 9 to 11 only, with no configuring lambda.
            const Execucao e = cenario.executa(QStringLiteral("03"), c.consolidado, 9, 11, {}, comoEscritas);
            // The delete comes before any check, so a failing expectation still leaves the next
            // iteration with the base database.
            cenario.executaScript(QStringLiteral("DELETE FROM RECDIS WHERE FICHA = 901; DELETE FROM DESDIS WHERE FICHA = 901;"));

            // arquivo 0: an entity-2 record in the entity-1 run must not abandon, and all three
            // files must exist.
            if (c.arquivo == 0) {
                EXPECT_NE(e.resultado.fim, FimGeracao::Abandonada);
                for (const char* nome : nomes)
                    EXPECT_TRUE(QFileInfo::exists(e.caminho(QLatin1String(nome)))) << nome;
                continue;
            }
            // Every other case must abandon, with the warning both in the result and as the last
            // message shown.
            EXPECT_EQ(e.resultado.fim, FimGeracao::Abandonada);
            EXPECT_EQ(e.resultado.mensagem, mensagemEsperada(c.assunto, c.item));
            // Guards the back() calls below against an empty message list.
            ASSERT_FALSE(e.mensagens.empty());
            EXPECT_EQ(e.mensagens.back().texto, mensagemEsperada(c.assunto, c.item));
            EXPECT_EQ(e.mensagens.back().titulo, QStringLiteral("ATENÇÃO"));
            // An abandoned run returns no status lines.
            EXPECT_TRUE(e.resultado.status.empty());
            // Files before it stay written, its own gets no line, none after it is created.
            for (int n = 9; n <= 11; ++n) {
                const QString caminho = e.caminho(QLatin1String(nomes[n - 9]));
                // For arquivo 10, for example: file 9 exists, file 10 is missing or empty, and
                // file 11 was never created.
                if (n < c.arquivo) {
                    EXPECT_TRUE(QFileInfo::exists(caminho)) << n;
                } else if (n == c.arquivo) {
                    EXPECT_TRUE(!QFileInfo::exists(caminho) || conteudo(caminho).isEmpty()) << n;
                } else {
                    EXPECT_FALSE(QFileInfo::exists(caminho)) << n;
                }
            }
        }
    }
}

}  // namespace

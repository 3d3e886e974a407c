// Budget files 1 to 5 against the expected files of golden/planejamento.

#include "PlanejamentoContasBase.h"

#include <gtest/gtest.h>

#include <QFile>


using namespace virer::teste::planejamentocontas;

namespace {

// Rows of the expected files (golden/planejamento/janeiro and /marco):
// - units: 20101 (registered in March), 123456 (January; six digits, only 12345 is sent),
//   7 (31 March, without a name), 8 (no appropriation, never sent) and the reserve of
//   power 99 without a court code (5 March);
// - programmes 0001 (January, objectives with a line break), 12 (March, an 80-character
//   name), 0030 (March, no name, empty objectives), 0040 (April: only the January run);
// - actions 1001 (January), 2001 (March), 2002 (31 March, no name, kind 3), 2003 (no
//   appropriation);
// - expense fichas 1 and 2 share a classification (1000.00 in January + 234.50 in March),
//   3 has 0.00, 4 is extra-budgetary, 5 (February) has a unit unknown to TABUNIDADE.
// The January run sends every record whatever its registration date; the March run only
// those of March. Files 1 to 5 are never limited to an entity.
const char* const kScript = R"SQL(
INSERT INTO PPA_CADASTRO (LEI, DTAPROV, TIPO_LANC, MODULO) VALUES ('123', '2009-12-15', 'NV', 'PPA');
INSERT INTO PPA_CADASTRO (LEI, DTAPROV, TIPO_LANC, MODULO) VALUES ('45', '2010-07-01', 'NV', 'LDO');
INSERT INTO PPA_CADASTRO (LEI, DTAPROV, TIPO_LANC, MODULO) VALUES ('999', '2005-01-01', 'AN', 'PPA');

INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP, DT_INSERIR)
  VALUES ('1', '02', '01', '10201', 'Secretaria de Educação', 20101, '2011-03-10');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP, DT_INSERIR)
  VALUES ('1', '03', '01', '10301', 'Secretaria d''Saúde - Fundo/Municipal', 123456, '2011-01-01');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP, DT_INSERIR)
  VALUES ('1', '04', '01', '10401', NULL, 7, '2011-03-31');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP, DT_INSERIR)
  VALUES ('1', '05', '01', '10501', 'Gabinete do Prefeito', 8, '2011-03-01');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP, DT_INSERIR)
  VALUES ('99', '00', '01', '99001', 'Reserva de Contingência', NULL, '2011-03-05');

INSERT INTO DESORC (CODLO, PROJATIV) VALUES ('10201', '1001');
INSERT INTO DESORC (CODLO, PROJATIV) VALUES ('10201', '2001');
INSERT INTO DESORC (CODLO, PROJATIV) VALUES ('10301', '2001');
INSERT INTO DESORC (CODLO, PROJATIV) VALUES ('10401', '2002');
INSERT INTO DESORC (CODLO, PROJATIV) VALUES ('99001', '1001');

INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0001', 'Gestão Administrativa', '2011-01-01');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR)
  VALUES ('12', 'Programa de Convivência com o Semiárido e Desenvolvimento Sustentável Regional I', '2011-03-15');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0030', NULL, '2011-03-01');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0040', 'Programa Sem Uso Neste Mes', '2011-04-02');
INSERT INTO PPATABPROGRAMAS (PROGRAMA, OBJETIVOS)
  VALUES ('0001', 'Manter a máquina' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'administrativa');
INSERT INTO PPATABPROGRAMAS (PROGRAMA, OBJETIVOS) VALUES ('0030', '');

INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES ('1001', 'Construção de Escolas', '1', '2011-01-01');
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES ('2001', 'Manutenção da Secretaria', '2', '2011-03-02');
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES ('2002', NULL, '3', '2011-03-31');
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES ('2003', 'Ação sem dotação', '2', '2011-03-03');

INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DOTAC, DT_INSERIR)
  VALUES (1, 1, 'N', '10201', '12', '361', '0001', '1001', '4', '4', '90', '51', 1000.00, '2011-01-01');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DOTAC, DT_INSERIR)
  VALUES (2, 1, 'N', '10201', '12', '361', '0001', '1001', '4', '4', '90', '51', 234.50, '2011-03-05');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DOTAC, DT_INSERIR)
  VALUES (3, 2, 'N', '10301', '10', '301', '12', '2001', '3', '3', '50', '43', 0, '2011-03-20');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DOTAC, DT_INSERIR)
  VALUES (4, 1, 'S', '10201', '12', '361', '0001', '1001', '4', '4', '90', '51', 500.00, '2011-03-10');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DOTAC, DT_INSERIR)
  VALUES (5, 1, 'N', '99999', '4', '122', '1', '2001', '3', '1', '90', '39', 75.50, '2011-02-10');
COMMIT;
)SQL";

const char* const kArquivos[] = {"Orcamento.txt", "UnidadeOrcamentaria.txt", "Programas.txt", "Acao.txt",
                                 "Dotacao.txt"};

// The March run comes first: the January run moves the fichas' registration date to 1 January.
// The scenario stays alive with its output folder for the whole test program.
const Execucao& execucao(const QString& caso)
{
    struct Execucoes {
        Cenario cenario{QString::fromUtf8(kScript)};
        Execucao marco = cenario.executa(QStringLiteral("03"), true, 1, 5);
        Execucao janeiro = cenario.executa(QStringLiteral("01"), true, 1, 5);
    };
    static const Execucoes* execucoes = new Execucoes;
    return caso == QLatin1String("marco") ? execucoes->marco : execucoes->janeiro;
}

struct ErroEsperado {
    int seq;
    const char* tipo;
    const char* id;
    const char* erro;
};

// The same records fail in both months.
const ErroEsperado kErros[] = {
    {2, "UNIDADE ORCAMENTARIA", "", "CODIGO DA UNIDADE ORCAMENTARIA INVALIDO"},
    {2, "UNIDADE ORCAMENTARIA", "(1) (04) (01)", "DENOMINACAO DA UNIDADE ORCAMENTARIA INVALIDO"},
    {3, "PROGRAMAS", "0030", "DENOMINACAO DO PROGRAMA INVALIDO"},
    {4, "ACAO", "2002", "DENOMINACAO DA ACAO INVALIDA"},
};

class PlanejamentoGolden : public testing::TestWithParam<const char*> {};

TEST_P(PlanejamentoGolden, ArquivosIguaisAosEsperados)
{
    const QString caso = QString::fromLatin1(GetParam());
    const Execucao& e = execucao(caso);
    for (const char* nome : kArquivos)
        EXPECT_TRUE(mesmosBytes(pastaEsperada(QStringLiteral("planejamento"), caso) + QLatin1String(nome),
                                e.caminho(QLatin1String(nome))));
}

TEST_P(PlanejamentoGolden, StatusDosArquivos)
{
    const QString caso = QString::fromLatin1(GetParam());
    const Execucao& e = execucao(caso);
    // The budget laws are an opening file: the March run leaves them out (chINICIAL).
    EXPECT_EQ(e.status(QStringLiteral("Orcamento.txt")), caso == QLatin1String("marco") ? "3" : "1");
    EXPECT_EQ(e.status(QStringLiteral("UnidadeOrcamentaria.txt")), "0");
    EXPECT_EQ(e.status(QStringLiteral("Programas.txt")), "0");
    EXPECT_EQ(e.status(QStringLiteral("Acao.txt")), "0");
    EXPECT_EQ(e.status(QStringLiteral("Dotacao.txt")), "1");
}

TEST_P(PlanejamentoGolden, ErrosRegistrados)
{
    const Execucao& e = execucao(QString::fromLatin1(GetParam()));
    ASSERT_EQ(e.erros.size(), std::size(kErros));
    for (std::size_t i = 0; i < std::size(kErros); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e.erros[i].seq, kErros[i].seq);
        EXPECT_EQ(e.erros[i].tipo, QString::fromUtf8(kErros[i].tipo));
        EXPECT_EQ(e.erros[i].id, QString::fromUtf8(kErros[i].id));
        EXPECT_EQ(e.erros[i].erro, QString::fromUtf8(kErros[i].erro));
    }
}

INSTANTIATE_TEST_SUITE_P(Meses, PlanejamentoGolden, testing::Values("janeiro", "marco"));

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// The budget-law file reads the multi-year plan's row: without it nothing is sent, even when
// the guidelines law is there. With a plan whose date is unset and whose law number is not a
// number, the line still goes out with the unset date and 0000, and the log gets one entry:
// the four checks share TIPO and the empty ID, so the first failing one is the one kept.
TEST(Planejamento, OrcamentoSemPlanoOuComDadosInvalidos)
{
    Cenario cenario(QStringLiteral(
        "INSERT INTO PPA_CADASTRO (LEI, DTAPROV, TIPO_LANC, MODULO) VALUES ('45', '2010-07-01', 'NV', 'LDO');"));
    {
        const Execucao e = cenario.executa(QStringLiteral("01"), true, 1, 1);
        EXPECT_EQ(e.status(QStringLiteral("Orcamento.txt")), "3");
        EXPECT_EQ(conteudo(e.caminho(QStringLiteral("Orcamento.txt"))), QByteArray());
        EXPECT_TRUE(e.erros.empty());
    }
    cenario.executaScript(QStringLiteral(
        "DELETE FROM PPA_CADASTRO;"
        "INSERT INTO PPA_CADASTRO (LEI, DTAPROV, TIPO_LANC, MODULO) VALUES ('12/2010', NULL, 'NV', 'PPA');"));
    {
        const Execucao e = cenario.executa(QStringLiteral("01"), true, 1, 1);
        EXPECT_EQ(e.status(QStringLiteral("Orcamento.txt")), "0");
        EXPECT_EQ(conteudo(e.caminho(QStringLiteral("Orcamento.txt"))),
                  QByteArray("000000" "2011" "30121899" "00002011" "30121899" "00002011" "000000" "\r\n"));
        ASSERT_EQ(e.erros.size(), 1u);
        EXPECT_EQ(e.erros[0].seq, 1);
        EXPECT_EQ(e.erros[0].tipo, "PPA/LDO");
        EXPECT_EQ(e.erros[0].id, "");
        EXPECT_EQ(e.erros[0].erro, QStringLiteral("DATA DA APROVAÇÃO DO PPA INVALIDA"));
        EXPECT_EQ(e.erros[0].solucao, "INFORME NO MODULO PPA/LDO MENU PROGRAMAS DO PPA, LEI DO PPA");
    }
}

}  // namespace

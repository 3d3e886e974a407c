// The self-check of a month's files: silent on what the run wrote, and one problem, with its
// file, line, field and record, for each kind of damage done to a copy.

#include "ExecucaoCompletaBase.h"

#include "export/Conferencia.h"
#include "support/ExecucaoTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace virer::teste::completa {
namespace {

using exporta::ProblemaConferencia;
using exporta::ResultadoConferencia;

QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Offset of the first byte of a line (1-based) in the file.
qsizetype inicioDaLinha(const QByteArray& b, int linha)
{
    qsizetype p = 0;
    for (int i = 1; i < linha; ++i)
        p = b.indexOf("\r\n", p) + 2;
    return p;
}

TEST(Conferencia, SaidaDaExecucaoSemProblemas)
{
    const ExecucaoCompleta& e = execucaoCompleta();
    const ResultadoConferencia r = exporta::confereArquivos(e.pasta(), QStringLiteral("201001"), 3, 2011);
    for (const ProblemaConferencia& p : r.problemas)
        ADD_FAILURE() << p.arquivo.toStdString() << " line " << p.linha << " " << p.campo.toStdString() << ": "
                      << p.descricao.toStdString();
    EXPECT_TRUE(r.ok());
    ASSERT_EQ(r.arquivos.size(), 44u);
    for (const exporta::ConferenciaArquivo& a : r.arquivos) {
        SCOPED_TRACE(a.arquivo.toStdString());
        EXPECT_TRUE(a.existe);
        EXPECT_EQ(a.linhas, le(e.pasta() + a.arquivo).count("\r\n"));
        EXPECT_GT(a.linhas, 0);  // the fixture has rows for every file
        EXPECT_EQ(a.problemas, 0);
    }
}

// One damage per kind, each in a file of its own. Positions are the court's 1-based columns.
struct Dano {
    const char* arquivo;
    std::function<void(QByteArray&)> aplica;
    qint64 linha;          // expected line of the problem (0: the file)
    const char* campo;     // expected field ("": the line or file as a whole)
    const char* trecho;    // expected part of the description
};

void substitui(QByteArray& b, int linha, int coluna, const QByteArray& texto)
{
    b.replace(inicioDaLinha(b, linha) + coluna - 1, texto.size(), texto);
}

const Dano kDanos[] = {
    // Decrees: line 1 one byte short (its last blank of the unit code removed).
    {"Decretos.txt", [](QByteArray& b) { b.remove(inicioDaLinha(b, 1) + 31, 1); }, 1, "",
     "linha com 31 caracteres; o layout tem 32"},
    // Commitments: a letter inside the commitment number (columns 54 to 60) of line 2.
    {"Empenhos.txt", [](QByteArray& b) { substitui(b, 2, 58, "A"); }, 2, "NEMPG", "\"0000A16\""},
    // Liquidations: 31 February as the liquidation date (columns 30 to 37).
    {"Liquidacao.txt", [](QByteArray& b) { substitui(b, 1, 30, "31022011"); }, 1, "DATAE", "\"31022011\""},
    // Appropriations: a decimal point in the amount (columns 41 to 56).
    {"Dotacao.txt", [](QByteArray& b) { substitui(b, 1, 41, "0000000001234.50"); }, 1, "DOTAC",
     "\"0000000001234.50\""},
    // Actions: a byte Windows-1252 does not define, inside the name.
    {"Acao.txt", [](QByteArray& b) { substitui(b, 1, 13, QByteArray(1, char(0x81))); }, 1, "NOME",
     "byte 0x81 fora do Windows-1252 na coluna 13"},
    // Programmes: a line feed left inside the name, in place of the blank at column 17.
    {"Programas.txt", [](QByteArray& b) { substitui(b, 1, 17, "\n"); }, 1, "NOME",
     "quebra de linha solta na coluna 17"},
};

TEST(Conferencia, CadaDanoApontadoComArquivoLinhaECampo)
{
    const ExecucaoCompleta& e = execucaoCompleta();
    QTemporaryDir copia;
    ASSERT_TRUE(copia.isValid());
    const QString pasta = copia.path() + QLatin1Char('/');
    for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos())
        ASSERT_TRUE(QFile::copy(e.caminho(d.nome), pasta + e.prefixo() + d.nome));

    for (const Dano& d : kDanos) {
        const QString caminho = pasta + e.prefixo() + QLatin1String(d.arquivo);
        QByteArray b = le(caminho);
        const QByteArray original = b;
        d.aplica(b);
        ASSERT_NE(b, original) << d.arquivo;
        grava(caminho, b);
    }
    ASSERT_TRUE(QFile::remove(pasta + e.prefixo() + QStringLiteral("Fornecedores.txt")));

    const ResultadoConferencia r = exporta::confereArquivos(pasta, QStringLiteral("201001"), 3, 2011);
    EXPECT_FALSE(r.ok());

    // Exactly one problem per damage, none elsewhere.
    if (r.problemas.size() != std::size(kDanos) + 1) {
        for (const ProblemaConferencia& p : r.problemas)
            ADD_FAILURE() << p.arquivo.toStdString() << ", line " << p.linha << ", field " << p.campo.toStdString()
                          << ": " << p.descricao.toStdString();
    }
    for (const Dano& d : kDanos) {
        SCOPED_TRACE(d.arquivo);
        const QString nome = e.prefixo() + QLatin1String(d.arquivo);
        int achados = 0;
        for (const ProblemaConferencia& p : r.problemas) {
            if (p.arquivo != nome)
                continue;
            ++achados;
            EXPECT_EQ(p.linha, d.linha);
            EXPECT_EQ(p.campo, QString::fromUtf8(d.campo));
            EXPECT_TRUE(p.descricao.contains(QString::fromUtf8(d.trecho))) << p.descricao.toStdString();
        }
        EXPECT_EQ(achados, 1);
    }

    const QString fornecedores = e.prefixo() + QStringLiteral("Fornecedores.txt");
    bool faltaApontada = false;
    for (const ProblemaConferencia& p : r.problemas)
        if (p.arquivo == fornecedores)
            faltaApontada = p.linha == 0 && p.descricao == QStringLiteral("arquivo não encontrado");
    EXPECT_TRUE(faltaApontada);

    // The per-file summary agrees: the damaged files have one problem each, the rest none.
    for (const exporta::ConferenciaArquivo& a : r.arquivos) {
        bool danificado = a.arquivo == fornecedores;
        for (const Dano& d : kDanos)
            danificado = danificado || a.arquivo == e.prefixo() + QLatin1String(d.arquivo);
        EXPECT_EQ(a.problemas, danificado ? 1 : 0) << a.arquivo.toStdString();
        EXPECT_EQ(a.existe, a.arquivo != fornecedores);
    }
}


// ---- one field at a time ----------------------------------------------------------------------

const exporta::DefinicaoArquivo& definicao(const char* nome)
{
    for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos())
        if (d.nome == QLatin1String(nome))
            return d;
    throw std::invalid_argument(nome);
}

// 0-based column where a field of the layout begins (its first occurrence).
int inicioDoCampo(const exporta::Layout& layout, const char* campo)
{
    int pos = 0;
    for (const exporta::Campo& c : layout.campos()) {
        if (QLatin1String(c.nome) == QLatin1String(campo))
            return pos;
        pos += c.largura;
    }
    throw std::invalid_argument(campo);
}

const char* const kAtividade = "MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA DESPESA, ATIVIDADE";
const char* const kLiquidacao = "MODULO CONTAS, NA LIQUIDACAO DO EMPENHO (NOTA FISCAL)";
const char* const kEmpenho = "MODULO CONTAS, NO EMPENHO";

// One damage to one field of a line the run wrote, and the one problem it must give: the
// field, the whole description and the record to correct, named as the error log names it.
struct CasoCampo {
    const char* arquivo;
    int linha;
    const char* campo;      // the field damaged (its first occurrence in the layout)
    int dentro;             // characters into the field
    QByteArray texto;       // written there
    const char* descricao;  // nullptr: the line still passes
    const char* tipo;       // "": no record named
    const char* chave;
    const char* onde;
};

const CasoCampo kCasosCampo[] = {
    // Dates: a real day in ddmmyyyy; the invoice's may be left blank with the whole invoice.
    {"Liquidacao.txt", 1, "data da nota", 0, "30022011",
     "data inválida \"30022011\" (posição 65); a data é ddmmaaaa, um dia que exista ou em branco", "LIQUIDACAO",
     "EMPENHO: 15 SUB: 0", kLiquidacao},
    {"Liquidacao.txt", 1, "data da nota", 0, "19/03/11",
     "data inválida \"19/03/11\" (posição 65); a data é ddmmaaaa, um dia que exista ou em branco", "LIQUIDACAO",
     "EMPENHO: 15 SUB: 0", kLiquidacao},
    {"Liquidacao.txt", 1, "DATAE", 0, "29022011",
     "data inválida \"29022011\" (posição 30); a data é ddmmaaaa, um dia que exista", "LIQUIDACAO",
     "EMPENHO: 15 SUB: 0", kLiquidacao},
    {"Liquidacao.txt", 1, "numero da nota", 0, QByteArray(35, ' '), nullptr, "", "", ""},
    {"Orcamento.txt", 1, "DTVIGENCIA_PPA", 0, "00000000",
     "data inválida \"00000000\" (posição 11); a data é ddmmaaaa, um dia que exista", "PPA/LDO", "",
     "MODULO PPA/LDO MENU PROGRAMAS DO PPA, LEI DO PPA, E MENU PROGRAMAS DA LDO, LEI DA LDO"},
    // Numbers: digits only, an optional one blank as a whole; the key read without its zeros.
    {"Liquidacao.txt", 1, "numero da nota", 12, "A",
     "campo numérico (ou em branco) com \"000000000000A23\" (posição 38)", "LIQUIDACAO", "EMPENHO: 15 SUB: 0",
     kLiquidacao},
    {"Liquidacao.txt", 1, "numero da nota", 0, "  ",
     "campo numérico (ou em branco) com \"  0000000000123\" (posição 38)", "LIQUIDACAO", "EMPENHO: 15 SUB: 0",
     kLiquidacao},
    {"CadastroContas.txt", 1, "CONTA", 8, "B", "campo numérico com \"00000012B456\" (posição 7)",
     "CADASTRO DE CONTA BANCARIA", "12B456", "MODULO CONTAS MENU CONTAS CORRENTES, MANUTENCAO"},
    {"RelacionamentoCCorrenteFontePagadora.txt", 1, "FONCODIGO", 0, " ",
     "número alinhado à esquerda (dígitos seguidos de brancos) com \" 2\" (posição 19)", "CADASTRO DE CONTA BANCARIA",
     "123456", "MODULO CONTAS MENU CONTAS CORRENTES, MANUTENCAO"},
    // Codes: one of the court's list.
    {"Empenhos.txt", 1, "tipo de empenho", 0, "9",
     "código \"9\" (posição 61) fora da lista do tribunal (1, 2, 3)", "EMPENHOS", "EMPENHO: 15", kEmpenho},
    {"Empenhos.txt", 1, "modalidade da licitacao", 0, "07",
     "código \"07\" (posição 43) fora da lista do tribunal (00, 01, 02, 03, 04, 05, 09)", "EMPENHOS", "EMPENHO: 15",
     kEmpenho},
    {"Acao.txt", 1, "TIPO", 0, "3", "código \"3\" (posição 81) fora da lista do tribunal (0, 1, 2)", "ACAO", "1001",
     kAtividade},
    // A value of the run's own form: only where it is kept.
    {"UnidadeOrcamentaria.txt", 1, "cbAto", 0, "9",
     "código \"9\" (posição 133) fora da lista do tribunal (1, 2, 3, 4)", "", "",
     "NESSE MÓDULO, JANELA \"GERAR ARQUIVOS\" (DADOS DO SECRETÁRIO)"},
    // Amounts: a control character inside one is the amount's problem, said once.
    {"Dotacao.txt", 1, "DOTAC", 10, "\t",
     "valor fora da forma 0000000000000,00: \"0000000001<TAB>00,00\" (posição 41)", "DOTACAO",
     "20101.12.361.0001.1001 4.4.90.51", "MODULO CONTAS, NA FICHA DA DESPESA DESSA DOTACAO"},
    // Control characters are in the code page but no text; five bytes are outside it.
    {"Acao.txt", 1, "NOME", 13, "\t", "caractere de controle TAB (0x09) na coluna 24; um campo de texto não o aceita",
     "ACAO", "1001", kAtividade},
    {"Acao.txt", 1, "NOME", 13, "\x01", "caractere de controle 0x01 na coluna 24; um campo de texto não o aceita",
     "ACAO", "1001", kAtividade},
    {"Programas.txt", 1, "OBJETIVOS", 0, "\x7f",
     "caractere de controle DEL (0x7f) na coluna 81; um campo de texto não o aceita", "PROGRAMAS", "0001",
     "MODULO PPA/LDO MENU CADASTRO, TABELA DE PROGRAMAS"},
    {"Acao.txt", 1, "NOME", 13, "\x8d", "byte 0x8d fora do Windows-1252 na coluna 24", "ACAO", "1001", kAtividade},
    {"Acao.txt", 1, "NOME", 13, "\x80", nullptr, "", "", ""},  // the euro sign is in the code page
};

TEST(Conferencia, CadaTipoDeCampoComSuaMensagemESeuRegistro)
{
    const ExecucaoCompleta& e = execucaoCompleta();
    for (const CasoCampo& c : kCasosCampo) {
        SCOPED_TRACE(std::string(c.arquivo) + " " + c.campo + " <- " + c.texto.toStdString());
        const exporta::DefinicaoArquivo& def = definicao(c.arquivo);
        QByteArray b = le(e.caminho(def.nome));
        ASSERT_FALSE(b.isEmpty());
        const QByteArray original = b;
        b.replace(inicioDaLinha(b, c.linha) + inicioDoCampo(def.layout, c.campo) + c.dentro, c.texto.size(), c.texto);
        ASSERT_NE(b, original);
        ASSERT_EQ(b.size(), original.size());

        exporta::ConferenciaArquivo resumo;
        std::vector<ProblemaConferencia> problemas;
        exporta::confereConteudo(b, def, def.nome, resumo, problemas, 20);
        if (c.descricao == nullptr) {
            for (const ProblemaConferencia& p : problemas)
                ADD_FAILURE() << p.campo.toStdString() << ": " << p.mensagem().toStdString();
            continue;
        }
        ASSERT_EQ(problemas.size(), 1u);
        const ProblemaConferencia& p = problemas[0];
        EXPECT_EQ(p.linha, c.linha);
        EXPECT_EQ(p.campo, QLatin1String(c.campo));
        EXPECT_EQ(p.descricao, QString::fromUtf8(c.descricao));
        EXPECT_EQ(p.tipo, QString::fromUtf8(c.tipo));
        EXPECT_EQ(p.chave, QString::fromUtf8(c.chave));
        EXPECT_EQ(p.onde, QString::fromUtf8(c.onde));
        EXPECT_EQ(resumo.problemas, 1);
    }
}

// End to end on a database: an action's name with a TAB and a bank account number with letters
// go through the run into the files; the self-check names each record by its key and the place
// of the suite where the clerk corrects it.
TEST(Conferencia, DadosRuinsDaBaseApontamRegistroELugar)
{
    QFile dados(pastaEsperada() + QStringLiteral("dados.sql"));
    ASSERT_TRUE(dados.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(dados.readAll())
        + QStringLiteral("\nUPDATE TABPROJATIV SET NOME = 'Construção de' || ASCII_CHAR(9) || 'Escolas' "
                         "WHERE PROJATIV = '1001';\n"
                         "UPDATE DESCON SET CONTA = '12B45-6' WHERE CONTA = '12345-6';\n");
    InstalacaoTeste instalacao(2011, script);
    QTemporaryDir saida;
    ASSERT_TRUE(saida.isValid());
    const QString pasta = saida.path() + QLatin1Char('/');
    const ExecucaoTeste r = executaGeracao(instalacao,
                                           {.mes = QStringLiteral("03"),
                                            .pasta = pasta,
                                            .parametros = {{QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("4121")},
                                                           {QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("2121")}}});
    ASSERT_EQ(r.status(QStringLiteral("Acao.txt")), QStringLiteral("1"));
    ASSERT_FALSE(r.status(QStringLiteral("CadastroContas.txt")).isEmpty());

    const ResultadoConferencia c = exporta::confereArquivos(pasta, QStringLiteral("201001"), 3, 2011);
    auto problemasDe = [&](const char* arquivo) {
        std::vector<ProblemaConferencia> achados;
        for (const ProblemaConferencia& p : c.problemas)
            if (p.arquivo == QStringLiteral("201001032011") + QLatin1String(arquivo))
                achados.push_back(p);
        return achados;
    };

    const std::vector<ProblemaConferencia> acao = problemasDe("Acao.txt");
    ASSERT_EQ(acao.size(), 1u);
    EXPECT_EQ(acao[0].linha, 1);
    EXPECT_EQ(acao[0].campo, QStringLiteral("NOME"));
    EXPECT_EQ(acao[0].mensagem(),
              QStringLiteral("caractere de controle TAB (0x09) na coluna 24; um campo de texto não o aceita; registro "
                             "ACAO, chave 1001; onde corrigir: MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA "
                             "DESPESA, ATIVIDADE"));

    const std::vector<ProblemaConferencia> contas = problemasDe("CadastroContas.txt");
    ASSERT_FALSE(contas.empty());
    for (const ProblemaConferencia& p : contas) {
        SCOPED_TRACE(p.mensagem().toStdString());
        EXPECT_EQ(p.campo, QStringLiteral("CONTA"));
        EXPECT_EQ(p.tipo, QStringLiteral("CADASTRO DE CONTA BANCARIA"));
        EXPECT_EQ(p.chave, QStringLiteral("12B456"));
        EXPECT_TRUE(p.mensagem().endsWith(QStringLiteral(
            "; registro CADASTRO DE CONTA BANCARIA, chave 12B456; onde corrigir: MODULO CONTAS MENU CONTAS CORRENTES, "
            "MANUTENCAO")));
    }
    EXPECT_EQ(contas[0].descricao, QStringLiteral("campo numérico com \"00000012B456\" (posição 7)"));
}

}  // namespace
}  // namespace virer::teste::completa

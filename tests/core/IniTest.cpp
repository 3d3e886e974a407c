#include "core/Ini.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <ostream>

using virer::ArquivoIni;

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class IniTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString caminho(const QString& nome = QStringLiteral("teste.ini")) const { return dir.filePath(nome); }

    void escreve(const QByteArray& bytes, const QString& nome = QStringLiteral("teste.ini")) const
    {
        QFile f(caminho(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray conteudo(const QString& nome = QStringLiteral("teste.ini")) const
    {
        QFile f(caminho(nome));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }
};

struct CasoLeitura {
    const char* descricao;
    QByteArray arquivo;
    const char* secao;
    const char* chave;
    QString esperado;
};

TEST_F(IniTest, LeComoOWindows)
{
    const CasoLeitura casos[] = {
        {"section and key ignore case", "[pcepb]\r\ncaminho=C:\\Saida\r\n", "PCEPB", "CAMINHO", "C:\\Saida"},
        {"blanks around name and value dropped", "  [ PCEPB ]  \r\n  NOME  =   Maria  da Silva   \r\n",
         "PCEPB", "NOME", "Maria  da Silva"},
        {"tabs around the value dropped", "[S]\r\nK=\t valor\t\r\n", "S", "K", "valor"},
        {"double quotes around the value dropped", "[S]\r\nK= \"C:\\Program Files\\ed.exe\" \r\n", "S", "K",
         "C:\\Program Files\\ed.exe"},
        {"single quotes around the value dropped", "[S]\r\nK='x y'\r\n", "S", "K", "x y"},
        {"unmatched quotes kept", "[S]\r\nK=\"x'\r\n", "S", "K", "\"x'"},
        {"a lone quote kept", "[S]\r\nK=\"\r\n", "S", "K", "\""},
        {"value holds an equals sign", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
        {"empty value", "[S]\r\nK=\r\nL=1\r\n", "S", "K", ""},
        {"key of another section not seen", "[A]\r\nK=1\r\n[B]\r\nL=2\r\n", "B", "K", ""},
        {"first matching section wins", "[S]\r\nK=1\r\n[T]\r\n[s]\r\nK=2\r\nL=3\r\n", "S", "K", "1"},
        {"later duplicate section ignored", "[S]\r\nK=1\r\n[T]\r\n[s]\r\nL=3\r\n", "S", "L", ""},
        {"first matching key wins", "[S]\r\nK=1\r\nk=2\r\n", "S", "K", "1"},
        {"keys before the first section belong to none", "K=0\r\n[S]\r\nL=1\r\n", "S", "K", ""},
        {"comment line skipped", "[S]\r\n;K=1\r\n K=2\r\n", "S", "K", "2"},
        {"malformed lines skipped", "[S]\r\nlixo sem igual\r\n=sem chave\r\n[quebrada\r\nK=4\r\n", "S", "K", "4"},
        {"LF line ends", "[S]\nA=1\nK=2\n", "S", "K", "2"},
        {"CR line ends", "[S]\rA=1\rK=2", "S", "K", "2"},
        {"last line without line end", "[S]\r\nK=fim", "S", "K", "fim"},
        {"section name with blanks", "[Minha Secao]\r\nK=1\r\n", "minha secao", "K", "1"},
        {"Windows-1252 value", "[S]\r\nK=Jo\xC3o Concei\xE7\xE3o \x80\r\n", "S", "K",
         QString::fromUtf8("Jo\u00C3o Concei\u00E7\u00E3o \u20AC")},
        {"Windows-1252 key", "[S]\r\nA\xC7\xC3O=1\r\n", "S", "a\xC3\xA7\xC3\xA3o", "1"},
    };
    for (const auto& c : casos) {
        escreve(c.arquivo);
        EXPECT_EQ(ArquivoIni(caminho()).le(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave)), c.esperado)
            << c.descricao;
    }
}

TEST_F(IniTest, AusenteDaOPadraoEPresenteVazioNao)
{
    escreve("[S]\r\nVAZIO=\r\n");
    const ArquivoIni ini(caminho());
    EXPECT_EQ(ini.le("S", "FALTA", "padrao"), "padrao");
    EXPECT_EQ(ini.le("OUTRA", "VAZIO", "padrao"), "padrao");
    EXPECT_EQ(ini.le("S", "VAZIO", "padrao"), "");
    EXPECT_TRUE(ini.contem("s", "vazio"));
    EXPECT_FALSE(ini.contem("S", "FALTA"));
}

TEST_F(IniTest, ArquivoAusenteOuIlegivelLeVazio)
{
    const ArquivoIni ausente(caminho("nao_existe.ini"));
    EXPECT_EQ(ausente.le("S", "K"), "");
    EXPECT_EQ(ausente.le("S", "K", "p"), "p");
    EXPECT_TRUE(ausente.leSecao("S").pares().empty());
    EXPECT_TRUE(ausente.secoes().isEmpty());

    // A folder where the file should be cannot be read as one.
    ASSERT_TRUE(QDir(dir.path()).mkdir("pasta.ini"));
    const ArquivoIni pasta(caminho("pasta.ini"));
    EXPECT_EQ(pasta.le("S", "K"), "");
    EXPECT_TRUE(pasta.secoes().isEmpty());
    EXPECT_FALSE(pasta.grava("S", "K", "1"));
}

TEST_F(IniTest, LeSecaoInteiraEListaSecoes)
{
    escreve("; cabeçalho\r\n[ZORV]\r\nAno=2011\r\nServidor=srv01\r\nano=1999\r\n[Outra]\r\nX=1\r\n[zorv]\r\nDLL=y\r\n");
    const virer::SecaoIni s = ArquivoIni(caminho()).leSecao("zorv");
    ASSERT_EQ(s.pares().size(), 2u);
    EXPECT_EQ(s.pares()[0].first, "Ano");
    EXPECT_EQ(s.valor("ANO"), "2011");
    EXPECT_EQ(s.valor("servidor"), "srv01");
    EXPECT_EQ(s.valor("DLL", "nada"), "nada");
    EXPECT_EQ(ArquivoIni(caminho()).secoes(), (QStringList{"ZORV", "Outra"}));
}

TEST_F(IniTest, PrimeiraGravacaoCriaArquivoESecaoComOValorComoDigitado)
{
    const ArquivoIni ini(caminho("novo.ini"));
    ASSERT_TRUE(ini.grava("PCEPB", "CAMINHO", "  C:\\Saída\\ "));
    EXPECT_EQ(conteudo("novo.ini"), QByteArray("[PCEPB]\r\nCAMINHO=  C:\\Sa\xED" "da\\ \r\n"));
    // Reading drops the blanks, as Windows does.
    EXPECT_EQ(ini.le("PCEPB", "CAMINHO"), QString::fromUtf8("C:\\Saída\\"));
}

TEST_F(IniTest, GravacaoPreservaOResto)
{
    const QByteArray original =
        "; parametros do modulo\r\n"
        "[PCEPB]\r\n"
        "Nome=Antigo\r\n"
        "  ; comentario dentro\r\n"
        "CPF=123\r\n"
        "\r\n"
        "[VIRER]\r\n"
        "PNLERRO=35\r\n"
        "linha sem igual\r\n";

    struct Caso {
        const char* descricao;
        const char* secao;
        const char* chave;
        const char* valor;
        QByteArray esperado;
    };
    const Caso casos[] = {
        {"existing key replaced in place, other spelling", "pcepb", "NOME", "Novo",
         "; parametros do modulo\r\n[PCEPB]\r\nNOME=Novo\r\n  ; comentario dentro\r\nCPF=123\r\n\r\n"
         "[VIRER]\r\nPNLERRO=35\r\nlinha sem igual\r\n"},
        {"new key goes at the end of its section, before the blank line", "PCEPB", "UNIDADE", "201001",
         "; parametros do modulo\r\n[PCEPB]\r\nNome=Antigo\r\n  ; comentario dentro\r\nCPF=123\r\nUNIDADE=201001\r\n\r\n"
         "[VIRER]\r\nPNLERRO=35\r\nlinha sem igual\r\n"},
        {"new key in the last section", "VIRER", "X", "1",
         "; parametros do modulo\r\n[PCEPB]\r\nNome=Antigo\r\n  ; comentario dentro\r\nCPF=123\r\n\r\n"
         "[VIRER]\r\nPNLERRO=35\r\nlinha sem igual\r\nX=1\r\n"},
        {"new section appended", "NOVA", "K", "v",
         "; parametros do modulo\r\n[PCEPB]\r\nNome=Antigo\r\n  ; comentario dentro\r\nCPF=123\r\n\r\n"
         "[VIRER]\r\nPNLERRO=35\r\nlinha sem igual\r\n[NOVA]\r\nK=v\r\n"},
        {"empty value written", "VIRER", "PNLERRO", "",
         "; parametros do modulo\r\n[PCEPB]\r\nNome=Antigo\r\n  ; comentario dentro\r\nCPF=123\r\n\r\n"
         "[VIRER]\r\nPNLERRO=\r\nlinha sem igual\r\n"},
    };
    for (const auto& c : casos) {
        escreve(original);
        ASSERT_TRUE(ArquivoIni(caminho()).grava(c.secao, c.chave, c.valor)) << c.descricao;
        EXPECT_EQ(conteudo(), c.esperado) << c.descricao;
    }
}

TEST_F(IniTest, GravacaoPoeCrLfEmArquivoDeOutroFormato)
{
    escreve("[S]\nA=1\nB=2");  // LF ends, last line without one
    ASSERT_TRUE(ArquivoIni(caminho()).grava("T", "C", "3"));
    EXPECT_EQ(conteudo(), QByteArray("[S]\r\nA=1\r\nB=2\r\n[T]\r\nC=3\r\n"));
}

TEST_F(IniTest, BytesNaoAsciiSobrevivemAIdaEVolta)
{
    // Every byte, the five cp1252 leaves undefined included.
    const QByteArray valor = "Jo\xC3o \x80\x81\x8D\x8F\x90\x9D\xFF\xA0x";
    const QByteArray outraLinha = "; coment\xE1rio \x81\r\n";
    escreve(outraLinha + "[S]\r\nNOME=" + valor + "\r\n");

    const ArquivoIni ini(caminho());
    const QString lido = ini.le("S", "NOME");
    EXPECT_EQ(lido.size(), valor.size());
    ASSERT_TRUE(ini.grava("S", "OUTRA", "x"));  // untouched lines keep their bytes
    EXPECT_EQ(conteudo(), outraLinha + "[S]\r\nNOME=" + valor + "\r\nOUTRA=x\r\n");
    ASSERT_TRUE(ini.grava("S", "NOME", lido));  // the value read writes back the same bytes
    EXPECT_EQ(conteudo(), outraLinha + "[S]\r\nNOME=" + valor + "\r\nOUTRA=x\r\n");
}

TEST_F(IniTest, QuebraDeLinhaNoValorNaoCriaOutraChave)
{
    const ArquivoIni ini(caminho());
    ASSERT_TRUE(ini.grava("S", "NOME", "Maria\r\n[S]\nNOME=Invasor"));
    EXPECT_EQ(ini.le("S", "NOME"), "Maria  [S] NOME=Invasor");
    EXPECT_EQ(ini.secoes(), QStringList{"S"});
}

TEST_F(IniTest, NadaEmCache)
{
    const ArquivoIni ini(caminho());
    ASSERT_TRUE(ini.grava("S", "K", "1"));
    EXPECT_EQ(ini.le("S", "K"), "1");
    escreve("[S]\r\nK=2\r\n");  // another program changes the file
    EXPECT_EQ(ini.le("S", "K"), "2");
    ASSERT_TRUE(ArquivoIni(caminho()).grava("S", "K", "3"));  // another writer
    EXPECT_EQ(ini.le("S", "K"), "3");
    ASSERT_TRUE(ini.grava("S", "L", "4"));  // a write keeps what the other writer wrote
    EXPECT_EQ(ini.le("S", "K"), "3");
}

TEST_F(IniTest, FalhaDeGravacaoDeixaOArquivoComoEstava)
{
    EXPECT_FALSE(ArquivoIni(dir.filePath("falta/teste.ini")).grava("S", "K", "1"));
    EXPECT_FALSE(QFile::exists(dir.filePath("falta/teste.ini")));

    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    const QByteArray original = "[S]\r\nK=1\r\nL=2\r\n";
    escreve(original);
    // Unreadable: writing would lose the keys it cannot see.
    ASSERT_TRUE(QFile::setPermissions(caminho(), QFileDevice::WriteOwner));
    EXPECT_FALSE(ArquivoIni(caminho()).grava("S", "K", "9"));
    ASSERT_TRUE(QFile::setPermissions(caminho(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(conteudo(), original);
    // A folder that takes no new file: the temporary file cannot be made, the original stays.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool gravou = ArquivoIni(caminho()).grava("S", "K", "9");
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner));
    EXPECT_FALSE(gravou);
    EXPECT_EQ(conteudo(), original);
}

}  // namespace

/*
 * Checks that ArquivoIni reads INI files by the rules Windows uses for letter case, blanks,
 * quotes, line ends and Windows-1252 bytes, and that a write changes only the line or section it
 * touches. Each test puts raw bytes in a fresh temporary folder through the fixture, calls le,
 * leSecao, secoes, contem or grava, and compares the value returned or the file's exact bytes. An
 * unreadable file makes every read throw ErroLeituraIni naming the file and the cause. A refused
 * write returns false and leaves the old bytes in place. No object keeps the file's content
 * between calls.
 */
#include "core/Ini.h"

#include "support/ContaSubstituicoes.h"
#include "support/DiscoRecusa.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <functional>
#include <ostream>

using virer::ArquivoIni;

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Each test gets its own QTemporaryDir, which is removed with the fixture, so files never pass
// from one test to the next. Every helper defaults to teste.ini inside it.
class IniTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString caminho(const QString& nome = QStringLiteral("teste.ini")) const { return dir.filePath(nome); }

    // A failed ASSERT_TRUE here returns only from this void helper, not from the test. A test
    // whose file could not be written goes on and fails later, on the content. The QFile closes
    // when it leaves scope, so the bytes are on disk before the next read.
    void escreve(const QByteArray& bytes, const QString& nome = QStringLiteral("teste.ini")) const
    {
        QFile f(caminho(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // This returns an empty array when the file cannot be opened, so a missing file and an empty
    // one compare alike.
    QByteArray conteudo(const QString& nome = QStringLiteral("teste.ini")) const
    {
        QFile f(caminho(nome));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }
};

// One read case holds the file's raw bytes, the section and key asked as UTF-8 text, and the value
// le must return.
struct CasoLeitura {
    const char* descricao;
    QByteArray arquivo;
    const char* secao;
    const char* chave;
    QString esperado;
};

TEST_F(IniTest, LeComoOWindows)
{
    // Worked example, the blanks case: the line "  NOME  =   Maria  da Silva   " reads as "Maria
    // da Silva". The blanks around the value go, but the double blank inside it stays. In the
    // Windows-1252 case the byte 0x80 reads as the euro sign, as the expected string shows.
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
        // escreve opens the file WriteOnly, which truncates it, so each case reads only its own
        // bytes and none are left over from the case before.
        escreve(c.arquivo);
        // The key is asked as UTF-8 in lower case. In the Windows-1252 key case, the lower-case
        // UTF-8 key still matches the upper-case key stored as single bytes, so the
        // case-insensitive match reaches beyond ASCII.
        EXPECT_EQ(ArquivoIni(caminho()).le(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave)), c.esperado)
            << c.descricao;
    }
}

TEST_F(IniTest, AusenteDaOPadraoEPresenteVazioNao)
{
    // VAZIO is present with nothing after the equals sign and FALTA is absent. The default comes
    // back only for an absent key or section, never for a present empty value.
    escreve("[S]\r\nVAZIO=\r\n");
    const ArquivoIni ini(caminho());
    EXPECT_EQ(ini.le("S", "FALTA", "padrao"), "padrao");
    EXPECT_EQ(ini.le("OUTRA", "VAZIO", "padrao"), "padrao");
    EXPECT_EQ(ini.le("S", "VAZIO", "padrao"), "");
    EXPECT_TRUE(ini.contem("s", "vazio"));
    EXPECT_FALSE(ini.contem("S", "FALTA"));
}

TEST_F(IniTest, ArquivoAusenteLeVazio)
{
    // A file that does not exist is not an error. Reads give empty text or the default, and none
    // of them throws, unlike the unreadable files below.
    const ArquivoIni ausente(caminho("nao_existe.ini"));
    EXPECT_EQ(ausente.le("S", "K"), "");
    EXPECT_EQ(ausente.le("S", "K", "p"), "p");
    EXPECT_TRUE(ausente.leSecao("S").pares().empty());
    EXPECT_TRUE(ausente.secoes().isEmpty());
    EXPECT_FALSE(ausente.contem("S", "K"));
}

// A file that is there but cannot be read is not an empty one: its keys are unknown, and the
// clerk reads which file and why.
TEST_F(IniTest, ArquivoQueNaoSePodeLerDizQualEPorque)
{
    struct Caso {
        const char* descricao;
        const char* nome;
        std::function<void()> prepara;
        QString motivo;
        bool soSemRoot;
    };
    const Caso casos[] = {
        {"a folder in its place", "pasta.ini", [&] { QDir(dir.path()).mkdir("pasta.ini"); },
         QStringLiteral("há uma pasta com esse nome no lugar do arquivo; renomeie ou remova a pasta e coloque o "
                        "arquivo no lugar dela"),
         false},
        {"no read permission", "fechado.ini",
         [&] {
             escreve("[S]\r\nK=1\r\n", "fechado.ini");
             // Leaving only WriteOwner takes read permission away from the owner, so the file
             // exists but opening it for reading fails.
             QFile::setPermissions(caminho("fechado.ini"), QFileDevice::WriteOwner);
         },
         QStringLiteral("esta conta não tem permissão para ler o arquivo; peça ao administrador que lhe dê essa "
                        "permissão"),
         true},
    };
    for (const Caso& c : casos) {
        if (c.soSemRoot && geteuid() == 0)
            continue;  // permissions do not stop root
        c.prepara();
        const ArquivoIni ini(caminho(c.nome));
        // The full text wraps the case's cause with the path, while motivo() must return the cause
        // alone, without that wrapping.
        const QString texto = QStringLiteral("Não foi possível ler o arquivo %1: %2.").arg(caminho(c.nome), c.motivo);
        // Every reading entry point must throw, contem and secoes included, so no caller can take
        // an unreadable file for an empty one.
        const std::function<void()> leituras[] = {
            [&] { ini.le("S", "K"); }, [&] { ini.leSecao("S"); }, [&] { ini.secoes(); }, [&] { ini.contem("S", "K"); }};
        for (const auto& leitura : leituras) {
            try {
                leitura();
                ADD_FAILURE() << c.descricao << ": read as empty";
            } catch (const virer::ErroLeituraIni& e) {
                EXPECT_EQ(e.texto(), texto) << c.descricao;
                EXPECT_EQ(e.motivo(), c.motivo) << c.descricao;
            }
        }
        // Nor is it replaced: its other keys would be lost.
        QString motivo;
        // grava does not throw here. It returns false and puts into its out parameter the same
        // text the readers throw.
        EXPECT_FALSE(ini.grava("S", "K", "2", &motivo)) << c.descricao;
        EXPECT_EQ(motivo, texto) << c.descricao;
    }
}

TEST_F(IniTest, LeSecaoInteiraEListaSecoes)
{
    // Worked example: ZORV appears twice under different spellings, and ano appears twice in the
    // first one. leSecao("zorv") takes only the first matching section and, inside it, only the
    // first Ano. That leaves two pairs, Ano=2011 and Servidor=srv01, and DLL from the later [zorv]
    // is not seen. secoes keeps each name once, in its first spelling.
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
    // The value is written with its blanks as given, in Windows-1252: í becomes the single byte
    // 0xED. The literal is split after \xED so that "da" is not read as more hex digits.
    ASSERT_TRUE(ini.grava("PCEPB", "CAMINHO", "  C:\\Saída\\ "));
    EXPECT_EQ(conteudo("novo.ini"), QByteArray("[PCEPB]\r\nCAMINHO=  C:\\Sa\xED" "da\\ \r\n"));
    // Reading drops the blanks, as Windows does.
    EXPECT_EQ(ini.le("PCEPB", "CAMINHO"), QString::fromUtf8("C:\\Saída\\"));
}

TEST_F(IniTest, GravacaoPreservaOResto)
{
    // The original holds a comment before the first section, an indented comment, a blank line and
    // a line without an equals sign. Every write below must keep all of them byte for byte.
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
    // Worked example: UNIDADE is new in PCEPB, so it lands right after CPF=123. It goes before the
    // blank line that ends the section, not after it and not next to [VIRER].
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
        // The file is rewritten before each case, so every grava starts from the same original
        // rather than from the previous case's result.
        escreve(original);
        ASSERT_TRUE(ArquivoIni(caminho()).grava(c.secao, c.chave, c.valor)) << c.descricao;
        EXPECT_EQ(conteudo(), c.esperado) << c.descricao;
    }
}

TEST_F(IniTest, GravacaoPoeCrLfEmArquivoDeOutroFormato)
{
    // The file has LF line ends and no end on its last line. The expected bytes show grava turning
    // every line end into CRLF and ending B=2 before it appends [T].
    escreve("[S]\nA=1\nB=2");  // LF ends, last line without one
    ASSERT_TRUE(ArquivoIni(caminho()).grava("T", "C", "3"));
    EXPECT_EQ(conteudo(), QByteArray("[S]\r\nA=1\r\nB=2\r\n[T]\r\nC=3\r\n"));
}

TEST_F(IniTest, BytesNaoAsciiSobrevivemAIdaEVolta)
{
    // Every byte, the five cp1252 leaves undefined included.
    const QByteArray valor = "Jo\xC3o \x80\x81\x8D\x8F\x90\x9D\xFF\xA0x";
    // The comment line outside the section carries non-ASCII bytes too, to check that lines grava
    // does not touch keep their exact bytes.
    const QByteArray outraLinha = "; coment\xE1rio \x81\r\n";
    escreve(outraLinha + "[S]\r\nNOME=" + valor + "\r\n");

    const ArquivoIni ini(caminho());
    const QString lido = ini.le("S", "NOME");
    // Each byte reads as exactly one character, the bytes cp1252 leaves undefined included, so the
    // length of the text equals the byte count.
    EXPECT_EQ(lido.size(), valor.size());
    ASSERT_TRUE(ini.grava("S", "OUTRA", "x"));  // untouched lines keep their bytes
    EXPECT_EQ(conteudo(), outraLinha + "[S]\r\nNOME=" + valor + "\r\nOUTRA=x\r\n");
    // Writing back the QString that was read must give the original bytes, so the mapping from
    // byte to character goes both ways for every byte.
    ASSERT_TRUE(ini.grava("S", "NOME", lido));  // the value read writes back the same bytes
    EXPECT_EQ(conteudo(), outraLinha + "[S]\r\nNOME=" + valor + "\r\nOUTRA=x\r\n");
}

TEST_F(IniTest, QuebraDeLinhaNoValorNaoCriaOutraChave)
{
    const ArquivoIni ini(caminho());
    // The value carries CR, LF and a section header. Reading back shows each line-end character
    // turned into a blank: CR LF gives two blanks and the lone LF gives one. No second NOME or
    // second [S] is formed.
    ASSERT_TRUE(ini.grava("S", "NOME", "Maria\r\n[S]\nNOME=Invasor"));
    EXPECT_EQ(ini.le("S", "NOME"), "Maria  [S] NOME=Invasor");
    EXPECT_EQ(ini.secoes(), QStringList{"S"});
}

TEST_F(IniTest, NadaEmCache)
{
    // A single object is used throughout. Every le reads the file again, so changes made by other
    // writers show up at once.
    const ArquivoIni ini(caminho());
    ASSERT_TRUE(ini.grava("S", "K", "1"));
    EXPECT_EQ(ini.le("S", "K"), "1");
    escreve("[S]\r\nK=2\r\n");  // another program changes the file
    EXPECT_EQ(ini.le("S", "K"), "2");
    ASSERT_TRUE(ArquivoIni(caminho()).grava("S", "K", "3"));  // another writer
    EXPECT_EQ(ini.le("S", "K"), "3");
    // grava reads the file afresh before it writes, so the K=3 from the other writer survives the
    // addition of L.
    ASSERT_TRUE(ini.grava("S", "L", "4"));  // a write keeps what the other writer wrote
    EXPECT_EQ(ini.le("S", "K"), "3");
}

TEST_F(IniTest, FalhaDeGravacaoDeixaOArquivoComoEstava)
{
    QString motivo;
    // Under a missing folder, grava returns false, creates no file and puts the path in the
    // reason.
    EXPECT_FALSE(ArquivoIni(dir.filePath("falta/teste.ini")).grava("S", "K", "1", &motivo));
    EXPECT_FALSE(QFile::exists(dir.filePath("falta/teste.ini")));
    EXPECT_EQ(motivo, QStringLiteral("Não foi possível gravar o arquivo %1: pasta inexistente.")
                          .arg(dir.filePath("falta/teste.ini")));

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

// A full disk used to leave the file at 0 bytes with every key lost, and the write reported as done.
TEST_F(IniTest, DiscoQueRecusaOsBytesNaoApagaAsChaves)
{
    QByteArray original = "[PCEPB]\r\nNOME=Maria\r\nCAM_DEP_EXTRA=2121\r\n";
    // Forty comment lines make the file large, so rewriting it meets the refusing disk's limit.
    for (int i = 0; i < 40; ++i)
        original += "; linha de comentário que faz o arquivo passar do limite\r\n";
    for (const auto& recusa : virer::teste::DiscoRecusa::disponiveis()) {
        SCOPED_TRACE(recusa->nome());
        const QString arquivo = recusa->pasta() + QStringLiteral("/TCEPBPARAM.INI");
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The original is written directly and closed before the refusal is switched on, so it is
        // whole on disk first.
        ASSERT_EQ(f.write(original), original.size());
        f.close();
        recusa->ativa();
        QString motivo;
        const bool gravou = ArquivoIni(arquivo).grava("PCEPB", "NOME", "Maria José", &motivo);
        recusa->desativa();
        EXPECT_FALSE(gravou);
        // Only the start is compared: the sentence names the file and the disk's own reason, and
        // more may follow.
        EXPECT_TRUE(motivo.startsWith(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                          .arg(arquivo, recusa->motivo())))
            << motivo.toStdString();
        // The file is reopened after the refusal is off and must still hold every original byte.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), original);
    }
}

// The keys of one form go in one replacement of the file, in the order given, each as a single
// write would put it: a program stopped halfway never leaves some keys new and others old.
TEST_F(IniTest, VariasChavesNumaSoSubstituicao)
{
    const QByteArray original = "[PCEPB]\r\nNOME=Antiga\r\nCAM_DEP_EXTRA=2121\r\n\r\n[VIRER]\r\nPNLERRO=35\r\n";
    const virer::SecaoIni::Pares valores = {
        {"NOME", "Maria"}, {"CPF", "12345678909"}, {"TIPO", "2 - Decreto"}, {"CAMINHO", "/saida/"}, {"UNIDADE", "201001"}};
    escreve(original, "uma.ini");
    escreve(original, "varias.ini");
    // varias.ini gets the same keys through one grava per key, as the reference for the single
    // combined write.
    for (const auto& [chave, valor] : valores)
        ASSERT_TRUE(ArquivoIni(caminho("varias.ini")).grava("PCEPB", chave, valor));

    // contaSubstituicoes counts how many times uma.ini is replaced while the lambda runs. One
    // grava with all five pairs must replace it once.
    const int vezes = virer::teste::contaSubstituicoes(dir.path(), "uma.ini", [&] {
        ASSERT_TRUE(ArquivoIni(caminho("uma.ini")).grava("PCEPB", valores));
    });
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(conteudo("uma.ini"), conteudo("varias.ini"));
    // NOME is replaced in place, and the four new keys follow CAM_DEP_EXTRA in the given order,
    // before the blank line that ends [PCEPB].
    EXPECT_EQ(conteudo("uma.ini"),
              QByteArray("[PCEPB]\r\nNOME=Maria\r\nCAM_DEP_EXTRA=2121\r\nCPF=12345678909\r\nTIPO=2 - Decreto\r\n"
                         "CAMINHO=/saida/\r\nUNIDADE=201001\r\n\r\n[VIRER]\r\nPNLERRO=35\r\n"));
}

}  // namespace

// Two clerks on one database: two windows (each with its data module, each its own attachment)
// saving the same rows, a generation run while a window's save is half-way, and another program
// holding the database when a window opens it.

#include "core/Configuracao.h"
#include "core/Mensagens.h"
#include "core/Tdm.h"
#include "core/db/EscutaSessao.h"
#include "support/AmbienteJanelas.h"
#include "support/AposEscrita.h"
#include "support/BaseTeste.h"
#include "support/ExecucaoTeste.h"
#include "ui/relations/USagreEntidade.h"
#include "ui/relations/USagresUnidade.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace virer;
using namespace virer::ui;
using teste::InstalacaoTeste;
using teste::edita;

namespace {

const char* kDados = R"SQL(
INSERT INTO CADCLI (MEXER, CLNT1, CGC) VALUES ('2011', 'PREFEITURA', '08.778.326/0001-56');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', 201001);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA', 201002);
)SQL";

// One installation and the boxes every window shows; each copy of the program takes a data
// module of its own (novoDm).
struct Escritorio : teste::AmbienteJanelas {
    explicit Escritorio(const QString& dados = QString::fromUtf8(kDados)) : AmbienteJanelas(dados) {}
};

QString valor(ModeloTabela* m, int linha, const char* campo)
{
    return m->data(m->index(linha, m->colunaDoCampo(QLatin1String(campo)))).toString();
}

}  // namespace

// Clerk A saves while clerk B's save of the same rows is half-way (B's first row written, not
// committed). A does not wait for B: A's box names the row B holds, A writes nothing and keeps
// both edits; B's save ends and is the one written. A's next save names both rows B changed
// since A read them, still writing nothing over B's values. The program is never ended.
TEST(DoisUsuarios, DuasJanelasSalvamAsMesmasLinhas)
{
    teste::AposEscrita meioDeB;  // outlives B's statements
    Escritorio e;
    auto dmA = e.novoDm();
    auto dmB = e.novoDm();
    TFSagreEntidade a(*dmA);
    TFSagreEntidade b(*dmB);
    a.show();
    b.show();
    ModeloTabela* ma = a.cdsEntidade();
    ModeloTabela* mb = b.cdsEntidade();
    ASSERT_EQ(ma->rowCount(), 2);
    ASSERT_EQ(mb->rowCount(), 2);
    ASSERT_TRUE(edita(ma, 0, "CODAUDESP", QStringLiteral("201011")));
    ASSERT_TRUE(edita(ma, 1, "CODAUDESP", QStringLiteral("201012")));
    ASSERT_TRUE(edita(mb, 0, "CODAUDESP", QStringLiteral("201021")));
    ASSERT_TRUE(edita(mb, 1, "CODAUDESP", QStringLiteral("201022")));

    std::vector<Mensagem> caixasDeA;
    meioDeB.acao = [&] {
        const size_t antes = e.caixas.size();
        a.btnOKClick();
        caixasDeA.assign(e.caixas.begin() + long(antes), e.caixas.end());
    };
    dmB->Conexao().defineEscuta(&meioDeB);
    e.caixas.clear();
    b.btnOKClick();
    dmB->Conexao().defineEscuta(nullptr);

    ASSERT_EQ(caixasDeA.size(), 1u) << e.todasAsCaixas();
    EXPECT_EQ(caixasDeA[0].icone, Icone::Aviso);
    EXPECT_TRUE(caixasDeA[0].texto.startsWith(QStringLiteral("Nenhuma alteração foi gravada: 1 registro(s)")))
        << caixasDeA[0].texto.toStdString();
    EXPECT_TRUE(caixasDeA[0].texto.contains(QStringLiteral("EMPRESA 1: ") + QString::fromUtf8(kTextoRegistroEmUso)))
        << caixasDeA[0].texto.toStdString();
    ASSERT_EQ(e.caixas.size(), 2u) << "A's warning and B's success, nothing else: " << e.todasAsCaixas();
    EXPECT_EQ(e.caixas[1].texto, QStringLiteral("Alteração Salva Com Sucesso!"));
    EXPECT_EQ(e.le(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1")), QStringLiteral("201021"));
    EXPECT_EQ(e.le(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 2")), QStringLiteral("201022"));
    EXPECT_EQ(ma->tabela().quantasPendentes(), 2);
    EXPECT_EQ(ma->tabela().erro(0), QString::fromUtf8(kTextoRegistroEmUso));
    EXPECT_EQ(valor(ma, 0, "CODAUDESP"), QStringLiteral("201011"));
    EXPECT_EQ(valor(ma, 1, "CODAUDESP"), QStringLiteral("201012"));
    EXPECT_EQ(mb->tabela().quantasPendentes(), 0);

    // B is done: A's rows were changed since A read them, and A is told which.
    e.caixas.clear();
    a.btnOKClick();
    ASSERT_EQ(e.caixas.size(), 1u) << e.todasAsCaixas();
    EXPECT_EQ(e.caixas[0].icone, Icone::Aviso);
    for (const char* empresa : {"EMPRESA 1: ", "EMPRESA 2: "})
        EXPECT_TRUE(e.caixas[0].texto.contains(QString::fromLatin1(empresa) + QString::fromUtf8(kTextoRegistroAlterado)))
            << e.caixas[0].texto.toStdString();
    EXPECT_EQ(e.le(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1")), QStringLiteral("201021"));
    EXPECT_EQ(ma->tabela().quantasPendentes(), 2);
    EXPECT_EQ(valor(ma, 0, "CODAUDESP"), QStringLiteral("201011"));
}

// A generation run started while a window's save is half-way (the unit's new court code written
// and not committed) reads the committed code: the file says what the database said before the
// save, and the next run, after the save, says the new one.
TEST(DoisUsuarios, GeracaoDuranteASalvarLeSoOQueFoiGravado)
{
    teste::AposEscrita meioDaGravacao;
    Escritorio e(teste::leDadosCompletos());
    auto dm = e.novoDm();
    TFSagresUnidade w(*dm);
    w.show();
    ModeloTabela* m = w.cdsUnidade();
    int linha = -1;
    for (int i = 0; i < m->rowCount(); ++i)
        if (valor(m, i, "CODLO") == QStringLiteral("10201"))
            linha = i;
    ASSERT_GE(linha, 0);
    ASSERT_EQ(valor(m, linha, "CODAUDESP"), QStringLiteral("20101"));
    ASSERT_TRUE(edita(m, linha, "CODAUDESP", QStringLiteral("20999")));

    auto gera = [&](const QString& pasta) {
        teste::ExecucaoTeste r = teste::executaGeracao(e.inst, {.mes = QStringLiteral("03"),
                                                                .pasta = pasta + QLatin1Char('/'),
                                                                .primeiro = 2,
                                                                .ultimo = 2,
                                                                .parametros = {{QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("4121")},
                                                                               {QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("2121")}},
                                                                .ajuste = [](exporta::FormularioGeracao& f) {
                                                                    f.chINICIAL = false;  // the unit file
                                                                }});
        definePastaInstalacao(e.inst.pasta());
        return r;
    };
    QTemporaryDir antes, durante, depois;
    const teste::ExecucaoTeste r0 = gera(antes.path());
    const QByteArray original = teste::conteudoArquivo(r0.caminho(QStringLiteral("UnidadeOrcamentaria.txt")));
    ASSERT_TRUE(original.contains("20101")) << original.toStdString() << r0.resultado.mensagem.toStdString() << " "
                                            << QDir(antes.path()).entryList().join(QLatin1Char(' ')).toStdString();

    std::optional<teste::ExecucaoTeste> r1;
    meioDaGravacao.acao = [&] { r1 = gera(durante.path()); };
    dm->Conexao().defineEscuta(&meioDaGravacao);
    e.caixas.clear();
    w.btnOKClick();
    dm->Conexao().defineEscuta(nullptr);
    ASSERT_TRUE(r1.has_value()) << "the run happened while the save was open";
    EXPECT_NE(r1->resultado.fim, exporta::FimGeracao::Falha) << r1->resultado.mensagem.toStdString();
    EXPECT_EQ(teste::conteudoArquivo(r1->caminho(QStringLiteral("UnidadeOrcamentaria.txt"))), original);
    ASSERT_FALSE(e.caixas.empty());
    EXPECT_EQ(e.caixas.back().texto, QStringLiteral("Alteração Salva Com Sucesso!")) << e.todasAsCaixas();

    const teste::ExecucaoTeste r2 = gera(depois.path());
    const QByteArray novo = teste::conteudoArquivo(r2.caminho(QStringLiteral("UnidadeOrcamentaria.txt")));
    EXPECT_TRUE(novo.contains("20999")) << novo.toStdString();
    EXPECT_FALSE(novo.contains("20101")) << novo.toStdString();
}

namespace {

// Another program holding the year's database (isql, as the suite's main module would hold it):
// in the engine's shared mode (the environment this program set up, which a program it starts
// inherits) or in the engine's default mode, which keeps the file for one process.
class OutroPrograma {
public:
    OutroPrograma(const InstalacaoTeste& inst, bool modoCompartilhado)
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        if (!modoCompartilhado)
            ambiente.remove(QStringLiteral("FIREBIRD"));
        isql_.setProcessEnvironment(ambiente);
        isql_.start(QStringLiteral("isql-fb"),
                    {QStringLiteral("-user"), QString::fromLatin1(kUsuarioPadrao), inst.caminhoBase()});
        iniciado_ = isql_.waitForStarted();
        if (iniciado_)
            pronto_ = !pede("SELECT 'PRONTO' FROM RDB$DATABASE;", "PRONTO").isEmpty();
    }
    ~OutroPrograma()
    {
        if (!iniciado_)
            return;
        isql_.write("QUIT;\n");
        isql_.closeWriteChannel();
        if (!isql_.waitForFinished(30000))
            isql_.kill();
    }
    OutroPrograma(const OutroPrograma&) = delete;
    OutroPrograma& operator=(const OutroPrograma&) = delete;

    bool iniciado() const { return iniciado_; }
    bool pronto() const { return pronto_; }
    QString erros() { return QString::fromUtf8(isql_.readAllStandardError()); }
    // Sends `comando`; what came out up to `marca` (empty when it never came).
    QByteArray pede(const QByteArray& comando, const QByteArray& marca)
    {
        isql_.write(comando + "\n");
        QByteArray saida;
        while (!saida.contains(marca) && isql_.waitForReadyRead(20000))
            saida += isql_.readAllStandardOutput();
        return saida.contains(marca) ? saida : QByteArray();
    }

private:
    QProcess isql_;
    bool iniciado_ = false;
    bool pronto_ = false;
};

}  // namespace

// The shared mode: the window opens the database the other program holds, saves, and the other
// program reads what the window saved.
TEST(DoisUsuarios, OutroProgramaComABaseAbertaEmModoCompartilhado)
{
    if (teste::alvoTeste().servidorReal())
        GTEST_SKIP() << "the embedded engine's modes";
    Escritorio e;
    OutroPrograma outro(e.inst, true);
    if (!outro.iniciado())
        GTEST_SKIP() << "isql-fb ausente (firebird3.0-utils)";
    ASSERT_TRUE(outro.pronto()) << outro.erros().toStdString();

    auto dm = e.novoDm();
    TFSagreEntidade w(*dm);
    w.show();
    ModeloTabela* m = w.cdsEntidade();
    ASSERT_EQ(m->rowCount(), 2) << e.todasAsCaixas();
    ASSERT_TRUE(edita(m, 0, "CODAUDESP", QStringLiteral("201055")));
    e.caixas.clear();
    w.btnOKClick();
    ASSERT_EQ(e.caixas.size(), 1u) << e.todasAsCaixas();
    EXPECT_EQ(e.caixas[0].texto, QStringLiteral("Alteração Salva Com Sucesso!"));
    const QByteArray visto =
        outro.pede("COMMIT; SELECT 'VALOR=' || CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1;", "VALOR=");
    EXPECT_TRUE(visto.contains("VALOR=201055")) << visto.toStdString() << outro.erros().toStdString();
}

// The default mode: the other program keeps the file for itself. The window cannot open it and
// says so, naming the database and the cause; once the other program lets go, it opens.
TEST(DoisUsuarios, OutroProgramaComABaseSoParaSi)
{
    if (teste::alvoTeste().servidorReal())
        GTEST_SKIP() << "the embedded engine's modes";
    Escritorio e;
    {
        OutroPrograma outro(e.inst, false);
        if (!outro.iniciado())
            GTEST_SKIP() << "isql-fb ausente (firebird3.0-utils)";
        ASSERT_TRUE(outro.pronto()) << outro.erros().toStdString();

        auto dm = e.novoDm();
        TFSagreEntidade w(*dm);
        w.show();
        EXPECT_EQ(w.cdsEntidade()->rowCount(), 0);
        ASSERT_FALSE(e.caixas.empty());
        EXPECT_EQ(e.caixas[0].icone, Icone::Erro);
        EXPECT_TRUE(e.caixas[0].texto.startsWith(
            QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.")))
            << e.todasAsCaixas();
        EXPECT_TRUE(e.caixas[0].texto.contains(
            e.inst.caminhoBase() + QStringLiteral(": a base está em uso por outro programa, que a abriu só para si")))
            << e.todasAsCaixas();
    }
    e.caixas.clear();
    auto dm = e.novoDm();
    TFSagreEntidade w(*dm);
    w.show();
    EXPECT_EQ(w.cdsEntidade()->rowCount(), 2) << e.todasAsCaixas();
}

// The run's frame: preconditions, status rows, error log, stop, abandon and failures, on a real
// database. The files' own contents are tested by their groups' golden tests.

#include "core/Configuracao.h"
#include "core/Mensagens.h"
#include "export/Geracao.h"
#include "export/LogErros.h"
#include "support/BaseTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

namespace virer::exporta {
namespace {

const char* const kDados = R"SQL(
INSERT INTO CADCLI (CGC, MEXER, SECN) VALUES ('08.000.000/0001-00', '2011', 'MARIA DAS DORES');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');
)SQL";

// Records what a front end would show.
struct Registro : ObservadorGeracao {
    // Each row reported with nova false, in the order reported; pararSolicitado counts these rows
    // to decide when to stop.
    std::vector<LinhaStatus> finais;
    // Each form passed to execucaoAceita; refused runs must leave this empty, and the table test
    // replays the recorded form through gravaFormulario.
    std::vector<FormularioGeracao> aceitas;
    // Counts the rows announced with nova true, one for each file the run starts; a file after a
    // stop never gets one.
    int novas = 0;
    // With 2, pararSolicitado turns true once two final rows are in, and the run is expected to
    // end before the third file; -1 never stops.
    int pararDepoisDe = -1;  // stop once this many files are recorded
    // Virtual so Planta and Congela can act on the announcement of a chosen file and then call
    // this one to keep the counts right.
    void statusAtualizado(const LinhaStatus& l, bool nova) override
    {
        if (nova)
            ++novas;
        else
            finais.push_back(l);
    }
    bool pararSolicitado() override { return pararDepoisDe >= 0 && int(finais.size()) >= pararDepoisDe; }
    void execucaoAceita(const FormularioGeracao& f) override { aceitas.push_back(f); }
};

// Each test gets a fresh installation, session, output folder and form, and the precondition table
// calls SetUp again to reset between its cases.
class GeracaoTest : public ::testing::Test {
public:  // the case table reaches into the fixture
    void SetUp() override
    {
        inst = std::make_unique<teste::InstalacaoTeste>(2011, QString::fromUtf8(kDados));
        // Global setting; TearDown clears it so the next test does not read this installation's
        // parameter file.
        definePastaInstalacao(inst->pasta());
        // The two extra-account parameters are stored so the default run passes those
        // preconditions; the refusal cases blank one of them to trigger its message.
        gravaParametro(QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("41"));
        gravaParametro(QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("51"));
        // Opened after the installation exists, since its options come from it; tests that need
        // other options (the server test) replace it.
        sessao = std::make_unique<db::Sessao>(inst->opcoes());
        ASSERT_TRUE(saida.isValid());
        form.mes = QStringLiteral("03");
        form.edNome = QStringLiteral("MARIA DAS DORES");
        form.edCPF = QStringLiteral("12345678909");
        form.cbAto = QStringLiteral("2 - Decreto");
        // Ends with a separator so the court names land inside the folder; without it the names
        // are prefixed with the folder's last part.
        form.edCaminho = saida.path() + QLatin1Char('/');
        form.edEmpresa = QStringLiteral("1");
        form.edUnidade = QStringLiteral("201001");
    }
    void TearDown() override { definePastaInstalacao({}); }

    // An empty table keeps the engine's own table (the 44-file test relies on this); mexer is the
    // exercise, and "11" triggers the two-digit refusal.
    ResultadoGeracao executa(std::vector<DefinicaoArquivo> tabela = {}, QString mexer = QStringLiteral("2011"))
    {
        // A new Geracao per call, but the observer is the fixture's, so its counts add up over
        // every call made in one test.
        Geracao g(*sessao, mexer, inst->pasta(), observador);
        if (!tabela.empty())
            g.defineTabela(std::move(tabela));
        g.defineAnexos(anexos);
        // The run shows nothing itself; what it has to say comes back in its result.
        CanalTemporario canal([](const Mensagem& m) {
            ADD_FAILURE() << "the run showed a box: " << m.texto.toStdString();
            return Resposta::Ok;
        });
        ResultadoGeracao r = g.executa(form);
        // Only a non-empty message becomes a box; tests then check its text, title or icon through
        // mensagens.
        if (!r.mensagem.isEmpty())
            mensagens.push_back(r.caixa());
        return r;
    }

    // A missing file reads as "<ausente>" so it never equals an empty file, as the empty Tres.txt
    // expects.
    QByteArray conteudo(const QString& nome) const
    {
        QFile f(form.edCaminho + nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }

    // Lines are 10 characters: a 4-digit code and a 6-character name, e.g. 7 and "um" give "0007UM
    // " followed by CRLF.
    static DefinicaoArquivo arquivo(int numero, const QString& nome, GeradorArquivo gerar)
    {
        DefinicaoArquivo d;
        d.numero = numero;
        d.nome = nome;
        d.rotulo = nome;
        d.layout = Layout(10, {{"CODIGO", 4, Formato::Codigo}, {"NOME", 6, Formato::Limpo}});
        d.gerar = std::move(gerar);
        return d;
    }

    // One row from the database, one line written.
    static GeradorArquivo umaLinha(QString nome)
    {
        // The query returns one row with N = 7, so each file written with this gets exactly one
        // line, e.g. "dois" gives "0007DOIS  ".
        return [nome](Arquivo& a) {
            db::Consulta q = a.prepara(QStringLiteral("SELECT 7 AS N FROM RDB$DATABASE"));
            q.abre();
            while (a.proxima(q))
                a.escreve({q.campo(QStringLiteral("N")).texto(), nome});
        };
    }

    std::unique_ptr<teste::InstalacaoTeste> inst;
    std::unique_ptr<db::Sessao> sessao;
    QTemporaryDir saida;
    FormularioGeracao form;
    Registro observador;
    std::vector<Mensagem> mensagens;
    int anexos = 2;
};

TEST_F(GeracaoTest, PreconditionsRefuseTheRunWithTheirMessagesAndTouchNoCourtFile)
{
    // One refusal per case: the change made to the fixture, the exercise passed, and the start of
    // the expected message.
    struct Caso {
        const char* nome;
        std::function<void(GeracaoTest&)> prepara;
        QString mexer;
        QString inicioMensagem;
    };
    const std::vector<Caso> casos = {
        {"sem mês", [](GeracaoTest& t) { t.form.mes.clear(); }, "2011", "Escolha o Mês de Referência !"},
        {"sem despesa extra", [](GeracaoTest&) { gravaParametro("CAM_DEP_EXTRA", "  "); }, "2011",
         "Antes de Relacionar as Despesa-Extra Orçamentárias\"\r"},
        {"sem receita extra", [](GeracaoTest&) { gravaParametro("CAM_REC_EXTRA", ""); }, "2011",
         "Antes de Relacionar as Receitas-Extra Orçamentárias\"\r"},
        {"exercício de dois dígitos", [](GeracaoTest&) {}, "11", "O Exercício (11) não é Válido!"},
        {"sem secretário", [](GeracaoTest& t) { t.form.edNome.clear(); }, "2011",
         "O Nome do Secretário Responsável não Pode Ficar Vázio!"},
        {"sem CPF", [](GeracaoTest& t) { t.form.edCPF.clear(); }, "2011",
         "O CPF do Secretário Responsável não Pode Ficar Vázio!"},
        {"sem ato", [](GeracaoTest& t) { t.form.cbAto.clear(); }, "2011",
         "Tipo de Ato  Juridico que nomeia o Secretario,\rNão Pode Ficar Vázio!"},
        {"sem entidade", [](GeracaoTest& t) { t.form.edEmpresa.clear(); }, "2011",
         "Entidade Contábil,\rNão Pode Ficar Vázio!"},
        {"entidade que não é número", [](GeracaoTest& t) { t.form.edEmpresa = "1 OR 1=1"; }, "2011",
         "O Código da Entidade Contábil (1 OR 1=1) não é Válido!"},
        {"unidade sem código do tribunal",
         [](GeracaoTest& t) {
             // A unit whose relationship the run finds incomplete; committed so the run's own
             // attachment sees it.
             t.sessao->executa("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('2', '02', '01', '20201', 'SAUDE')");
             t.sessao->commit();
         },
         "2011", "O Relacionamento de Undiades Orçamentárias Não Está Completo!\r"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Fresh installation and session for every case, so a blanked parameter or inserted unit
        // does not carry into the next; observador and mensagens are not reset by SetUp.
        SetUp();
        c.prepara(*this);
        const ResultadoGeracao r = executa({arquivo(1, "A.txt", umaLinha("A"))}, c.mexer);
        EXPECT_EQ(r.fim, FimGeracao::Recusada);
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_TRUE(mensagens[0].texto.startsWith(c.inicioMensagem)) << mensagens[0].texto.toStdString();
        // A refused run writes nothing into the output folder: no court file, no temporary file
        // and no lock file.
        EXPECT_TRUE(QDir(saida.path()).isEmpty());
        EXPECT_TRUE(observador.aceitas.empty());
        // Cleared by hand since SetUp keeps it; without this the next case's size check sees two
        // boxes.
        mensagens.clear();
    }
}

TEST_F(GeracaoTest, PaymentsNotSplitOverCommitmentsStopTheRun)
{
    // A payment order flagged COMP 'S' in the reference month, committed so the run's check finds
    // it.
    sessao->executa("INSERT INTO ORDPAG (ORDPG, COMP, DTPAG) VALUES (1, 'S', '15.03.2011')");
    sessao->commit();
    const ResultadoGeracao r = executa({arquivo(1, "A.txt", umaLinha("A"))});
    EXPECT_EQ(r.fim, FimGeracao::Recusada);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].titulo, QStringLiteral("Lançamento interrompido!!!"));
    EXPECT_TRUE(mensagens[0].texto.startsWith("Foram encontrados alguns pagamentos sem especificação do empenho!\r"));

    // A payment of another month does not count.
    mensagens.clear();
    // The same order outside the chosen month must not refuse the run; only "not refused" is
    // checked, since the file may end in any other way.
    form.mes = QStringLiteral("04");
    EXPECT_NE(executa({arquivo(1, "A.txt", umaLinha("A"))}).fim, FimGeracao::Recusada);
}

TEST_F(GeracaoTest, FramesEveryFileWithStatusRowsPrefixAndErrorLog)
{
    // Two rows, each logging the same key twice and writing one line: two lines in the file, one
    // entry in the log.
    auto comErro = [](Arquivo& a) {
        db::Consulta q = a.prepara(QStringLiteral("SELECT 'x' AS V FROM RDB$DATABASE UNION ALL SELECT 'y' FROM RDB$DATABASE"));
        q.abre();
        while (a.proxima(q)) {
            // The same TIPO and ID in another case: logged once, the first message wins.
            a.erro("Tipo A", "id1", "primeiro", "corrija");
            a.erro("TIPO A", "ID1", "segundo", "outra");
            // The name column cleans its text: "Ação\nnova" becomes "ACAONOVA", cut to 6
            // characters as "ACAONO", with the line feed gone.
            a.escreve({QStringLiteral("12"), QStringLiteral("Ação\nnova")});
        }
    };
    // A query with no rows: the file is created empty, its row gets icon 3 and a count of -1.
    auto semLinhas = [](Arquivo& a) {
        db::Consulta q = a.prepara(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1 = 0"));
        q.abre();
        while (a.proxima(q)) {
        }
    };
    const ResultadoGeracao r = executa({arquivo(1, "Um.txt", umaLinha("um")), arquivo(2, "Dois.txt", comErro),
                                        arquivo(3, "Tres.txt", semLinhas)});

    EXPECT_EQ(r.fim, FimGeracao::ComErros);
    ASSERT_FALSE(mensagens.empty());
    EXPECT_EQ(mensagens.back().texto, QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));

    ASSERT_EQ(r.status.size(), 3u);
    EXPECT_EQ(observador.novas, 3);
    // Each name carries the prefix built from unit, month and exercise in front of the table's
    // name.
    EXPECT_EQ(r.status[0].arquivo, QStringLiteral("201001032011Um.txt"));
    EXPECT_EQ(r.status[0].icone, 1);
    EXPECT_EQ(r.status[0].linhas, 1);
    // 12 bytes ("0007UM    " and CRLF) shown with a comma decimal: 12 / 1024 rounds to 0,01.
    EXPECT_EQ(r.status[0].tamanho, QStringLiteral("0,01 Kb"));
    // Icon 0 marks a file with logged errors, 1 a clean file and 3 a file with no rows.
    EXPECT_EQ(r.status[1].icone, 0);
    EXPECT_EQ(r.status[1].linhas, 2);
    EXPECT_EQ(r.status[2].icone, 3);
    EXPECT_EQ(r.status[2].linhas, -1);

    EXPECT_EQ(conteudo("201001032011Um.txt"), QByteArray("0007UM    \r\n"));
    // A line feed inside a text never splits a court line.
    EXPECT_EQ(conteudo("201001032011Dois.txt"), QByteArray("0012ACAONO\r\n0012ACAONO\r\n"));
    EXPECT_EQ(conteudo("201001032011Tres.txt"), QByteArray());

    // The log is saved in the installation folder, not the output folder.
    const LogErros log = LogErros::carrega(QDir(inst->pasta()).filePath("LOG_ERROS.XML"));
    ASSERT_EQ(log.registros().size(), 1u);
    // seq is the file's numero from the table, here 2.
    EXPECT_EQ(log.registros()[0].seq, 2);
    EXPECT_EQ(log.registros()[0].erro, QStringLiteral("primeiro"));

    // Keeping the window's values is the front end's part, told once the run is accepted;
    // the engine leaves the parameter file alone.
    ASSERT_EQ(observador.aceitas.size(), 1u);
    EXPECT_EQ(observador.aceitas[0].edUnidade, QStringLiteral("201001"));
    // The run itself left UNIDADE unset; only gravaFormulario with the accepted form writes the
    // fields.
    EXPECT_TRUE(leParametro("UNIDADE").isEmpty());
    gravaFormulario(observador.aceitas[0]);
    EXPECT_EQ(leParametro("UNIDADE"), QStringLiteral("201001"));
    EXPECT_EQ(leParametro("TIPO"), QStringLiteral("2 - Decreto"));
    EXPECT_EQ(leParametro("CAMINHO"), form.edCaminho);
}

TEST_F(GeracaoTest, WholeTableOnAnEmptyMonthWritesFortyFourEmptyFiles)
{
    // March as the window sets it: the opening files off (the opening balance's cash sum
    // always returns a row, even on an empty database).
    escolheMes(form, QStringLiteral("03"));
    // No table given: the engine's own 44 files run against a database with no movement.
    const ResultadoGeracao r = executa();
    EXPECT_EQ(r.fim, FimGeracao::NadaExportado);
    EXPECT_EQ(mensagens.back().texto, QStringLiteral("Nenhum Arquivo para Ser Exportado....!"));
    ASSERT_EQ(r.status.size(), 44u);
    for (const LinhaStatus& l : r.status) {
        EXPECT_EQ(l.icone, 3) << l.arquivo.toStdString() << " " << l.codigo().toStdString();
        // Every file's size is 0: none of the 44 writes a line on this empty month.
        EXPECT_EQ(QFileInfo(form.edCaminho + l.arquivo).size(), 0) << l.arquivo.toStdString();
    }
    // The 18th entry of the engine's table is the payments file, named with the same prefix.
    EXPECT_EQ(r.status[17].arquivo, QStringLiteral("201001032011Pagamentos.txt"));
}

// The program never creates an index; a run on a database without one the heavy files rely
// on writes the same files and tells the clerk which index and which files.
TEST_F(GeracaoTest, MissingIndexIsToldAsAWarningAndTheRunGoesOn)
{
    const std::vector<DefinicaoArquivo> tabela = {arquivo(1, QStringLiteral("Um.txt"), umaLinha(QStringLiteral("UM")))};
    // A baseline with every index present must give no warning; the streamed message is only built
    // when the check fails.
    const ResultadoGeracao completo = executa(tabela);
    ASSERT_EQ(completo.fim, FimGeracao::Sucesso);
    EXPECT_TRUE(completo.avisos.empty()) << completo.avisos.front().texto.toStdString();

    struct Caso {
        const char* comando;
        const char* nomeado;
        const char* arquivos;
    };
    // Each case takes one more index away, the first made inactive and the second dropped, and
    // both stay gone for the rest of the test.
    const Caso casos[] = {
        {"ALTER INDEX IX_RATEIO_DTLAN INACTIVE", "RATEIO_PAGAMENTO (DTLAN): ",
         "Pagamentos.txt, EstornoPagamento.txt, PagamentosRestos.txt, EstornoPagamentoRestos.txt, RetencaoRestos.txt"},
        {"DROP INDEX IX_CONDIA_DATAE", "CONDIA (DATAE): ", "DiarioFinanceiro.txt, LancamentoContabil.txt"},
    };
    // Accumulates because the earlier index is still missing: the second run's warning must name
    // both indexes with their files.
    QStringList esperados;
    for (const Caso& c : casos) {
        sessao->executa(QString::fromLatin1(c.comando));
        sessao->commit();
        esperados << QString::fromLatin1(c.nomeado) + QString::fromLatin1(c.arquivos);
        // Each run writes into an emptied output folder so the content check sees only this run's
        // file.
        QDir(saida.path()).removeRecursively();
        QDir().mkpath(saida.path());
        const ResultadoGeracao r = executa(tabela);
        EXPECT_EQ(r.fim, FimGeracao::Sucesso) << c.comando;
        EXPECT_EQ(conteudo(QStringLiteral("201001032011Um.txt")), QByteArray("0007UM    \r\n")) << c.comando;
        ASSERT_EQ(r.avisos.size(), 1u) << c.comando;
        EXPECT_EQ(r.avisos[0].icone, Icone::Aviso);
        const QStringList linhas = r.avisos[0].texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& e : esperados)
            EXPECT_TRUE(linhas.contains(e)) << c.comando << ": " << r.avisos[0].texto.toStdString();
        // Besides one line per missing index, the warning has exactly two other non-empty lines.
        EXPECT_EQ(linhas.size(), esperados.size() + 2) << r.avisos[0].texto.toStdString();
    }
}

TEST_F(GeracaoTest, StopIsHonouredAtTheNextFileBoundary)
{
    // Stop turns true after file 2's final row; the run ends before announcing file 3.
    observador.pararDepoisDe = 2;
    const ResultadoGeracao r = executa({arquivo(1, "Um.txt", umaLinha("um")), arquivo(2, "Dois.txt", umaLinha("dois")),
                                        arquivo(3, "Tres.txt", umaLinha("tres"))});
    EXPECT_EQ(r.fim, FimGeracao::Cancelada);
    EXPECT_EQ(mensagens.back().texto, QStringLiteral("Operação Cancelada!!"));
    EXPECT_EQ(observador.novas, 2);  // no row for the third file
    EXPECT_EQ(conteudo("201001032011Dois.txt"), QByteArray("0007DOIS  \r\n"));
    // The third file was never started, so it does not exist at all.
    EXPECT_FALSE(QFile::exists(form.edCaminho + "201001032011Tres.txt"));
}

TEST_F(GeracaoTest, AbandonShowsTheMessageKeepsEarlierFilesAndLeavesNoHalfFile)
{
    // Writes a line, then abandons, leaving the run's written part to be thrown away.
    auto abandona = [](Arquivo& a) {
        a.escreve({QStringLiteral("1"), QStringLiteral("parcial")});
        throw AbandonoGeracao(QStringLiteral("Relacionamento incompleto"));
    };
    const ResultadoGeracao r = executa({arquivo(1, "Um.txt", umaLinha("um")), arquivo(2, "Dois.txt", abandona),
                                        arquivo(3, "Tres.txt", umaLinha("tres"))});
    EXPECT_EQ(r.fim, FimGeracao::Abandonada);
    EXPECT_EQ(mensagens.back().texto, QStringLiteral("Relacionamento incompleto"));
    EXPECT_EQ(conteudo("201001032011Um.txt"), QByteArray("0007UM    \r\n"));
    // The abandoning file leaves no partial copy, and files after it are not started.
    EXPECT_FALSE(QFile::exists(form.edCaminho + "201001032011Dois.txt"));
    EXPECT_FALSE(QFile::exists(form.edCaminho + "201001032011Tres.txt"));
    // Only file 1 is left: no temporary file and no lock file remain.
    EXPECT_TRUE(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden).size() == 1);
}

// The files the run did not replace keep the earlier run's copy, whatever ended it, one after
// the other or over two attachments: the folder then holds what the end message says.
TEST_F(GeracaoTest, EndedRunKeepsTheEarlierCopyOfEveryFileItDidNotReplace)
{
    struct Caso {
        const char* nome;
        GeradorArquivo segundo;
        FimGeracao fim;
    };
    // Three ways for file 2 to end the run: a thrown write error, a database error and an abandon.
    const std::vector<Caso> casos = {
        {"disco cheio",
         [](Arquivo& a) {
             a.escreve({QStringLiteral("2"), QStringLiteral("parte")});
             throw std::runtime_error("Não foi possível gravar o arquivo: sem espaço em disco.");
         },
         FimGeracao::Falha},
        {"erro da base", [](Arquivo& a) { a.prepara(QStringLiteral("SELECT NADA FROM TABELA_QUE_NAO_EXISTE")); },
         FimGeracao::Falha},
        {"abandono",
         [](Arquivo& a) {
             a.escreve({QStringLiteral("2"), QStringLiteral("parte")});
             throw AbandonoGeracao(QStringLiteral("Relacionamento incompleto"));
         },
         FimGeracao::Abandonada},
    };
    // Each ending is run with one and with two attachments, each into a folder of its own.
    for (const Caso& c : casos) {
        for (int n : {1, 2}) {
            SCOPED_TRACE(std::string(c.nome) + ", anexos " + std::to_string(n));
            const QString pasta = saida.filePath(QStringLiteral("%1-%2/").arg(c.nome).arg(n));
            ASSERT_TRUE(QDir().mkpath(pasta));
            form.edCaminho = pasta;
            // Earlier copies of all three files, so the check can tell replaced files from kept
            // ones.
            for (const char* nome : {"Um.txt", "Dois.txt", "Tres.txt"}) {
                QFile f(pasta + "201001032011" + nome);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(QByteArray("ANTERIOR ") + nome);
            }
            // Read by executa when it calls defineAnexos.
            anexos = n;
            const ResultadoGeracao r = executa(
                {arquivo(1, "Um.txt", umaLinha("um")), arquivo(2, "Dois.txt", c.segundo), arquivo(3, "Tres.txt", umaLinha("tres"))});
            EXPECT_EQ(r.fim, c.fim) << r.mensagem.toStdString();
            // File 1 finished before the ending, so it holds this run's line.
            EXPECT_EQ(conteudo("201001032011Um.txt"), QByteArray("0007UM    \r\n"));
            EXPECT_EQ(conteudo("201001032011Dois.txt"), QByteArray("ANTERIOR Dois.txt"));
            EXPECT_EQ(conteudo("201001032011Tres.txt"), QByteArray("ANTERIOR Tres.txt"));
            // Nothing else: no temporary file, no lock.
            EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
        }
    }
}

// Another account's link in a shared folder, under the name of a temporary file: before the run
// (pointing where the clerk has no file yet) or planted as the file starts (pointing at a file of
// the clerk's). The link is never written through; the court file is a file of its own.
TEST_F(GeracaoTest, LinkUnderATemporaryNameIsNeverFollowed)
{
    const QString pasta = form.edCaminho;
    const QString meu = saida.filePath(QStringLiteral("meu.txt"));
    const QString ausente = saida.filePath(QStringLiteral("ainda-nao-existe.txt"));
    {
        QFile f(meu);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("MEU TEXTO");
    }
    // A link under file 1's temporary name pointing at a path that does not exist; if the run
    // wrote through it, that path would appear.
    ASSERT_TRUE(QFile::link(ausente, pasta + "201001032011Um.txt.parcial"));
    // Plants a second link, to the clerk's own file, when file 2 is announced, before the run
    // creates that file.
    struct Planta : Registro {
        QString alvo, link;
        void statusAtualizado(const LinhaStatus& l, bool nova) override
        {
            if (nova && l.arquivo.endsWith(QStringLiteral("Dois.txt"))) {
                // An ASSERT here only leaves this override; the run goes on.
                ASSERT_TRUE(QFile::link(alvo, link));
            }
            Registro::statusAtualizado(l, nova);
        }
    } planta;
    planta.alvo = meu;
    planta.link = pasta + "201001032011Dois.txt.parcial";
    // With one attachment the announcement precedes the file's creation, so the link is in place
    // when the file starts.
    anexos = 1;  // the announcement comes before the file is created
    Geracao g(*sessao, QStringLiteral("2011"), inst->pasta(), planta);
    g.defineTabela({arquivo(1, "Um.txt", umaLinha("um")), arquivo(2, "Dois.txt", umaLinha("dois"))});
    g.defineAnexos(anexos);
    CanalTemporario canal([](const Mensagem&) { return Resposta::Ok; });
    const ResultadoGeracao r = g.executa(form);

    EXPECT_EQ(r.fim, FimGeracao::Sucesso) << r.mensagem.toStdString();
    // The run did not create the link's target: the first link was not written through.
    EXPECT_FALSE(QFileInfo::exists(ausente));
    QFile f(meu);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The clerk's file still holds its text: the second link was not written through either.
    EXPECT_EQ(f.readAll(), QByteArray("MEU TEXTO"));
    // Both court files end as regular files, and neither temporary name is left as a link.
    for (const char* nome : {"Um.txt", "Dois.txt"}) {
        const QFileInfo info(pasta + "201001032011" + nome);
        EXPECT_FALSE(info.isSymLink()) << nome;
        EXPECT_TRUE(info.isFile()) << nome;
        EXPECT_FALSE(QFileInfo(info.filePath() + ".parcial").isSymLink()) << nome;
    }
    EXPECT_EQ(conteudo("201001032011Dois.txt"), QByteArray("0007DOIS  \r\n"));
}

// A run holding the month's folder (its lock file locked): the second is refused at once,
// naming it, and touches nothing; once the first is gone its left-over lock file blocks nobody.
TEST_F(GeracaoTest, SecondRunIntoTheSameMonthIsRefusedNamingTheFirst)
{
    // The lock file is named by the prefix with ".trava" added, in the output folder.
    const QString trava = form.edCaminho + QStringLiteral("201001032011.trava");
    {
        QFile f(form.edCaminho + "201001032011Um.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTERIOR");
    }
    // Created fresh by this process, standing in for a run already holding the month's folder.
    const int fd = ::open(QFile::encodeName(trava).constData(), O_RDWR | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    // Key=value lines the refusal message reads back: process, user, machine and start time, the
    // time shown reformatted.
    const QByteArray outra = "processo=4242\nusuario=fulano\nmaquina=prefeitura\ninicio=2011-04-02T09:15:00\n";
    ASSERT_EQ(::write(fd, outra.constData(), outra.size()), outra.size());
    // The lock held is what blocks a run; the file's mere existence does not, as the second run
    // shows.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    const ResultadoGeracao recusada = executa({arquivo(1, "Um.txt", umaLinha("um"))});
    EXPECT_EQ(recusada.fim, FimGeracao::Recusada);
    // The folder is named with native separators and without a trailing one.
    EXPECT_EQ(recusada.mensagem,
              QStringLiteral("Outra geração dos arquivos de 03/2011 já está gravando na pasta %1 (processo 4242 do "
                             "usuário fulano em prefeitura, iniciada em 02/04/2011 09:15:00).\n"
                             "Aguarde o fim dela, ou cancele-a, antes de gerar os arquivos de novo.")
                  .arg(QDir::toNativeSeparators(saida.path())));
    // The refused run left the earlier file as it was.
    EXPECT_EQ(conteudo("201001032011Um.txt"), QByteArray("ANTERIOR"));
    EXPECT_TRUE(observador.aceitas.empty());

    ::close(fd);  // the first run dies: its lock goes with it, its file stays
    const ResultadoGeracao depois = executa({arquivo(1, "Um.txt", umaLinha("um"))});
    EXPECT_EQ(depois.fim, FimGeracao::Sucesso) << depois.mensagem.toStdString();
    EXPECT_EQ(conteudo("201001032011Um.txt"), QByteArray("0007UM    \r\n"));
    // A successful run removes the lock file, including one left over from an earlier run.
    EXPECT_FALSE(QFileInfo::exists(trava));
}

// On a real server frozen (SIGSTOP) as the second file starts: the statement limit ends the run
// with its cause and the cleanup, the earlier copies kept (scripts/test runs it on its server).
class GeracaoServidor : public GeracaoTest {};

TEST_F(GeracaoServidor, ServidorCongeladoNoMeioTerminaNoLimiteEGuardaOsAnteriores)
{
    bool ok = false;
    // ok becomes false when the variable is absent or not a number, and the test is then skipped.
    const pid_t servidor = qEnvironmentVariableIntValue("VIRER_PID_SERVIDOR_TESTE", &ok);
    if (!teste::alvoTeste().servidorReal() || !ok)
        GTEST_SKIP() << "sem servidor de teste para congelar (scripts/servidor-firebird-teste)";
    db::OpcoesConexao o = inst->opcoes();
    // A 2-second statement limit; the failure message quotes this number.
    o.tempoLimiteComandoSegundos = 2;
    sessao = std::make_unique<db::Sessao>(o);
    for (const char* nome : {"Um.txt", "Dois.txt", "Tres.txt"}) {
        QFile f(form.edCaminho + "201001032011" + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("ANTERIOR ") + nome);
    }
    // Freezes the server when file 2 is announced; the destructor resumes it if still frozen, so
    // an early return never leaves it stopped.
    struct Congela : Registro {
        pid_t pid = 0;
        bool congelado = false;
        void statusAtualizado(const LinhaStatus& l, bool nova) override
        {
            if (nova && l.arquivo.endsWith(QStringLiteral("Dois.txt")))
                congelado = ::kill(pid, SIGSTOP) == 0;
            Registro::statusAtualizado(l, nova);
        }
        ~Congela() override
        {
            if (congelado)
                ::kill(pid, SIGCONT);
        }
    } congela;
    congela.pid = servidor;
    Geracao g(*sessao, QStringLiteral("2011"), inst->pasta(), congela);
    g.defineTabela({arquivo(1, "Um.txt", umaLinha("um")), arquivo(2, "Dois.txt", umaLinha("dois")),
                    arquivo(3, "Tres.txt", umaLinha("tres"))});
    // One attachment puts the announcement before file 2's statement, so that statement runs
    // against the frozen server.
    g.defineAnexos(1);  // the announcement comes before the file's statement
    CanalTemporario canal([](const Mensagem&) { return Resposta::Ok; });
    const ResultadoGeracao r = g.executa(form);
    // Resumed right after the run, and the flag cleared so the destructor sends no second signal.
    if (congela.congelado)
        ::kill(servidor, SIGCONT);
    congela.congelado = false;

    EXPECT_EQ(r.fim, FimGeracao::Falha);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("O banco de dados não respondeu em 2 segundos;"))) << r.mensagem.toStdString();
    EXPECT_EQ(conteudo("201001032011Um.txt"), QByteArray("0007UM    \r\n"));
    EXPECT_EQ(conteudo("201001032011Dois.txt"), QByteArray("ANTERIOR Dois.txt"));
    EXPECT_EQ(conteudo("201001032011Tres.txt"), QByteArray("ANTERIOR Tres.txt"));
    // Only the three court files: the run's cleanup left no temporary or lock file.
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
}

TEST_F(GeracaoTest, MissingOutputFolderFailsNamingTheFile)
{
    // A subfolder that does not exist; the run fails at file 1 instead of creating it.
    form.edCaminho = saida.path() + QStringLiteral("/nao-existe/");
    const ResultadoGeracao r = executa({arquivo(1, "Um.txt", umaLinha("um"))});
    EXPECT_EQ(r.fim, FimGeracao::Falha);
    EXPECT_TRUE(r.mensagem.contains("201001032011Um.txt")) << r.mensagem.toStdString();
}

TEST_F(GeracaoTest, FolderWithoutTrailingSeparatorPrefixesTheNames)
{
    QDir(saida.path()).mkdir("SAGRES");
    // No trailing separator: "SAGRES" joins the prefix, giving SAGRES201001032011Um.txt beside the
    // folder, not in it.
    form.edCaminho = saida.path() + QStringLiteral("/SAGRES");
    executa({arquivo(1, "Um.txt", umaLinha("um"))});
    EXPECT_TRUE(QFile::exists(saida.path() + "/SAGRES201001032011Um.txt"));
}

TEST_F(GeracaoTest, JanuaryCountsEveryRegistrationRecordAsInsertedOnTheFirstDay)
{
    // One account dated later, one with no date and one already on the first day of the exercise.
    sessao->executa("INSERT INTO DESCON (CONTA, BANCO, BALCO, DT_INSERIR) VALUES ('12345', '001', '311201', '20.06.2011')");
    sessao->executa("INSERT INTO DESCON (CONTA, BANCO, BALCO, DT_INSERIR) VALUES ('23456', '001', '311201', NULL)");
    sessao->executa("INSERT INTO DESCON (CONTA, BANCO, BALCO, DT_INSERIR) VALUES ('34567', '001', '311201', '01.01.2011')");
    sessao->commit();
    // Reads a row's record version as the database reports it, to tell whether the run rewrote
    // that row.
    auto versaoDe = [&](const char* conta) {
        db::Consulta v = sessao->prepara("SELECT RDB$RECORD_VERSION AS V FROM DESCON WHERE CONTA = ?");
        v.define(0, QString::fromLatin1(conta));
        v.abre();
        EXPECT_TRUE(v.proxima());
        return v.campo("V").inteiro();
    };
    // Taken before the run, then the reading transaction is committed so it does not hold the
    // row's old state.
    const qint64 antes = versaoDe("34567");
    sessao->commit();

    // Month 01 makes the run date every registration record to the first day of the exercise.
    form.mes = QStringLiteral("01");
    executa({arquivo(1, "Um.txt", umaLinha("um"))});

    db::Consulta q = sessao->prepara("SELECT CONTA, DT_INSERIR FROM DESCON ORDER BY CONTA");
    q.abre();
    int linhas = 0;
    while (q.proxima()) {
        ++linhas;
        // Each of the three rows now carries the first day, whether it was later, empty or already
        // set.
        EXPECT_EQ(q.campo("DT_INSERIR").data(), QDate(2011, 1, 1)) << q.campo("CONTA").texto().toStdString();
    }
    EXPECT_EQ(linhas, 3);
    // Closed before versaoDe prepares another statement on the same session.
    q.fecha();
    // A row already dated so gets no new version (nothing for later readers to clean up).
    EXPECT_EQ(versaoDe("34567"), antes);
}

}  // namespace
}  // namespace virer::exporta

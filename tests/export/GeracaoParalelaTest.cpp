// The run over two attachments against the same run one file after the other: the front
// end's rows, the error log, the result and every byte in the output folder must be the same,
// also when the stop request or an abandon ends the run in the middle.

#include "core/Configuracao.h"
#include "core/Mensagens.h"
#include "export/Geracao.h"
#include "support/BaseTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace virer::exporta {
namespace {

const char* const kDados = R"SQL(
INSERT INTO CADCLI (CGC, MEXER, SECN) VALUES ('08.000.000/0001-00', '2011', 'MARIA DAS DORES');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');
)SQL";

// Everything a front end hears, in order.
struct Escuta : ObservadorGeracao {
    QStringList ouvido;
    int pararDepoisDe = -1;
    int finais = 0;
    void statusAtualizado(const LinhaStatus& l, bool nova) override
    {
        if (nova) {
            ouvido << "nova " + l.arquivo;
            return;
        }
        ++finais;
        ouvido << QStringLiteral("fim %1 %2 %3 %4 %5 %6")
                      .arg(l.arquivo, l.codigo())
                      .arg(l.icone)
                      .arg(l.linhas)
                      .arg(l.tamanho, l.caminho.isEmpty() ? QStringLiteral("-") : QFileInfo(l.caminho).fileName());
    }
    void rotulo(const QString& texto) override { ouvido << "rotulo " + texto; }
    void erroRegistrado(const RegistroErro& e) override { ouvido << QStringLiteral("erro %1 %2 %3").arg(e.seq).arg(e.tipo, e.id); }
    bool pararSolicitado() override { return pararDepoisDe >= 0 && finais >= pararDepoisDe; }
};

// What one run left behind.
struct Retrato {
    FimGeracao fim = FimGeracao::Falha;
    QString mensagem;
    QStringList status;
    QStringList ouvido;
    QStringList log;
    QMap<QString, QByteArray> pasta;  // every file of the output folder, temporary ones included
};

void PrintTo(const Retrato& r, std::ostream* os)
{
    *os << "fim " << int(r.fim) << " " << r.mensagem.toStdString() << "\n status: " << r.status.join(" | ").toStdString()
        << "\n ouvido: " << r.ouvido.join(" | ").toStdString() << "\n log: " << r.log.join(" | ").toStdString()
        << "\n pasta: " << QStringList(r.pasta.keys()).join(" ").toStdString();
}

bool operator==(const Retrato& a, const Retrato& b)
{
    return a.fim == b.fim && a.mensagem == b.mensagem && a.status == b.status && a.ouvido == b.ouvido && a.log == b.log
        && a.pasta == b.pasta;
}

DefinicaoArquivo arquivo(int numero, const QString& nome, GeradorArquivo gerar)
{
    DefinicaoArquivo d;
    d.numero = numero;
    d.nome = nome;
    d.rotulo = QStringLiteral("%1. %2").arg(numero).arg(nome);
    d.layout = Layout(12, {{"CODIGO", 6, Formato::Codigo}, {"NOME", 6, Formato::Limpo}});
    d.gerar = std::move(gerar);
    return d;
}

// `n` rows from the database; an error every `cada` rows under `tipo` (the key repeats, so
// the log keeps the first file's entry only).
GeradorArquivo linhas(int n, int cada, QString tipo)
{
    return [=](Arquivo& a) {
        db::Consulta q = a.prepara(QStringLiteral(
            "WITH RECURSIVE N AS (SELECT 0 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 99) "
            "SELECT A.I * 100 + B.I + 1 AS I FROM N A CROSS JOIN N B WHERE A.I * 100 + B.I + 1 <= ? ORDER BY 1"));
        q.define(0, n);
        q.abre();
        while (a.proxima(q)) {
            const qint64 i = q.campo(0).inteiro();
            if (cada > 0 && i % cada == 0)
                a.erro(tipo, QString::number(i % (3 * cada)), QStringLiteral("LINHA %1").arg(i), QStringLiteral("CORRIJA"));
            a.escreve({QString::number(i), QStringLiteral("L%1").arg(i % 97)});
        }
    };
}

GeradorArquivo nenhuma()
{
    return [](Arquivo& a) {
        db::Consulta q = a.prepara(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1 = 0"));
        q.abre();
        while (a.proxima(q))
            a.escreve({QStringLiteral("1"), QStringLiteral("X")});
    };
}

class GeracaoParalelaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst = std::make_unique<teste::InstalacaoTeste>(2011, QString::fromUtf8(kDados));
        definePastaInstalacao(inst->pasta());
        gravaParametro(QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("41"));
        gravaParametro(QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("51"));
        sessao = std::make_unique<db::Sessao>(inst->opcoes());
        ASSERT_TRUE(saidas.isValid());
        form.mes = QStringLiteral("03");
        form.edNome = QStringLiteral("MARIA DAS DORES");
        form.edCPF = QStringLiteral("12345678909");
        form.cbAto = QStringLiteral("2 - Decreto");
        form.edEmpresa = QStringLiteral("1");
        form.edUnidade = QStringLiteral("201001");
        tabela = {
            arquivo(1, "Um.txt", linhas(40, 7, "PRIMEIRO")),
            arquivo(2, "Dois.txt", linhas(3000, 500, "SEGUNDO")),
            arquivo(3, "Tres.txt", nenhuma()),
            arquivo(4, "Quatro.txt", linhas(60, 7, "PRIMEIRO")),  // the same keys as file 1
            arquivo(5, "Cinco.txt", {}),                            // not built: status 3
            arquivo(6, "Seis.txt", linhas(1500, 0, {})),
            arquivo(7, "Sete.txt", linhas(5, 1, "SETIMO")),
        };
    }
    void TearDown() override { definePastaInstalacao({}); }

    // A run into a folder of its own that already holds an earlier month's files of these names.
    Retrato executa(int anexos, int pararDepoisDe = -1)
    {
        const QString pasta = saidas.filePath(QStringLiteral("anexos%1-%2").arg(anexos).arg(++vezes));
        QDir().mkpath(pasta);
        for (const DefinicaoArquivo& d : tabela) {
            QFile f(pasta + "/201001032011" + d.nome);
            f.open(QIODevice::WriteOnly);
            f.write("ANTIGO " + d.nome.toLatin1() + "\r\n");
        }
        form.edCaminho = pasta + QLatin1Char('/');

        Escuta escuta;
        escuta.pararDepoisDe = pararDepoisDe;
        Geracao g(*sessao, QStringLiteral("2011"), inst->pasta(), escuta);
        g.defineTabela(tabela);
        g.defineAnexos(anexos);
        CanalTemporario canal([](const Mensagem&) { return Resposta::Ok; });
        const ResultadoGeracao r = g.executa(form);

        Retrato t;
        t.fim = r.fim;
        t.mensagem = r.mensagem;
        for (const LinhaStatus& l : r.status)
            t.status << QStringLiteral("%1 %2 %3 %4").arg(l.arquivo, l.codigo()).arg(l.linhas).arg(l.tamanho);
        t.ouvido = escuta.ouvido;
        for (const RegistroErro& e : g.log().registros())
            t.log << QStringLiteral("%1|%2|%3|%4|%5").arg(e.seq).arg(e.tipo, e.id, e.erro, e.solucao);
        for (const QString& nome : QDir(pasta).entryList(QDir::Files | QDir::Hidden)) {
            QFile f(pasta + QLatin1Char('/') + nome);
            f.open(QIODevice::ReadOnly);
            t.pasta.insert(nome, f.readAll());
        }
        return t;
    }

    std::unique_ptr<teste::InstalacaoTeste> inst;
    std::unique_ptr<db::Sessao> sessao;
    QTemporaryDir saidas;
    FormularioGeracao form;
    std::vector<DefinicaoArquivo> tabela;
    int vezes = 0;
};

TEST_F(GeracaoParalelaTest, DuasConexoesDaoOMesmoQueUmaArquivoAArquivo)
{
    const Retrato sequencial = executa(1);
    ASSERT_EQ(sequencial.fim, FimGeracao::ComErros);
    ASSERT_EQ(sequencial.pasta.size(), 7);
    ASSERT_EQ(sequencial.pasta.value("201001032011Dois.txt").size(), 3000 * 14);
    ASSERT_EQ(sequencial.log.size(), 3 + 3 + 3) << sequencial.log.join('\n').toStdString();
    const Retrato paralelo = executa(2);
    EXPECT_EQ(paralelo, sequencial);
    EXPECT_EQ(executa(3), sequencial);
}

TEST_F(GeracaoParalelaTest, PararTerminaNaMesmaFronteiraDeArquivo)
{
    for (int parar : {1, 2, 4, 7}) {
        const Retrato sequencial = executa(1, parar);
        ASSERT_EQ(sequencial.fim, FimGeracao::Cancelada) << parar;
        // The files after the boundary keep the earlier month's content.
        EXPECT_EQ(sequencial.pasta.value("201001032011Sete.txt").startsWith("ANTIGO"), parar < 7) << parar;
        EXPECT_EQ(executa(2, parar), sequencial) << parar;
    }
}

TEST_F(GeracaoParalelaTest, AbandonoEFalhaTerminamComoNoSequencial)
{
    // File 4 logs its errors, then abandons the run; file 6 would fail later.
    tabela[3].gerar = [](Arquivo& a) {
        a.erro(QStringLiteral("QUARTO"), QStringLiteral("1"), QStringLiteral("ANTES"), QStringLiteral("CORRIJA"));
        a.escreve({QStringLiteral("1"), QStringLiteral("PARCIAL")});
        throw AbandonoGeracao(QStringLiteral("Relacionamento incompleto"));
    };
    tabela[5].gerar = [](Arquivo& a) { a.prepara(QStringLiteral("SELECT NADA FROM TABELA_QUE_NAO_EXISTE")); };
    const Retrato sequencial = executa(1);
    ASSERT_EQ(sequencial.fim, FimGeracao::Abandonada);
    // The abandoning file and those after it keep the earlier month's copy.
    EXPECT_TRUE(sequencial.pasta.value("201001032011Quatro.txt").startsWith("ANTIGO"));
    EXPECT_TRUE(sequencial.pasta.value("201001032011Seis.txt").startsWith("ANTIGO"));
    EXPECT_EQ(executa(2), sequencial);

    // A database error in a file: the same failure at the same file.
    tabela[3] = arquivo(4, "Quatro.txt", linhas(60, 7, "PRIMEIRO"));
    const Retrato falhaSequencial = executa(1);
    ASSERT_EQ(falhaSequencial.fim, FimGeracao::Falha);
    EXPECT_TRUE(falhaSequencial.pasta.value("201001032011Seis.txt").startsWith("ANTIGO"));
    EXPECT_EQ(executa(2), falhaSequencial);
}

// The file the window waits for is written on another attachment: its bar still moves (the
// rows read so far reach the front end from the run's thread) before the file is done.
TEST_F(GeracaoParalelaTest, BarraDoArquivoAndaEnquantoOutraConexaoEscreve)
{
    struct Barra : ObservadorGeracao {
        std::atomic<qint64> lidas{0};
        void progressoArquivo(qint64 posicao, qint64 maximo) override
        {
            if (maximo == 0 && posicao > 0)
                lidas = posicao;
        }
    } barra;
    tabela = {arquivo(1, "Um.txt",
                      [&barra](Arquivo& a) {
                          db::Consulta q = a.prepara(QStringLiteral(
                              "WITH RECURSIVE N AS (SELECT 1 AS I FROM RDB$DATABASE UNION ALL "
                              "SELECT I + 1 FROM N WHERE I < 1000) SELECT I FROM N"));
                          q.abre();
                          while (a.proxima(q)) {
                              const qint64 i = q.campo(0).inteiro();
                              // Halfway, the file waits until the front end has heard of it.
                              QElapsedTimer relogio;
                              relogio.start();
                              while (i == 600 && barra.lidas == 0 && relogio.elapsed() < 10000)
                                  QThread::msleep(5);
                              a.escreve({QString::number(i), QStringLiteral("X")});
                          }
                      }),
              arquivo(2, "Dois.txt", nenhuma())};
    form.edCaminho = saidas.path() + QLatin1Char('/');
    Geracao g(*sessao, QStringLiteral("2011"), inst->pasta(), barra);
    g.defineTabela(tabela);
    g.defineAnexos(2);
    CanalTemporario canal([](const Mensagem&) { return Resposta::Ok; });
    EXPECT_EQ(g.executa(form).fim, FimGeracao::Sucesso);
    EXPECT_EQ(barra.lidas.load(), 512);
}

}  // namespace
}  // namespace virer::exporta

// The whole run of March 2011: the 44 files against the hand-written set of golden/completa,
// the status of every file, the end message and the error log as saved in LOG_ERROS.XML.

#include "ExecucaoCompletaBase.h"

#include "export/LogErros.h"
#include "support/ComparaArquivos.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace virer::teste::completa {
namespace {

using exporta::FimGeracao;

// The files with a logged problem; every other file is written without one.
const QSet<int> kArquivosComErro = {3, 15, 24, 44};

qint64 linhasDe(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll().count("\r\n") : -1;
}

TEST(ExecucaoCompleta, QuarentaEQuatroArquivosIguaisAosEsperados)
{
    const ExecucaoCompleta& e = execucaoCompleta();
    for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos())
        EXPECT_TRUE(mesmosBytes(pastaEsperada() + d.nome, e.caminho(d.nome))) << "file " << d.numero;

    // Nothing else is left in the output folder (no temporary file of an unfinished write).
    const QStringList escritos = QDir(e.pasta()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(escritos.size(), 44) << escritos.join(QLatin1Char(' ')).toStdString();
}

// The statements as first written give the same 44 files, statuses and log.
TEST(ExecucaoCompleta, ConsultasPorLinhaDaoOsMesmosArquivos)
{
    const ExecucaoCompleta& e = execucaoCompleta();
    const ExecucaoCompleta& p = execucaoCompletaPorLinha();
    for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos())
        EXPECT_TRUE(mesmosBytes(pastaEsperada() + d.nome, p.caminho(d.nome))) << "file " << d.numero;
    ASSERT_EQ(p.resultado.status.size(), e.resultado.status.size());
    for (size_t i = 0; i < e.resultado.status.size(); ++i)
        EXPECT_EQ(p.resultado.status[i].codigo() + QString::number(p.resultado.status[i].linhas),
                  e.resultado.status[i].codigo() + QString::number(e.resultado.status[i].linhas))
            << e.resultado.status[i].arquivo.toStdString();
    EXPECT_EQ(p.resultado.mensagem, e.resultado.mensagem);
    const exporta::LogErros logEsperado = exporta::LogErros::carrega(e.caminhoLog());
    const exporta::LogErros log = exporta::LogErros::carrega(p.caminhoLog());
    const auto& esperados = logEsperado.registros();
    const auto& registros = log.registros();
    ASSERT_EQ(registros.size(), esperados.size());
    for (size_t i = 0; i < registros.size(); ++i)
        EXPECT_EQ(QStringLiteral("%1 %2 %3 %4").arg(registros[i].seq).arg(registros[i].tipo, registros[i].id, registros[i].erro),
                  QStringLiteral("%1 %2 %3 %4").arg(esperados[i].seq).arg(esperados[i].tipo, esperados[i].id, esperados[i].erro));
}

TEST(ExecucaoCompleta, StatusDeCadaArquivoEMensagemFinal)
{
    const ExecucaoCompleta& e = execucaoCompleta();
    EXPECT_EQ(e.resultado.fim, FimGeracao::ComErros);
    ASSERT_EQ(e.mensagens.size(), 1u);
    EXPECT_EQ(e.mensagens[0].texto, QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    EXPECT_EQ(e.mensagens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(e.mensagens[0].icone, Icone::Aviso);

    const auto& tabela = exporta::tabelaArquivos();
    ASSERT_EQ(e.resultado.status.size(), tabela.size());
    for (std::size_t i = 0; i < tabela.size(); ++i) {
        const exporta::DefinicaoArquivo& d = tabela[i];
        const exporta::LinhaStatus& s = e.resultado.status[i];
        SCOPED_TRACE(d.nome.toStdString());
        EXPECT_EQ(s.arquivo, e.prefixo() + d.nome);
        const bool comErro = kArquivosComErro.contains(d.numero);
        EXPECT_EQ(s.codigo(), comErro ? "0" : "1");
        EXPECT_EQ(s.icone, comErro ? 0 : 1);
        // The row's count is the expected file's, and it points at the written file.
        EXPECT_EQ(s.linhas, linhasDe(pastaEsperada() + d.nome));
        EXPECT_EQ(s.caminho, e.caminho(d.nome));
    }
}

struct ErroEsperado {
    int seq;
    const char* tipo;
    const char* id;
    const char* erro;
};

// In the order the run logs them: programme without a name, creditor without CPF/CNPJ (once,
// though two of its rows are written), no transferring entity, the same creditor as supplier.
const ErroEsperado kErros[] = {
    {3, "PROGRAMAS", "0030", "DENOMINACAO DO PROGRAMA INVALIDO"},
    {15, "EMPENHOS", "20", "CPF/CNPJ DO CREDOR INVALIDO"},
    {22, "TRANSF. RECEBIDA", "", "NENHUM CÓDIGO INFORMADO PARA ENTRE TRANSFERIDOR"},
    {42, "FORNECEDORES", "20", "CPF/CNPJ DO FORNECEDOR INVALIDO"},
};

TEST(ExecucaoCompleta, LogDeErrosGravado)
{
    const ExecucaoCompleta& e = execucaoCompleta();
    ASSERT_TRUE(QFile::exists(e.caminhoLog()));
    const exporta::LogErros log = exporta::LogErros::carrega(e.caminhoLog());
    const auto& r = log.registros();
    ASSERT_EQ(r.size(), std::size(kErros));
    for (std::size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].seq, kErros[i].seq);
        EXPECT_EQ(r[i].status, QStringLiteral("E"));
        EXPECT_EQ(r[i].tipo, QString::fromUtf8(kErros[i].tipo));
        EXPECT_EQ(r[i].id, QString::fromUtf8(kErros[i].id));
        EXPECT_EQ(r[i].erro, QString::fromUtf8(kErros[i].erro));
        EXPECT_FALSE(r[i].solucao.isEmpty());
    }
}

}  // namespace
}  // namespace virer::teste::completa

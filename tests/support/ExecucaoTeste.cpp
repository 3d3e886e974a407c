/*
 * Drives one export run for a test. It points the installation folder at the test installation and
 * writes the requested parameters. It fills a generation form as the clerk would and runs Geracao
 * in a session on the year's database. The result, the error log and any returned box are gathered
 * into ExecucaoTeste. The folder is reset to empty afterwards, and the lookup members find rows by
 * file name with the run's prefix.
 */
#include "support/ExecucaoTeste.h"

#include "core/Configuracao.h"

#include <QDir>

#include <gtest/gtest.h>

namespace virer::teste {

const exporta::LinhaStatus* ExecucaoTeste::linhaStatus(const QString& nomeArquivo) const
{
    for (const exporta::LinhaStatus& l : resultado.status)
        if (l.arquivo == prefixo + nomeArquivo)
            return &l;
    return nullptr;
}

QString ExecucaoTeste::status(const QString& nomeArquivo) const
{
    const exporta::LinhaStatus* l = linhaStatus(nomeArquivo);
    return l ? l->codigo() : QString();
}

std::vector<exporta::RegistroErro> ExecucaoTeste::errosDe(int seq) const
{
    std::vector<exporta::RegistroErro> r;
    for (const exporta::RegistroErro& e : erros)
        if (e.seq == seq)
            r.push_back(e);
    return r;
}

namespace {

void grava(const Parametros& parametros)
{
    for (const auto& [chave, valor] : parametros)
        gravaParametro(chave, valor);
}

}  // namespace

void gravaParametros(const InstalacaoTeste& instalacao, const Parametros& parametros)
{
    // The installation folder is set only around the writes, so the parameters go to this
    // installation's parameter file.
    definePastaInstalacao(instalacao.pasta());
    grava(parametros);
    definePastaInstalacao({});
}

Parametros parametrosJanelaGeracao()
{
    return {{QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("4121")},
            {QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("2121")},
            {QStringLiteral("CPF"), QStringLiteral("123.456.789-09")},
            {QStringLiteral("TIPO"), QStringLiteral("2 - Decreto")},
            {QStringLiteral("UNIDADE"), QStringLiteral("201001")}};
}

ExecucaoTeste executaGeracao(const InstalacaoTeste& instalacao, const PedidoExecucao& pedido)
{
    definePastaInstalacao(instalacao.pasta());
    grava(pedido.parametros);

    const QString exercicio = QString::number(instalacao.ano());
    ExecucaoTeste e;
    QDir().mkpath(pedido.pasta);
    e.pasta = pedido.pasta;

    exporta::FormularioGeracao f;
    exporta::escolheMes(f, pedido.mes);
    f.edNome = pedido.nome;
    f.edCPF = pedido.cpf;
    f.cbAto = QStringLiteral("2 - Decreto");
    f.edCaminho = e.pasta;
    f.edEmpresa = QStringLiteral("1");
    f.edUnidade = QStringLiteral("201001");
    f.chConsolidado = pedido.consolidado;
    if (pedido.ajuste)
        pedido.ajuste(f);
    // Built after ajuste so that a changed unit or month counts: unit "201001", month "03" and
    // year 2011 give "201001032011".
    e.prefixo = f.edUnidade + f.mes + exercicio;

    {
        // The run shows nothing itself: a box from inside it could not be shown from a worker.
        CanalTemporario canal([](const Mensagem& m) {
            ADD_FAILURE() << "the run showed a box: " << m.texto.toStdString();
            return Resposta::Ok;
        });
        db::Sessao sessao(instalacao.opcoes());
        exporta::ObservadorGeracao observador;
        exporta::Geracao geracao(sessao, exercicio, instalacao.pasta(), observador);
        geracao.defineConsultasPorLinha(pedido.porLinha);
        // Both bounds are inclusive: primeiro 3 and ultimo 5 keep the files numbered 3, 4 and 5.
        if (pedido.primeiro > 0) {
            std::vector<exporta::DefinicaoArquivo> tabela;
            for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos())
                if (d.numero >= pedido.primeiro && d.numero <= pedido.ultimo)
                    tabela.push_back(d);
            geracao.defineTabela(std::move(tabela));
        }
        e.resultado = geracao.executa(f);
        e.erros = geracao.log().registros();
        // Only a non-empty message becomes a box.
        if (!e.resultado.mensagem.isEmpty())
            e.mensagens.push_back(e.resultado.caixa());
    }
    // Reset after the block, so the session and the channel are gone before the folder is cleared.
    definePastaInstalacao({});
    return e;
}

}  // namespace virer::teste

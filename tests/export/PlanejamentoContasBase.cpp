#include "PlanejamentoContasBase.h"

#include "core/Configuracao.h"
#include "export/ListaCodigos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>

namespace virer::teste::planejamentocontas {

QString Execucao::status(const QString& nomeArquivo) const
{
    for (const exporta::LinhaStatus& l : resultado.status)
        if (l.arquivo == prefixo + nomeArquivo)
            return l.codigo;
    return {};
}

std::vector<exporta::RegistroErro> Execucao::errosDe(int seq) const
{
    std::vector<exporta::RegistroErro> r;
    std::copy_if(erros.begin(), erros.end(), std::back_inserter(r),
                 [seq](const exporta::RegistroErro& e) { return e.seq == seq; });
    return r;
}

Cenario::Cenario(const QString& script) : instalacao_(std::make_unique<InstalacaoTeste>(2011, script))
{
    definePastaInstalacao(instalacao_->pasta());
    gravaParametro(QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("4121"));
    gravaParametro(QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("2121"));
    QDir().mkpath(pastaTabelas());
    definePastaInstalacao({});
}

Cenario::~Cenario() = default;

void Cenario::executaScript(const QString& script)
{
    db::Sessao sessao(instalacao_->opcoes());
    sessao.executaScript(script);
    sessao.commit();
}

QString Cenario::pastaTabelas() const
{
    return instalacao_->pasta() + QStringLiteral("/TABDEF");
}

void Cenario::escreveLista(const QString& lista, const QStringList& codigos) const
{
    exporta::ListaCodigos l;
    for (const QString& c : codigos)
        l.acrescenta({c, QStringLiteral("CODIGO ") + c});
    l.salva(pastaTabelas(), lista);
}

Execucao Cenario::executa(const QString& mes, bool consolidado, int primeiro, int ultimo,
                          const std::function<void(exporta::FormularioGeracao&)>& ajuste)
{
    definePastaInstalacao(instalacao_->pasta());

    Execucao e;
    const QString subpasta = QStringLiteral("execucao%1").arg(++execucoes_);
    QDir(saida_.path()).mkdir(subpasta);
    e.pasta = saida_.path() + QLatin1Char('/') + subpasta + QLatin1Char('/');
    e.prefixo = QStringLiteral("201001") + mes + QStringLiteral("2011");

    exporta::FormularioGeracao f;
    exporta::escolheMes(f, mes);
    f.edNome = QStringLiteral("José da Silva");
    f.edCPF = QStringLiteral("123.456.789-01");
    f.cbAto = QStringLiteral("2 - Decreto");
    f.edCaminho = e.pasta;
    f.edEmpresa = QStringLiteral("1");
    f.edUnidade = QStringLiteral("201001");
    f.chConsolidado = consolidado;
    if (ajuste)
        ajuste(f);

    std::vector<exporta::DefinicaoArquivo> tabela;
    for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos())
        if (d.numero >= primeiro && d.numero <= ultimo)
            tabela.push_back(d);

    CanalTemporario canal([&e](const Mensagem& m) {
        e.mensagens.push_back(m);
        return Resposta::Ok;
    });
    db::Sessao sessao(instalacao_->opcoes());
    exporta::ObservadorGeracao observador;
    exporta::Geracao geracao(sessao, QStringLiteral("2011"), instalacao_->pasta(), observador);
    geracao.defineTabela(std::move(tabela));
    e.resultado = geracao.executa(f);
    e.erros = geracao.log().registros();
    definePastaInstalacao({});
    return e;
}

QString pastaEsperada(const QString& grupo, const QString& caso)
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/golden/") + grupo
           + QLatin1Char('/') + caso + QLatin1Char('/');
}

}  // namespace virer::teste::planejamentocontas

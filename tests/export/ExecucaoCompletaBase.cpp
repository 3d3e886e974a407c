#include "ExecucaoCompletaBase.h"

#include "core/Configuracao.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace virer::teste::completa {

namespace {

QString leDados()
{
    QFile f(pastaEsperada() + QStringLiteral("dados.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + f.fileName().toStdString());
    return QString::fromUtf8(f.readAll());
}

ExecucaoCompleta* executa()
{
    auto e = new ExecucaoCompleta;
    e->instalacao = std::make_unique<InstalacaoTeste>(2011, leDados());
    definePastaInstalacao(e->instalacao->pasta());
    gravaParametro(QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("4121"));
    gravaParametro(QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("2121"));

    exporta::FormularioGeracao f;
    exporta::escolheMes(f, QStringLiteral("03 - Março"));
    f.chINICIAL = false;  // the opening files too
    f.chElenco = true;
    f.chConsolidado = true;
    f.edNome = QStringLiteral("José da Silva");
    f.edCPF = QStringLiteral("123.456.789-01");
    f.cbAto = QStringLiteral("2 - Decreto");
    f.edCaminho = e->pasta();
    f.edEmpresa = QStringLiteral("1");
    f.edUnidade = QStringLiteral("201001");

    {
        CanalTemporario canal([e](const Mensagem& m) {
            e->mensagens.push_back(m);
            return Resposta::Ok;
        });
        db::Sessao sessao(e->instalacao->opcoes());
        exporta::ObservadorGeracao observador;
        exporta::Geracao geracao(sessao, QStringLiteral("2011"), e->instalacao->pasta(), observador);
        e->resultado = geracao.executa(f);
    }
    definePastaInstalacao({});
    return e;
}

}  // namespace

const ExecucaoCompleta& execucaoCompleta()
{
    static const ExecucaoCompleta* execucao = executa();
    return *execucao;
}

QString pastaEsperada()
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/golden/completa/");
}

}  // namespace virer::teste::completa

/*
 * Loads golden/completa/dados.sql into a 2011 installation and runs the whole March export, once
 * per accessor, on the first call. Each accessor keeps its run for the rest of the program.
 */
#include "ExecucaoCompletaBase.h"

#include "support/ExecucaoTeste.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace virer::teste::completa {

namespace {

QString leDados()
{
    QFile f(pastaEsperada() + QStringLiteral("dados.sql"));
    // A missing data file throws on the first accessor call instead of producing an empty
    // installation.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + f.fileName().toStdString());
    return QString::fromUtf8(f.readAll());
}

ExecucaoCompleta* executa(bool porLinha)
{
    auto e = new ExecucaoCompleta;
    // Each run gets its own installation, so the two runs share no database and no LOG_ERROS.XML.
    e->instalacao = std::make_unique<InstalacaoTeste>(2011, leDados());
    ExecucaoTeste r = executaGeracao(*e->instalacao,
                                     {.mes = QStringLiteral("03"),
                                      .pasta = e->pasta(),
                                      .consolidado = true,
                                      .nome = QStringLiteral("José da Silva"),
                                      .cpf = QStringLiteral("123.456.789-01"),
                                      .parametros = {{QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("4121")},
                                                     {QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("2121")}},
                                      .ajuste = [](exporta::FormularioGeracao& f) {
                                          f.chINICIAL = false;  // the opening files too
                                          f.chElenco = true;
                                      },
                                      .porLinha = porLinha});
    // Only the result and the messages are kept. The generated files are found later through saida
    // and prefixo.
    e->resultado = std::move(r.resultado);
    e->mensagens = std::move(r.mensagens);
    return e;
}

}  // namespace

const ExecucaoCompleta& execucaoCompleta()
{
    static const ExecucaoCompleta* execucao = executa(false);
    return *execucao;
}

const ExecucaoCompleta& execucaoCompletaPorLinha()
{
    static const ExecucaoCompleta* execucao = executa(true);
    return *execucao;
}

QString pastaEsperada()
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/golden/completa/");
}

}  // namespace virer::teste::completa

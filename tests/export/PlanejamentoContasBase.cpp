/*
 * Builds the scenario for the budget and accounts tests. The constructor sets up an installation
 * for exercise 2011 from a SQL script, stores two transfer parameters and creates the code-list
 * folder. Each call to executa then generates files into a new subfolder of the scenario's
 * temporary output directory. Between runs, executaScript changes rows through a committed session
 * and escreveLista writes code lists where the generation reads them. pastaEsperada finds the
 * expected files next to this source file.
 */
#include "PlanejamentoContasBase.h"

#include "export/ListaCodigos.h"

#include <QDir>
#include <QFileInfo>

namespace virer::teste::planejamentocontas {

Cenario::Cenario(const QString& script) : instalacao_(std::make_unique<InstalacaoTeste>(2011, script))
{
    gravaParametros(*instalacao_, {{QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("4121")},
                                   {QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("2121")}});
    // The folder must exist before escreveLista saves into it; mkpath also succeeds when the
    // folder is already there.
    QDir().mkpath(pastaTabelas());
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
                          const std::function<void(exporta::FormularioGeracao&)>& ajuste, bool comoEscritas)
{
    // The counter is incremented before use, so the first run writes to execucao1 and the second
    // to execucao2. Because each run has its own folder, files from earlier runs stay readable.
    const QString subpasta = QStringLiteral("execucao%1").arg(++execucoes_);
    return executaGeracao(*instalacao_, {.mes = mes,
                                         .pasta = saida_.path() + QLatin1Char('/') + subpasta + QLatin1Char('/'),
                                         .consolidado = consolidado,
                                         .primeiro = primeiro,
                                         .ultimo = ultimo,
                                         .nome = QStringLiteral("José da Silva"),
                                         .cpf = QStringLiteral("123.456.789-01"),
                                         .ajuste = ajuste,
                                         .porLinha = comoEscritas});
}

QString pastaEsperada(const QString& grupo, const QString& caso)
{
    // __FILE__ gives the path recorded for this source, so the golden tree is found next to the
    // test sources. The result ends in a slash so file names can be appended: "contas" and "marco"
    // give ".../golden/contas/marco/".
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/golden/") + grupo
           + QLatin1Char('/') + caso + QLatin1Char('/');
}

}  // namespace virer::teste::planejamentocontas

#include "PlanejamentoContasBase.h"

#include "core/Configuracao.h"
#include "export/ListaCodigos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>

namespace virer::teste::planejamentocontas {

namespace {

QByteArray le(const QString& caminho, bool* ok)
{
    QFile f(caminho);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? f.readAll() : QByteArray();
}

QString mostra(const QByteArray& linha)
{
    if (linha.isNull())
        return QStringLiteral("(no line)");
    QString t = QString::fromLatin1(linha);
    t.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('[') + t + QLatin1Char(']');
}

// Lines with their line ends, so a missing CR or a missing last line end shows too.
QList<QByteArray> linhas(const QByteArray& b)
{
    QList<QByteArray> r;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b.at(i) == '\n') {
            r.append(b.mid(inicio, i + 1 - inicio));
            inicio = i + 1;
        }
    }
    if (inicio < b.size())
        r.append(b.mid(inicio));
    return r;
}

}  // namespace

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

testing::AssertionResult mesmosBytes(const QString& esperado, const QString& obtido)
{
    bool okE = false;
    bool okO = false;
    const QByteArray e = le(esperado, &okE);
    const QByteArray o = le(obtido, &okO);
    if (!okE)
        return testing::AssertionFailure() << "expected file missing: " << esperado.toStdString();
    if (!okO)
        return testing::AssertionFailure() << "file not written: " << obtido.toStdString();
    if (e == o)
        return testing::AssertionSuccess();

    const QList<QByteArray> le_ = linhas(e);
    const QList<QByteArray> lo = linhas(o);
    for (qsizetype i = 0; i < std::max(le_.size(), lo.size()); ++i) {
        const QByteArray a = i < le_.size() ? le_.at(i) : QByteArray();
        const QByteArray b = i < lo.size() ? lo.at(i) : QByteArray();
        if (a != b) {
            return testing::AssertionFailure()
                   << QFileInfo(obtido).fileName().toStdString() << " differs at line " << (i + 1) << " ("
                   << le_.size() << " lines expected, " << lo.size() << " written)\n  expected: "
                   << mostra(a).toStdString() << "\n  written:  " << mostra(b).toStdString();
        }
    }
    return testing::AssertionFailure() << "files differ";
}

}  // namespace virer::teste::planejamentocontas

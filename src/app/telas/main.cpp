// virer-telas DIR: draws every window of the desktop program, offscreen, into DIR as one PNG
// per window class, on the installation given by --instalacao (the demo's, in scripts/telas).
// The main window goes through the real launch handshake against an in-process main module.

#include "core/Configuracao.h"
#include "core/ModuloLiberado.h"
#include "core/SubstitutoPrincipal.h"
#include "core/Tdm.h"
#include "ui/geracao/UGeraArquivoTXT.h"
#include "ui/principal/Aguarde.h"
#include "ui/principal/CaminhoNotas.h"
#include "ui/principal/CanalCaixas.h"
#include "ui/principal/InfoPacotes.h"
#include "ui/principal/PrincipalPB.h"
#include "ui/principal/TraducaoQt.h"
#include "ui/procurement/PesqFornecedor.h"
#include "ui/procurement/UTCEIPropostas.h"
#include "ui/procurement/UTCELicitacao.h"
#include "ui/procurement/UTCEParticipantes.h"
#include "ui/relations/AcertaContas.h"
#include "ui/relations/LocalizaEmpresa.h"
#include "ui/relations/LocalizaVinculo.h"
#include "ui/relations/UAcerto.h"
#include "ui/relations/UEnte.h"
#include "ui/relations/ULista.h"
#include "ui/relations/UM9.h"
#include "ui/relations/URelacionarFonte.h"
#include "ui/relations/USagreEntidade.h"
#include "ui/relations/USagresUnidade.h"
#include "reports/Anexos.h"
#include "reports/Pintor.h"
#include "ui/reports/UAnexosTCE.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <optional>

namespace {

bool grava(QWidget& janela, const QDir& pasta, const QString& nome)
{
    janela.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QString arquivo = pasta.filePath(nome + QStringLiteral(".png"));
    const bool ok = janela.grab().save(arquivo);
    QTextStream(stdout) << (ok ? "" : "FALHOU ") << arquivo << '\n';
    janela.hide();
    return ok;
}

// The installation's files as they were, put back byte for byte (or removed when they were
// not there) when the drawing is done.
class RestauraArquivos {
public:
    explicit RestauraArquivos(const QStringList& caminhos)
    {
        for (const QString& c : caminhos) {
            QFile f(c);
            antes_.append({c, f.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(f.readAll()) : std::nullopt});
        }
    }
    ~RestauraArquivos()
    {
        for (const auto& [caminho, conteudo] : antes_) {
            QFile f(caminho);
            if (!conteudo) {
                f.remove();
            } else if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(*conteudo) != conteudo->size()) {
                QTextStream(stderr) << "Não foi possível restaurar " << caminho << '\n';
            }
        }
    }

private:
    QList<std::pair<QString, std::optional<QByteArray>>> antes_;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("VIR-ER"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    virer::ui::instalaTraducaoQt();
    const QStringList args = virer::tiraOpcaoInstalacao(app.arguments());
    if (args.size() != 2) {
        QTextStream(stderr) << "Uso: virer-telas [--instalacao DIR] PASTA\n";
        return 2;
    }
    QDir pasta(args.at(1));
    pasta.mkpath(QStringLiteral("."));
    // A box would wait for a click nobody makes: messages go to the terminal.
    virer::defineCanalMensagens({});

    // The main module, in-process, on a socket of its own.
    QTemporaryDir pastaSocket;
    virer::ConfigLiberacao config = virer::ConfigLiberacao::le();
    config.pastaSocket = pastaSocket.path();
    virer::ComportamentoPrincipal comportamento;
    comportamento.usuario.nome = QStringLiteral("MARIA DAS GRAÇAS");
    comportamento.usuario.login = QStringLiteral("T");
    comportamento.usuario.permissao = QStringLiteral("T");
    auto principalModulo = std::make_unique<virer::SubstitutoPrincipal>(config, comportamento);

    int falhas = 0;
    {
        virer::ui::TFrmPrincipalPB2011 principal({QStringLiteral("virer")}, config);
        virer::Tdm dm;
        principal.defineDm(&dm);
        principal.resize(1280, 800);
        falhas += principal.liberado() && grava(principal, pasta, QStringLiteral("TFrmPrincipalPB2011")) ? 0 : 1;
    }
    principalModulo.reset();

    {
        // The generation window after a run of March on the demo: the status list full, the
        // error grid open. The files go to a folder of their own; the run keeps the form in the
        // parameter file and rewrites the error log, which are put back as they were.
        const RestauraArquivos restaura({virer::caminhoParametros(),
                                         QDir(virer::pastaInstalacao()).filePath(QStringLiteral("LOG_ERROS.XML"))});
        virer::Tdm dm;
        QTemporaryDir pastaArquivos;
        virer::ui::TfrmGeraArquivoTXT geracao(dm);
        geracao.resize(1366, 768);
        geracao.show();
        QApplication::processEvents();
        geracao.findChild<QComboBox*>(QStringLiteral("cboMesSAGRES"))->setCurrentIndex(2);
        geracao.findChild<QLineEdit*>(QStringLiteral("edCaminho"))->setText(pastaArquivos.path() + QLatin1Char('/'));
        auto* empresa = geracao.findChild<QLineEdit*>(QStringLiteral("edEmpresa"));
        if (empresa->text().isEmpty())
            empresa->setText(QStringLiteral("1"));
        // What the clerk would type on a fresh demo.
        for (auto [nome, valor] : {std::pair{"edNome", "MARIA DAS GRAÇAS"}, std::pair{"edCPF", "123.456.789-09"},
                                   std::pair{"edUnidade", "201001"}}) {
            auto* campo = geracao.findChild<QLineEdit*>(QString::fromLatin1(nome));
            if (campo->text().trimmed().isEmpty())
                campo->setText(QString::fromUtf8(valor));
        }
        auto* ato = geracao.findChild<QComboBox*>(QStringLiteral("cbAto"));
        if (ato->currentText().isEmpty())
            ato->setEditText(QStringLiteral("2 - Decreto"));
        QEventLoop espera;
        QObject::connect(&geracao, &virer::ui::TfrmGeraArquivoTXT::execucaoTerminada, &espera, &QEventLoop::quit);
        geracao.btnGeraArqClick();
        if (geracao.emExecucao())
            espera.exec();
        falhas += grava(geracao, pasta, QStringLiteral("TfrmGeraArquivoTXT")) ? 0 : 1;
    }

    virer::ui::TfrmCaminhoNotas notas;
    falhas += grava(notas, pasta, QStringLiteral("TfrmCaminhoNotas")) ? 0 : 1;
    virer::ui::Tfrmaguarde aguarde;
    falhas += grava(aguarde, pasta, QStringLiteral("Tfrmaguarde")) ? 0 : 1;
    virer::ui::TfrmInfoPacotes pacotes(QStringLiteral(VIRER_UNIDADES));
    falhas += grava(pacotes, pasta, QStringLiteral("TfrmInfoPacotes")) ? 0 : 1;

    // The relationship and adjustment windows on the demo's data.
    {
        virer::Tdm dm;
        virer::ui::TFrmEnte ente;
        falhas += grava(ente, pasta, QStringLiteral("TFrmEnte")) ? 0 : 1;
        virer::ui::TFSagreEntidade entidades(dm);
        falhas += grava(entidades, pasta, QStringLiteral("TFSagreEntidade")) ? 0 : 1;
        virer::ui::TFSagresUnidade unidades(dm);
        falhas += grava(unidades, pasta, QStringLiteral("TFSagresUnidade")) ? 0 : 1;
        virer::ui::TfrmContaCorrentePI correntes(dm);
        falhas += grava(correntes, pasta, QStringLiteral("TfrmContaCorrentePI")) ? 0 : 1;
        virer::ui::TfrmContaContabilPI elenco(dm);
        falhas += grava(elenco, pasta, QStringLiteral("TfrmContaContabilPI")) ? 0 : 1;
        virer::ui::TfrmAcerto acerto(dm);
        falhas += grava(acerto, pasta, QStringLiteral("TfrmAcerto")) ? 0 : 1;
        virer::ui::TfrmCosulta cosulta(dm, virer::relacoes::GrupoAcerto::Programa);
        falhas += grava(cosulta, pasta, QStringLiteral("TfrmCosulta")) ? 0 : 1;
        virer::ui::TFrmPesquisaEmpresa empresas(dm);
        falhas += grava(empresas, pasta, QStringLiteral("TFrmPesquisaEmpresa")) ? 0 : 1;
    }

    // The procurement register on the demo's first procurement, its participants and
    // proposals, and the supplier search with every supplier listed.
    {
        virer::Tdm dm;
        virer::ui::TFrmLicitacao licitacao(dm);
        licitacao.show();
        licitacao.cbEntidade()->setCurrentIndex(0);
        licitacao.cbEntidadeChange();
        licitacao.dbgLicitacaoDblClick(0);
        falhas += grava(licitacao, pasta, QStringLiteral("TFrmLicitacao")) ? 0 : 1;
        const auto chave = virer::licitacao::chaveDaLinha(licitacao.cdsLicitacao()->tabela(), 0)
                               .value_or(virer::licitacao::ChaveLicitacao{});
        virer::ui::TFrmParticipantes participantes(dm, chave);
        falhas += grava(participantes, pasta, QStringLiteral("TFrmParticipantes")) ? 0 : 1;
        virer::ui::TFrmPropostas propostas(dm, chave);
        falhas += grava(propostas, pasta, QStringLiteral("TFrmPropostas")) ? 0 : 1;
        virer::ui::TFrmPesqFornecedor fornecedor(dm);
        fornecedor.show();
        fornecedor.btnPesquisarClick();
        falhas += grava(fornecedor, pasta, QStringLiteral("TFrmPesqFornecedor")) ? 0 : 1;
    }

    // The code relationships: TFM9 in its three modes, the court list picker and the two
    // source windows. Opening them saves what they correct; the demo's codes need none.
    {
        virer::Tdm dm;
        using virer::relacoes::ModoRelacionamento;
        const std::pair<ModoRelacionamento, const char*> modos[] = {
            {ModoRelacionamento::ReceitaExtra09, "TFM9_09"},
            {ModoRelacionamento::DespesaExtra10, "TFM9_10"},
            {ModoRelacionamento::ReceitaOrcamentaria11, "TFM9_11"}};
        for (const auto& [modo, nome] : modos) {
            virer::ui::TFM9 m9(dm, modo);
            falhas += grava(m9, pasta, QString::fromLatin1(nome)) ? 0 : 1;
        }
        const QString tabelas = virer::PegaDiretorio(QStringLiteral("TD"), dm.configuracao());
        const RestauraArquivos restaura({QDir(tabelas).filePath(QStringLiteral("VIRER_RECEITAEXT_2010.XML"))});
        virer::ui::TFLista lista(tabelas, QStringLiteral("09"));
        lista.pNome()->setText(QStringLiteral("09 - Código da Receita Extra"));
        lista.lblStatus()->setText(QStringLiteral("2.1.8.8.01.01 - INSS RETIDO"));
        falhas += grava(lista, pasta, QStringLiteral("TFLista")) ? 0 : 1;
        virer::ui::TFrmRelacionarFonte fontes(dm);
        falhas += grava(fontes, pasta, QStringLiteral("TFrmRelacionarFonte")) ? 0 : 1;
        virer::ui::TFrmPesquisaVinculo vinculos(dm);
        falhas += grava(vinculos, pasta, QStringLiteral("TFrmPesquisaVinculo")) ? 0 : 1;
    }

    // The annex launcher, and the first page of each annex for March, consolidated, as printed.
    {
        virer::Tdm dm;
        const virer::RegistroCliente cliente = dm.qrCliente();
        dm.MEXER = cliente.MEXER.trimmed();
        virer::ui::TfrmAnexosTCE anexos(dm);
        anexos.resize(1366, 768);
        anexos.show();
        QApplication::processEvents();
        anexos.findChild<QComboBox*>(QStringLiteral("cboMes"))->setCurrentIndex(2);
        falhas += grava(anexos, pasta, QStringLiteral("TfrmAnexosTCE")) ? 0 : 1;

        using namespace virer::relatorios;
        EscolhaReferencia escolha = escolheReferencia(3, {}, {}, dm.MEXER.toInt());
        ReferenciaAnexo r = *escolha.referencia;
        r.CLNT1 = cliente.CLNT1;
        r.MEXER = dm.MEXER;
        for (const DefinicaoAnexo& a : tabelaAnexos()) {
            if (!a.consulta)
                continue;
            try {
                const ModeloPaginas m = compoeAnexo(dm.Conexao(), a, r);
                constexpr double kDpi = 110;
                const double escala = kDpi / kUnidadesPorPolegada;
                QImage folha(static_cast<int>(m.largura / 25.4 * kDpi), static_cast<int>(m.altura / 25.4 * kDpi),
                             QImage::Format_RGB32);
                folha.fill(Qt::white);
                QPainter pintor(&folha);
                pintor.setRenderHint(QPainter::Antialiasing);
                pintor.setRenderHint(QPainter::TextAntialiasing);
                pintor.scale(escala, escala);
                pintaPagina(pintor, m, 0);
                pintor.end();
                const QString arquivo = pasta.filePath(a.classe + QStringLiteral(".png"));
                const bool ok = folha.save(arquivo);
                QTextStream(stdout) << (ok ? "" : "FALHOU ") << arquivo << '\n';
                falhas += ok ? 0 : 1;
            } catch (const std::exception& e) {
                QTextStream(stderr) << a.rotulo << ": " << QString::fromUtf8(e.what()) << '\n';
                ++falhas;
            }
        }
    }
    return falhas == 0 ? 0 : 1;
}

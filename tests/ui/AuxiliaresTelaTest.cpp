// The shared window helpers: the backdrop's stacked levels, the message boxes of the seam,
// starting programs without a shell, help and the duplicate-supplier tool.

#include "core/Mensagens.h"
#include "ui/principal/AbreModal.h"
#include "ui/principal/Aguarde.h"
#include "ui/principal/CanalCaixas.h"
#include "ui/principal/Programas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace virer;
using namespace virer::ui;

namespace {

// A window that, once shown, opens the next level through AbreModal and then closes with
// its own level as result.
class Nivel : public QDialog {
public:
    Nivel(int nivel, int ultimo, std::vector<int>& emUso, std::vector<int>& resultados)
        : nivel_(nivel), ultimo_(ultimo), emUso_(emUso), resultados_(resultados)
    {
        setObjectName(QString("nivel%1").arg(nivel));
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, [this] {
            emUso_.push_back(fundosEmUso());
            if (nivel_ < ultimo_) {
                Nivel proximo(nivel_ + 1, ultimo_, emUso_, resultados_);
                resultados_.push_back(AbreModal(&proximo));
            }
            done(nivel_ == 3 ? 0 : 10 + nivel_);
        });
    }

private:
    int nivel_, ultimo_;
    std::vector<int>& emUso_;
    std::vector<int>& resultados_;
};

std::vector<Mensagem> capturadas;
Resposta captura(const Mensagem& m)
{
    capturadas.push_back(m);
    return Resposta::Ok;
}

}  // namespace

// Each level opened from a modal window gets a backdrop of its own; the sixth finds none.
TEST(AbreModal, CincoNiveisEmpilhadosESextoRecusado)
{
    std::vector<int> emUso;
    std::vector<int> resultados;
    Nivel primeiro(1, 6, emUso, resultados);
    const int r = AbreModal(&primeiro);
    EXPECT_EQ(r, 11);
    // Levels 1..5 each saw their own backdrops; level 6 was never shown.
    EXPECT_EQ(emUso, (std::vector<int>{1, 2, 3, 4, 5}));
    // Innermost first: the sixth refused (0), then the results of levels 5, 4, 3 (0), 2.
    EXPECT_EQ(resultados, (std::vector<int>{0, 15, 14, 0, 12}));
    EXPECT_EQ(fundosEmUso(), 0);
    // The windows went back to their owners and were not destroyed by the backdrop.
    EXPECT_EQ(primeiro.parentWidget(), nullptr);
}

TEST(AbreModal, FundoCobreAAreaDeTrabalhoEmCinzaTranslucido)
{
    QDialog janela;
    TfrmFundo* visto = nullptr;
    QRect geometria;
    QTimer procura;
    procura.setInterval(20);
    QObject::connect(&procura, &QTimer::timeout, [&] {
        if (!janela.isVisible())
            return;
        procura.stop();
        visto = qobject_cast<TfrmFundo*>(janela.parentWidget());
        if (visto)
            geometria = visto->geometry();
        janela.accept();
    });
    procura.start();
    EXPECT_EQ(AbreModal(&janela), 1);
    ASSERT_NE(visto, nullptr);  // the window stood over its backdrop
    EXPECT_EQ(geometria, QGuiApplication::primaryScreen()->availableGeometry());
    TfrmFundo fundo(0, &janela);
    EXPECT_EQ(fundo.palette().color(QPalette::Window), QColor(83, 83, 83));
    EXPECT_NEAR(fundo.windowOpacity(), 200.0 / 255.0, 0.01);
    EXPECT_TRUE(fundo.windowFlags() & Qt::FramelessWindowHint);
}

TEST(Tfrmaguarde, BarraSoComTag)
{
    Tfrmaguarde aguarde;
    aguarde.show();
    EXPECT_EQ(aguarde.size(), QSize(400, 100));
    EXPECT_FALSE(aguarde.barra()->isVisible());
    EXPECT_NEAR(aguarde.windowOpacity(), 220.0 / 255.0, 0.01);
    aguarde.defineTagBarra(1);
    EXPECT_TRUE(aguarde.barra()->isVisible());
}

// The seam's channel of the desktop: caption, icon and buttons of the message; carriage
// returns become line breaks.
TEST(CanalCaixas, MostraCaixaComTituloIconeEBotoes)
{
    const CanalMensagens anterior = instalaCanalCaixas();
    struct Visto {
        QString titulo, texto;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        QStringList botoes;
    };
    auto responde = [](Visto& visto, const QString& botao) {
        QTimer::singleShot(50, [&visto, botao] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* caixa = qobject_cast<QMessageBox*>(w);
                if (!caixa || !caixa->isVisible())
                    continue;
                visto.titulo = caixa->windowTitle();
                visto.texto = caixa->text();
                visto.icone = caixa->icon();
                for (QAbstractButton* b : caixa->buttons()) {
                    visto.botoes << b->accessibleName();
                    if (b->accessibleName() == botao)
                        b->click();
                }
            }
        });
    };
    Visto aviso;
    responde(aviso, "OK");
    EXPECT_EQ(mostraMensagem(Mensagem{"Linha 1\rLinha 2\r\nLinha 3", QString::fromUtf8("Atenção"), Icone::Aviso, false}),
              Resposta::Ok);
    EXPECT_EQ(aviso.titulo, QString::fromUtf8("Atenção"));
    EXPECT_EQ(aviso.texto, "Linha 1\nLinha 2\nLinha 3");
    EXPECT_EQ(aviso.icone, QMessageBox::Warning);
    EXPECT_EQ(aviso.botoes, QStringList{"OK"});

    Visto pergunta;
    responde(pergunta, QString::fromUtf8("Não"));
    EXPECT_EQ(mostraMensagem(Mensagem{"Continua?", "Erro", Icone::Pergunta, true}), Resposta::Nao);
    EXPECT_EQ(pergunta.icone, QMessageBox::Question);
    EXPECT_EQ(pergunta.botoes, (QStringList{"Sim", QString::fromUtf8("Não")}));
    defineCanalMensagens(anterior);
}

// Programs start without a shell: a command line with shell syntax is a file name that does
// not exist, never a command.
TEST(ExecutaPrograma, SemInterpretadorDeComandos)
{
    QTemporaryDir pasta;
    const QString marca = pasta.filePath("marca");
    EXPECT_FALSE(ExecutaPrograma("/bin/true; touch " + marca));
    EXPECT_FALSE(ExecutaPrograma(""));
    EXPECT_TRUE(ExecutaPrograma("/bin/touch", {marca + " ; rm -rf x"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marca + " ; rm -rf x"); }, 5000));
    EXPECT_FALSE(QFile::exists(marca));
}

TEST(AbreAjuda, ArquivoAusenteAvisa)
{
    QTemporaryDir pasta;
    definePastaPrograma(pasta.path());
    capturadas.clear();
    CanalTemporario canal(captura);
    AbreAjuda(kTopicoPrincipal);
    ASSERT_EQ(capturadas.size(), 1u);
    EXPECT_EQ(capturadas[0].titulo, "Arquivo de Ajuda");
    EXPECT_EQ(capturadas[0].icone, Icone::Aviso);
    EXPECT_EQ(capturadas[0].texto,
              QString::fromUtf8("O Arquivo de Ajuda do ZORV 8.0 (ZORV9.chm), \r\nNão foi Encontrado, Faça uma Atualização "
                                "do Item \"Arquivo de Ajuda do ZORV 8.0\"."));

    // Present: the viewer gets the file's path followed by the topic.
    QFile chm(pasta.filePath("ZORV9.chm"));
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.close();
    const QString saida = pasta.filePath("aberto");
    QFile visualizador(pasta.filePath("visualizador"));
    ASSERT_TRUE(visualizador.open(QIODevice::WriteOnly));
    visualizador.write(QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(saida).toUtf8());
    visualizador.close();
    visualizador.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("VIRER_VISUALIZADOR_AJUDA", visualizador.fileName().toUtf8());
    capturadas.clear();
    AbreAjuda(kTopicoPrincipal);
    qunsetenv("VIRER_VISUALIZADOR_AJUDA");
    EXPECT_TRUE(capturadas.empty());
    QFile aberto(saida);
    ASSERT_TRUE(QTest::qWaitFor([&] { return aberto.exists() && aberto.size() > 0; }, 5000));
    ASSERT_TRUE(aberto.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(aberto.readAll()), chm.fileName() + "::/IDH_Topic190.htm");
    definePastaPrograma({});
}

// The duplicate-supplier tool: missing, present but not startable, started.
TEST(AbreUnidupla, AusenteFalhaEIniciada)
{
    QTemporaryDir pasta;
    definePastaPrograma(pasta.path());
    capturadas.clear();
    CanalTemporario canal(captura);
    AbreUnidupla();
    ASSERT_EQ(capturadas.size(), 1u);
    EXPECT_EQ(capturadas[0].titulo, QString::fromUtf8("Atenção"));
    EXPECT_EQ(capturadas[0].icone, Icone::Informacao);
    EXPECT_TRUE(capturadas[0].texto.contains("Unidupla.exe")) << capturadas[0].texto.toStdString();
    EXPECT_TRUE(capturadas[0].texto.contains("download"));

    QFile exe(pasta.filePath("Unidupla.exe"));  // not executable here
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    capturadas.clear();
    AbreUnidupla();
    ASSERT_EQ(capturadas.size(), 1u);
    const QString margem(15, ' ');
    EXPECT_EQ(capturadas[0].texto,
              "Houve Algum Problema Com o \"Acerta Cadastros Duplicados\" !\r\r" + margem + "Favor Verificar !!!" + margem);

    const QString marca = pasta.filePath("rodou");
    QFile nativo(pasta.filePath("Unidupla"));
    ASSERT_TRUE(nativo.open(QIODevice::WriteOnly));
    nativo.write(QString("#!/bin/sh\ntouch '%1'\n").arg(marca).toUtf8());
    nativo.close();
    nativo.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    capturadas.clear();
    AbreUnidupla();
    EXPECT_TRUE(capturadas.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marca); }, 5000));
    definePastaPrograma({});
}

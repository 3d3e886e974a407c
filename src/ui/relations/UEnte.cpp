/*
 * TFrmEnte edits four module parameters: the code of the transferring entity, the extra revenue
 * code, the extra expense code and a licitação flag. FormShow reads each one into its field
 * through leParametro. Salvar first checks the three text fields for control characters and then
 * writes all four together with gravaParametros. The flag is stored as the text "1" or "0".
 * Configuration errors on either side are shown and leave the dialog open; Voltar rejects without
 * writing anything.
 */
#include "ui/relations/UEnte.h"

#include "core/Configuracao.h"
#include "core/Mensagens.h"
#include "export/ValidacaoFormulario.h"
#include "ui/principal/GradeEdicao.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace virer::ui {

// These hints leave a bare title bar with no close or maximise button, so Voltar is the way out.
TFrmEnte::TFrmEnte(QWidget* parent)
    : JanelaModal(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), edEnte_(new QLineEdit(this)),
      chLicita_(new QCheckBox(QStringLiteral("Usar Cadastro de Licitação do Módulo VIR-ER"), this)),
      edReceita_(new QLineEdit(this)), edDespesa_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("TFrmEnte"));
    setWindowTitle(QStringLiteral("Parâmetros de Configuração ..."));
    edEnte_->setObjectName(QStringLiteral("edEnte"));
    edEnte_->setAccessibleName(QStringLiteral("Código da Unidade Gestora transferidora"));
    chLicita_->setObjectName(QStringLiteral("chLicita"));
    chLicita_->setAccessibleName(chLicita_->text());
    edReceita_->setObjectName(QStringLiteral("edReceita"));
    edReceita_->setAccessibleName(QStringLiteral("Código da Receita Extra"));
    edDespesa_->setObjectName(QStringLiteral("edDespesa"));
    edDespesa_->setAccessibleName(QStringLiteral("Código da Despesa Extra"));

    auto* grupoEnte = new QGroupBox(QStringLiteral("..:: Código da Unidade Gestora transferidora  ::.."), this);
    auto* l1 = new QVBoxLayout(grupoEnte);
    l1->addWidget(edEnte_);
    l1->addWidget(new QLabel(QStringLiteral("Obs: Informe o Código do SAGRES para a \n"
                                            "Entidade que Transfere para a Prefeitura (Código da Câmara)"),
                             grupoEnte));

    auto* grupoLicita = new QGroupBox(QStringLiteral("..:: Parâmetros de Licitação ::.."), this);
    auto* l2 = new QVBoxLayout(grupoLicita);
    l2->addWidget(chLicita_);

    auto* grupoCodigos =
        new QGroupBox(QStringLiteral("..:: Codificação das Transferências Recebidas e Concedidas  ::.."), this);
    auto* l3 = new QVBoxLayout(grupoCodigos);
    l3->addWidget(new QLabel(QStringLiteral("Obs: Informe o Códido de Receita e Despesa Extra-Orçamentária usado\n"
                                            "para fazer Transferências para a Câmara.\n"
                                            "\n"
                                            "A Orientação do TCE é que seja informado no Arquivo de Transferências \n"
                                            "Recebidas e ou Concedidas Somente as Transferências Relacionadas com \n"
                                            "a Câmara Municipal, as Demais devem ser Relacionadas em Receita e ou\n"
                                            "Despesa Extra-Orçamentária.\n"
                                            "\n"
                                            "Preencha os Campos abaixo com suas Respectivas Codificações:"),
                             grupoCodigos));
    auto* form = new QFormLayout;
    auto* rReceita = new QLabel(QStringLiteral("Código da Receita Extra"), grupoCodigos);
    rReceita->setBuddy(edReceita_);
    auto* rDespesa = new QLabel(QStringLiteral("Código da Despesa Extra"), grupoCodigos);
    rDespesa->setBuddy(edDespesa_);
    form->addRow(rReceita, edReceita_);
    form->addRow(rDespesa, edDespesa_);
    l3->addLayout(form);

    auto* btnOK = criaBotao(this, QStringLiteral("&Salvar"), QStringLiteral("btnOK"));
    auto* btncancelar = criaBotao(this, QStringLiteral("&Voltar"), QStringLiteral("btncancelar"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 8);
    coluna->addWidget(criaFaixaTitulo(this, QStringLiteral("  Parâmetros de Configuração ...")));
    // Each group box's title, decorations included, also becomes its accessible name.
    for (QGroupBox* g : {grupoEnte, grupoLicita, grupoCodigos}) {
        g->setAccessibleName(g->title());
        coluna->addWidget(g);
    }
    coluna->addLayout(criaBarraBotoes(this, QString(), {btnOK, btncancelar}));
    connect(btnOK, &QPushButton::clicked, this, &TFrmEnte::btnOKClick);
    connect(btncancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmEnte::FormShow()
{
    try {
        // The keys are read one at a time. If one read throws, the fields before it already hold
        // new values and the fields after it keep whatever text they had.
        edEnte_->setText(leParametro(QStringLiteral("ENTE_TRANS")));
        edReceita_->setText(leParametro(QStringLiteral("CAM_REC_EXTRA")));
        edDespesa_->setText(leParametro(QStringLiteral("CAM_DEP_EXTRA")));
        // Only the exact text "1" ticks the box; an empty value, "0" or any other text leaves it
        // clear.
        chLicita_->setChecked(leParametro(QStringLiteral("LICITACAO")) == QLatin1String("1"));
    } catch (const ErroConfiguracao& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
    }
}

void TFrmEnte::btnOKClick()
{
    // A line break would end the value in the parameter file and a control character is no
    // code: refused by name, nothing written.
    for (QLineEdit* campo : {edEnte_, edReceita_, edDespesa_}) {
        // The field's accessible name goes into the message, for example O campo "Código da
        // Receita Extra". The first field refused stops the check and gets focus.
        if (const auto recusa = exporta::recusaCaractereDeControle(QStringLiteral("O campo \"%1\"").arg(campo->accessibleName()),
                                                                   campo->text())) {
            mostraMensagem(*recusa, QStringLiteral("Atenção"), Icone::Aviso);
            campo->setFocus();
            return;
        }
    }
    try {
        // All four keys go in a single call placed after the checks, so a refused field means none
        // of them is written. The box is saved as "1" when ticked and "0" otherwise.
        gravaParametros({{QStringLiteral("ENTE_TRANS"), edEnte_->text()},
                         {QStringLiteral("CAM_REC_EXTRA"), edReceita_->text()},
                         {QStringLiteral("CAM_DEP_EXTRA"), edDespesa_->text()},
                         {QStringLiteral("LICITACAO"), chLicita_->isChecked() ? QStringLiteral("1") : QStringLiteral("0")}});
    } catch (const ErroConfiguracao& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
        return;
    }
    // Reached only when the write threw nothing; the dialog stays open after saving.
    mostraMensagem(QStringLiteral("Parâmetro Salvo Com Sucesso!"), QStringLiteral("ATENÇÃO"), Icone::Informacao);
}

}  // namespace virer::ui

/*
 * Edits one configuration parameter, BLOCO_NOTAS, which holds the path of a text editor. The
 * constructor builds the label, edit box, browse button and save button and connects the two
 * buttons. On the first show the base class calls FormShow, which loads the stored value into the
 * edit box. The browse button fills the edit box from a file chooser. The save button rejects text
 * containing control characters and otherwise writes the text back. The edit box is the only state
 * the three handlers share.
 */
#include "ui/principal/CaminhoNotas.h"

#include "core/Configuracao.h"
#include "core/Mensagens.h"
#include "export/ValidacaoFormulario.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace virer::ui {

// The three child widgets are created in the initialiser list with this dialog as parent, so the
// dialog owns them; the grid below only places them.
TfrmCaminhoNotas::TfrmCaminhoNotas(QWidget* parent)
    : JanelaModal(parent), edCaminho_(new QLineEdit(this)), btnProcurar_(new QToolButton(this)),
      btnSalvar_(new QPushButton(QStringLiteral("&Salvar"), this))
{
    setObjectName(QStringLiteral("TfrmCaminhoNotas"));
    setWindowTitle(QStringLiteral("Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos"));

    auto* rotulo = new QLabel(QStringLiteral("Caminho do &Editor de Texto:"), this);
    // setBuddy ties the "&E" mnemonic in the label's text to the edit box, so the mnemonic moves
    // keyboard focus into the path field.
    rotulo->setBuddy(edCaminho_);
    edCaminho_->setObjectName(QStringLiteral("edCaminho"));
    edCaminho_->setAccessibleName(QStringLiteral("Caminho do Editor de Texto"));
    edCaminho_->setMinimumWidth(420);

    btnProcurar_->setObjectName(QStringLiteral("btnProcurar"));
    btnProcurar_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnProcurar_->setText(QStringLiteral("Procurar"));
    btnProcurar_->setToolTip(QStringLiteral("Procurar o aplicativo"));
    btnProcurar_->setAccessibleName(QStringLiteral("Procurar"));

    btnSalvar_->setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar_->setAccessibleName(QStringLiteral("Salvar"));
    btnSalvar_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // As the default button, Salvar is the one pressed by Enter while focus is in the edit box.
    btnSalvar_->setDefault(true);

    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(16, 16, 16, 12);
    grade->addWidget(rotulo, 0, 0, 1, 2);
    grade->addWidget(edCaminho_, 1, 0);
    grade->addWidget(btnProcurar_, 1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar_);
    grade->addLayout(botoes, 2, 0, 1, 2);
    // Row 2 holds the button bar; the 40-pixel minimum keeps that row at least that tall.
    grade->setRowMinimumHeight(2, 40);

    connect(btnProcurar_, &QToolButton::clicked, this, &TfrmCaminhoNotas::btnProcurarClick);
    connect(btnSalvar_, &QPushButton::clicked, this, &TfrmCaminhoNotas::btnSalvarClick);
}

void TfrmCaminhoNotas::FormShow()
{
    try {
        // On a configuration error the box is shown and the edit box keeps its text, which is
        // still empty on this first show.
        edCaminho_->setText(leParametro(QStringLiteral("BLOCO_NOTAS")));
    } catch (const ErroConfiguracao& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
    }
}

void TfrmCaminhoNotas::btnProcurarClick()
{
    QFileDialog dialogo(this, QStringLiteral("Selecione o Aplicativo"));
    dialogo.setObjectName(QStringLiteral("dlgAplicativo"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    // ExistingFile accepts exactly one file, and only one that already exists.
    dialogo.setFileMode(QFileDialog::ExistingFile);
    // On this platform an application is an executable file, whatever its name.
    dialogo.setNameFilter(QStringLiteral("Aplicativos (*)"));
    // Directories are listed so the user can move through folders, files are listed only with the
    // executable permission, and the "." and ".." entries are left out.
    dialogo.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    const QFileInfo atual(edCaminho_->text());
    // The chooser starts on the current path only when that path names something that exists;
    // otherwise it opens at its default folder.
    if (atual.exists())
        dialogo.selectFile(atual.absoluteFilePath());
    // A cancelled dialog, or one that returns no file, leaves the edit box unchanged.
    if (dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty())
        edCaminho_->setText(dialogo.selectedFiles().constFirst());
}

void TfrmCaminhoNotas::btnSalvarClick()
{
    // No file name holds a line break or a control character; the parameter file could not
    // keep it either.
    if (const auto recusa = exporta::recusaCaractereDeControle(QStringLiteral("O Caminho do Editor de Texto"),
                                                               edCaminho_->text())) {
        // The refusal text comes from recusaCaractereDeControle. Focus goes back to the box so the
        // user can correct it, and nothing is written.
        mostraMensagem(*recusa, QStringLiteral("Atenção"), Icone::Aviso);
        edCaminho_->setFocus();
        return;
    }
    try {
        // On a write failure the error box is shown, and the return skips the success message.
        gravaParametro(QStringLiteral("BLOCO_NOTAS"), edCaminho_->text());
    } catch (const ErroConfiguracao& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
        return;
    }
    mostraMensagem(QStringLiteral("Parâmetro Salvo Com Sucesso!"), QStringLiteral("VIR-ER"), Icone::Informacao);
}

}  // namespace virer::ui

#pragma once

// The main window: a frame for the two full-size child windows (generation, annexes), the
// menus and the side bar that reach every function, and the status bar with the body, the
// version and the user.

#include "core/ModuloLiberado.h"
#include "relations/ModoRelacionamento.h"
#include "ui/principal/Janelas.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;
class QPushButton;

namespace virer {
class Tdm;
}

namespace virer::ui {

class TFrmPrincipalPB2011 : public QMainWindow {
    Q_OBJECT
public:
    // Creating the window runs the launch handshake for a program started with
    // `argumentos`; see liberado().
    TFrmPrincipalPB2011(const QStringList& argumentos, const ConfigLiberacao& liberacao, QWidget* parent = nullptr);
    ~TFrmPrincipalPB2011() override;

    // False when the handshake refused the module: the program must end.
    bool liberado() const { return liberado_; }
    const RespostaUsuario& usuario() const { return usuario_; }

    // The data module, created after the window; used when the window is shown.
    void defineDm(Tdm* dm) { dm_ = dm; }
    // Non-zero when the window ended the program (database not reachable).
    int codigoSaida() const { return codigoSaida_; }

    // The windows are built elsewhere; a menu item or button stays disabled until its window
    // is registered. A modal window is created on demand, shown over a backdrop and destroyed;
    // a child window (generation, annexes) fills the frame.
    using FabricaModal = std::function<QDialog*(QWidget* dono)>;
    using FabricaFilha = std::function<QWidget*()>;
    // TFM9, built for the mode its menu item names.
    using FabricaRelacionamento = std::function<QDialog*(QWidget* dono, relacoes::ModoRelacionamento modo)>;
    void registraJanela(const QString& classe, FabricaModal fabrica);
    void registraRelacionamento(FabricaRelacionamento fabrica);
    void registraFilha(const QString& classe, FabricaFilha fabrica);

    // Closes the visible child window, then shows `janela` (owned from now on) at full size.
    void abreJanelaFilha(QWidget* janela);
    QWidget* janelaFilhaAtiva() const;

    // "Sair": closes the active child window when one is visible; otherwise ends the program.
    void btnSairClick();

    QString textoPainel(int indice) const;  // status panels 0..3
    QAction* acao(const QString& nomeObjeto) const;
    QLabel* lblResolucao() const { return lblResolucao_; }

    // Items 09 to 11: the warning when the transfer code is missing, then TFM9 in the item's mode.
    void abreRelacionamento(relacoes::ModoRelacionamento modo);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void definePainel(int indice, const QString& texto);
    void montaTopo();
    void montaBarraLateral();
    void montaMenu();
    void montaStatus();
    void defineTitulo();
    void FormShow();
    QAction* item(QMenu* menu, const QString& nomeObjeto, const QString& texto, const QString& classe,
                  std::function<void()> acao);
    void abreModal(const QString& classe);
    void abreFilha(const QString& classe);
    void atualizaHabilitados();

    bool liberado_ = false;
    RespostaUsuario usuario_;
    Tdm* dm_ = nullptr;
    int codigoSaida_ = 0;
    bool mostrada_ = false;

    QMdiArea* area_ = nullptr;
    QLabel* lblResolucao_ = nullptr;
    QPushButton* btnSair_ = nullptr;
    QToolButton* btnGerar_ = nullptr;
    QToolButton* btnAnexos_ = nullptr;
    QToolButton* btnHelp_ = nullptr;
    QLabel* paineis_[4] = {};

    QHash<QString, FabricaModal> modais_;
    QHash<QString, FabricaFilha> filhas_;
    FabricaRelacionamento relacionamento_;
    QList<QAction*> acoes_;
};

}  // namespace virer::ui

#pragma once

// TFLista: the picker of a court code list ("01" sources, "09" extra revenue, "10" extra
// expense, "11" budget revenue), read from its file in the tables folder, or, for the first
// three, from the court's default rows written there when the file is missing.

#include "export/ListaCodigos.h"
#include "relations/RelacionamentoFichas.h"
#include "ui/principal/JanelaModal.h"
#include "ui/principal/Seletor.h"

#include <functional>
#include <optional>

class QEvent;
class QLabel;
class QLineEdit;
class QTableView;

namespace virer {
class ModeloTabela;
}

namespace virer::ui {

class TFLista : public JanelaModal {
    Q_OBJECT
public:
    // `pastaTabelas`: the tables folder (PegaDiretorio("TD")); `lista`: the list code.
    TFLista(const QString& pastaTabelas, const QString& lista, QWidget* parent = nullptr);

    // What the caller sets before showing it.
    QLabel* pNome() const { return pNome_; }
    QLabel* lblStatus() const { return lblStatus_; }
    QLineEdit* edCodigo() const { return seletor_->edCodigo(); }
    QLineEdit* edPesquisa() const { return seletor_->edPesquisa(); }
    Seletor* seletor() const { return seletor_; }
    QTableView* grade() const;

    // "Pesquisa": the list read again from its file (or the default rows), the boxes' filters
    // kept.
    void BitPesquisarClick();
    // The CODIGO of the row chosen; nullopt when the list, as filtered, shows nothing.
    std::optional<QString> codigoEscolhido() const;

private:
    void FormShow() override;

    QString pasta_;
    QString lista_;
    QLabel* pNome_;
    QLabel* lblStatus_;
    Seletor* seletor_;
};

// The court's list `lista` from `pastaTabelas`, telling the clerk when it cannot be had:
// a missing "11" (no default) or a file that cannot be read. Missing "01", "09" or "10": the
// court's default rows, written as the list file. nullopt when there is no list.
std::optional<exporta::ListaCodigos> leListaTce(const QString& pastaTabelas, const QString& lista);

// What every grid relating rows to a court list does.
// The list read again into `destino` (the grid's colours read it); when it cannot be read the
// clerk is told and the grid goes on without it.
void releListaTce(relacoes::ListaTce& destino, const QString& pastaTabelas, const QString& lista);
// F2 on such a grid: the picker `lista` (its title and the row in words set by the caller) shown
// with `abre`; once closed with OK, `depois` runs (the picker may have written the list file)
// and the code chosen goes into `campo` of row `linha`, or the clerk is told why it cannot.
void relacionaPelaLista(TFLista& lista, const std::function<int(QDialog*)>& abre, const std::function<void()>& depois,
                        ModeloTabela& modelo, int linha, const QString& campo);
// Whether `evento` is F2 pressed.
bool ehF2(const QEvent* evento);

}  // namespace virer::ui

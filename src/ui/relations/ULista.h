#pragma once

// TFLista: the picker of a court code list ("01" sources, "09" extra revenue, "10" extra
// expense, "11" budget revenue), read from its file in the tables folder, or, for the first
// three, from the court's default rows written there when the file is missing.

#include "export/ListaCodigos.h"
#include "ui/principal/JanelaModal.h"
#include "ui/principal/Seletor.h"

#include <optional>

class QLabel;
class QLineEdit;
class QTableView;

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

}  // namespace virer::ui

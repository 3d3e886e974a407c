#pragma once

// Moves one programme, action or budget unit to a reference month of the exercise, and the
// small look-up window that picks a code from a list.

#include "core/Tdm.h"
#include "relations/Acerto.h"
#include "ui/principal/JanelaModal.h"
#include "ui/principal/Seletor.h"

class QComboBox;
class QLineEdit;
class QTableView;

namespace virer::ui {

// The look-up of a group: its list read once, filtered by the picker as the clerk types.
class TfrmCosulta : public JanelaModal {
    Q_OBJECT
public:
    TfrmCosulta(Tdm& dm, relacoes::GrupoAcerto grupo, QWidget* parent = nullptr);

    Seletor* seletor() const { return seletor_; }
    // The code box, where the look-up's search text always went.
    QLineEdit* ED() const { return seletor_->edCodigo(); }
    QTableView* grade() const;
    // The column `coluna` of the chosen row (empty when none).
    QString valorEscolhido(const QString& coluna) const;

private:
    void FormShow() override;

    Tdm& dm_;
    relacoes::GrupoAcerto grupo_;
    Seletor* seletor_;
};

class TfrmAcerto : public JanelaModal {
    Q_OBJECT
public:
    explicit TfrmAcerto(Tdm& dm, QWidget* parent = nullptr);

    QLineEdit* codigo(relacoes::GrupoAcerto grupo) const;
    QComboBox* referencia(relacoes::GrupoAcerto grupo) const;
    // "Executar" of a group.
    void executa(relacoes::GrupoAcerto grupo);
    // The look-up of a group; `abre` shows the window (AbreModal by default) and returns its result.
    void consulta(relacoes::GrupoAcerto grupo);
    std::function<int(QDialog*)> abre;

private:
    void FormShow() override;

    Tdm& dm_;
    QLineEdit* codigos_[3];
    QComboBox* referencias_[3];
};

}  // namespace virer::ui

#pragma once

// Moves one programme, action or budget unit to a reference month of the exercise, and the
// small look-up window that picks a code from a list.

#include "core/Tdm.h"
#include "relations/Acerto.h"
#include "ui/principal/JanelaModal.h"

class QComboBox;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace virer::ui {

class TfrmCosulta : public JanelaModal {
    Q_OBJECT
public:
    // `inicial` is listed when shown; searches run `filtro` + `campo` + the typed text.
    TfrmCosulta(Tdm& dm, QString inicial, QString filtro, QString campo, QWidget* parent = nullptr);

    QLineEdit* ED() const { return ED_; }
    QTableView* grade() const { return grade_; }
    QStandardItemModel* cds() const { return cds_; }
    // The column `coluna` of the chosen row (empty when none).
    QString valorEscolhido(const QString& coluna) const;
    void btnPesquisarClick();

private:
    void FormShow() override;
    void lista(const QString& sql, const QString& parametro, bool comParametro);

    Tdm& dm_;
    QString inicial_;
    QString filtro_;
    QString campo_;
    QLineEdit* ED_;
    QTableView* grade_;
    QStandardItemModel* cds_;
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

#pragma once

// The proposals of a procurement (TCEPI_PROPOSTA): one row per participant, its amount and
// outcome. Rows of participants without a proposal are added when the window opens and
// reach the database only with "Salvar".

#include "ui/procurement/UTCEParticipantes.h"

namespace virer::ui {

class TFrmPropostas : public ListaDaLicitacao {
    Q_OBJECT
public:
    TFrmPropostas(Tdm& dm, licitacao::ChaveLicitacao chave, QWidget* parent = nullptr);

    ModeloTabela* cdsPropostas() const { return cdsPropostas_; }

protected:
    ModeloTabela* modelo() const override { return cdsPropostas_; }
    void releLista() override;

private:
    void FormShow() override;

    ModeloTabela* cdsPropostas_;
};

}  // namespace virer::ui

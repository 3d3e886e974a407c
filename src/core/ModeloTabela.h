#pragma once

// The editable table as the grids see it. Colours are data: each cell answers its background
// and text colours (alternate rows, a red mark) and the colours of a selected cell, as RGB
// numbers in the roles below; the grid's delegate paints what it is told.

#include "core/GravacaoConjunta.h"
#include "core/TabelaEditavel.h"
#include "core/Tdm.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <initializer_list>

namespace virer {

// Colours of a grid, 0xRRGGBB.
struct CoresGrade {
    unsigned linhaImpar = 0xEFEFE6;  // record numbers 1, 3, 5...
    unsigned linhaPar = 0xF7F7EF;
    unsigned texto = 0x000000;
    unsigned selecao = 0xF7DE9C;
    unsigned textoSelecao = 0x000000;
    unsigned marca = 0xFF8080;  // a cell the clerk must look at (e.g. a date still empty)
    // Which cells carry the mark (none when empty); `linha` counts the rows shown.
    std::function<bool(const TabelaEditavel&, int linha, int coluna)> marcada;
    // A selected cell of a row the clerk must look at (e.g. a court code not in the court's
    // list) takes `marcaSelecao` instead of `selecao`; none when empty.
    unsigned marcaSelecao = 0xFF0000;
    std::function<bool(const TabelaEditavel&, int linha)> selecaoMarcada;
};

// A Windows colour value (blue in the high byte) as 0xRRGGBB.
constexpr unsigned corWindows(unsigned bgr)
{
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

class ModeloTabela : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Papel {
        PapelCorFundo = Qt::UserRole + 1,  // unsigned 0xRRGGBB
        PapelCorTexto,
        PapelCorSelecao,
        PapelCorTextoSelecao,
    };

    // `colunas`: the fields shown, in order, with their titles.
    ModeloTabela(TabelaEditavel tabela, std::vector<std::pair<QString, QString>> colunas, CoresGrade cores,
                 QObject* parent = nullptr);

    const TabelaEditavel& tabela() const { return tabela_; }
    int campoDaColuna(int coluna) const { return colunas_.at(static_cast<size_t>(coluna)); }
    int colunaDoCampo(const QString& nome) const;  // -1 when not shown

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A refused value leaves the cell as it was and emits recusado() with the reason.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // `campo` shown as a tick box: ticked when its value is `marcado`; ticking writes
    // `marcado`, clearing `desmarcado` (e.g. "S" and "N").
    void defineCaixaMarcacao(const QString& campo, const QString& marcado, const QString& desmarcado);
    // Something the colours depend on changed outside the table (e.g. the court's list was
    // read again): every cell is asked its colours anew.
    void atualizaCores();
    // Changes made to the table by a rule of the window's logic (several rows at once); the
    // grid is told every row may have changed. The rows shown must stay the same ones.
    void altera(const std::function<void(TabelaEditavel&)>& mudanca);

    // The changes below go to the table and refresh the grid.
    void carrega(db::Consulta& consulta);
    void limpa();
    void defineFiltroPrefixo(const QString& campo, const QString& prefixo);
    void defineFiltro(std::function<bool(const TabelaEditavel&, const std::vector<QVariant>&)> filtro);
    QString define(int linha, const QString& campo, const QVariant& valor);
    // Sets `campo` of every row shown, first to last; stops at the first refusal and returns it.
    QString defineEmTodas(const QString& campo, const QVariant& valor);
    void reverteTodas();
    // A new row at the end (columns by name) and the deletion of a row shown; see the table.
    QString insere(const std::map<QString, QVariant>& valores);
    void exclui(int linha);
    void definePermiteInsercao(bool permite) { tabela_.definePermiteInsercao(permite); }

    // Saves this table alone: salvaJuntas below with one model.
    ResultadoGravacao salva(Tdm& dm);

signals:
    void recusado(const QString& motivo);

private:
    friend ResultadoGravacao salvaJuntas(Tdm& dm, std::initializer_list<ModeloTabela*> modelos,
                                         const TrabalhoJunto& junto);
    // After a save the rows shown are the same ones: the grid is told their values and marks
    // changed, so it keeps the clerk's current cell instead of starting over.
    void avisaGravacao(int linhasAntes);

    TabelaEditavel tabela_;
    std::vector<int> colunas_;
    QStringList titulos_;
    CoresGrade cores_;
    int campoMarcacao_ = -1;
    QString marcado_;
    QString desmarcado_;
};

// The tables of `modelos` saved as one unit on the data module's connection, the master first
// (see salvaJuntas over the tables): a window with a master and its details calls it with
// all of them; every grid keeps its current cell.
ResultadoGravacao salvaJuntas(Tdm& dm, std::initializer_list<ModeloTabela*> modelos);
// The same with statements of other tables in the same transaction (see TrabalhoJunto).
ResultadoGravacao salvaJuntas(Tdm& dm, std::initializer_list<ModeloTabela*> modelos, const TrabalhoJunto& junto);

// What the clerk is told after a save: `sucesso` (caption `titulo`, information icon) when every
// change was written; otherwise that nothing was written, which rows failed and why, and the
// boxes TrataErro gives for a database error it recognises.
void informaGravacao(const Tdm& dm, const ResultadoGravacao& resultado, const QString& sucesso, const QString& titulo);

// What the clerk is told when a save ended on a database error (nothing was written). A lost
// connection is closed in the data module, so the next save opens a new one, and the box says
// why and that the changes are still pending; a row another user holds is named; any other
// error goes to TrataErro.
void informaErroGravacao(Tdm& dm, const db::ErroBanco& erro);

}  // namespace virer

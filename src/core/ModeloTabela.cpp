/*
 * Presents a TabelaEditavel as a Qt table model, showing a chosen subset of its fields as columns.
 * It maps each view column to a field index and hands reads and edits to the table. It can draw
 * one field as a checkbox that stores two given texts, and colours rows through callbacks in
 * CoresGrade. Changes that can add or remove rows reset the model, while changes within rows emit
 * dataChanged over whole rows. The free salvaJuntas records each model's row count before a joint
 * save and afterwards refreshes every model from that count.
 */
#include "core/ModeloTabela.h"

#include "core/GravacaoConjunta.h"

#include <QSet>

#include <utility>

namespace virer {

ModeloTabela::ModeloTabela(TabelaEditavel tabela, std::vector<std::pair<QString, QString>> colunas, CoresGrade cores,
                           QObject* parent)
    : QAbstractTableModel(parent), tabela_(std::move(tabela)), cores_(std::move(cores))
{
    // The column order follows the given list, and each title is also given to the table's field;
    // Q_ASSERT checks the field name only in debug builds.
    for (const auto& [campo, titulo] : colunas) {
        const int c = tabela_.indiceCampo(campo);
        Q_ASSERT(c >= 0);
        colunas_.push_back(c);
        titulos_ << titulo;
        tabela_.defineTitulo(c, titulo);
    }
}

int ModeloTabela::colunaDoCampo(const QString& nome) const
{
    const int campo = tabela_.indiceCampo(nome);
    for (size_t i = 0; i < colunas_.size(); ++i) {
        if (colunas_[i] == campo)
            return static_cast<int>(i);
    }
    return -1;
}

int ModeloTabela::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : tabela_.quantasLinhas();
}

int ModeloTabela::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(colunas_.size());
}

QVariant ModeloTabela::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int campo = colunas_.at(static_cast<size_t>(index.column()));
    // The checkbox field shows no text, only its state: checked when the stored text equals
    // marcado_.
    if (campo == campoMarcacao_) {
        if (role == Qt::CheckStateRole)
            return tabela_.valor(index.row(), campo).toString() == marcado_ ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString();
    }
    switch (role) {
    case Qt::DisplayRole:
        return textoDoValor(tabela_.valor(index.row(), campo));
    case Qt::EditRole: {
        const QVariant v = tabela_.valor(index.row(), campo);
        // Date fields keep their typed value for a date editor; every other field is edited as
        // text.
        return tabela_.campo(campo).tipo == TipoCampo::Data ? v : QVariant(textoDoValor(v));
    }
    case Qt::ToolTipRole: {
        const QString e = tabela_.erro(index.row());
        return e.isEmpty() ? QVariant() : QVariant(e);
    }
    case PapelCorFundo:
        // A marking callback, when it says yes, takes precedence over the alternating row colours.
        if (cores_.marcada && cores_.marcada(tabela_, index.row(), campo))
            return cores_.marca;
        // Record numbers start at 1: the first row is odd.
        return index.row() % 2 == 0 ? cores_.linhaImpar : cores_.linhaPar;
    case PapelCorTexto:
        return cores_.texto;
    case PapelCorSelecao:
        if (cores_.selecaoMarcada && cores_.selecaoMarcada(tabela_, index.row()))
            return cores_.marcaSelecao;
        return cores_.selecao;
    case PapelCorTextoSelecao:
        return cores_.textoSelecao;
    default:
        return {};
    }
}

QVariant ModeloTabela::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titulos_.size())
        return titulos_.at(section);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags ModeloTabela::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const CampoTabela& c = tabela_.campo(colunas_.at(static_cast<size_t>(index.column())));
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The checkbox column is never text-editable; it is checkable unless the field is read only.
    if (colunas_.at(static_cast<size_t>(index.column())) == campoMarcacao_)
        return c.somenteLeitura ? f : f | Qt::ItemIsUserCheckable;
    // Calculated fields stay read only even when they are not flagged as read only.
    if (!c.somenteLeitura && !c.calculo)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloTabela::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const int campo = colunas_.at(static_cast<size_t>(index.column()));
    QVariant valor = value;
    if (campo == campoMarcacao_) {
        if (role != Qt::CheckStateRole)
            return false;
        // Any state other than Checked, including partially checked, stores desmarcado_.
        valor = value.toInt() == Qt::Checked ? marcado_ : desmarcado_;
    } else if (role != Qt::EditRole) {
        return false;
    }
    // A refused value is reported through recusado and the edit fails, so the view keeps the old
    // value.
    const QString recusa = tabela_.define(index.row(), campo, valor);
    if (!recusa.isEmpty()) {
        emit recusado(recusa);
        return false;
    }
    // Calculated columns follow the row.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

void ModeloTabela::defineCaixaMarcacao(const QString& campo, const QString& marcado, const QString& desmarcado)
{
    // A reset, because switching the checkbox field changes how a whole column is drawn and what
    // flags it has.
    beginResetModel();
    campoMarcacao_ = tabela_.indiceCampo(campo);
    marcado_ = marcado;
    desmarcado_ = desmarcado;
    endResetModel();
}

void ModeloTabela::atualizaCores()
{
    // An empty table is skipped, since index(-1, …) would be an invalid range.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {PapelCorFundo, PapelCorSelecao, PapelCorTexto, PapelCorTextoSelecao});
}

void ModeloTabela::altera(const std::function<void(TabelaEditavel&)>& mudanca)
{
    // The row count before the change decides, in avisaGravacao, between a full reset and a
    // dataChanged.
    const int antes = tabela_.quantasLinhas();
    mudanca(tabela_);
    avisaGravacao(antes);
}

void ModeloTabela::carrega(db::Consulta& consulta)
{
    beginResetModel();
    try {
        tabela_.carrega(consulta);
    } catch (...) {
        tabela_.limpa();
        endResetModel();
        throw;
    }
    endResetModel();
}

void ModeloTabela::limpa()
{
    beginResetModel();
    tabela_.limpa();
    endResetModel();
}

void ModeloTabela::defineFiltroPrefixo(const QString& campo, const QString& prefixo)
{
    beginResetModel();
    tabela_.defineFiltroPrefixo(campo, prefixo);
    endResetModel();
}

void ModeloTabela::defineFiltro(std::function<bool(const TabelaEditavel&, const std::vector<QVariant>&)> filtro)
{
    beginResetModel();
    tabela_.defineFiltro(std::move(filtro));
    endResetModel();
}

QString ModeloTabela::define(int linha, const QString& campo, const QVariant& valor)
{
    const QString recusa = tabela_.define(linha, campo, valor);
    if (recusa.isEmpty())
        emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    return recusa;
}

QString ModeloTabela::defineEmTodas(const QString& campo, const QVariant& valor)
{
    QString recusa;
    const int n = tabela_.quantasLinhas();
    // Stops at the first refused row; rows before it keep the new value, and every row is still
    // announced as changed.
    for (int i = 0; i < n && recusa.isEmpty(); ++i)
        recusa = tabela_.define(i, campo, valor);
    if (n > 0)
        emit dataChanged(index(0, 0), index(n - 1, columnCount() - 1));
    return recusa;
}

void ModeloTabela::reverteTodas()
{
    beginResetModel();
    tabela_.reverteTodas();
    endResetModel();
}

QString ModeloTabela::insere(const std::map<QString, QVariant>& valores)
{
    // The row may be refused or left out by the filter: the grid reads the rows again.
    beginResetModel();
    const QString recusa = tabela_.insere(valores);
    endResetModel();
    return recusa;
}

void ModeloTabela::exclui(int linha)
{
    // Rows outside the range are ignored.
    if (linha < 0 || linha >= tabela_.quantasLinhas())
        return;
    beginRemoveRows({}, linha, linha);
    tabela_.exclui(linha);
    endRemoveRows();
}

ResultadoGravacao ModeloTabela::salva(Tdm& dm)
{
    return salvaJuntas(dm, {this});
}

void ModeloTabela::avisaGravacao(int linhasAntes)
{
    // A changed row count means views cannot map rows one to one, so they are reset; otherwise
    // each row before the change is announced as changed.
    if (tabela_.quantasLinhas() != linhasAntes) {
        beginResetModel();
        endResetModel();
        return;
    }
    if (linhasAntes > 0)
        emit dataChanged(index(0, 0), index(linhasAntes - 1, columnCount() - 1));
}

ResultadoGravacao salvaJuntas(Tdm& dm, std::initializer_list<ModeloTabela*> modelos)
{
    return salvaJuntas(dm, modelos, {});
}

ResultadoGravacao salvaJuntas(Tdm& dm, std::initializer_list<ModeloTabela*> modelos, const TrabalhoJunto& junto)
{
    std::vector<TabelaEditavel*> tabelas;
    std::vector<int> linhas;
    for (ModeloTabela* m : modelos) {
        tabelas.push_back(&m->tabela_);
        // Counts are taken before saving so each model can tell afterwards whether its rows were
        // added or removed.
        linhas.push_back(m->tabela_.quantasLinhas());
    }
    auto avisa = [&] {
        size_t i = 0;
        for (ModeloTabela* m : modelos)
            m->avisaGravacao(linhas[i++]);
    };
    try {
        const ResultadoGravacao r = salvaJuntas(dm.Conexao(), tabelas, junto);
        avisa();
        return r;
    } catch (...) {
        // Views are refreshed whether the save returns or throws.
        avisa();
        throw;
    }
}

void informaErroGravacao(Tdm& dm, const db::ErroBanco& erro)
{
    const QString pendentes = QStringLiteral(
        "Nenhuma alteração foi gravada: as alterações continuam pendentes nesta janela; salve novamente");
    if (erro.conexaoPerdida()) {
        // The base name is read before the connection is closed, and only while it is still
        // connected.
        const QString base = dm.conectado() ? nomeDaBase(dm.Conexao().opcoes()) : QString();
        dm.fechaConexao();
        mostraMensagem(explicaErroBanco(erro, base) + QStringLiteral("\r\r") + pendentes
                           + QStringLiteral(" quando o banco de dados voltar."),
                       QStringLiteral("Erro"), Icone::Erro);
        return;
    }
    if (erro.conflitoComOutroUsuario()) {
        mostraMensagem(QString::fromUtf8(kTextoRegistroEmUso) + QStringLiteral("\r\r") + pendentes
                           + QStringLiteral(" em instantes."),
                       QStringLiteral("Atenção"), Icone::Aviso);
        return;
    }
    // Errors that are neither a lost connection nor a row held by another user go to the data
    // module's general handler.
    dm.TrataErro(erro.texto());
}

void informaGravacao(const Tdm& dm, const ResultadoGravacao& resultado, const QString& sucesso, const QString& titulo)
{
    if (resultado.ok()) {
        mostraMensagem(sucesso, titulo, Icone::Informacao);
        return;
    }
    // Up to ten failed records are listed; with 13 failures the text lists ten and ends "... e
    // mais 3."
    constexpr size_t kListadas = 10;
    QString texto = QStringLiteral("Nenhuma alteração foi gravada: %1 registro(s) não puderam ser gravados.\r\r")
                        .arg(resultado.falhas.size());
    for (size_t i = 0; i < resultado.falhas.size() && i < kListadas; ++i)
        texto += resultado.falhas[i].registro + QStringLiteral(": ") + resultado.falhas[i].erro + QLatin1Char('\r');
    if (resultado.falhas.size() > kListadas)
        texto += QStringLiteral("... e mais %1.\r").arg(resultado.falhas.size() - kListadas);
    texto += QStringLiteral("\rAs alterações continuam pendentes: corrija e salve novamente, ou volte para descartá-las.");
    mostraMensagem(texto, QStringLiteral("Atenção"), Icone::Aviso);
    // The database's own words, translated, once per distinct error it recognises.
    QSet<QString> vistos;
    for (const FalhaGravacao& f : resultado.falhas) {
        // Only database errors are passed on, each distinct text once, and only when TraduzErro
        // can explain it.
        if (!f.erroBanco || vistos.contains(f.erro))
            continue;
        vistos.insert(f.erro);
        if (TraduzErro(f.erro).explicou)
            dm.TrataErro(f.erro);
    }
}

}  // namespace virer

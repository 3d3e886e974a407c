#pragma once

// The in-memory copy that editing windows work on: rows read from a statement, edited in a
// grid, and written back to one table, each changed row by one statement with bound
// parameters. Nothing reaches the database before aplica(); a row stays pending (with its
// values as read) until the transaction that wrote it has been committed.

#include "core/db/Sessao.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace virer {

enum class TipoCampo { Texto, Inteiro, Data, Decimal };

struct CampoTabela {
    CampoTabela() = default;
    CampoTabela(QString nome_, TipoCampo tipo_ = TipoCampo::Texto, int largura_ = 0)
        : nome(std::move(nome_)), tipo(tipo_), largura(largura_)
    {
    }
    CampoTabela& comoChave() { chave = true; return *this; }
    CampoTabela& soLeitura() { somenteLeitura = true; return *this; }
    CampoTabela& exigido() { obrigatorio = true; return *this; }
    CampoTabela& naoGravado() { gravavel = false; return *this; }
    CampoTabela& semNegativo() { aceitaNegativo = false; return *this; }
    CampoTabela& comCasas(int n) { casas = n; return *this; }
    CampoTabela& calculado(std::function<QVariant(const std::vector<QVariant>&)> f)
    {
        calculo = std::move(f);
        return *this;
    }

    QString nome;  // column of the statement and of the written table
    TipoCampo tipo = TipoCampo::Texto;
    int largura = 0;             // text: most characters accepted (0: any)
    bool chave = false;          // identifies the row when it is written back
    bool somenteLeitura = false; // the grid cannot change it
    bool obrigatorio = false;    // a row without it is refused
    bool gravavel = true;        // false: joined from another table, never written
    bool aceitaNegativo = true;  // numbers: false refuses a value below zero
    int casas = 2;               // decimal: places kept, as in the column (NUMERIC(15,2))
    QString titulo;              // what the clerk reads above the column (the grid's title)
    // The name a refusal gives the clerk: the grid's title when there is one.
    QString rotulo() const { return titulo.isEmpty() ? nome : titulo; }
    // A calculated column: kept in memory only, from the row's other values.
    std::function<QVariant(const std::vector<QVariant>& linha)> calculo;
};

// How an update or delete finds its row: by the key as read; by the key and the values as
// read of the changed columns (someone else's change in between makes it fail); by the key
// and every column as read.
enum class ModoAtualizacao { PelaChave, ChaveEAlterados, TodosOriginais };

enum class EstadoLinha { Inalterada, Alterada, Inserida, Excluida };

struct FalhaGravacao {
    QString tabela;    // where the row goes, e.g. "TABEMPRESA"
    QString registro;  // the row's key, e.g. "EMPRESA 3"
    QString erro;      // the database's text, or ours for a row nobody found
    bool erroBanco = false;
};

struct ResultadoGravacao {
    int gravadas = 0;  // rows written in this transaction
    std::vector<FalhaGravacao> falhas;
    bool ok() const { return falhas.empty(); }
};

// A row that matched nothing: deleted or changed by another user since it was read.
inline constexpr const char* kTextoRegistroAlterado =
    "Registro não encontrado ou alterado por outro usuário desde que foi lido.";
// A row another user's save holds right now (its transaction is not yet committed).
inline constexpr const char* kTextoRegistroEmUso =
    "Registro em uso por outro usuário, que está gravando este mesmo registro agora; salve novamente em instantes.";

class TabelaEditavel {
public:
    TabelaEditavel(QString tabela, std::vector<CampoTabela> campos, ModoAtualizacao modo);

    const QString& tabela() const { return tabela_; }
    ModoAtualizacao modo() const { return modo_; }
    int quantosCampos() const { return static_cast<int>(campos_.size()); }
    const CampoTabela& campo(int coluna) const { return campos_.at(static_cast<size_t>(coluna)); }
    int indiceCampo(const QString& nome) const;  // -1 when absent
    // The title the clerk sees above the column; refusals name the column by it.
    void defineTitulo(int coluna, const QString& titulo);

    // Opens `consulta` and reads every row (columns by name); pending changes are dropped.
    void carrega(db::Consulta& consulta);
    void limpa();

    bool permiteInsercao() const { return permiteInsercao_; }
    void definePermiteInsercao(bool permite) { permiteInsercao_ = permite; }

    // Rows shown: those passing the filter, deleted ones left out. `linha` below counts these.
    int quantasLinhas() const { return static_cast<int>(visiveis_.size()); }
    QVariant valor(int linha, int coluna) const;
    QVariant valor(int linha, const QString& nome) const;
    EstadoLinha estado(int linha) const;
    QString erro(int linha) const;  // why the last save did not write it

    // Each change is posted at once and refused (the text says why, nothing changes) when the
    // column is read-only, the value does not fit its type or width, or a required column
    // would be empty. An empty text is a null.
    QString define(int linha, int coluna, const QVariant& valor);
    QString define(int linha, const QString& nome, const QVariant& valor);
    // A new row at the end (columns by name); refused while inserts are not allowed.
    QString insere(const std::map<QString, QVariant>& valores);
    void exclui(int linha);
    // Back to the values as read (an inserted row goes away, a deleted one comes back).
    void reverte(int linha);
    void reverteTodas();

    // Only rows for which `filtro` is true are shown (an empty function shows every row).
    void defineFiltro(std::function<bool(const TabelaEditavel&, const std::vector<QVariant>&)> filtro);
    // Rows whose column `coluna`, as text, begins with `prefixo` (empty: every row).
    void defineFiltroPrefixo(const QString& coluna, const QString& prefixo);

    int quantasPendentes() const;
    bool temPendentes() const { return quantasPendentes() > 0; }
    // Every pending change with the row as read and as it is now (deleted rows included, which
    // the visible rows leave out): what a save must carry into other tables.
    struct LinhaPendente {
        EstadoLinha estado = EstadoLinha::Inalterada;
        std::vector<QVariant> original;  // nulls for an inserted row
        std::vector<QVariant> atual;
    };
    std::vector<LinhaPendente> pendentes() const;

    // Writes every pending change in the session's current transaction, one statement per row,
    // each distinct statement prepared once: the deletes first, then updates and inserts. Rows
    // that fail keep their change and get the error text (a row held by another user's save
    // gets kTextoRegistroEmUso); no row is confirmed here (see confirma()). A lost connection
    // ends the writing: its ErroBanco is thrown, every change still pending. A save over several tables runs the two phases itself (salvaJuntas).
    ResultadoGravacao aplica(db::Sessao& sessao);
    enum class Fase { Exclusoes, InclusoesEAlteracoes };
    void aplica(db::Sessao& sessao, Fase fase, ResultadoGravacao& resultado);
    // After the transaction of the last aplica() was committed: the rows it wrote are no
    // longer pending. After a rollback do not call it; every change stays pending.
    void confirma();

private:
    struct Linha {
        std::vector<QVariant> original;
        std::vector<QVariant> atual;
        EstadoLinha estado = EstadoLinha::Inalterada;
        QString erro;
        bool gravada = false;  // written by the last aplica()
    };
    Linha& linhaVisivel(int linha);
    const Linha& linhaVisivel(int linha) const;
    QVariant valorDe(const std::vector<QVariant>& valores, int coluna) const;
    QString converte(int coluna, const QVariant& entrada, QVariant& saida) const;
    bool passaFiltro(const Linha& l) const;
    void refazVisiveis();
    QString descreve(const Linha& l) const;
    QString textoAtualizacao(const Linha& l, std::vector<QVariant>& parametros) const;
    QString textoExclusao(const Linha& l, std::vector<QVariant>& parametros) const;
    QString textoInsercao(const Linha& l, std::vector<QVariant>& parametros) const;
    QString condicao(const Linha& l, const std::vector<int>& alteradas, std::vector<QVariant>& parametros) const;

    QString tabela_;
    std::vector<CampoTabela> campos_;
    ModoAtualizacao modo_;
    bool permiteInsercao_ = true;
    std::vector<Linha> linhas_;
    std::vector<size_t> visiveis_;
    std::function<bool(const TabelaEditavel&, const std::vector<QVariant>&)> filtro_;
};

// A value of a row as the grids show it: dates dd/mm/yyyy, integers plain, exact decimals with
// thousands dots and the decimal comma ("1.234,56"), null empty.
QString textoDoValor(const QVariant& valor);

}  // namespace virer

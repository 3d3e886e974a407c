#pragma once

// The demonstration installation: a synthetic municipality written into a new year database,
// the same every time for the same year and scale (a fixed-seed generator, no clock).
//
// The generator is split by area; each area reads what the earlier ones registered in the
// context (units, fichas, suppliers, accounts...) and writes its tables through prepared
// inserts. Money is kept in cents until it is bound.

#include "core/Decimal.h"
#include "core/db/Sessao.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace virer::demo {

struct OpcoesDemo {
    QString pasta;      // installation folder (absolute)
    int ano = 2011;
    int escala = 1;     // 1: a small town; 100: a state capital
    bool vazio = false; // schema, installation record and entities only
};

// The schema of the year database, built into the program.
QString esquemaBase();

// splitmix64: small, fast and the same on every platform.
class Aleatorio {
public:
    explicit Aleatorio(std::uint64_t semente) : estado_(semente) {}
    std::uint64_t proximo()
    {
        std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Inclusive on both ends.
    qint64 entre(qint64 minimo, qint64 maximo)
    {
        return minimo + static_cast<qint64>(proximo() % static_cast<std::uint64_t>(maximo - minimo + 1));
    }
    int entre(int minimo, int maximo) { return static_cast<int>(entre(qint64(minimo), qint64(maximo))); }
    bool chance(int porMil) { return entre(0, 999) < porMil; }
    template <class T>
    const T& um(const std::vector<T>& v) { return v[static_cast<size_t>(entre(0, int(v.size()) - 1))]; }

private:
    std::uint64_t estado_;
};

// ---- What the areas register for one another ------------------------------------------

struct Entidade {
    int empresa;
    QString nome;
    int codaudesp;
};

struct Unidade {
    QString poder, orgao, unidade, codlo, nome;
    QVariant codaudesp;  // null for the extra-budgetary unit
    int empresa;
    QString funcao, subfuncao, programa;
    QString vingrupo, vincodigo;
    QDate inserida;
};

struct FichaDespesa {
    int ficha;
    int empresa;
    bool extra;
    QString balco;      // extra fichas: the liability account; budget fichas: empty
    QString codlo;
    int unidade;        // index into Contexto::unidades
    QString projativ;
    QString categoria, grupo, modalidade, elemento;
    QString vingrupo, vincodigo;
    qint64 dotac;       // cents
    QDate inserida;     // fichas opened by a special credit come later in the year
};

struct FichaReceita {
    int ficha;
    int empresa;
    bool extra;
    QString codre;
    QString nome;
    QString balco;
    qint64 orcada;
};

struct Fornecedor {
    int codif;
    QString insmf;
    QString nome;
    bool pessoaFisica = false;
};

struct ContaBancaria {
    QString conta;
    QString balco;
    int empresa;
    bool caixa;
    QString vingrupo;   // the source whose money it keeps ("" any)
};

struct Licitacao {
    QString numlic;     // the suite's "12/11"
    QString licit;
    QDate homologacao;
    int codif;          // the winner
};

struct Contrato {
    QString codigo;
    int codif;
    QString numlic;
    QDate assinatura;
};

struct Obra {
    int sequencial;
    int empresa;
    QDate inicio;
};

// ---- Prepared insert -------------------------------------------------------------------

class Contexto;

// One INSERT prepared once and executed for every row with bound parameters.
class Insercao {
public:
    Insercao(Contexto& ctx, const QString& tabela, const QStringList& colunas);
    void operator()(std::initializer_list<QVariant> valores);

private:
    Contexto& ctx_;
    QString tabela_;
    db::Consulta consulta_;
    int colunas_;
};

// ---- The generation context ------------------------------------------------------------

class Contexto {
public:
    Contexto(db::Sessao& sessao, const OpcoesDemo& opcoes, QTextStream& saida);

    db::Sessao& sessao;
    const OpcoesDemo opcoes;
    const int ano;
    const int escala;

    // An independent stream per area, so that a change in one area leaves the others alone.
    Aleatorio aleatorio(std::uint64_t area) const { return Aleatorio(0x5A6E5F4D31ULL * (area + 1) + ano); }

    // Counts a row and commits every 50 000 rows.
    void contaLinha();
    // Commits and prints "area: rows" with the time the area took.
    void fimDeArea(const QString& area);
    qint64 totalLinhas() const { return total_; }

    // Dates of the exercise.
    QDate data(int mes, int dia) const;
    QDate fimDoAno() const { return QDate(ano, 12, 31); }
    // `d` plus `dias`, or an invalid date when that leaves the exercise.
    QDate depois(const QDate& d, int dias) const;

    // Registries filled by the areas.
    std::vector<Entidade> entidades;
    std::vector<Unidade> unidades;
    std::vector<FichaDespesa> fichas;       // budget and extra
    std::vector<FichaReceita> receitas;     // budget and extra
    std::vector<Fornecedor> fornecedores;
    std::vector<ContaBancaria> contas;
    std::vector<Licitacao> licitacoes;
    std::vector<Contrato> contratos;
    std::vector<Obra> obras;

    // Extra fichas by role, per entity: "INSS", "ISS", "IRRF", "RPPS", "CAUCAO", "RESTOS_P",
    // "RESTOS_NP", "TRANSF".
    QHash<QString, int> fichaExtra;         // key: role + "/" + entity → index into fichas
    int fichaExtraDe(const QString& papel, int empresa) const;

    // What the payments withheld, by role, entity and month (cents), for the pay-overs.
    QHash<QString, qint64> retido;
    static QString chaveRetido(const QString& papel, int empresa, int mes)
    {
        return papel + QLatin1Char('/') + QString::number(empresa) + QLatin1Char('/') + QString::number(mes);
    }

    // Keys shared by the areas that write commitments, payment orders and their shares.
    int proximaOrdem() { return ++ordem_; }
    int proximoRateio() { return ++rateio_; }
    int proximoPkemp() { return ++pkemp_; }
    int proximoNempg() { return ++nempg_; }
    int proximoCheque() { return ++cheque_; }

    // Revenue fichas that receive withholdings: role + "/" + entity → index into receitas.
    QHash<QString, int> receitaPapel;
    int receitaDe(const QString& papel, int empresa) const
    {
        return receitaPapel.value(papel + QLatin1Char('/') + QString::number(empresa), -1);
    }

    // ---- Treasury: every area books through these ----
    // The diary: one entry (IE, next item of the month) with its account lines.
    struct Partida {
        QString balco;
        qint64 debito;
        qint64 credito;
    };
    void lancaDiario(int ie, const QDate& data, int empresa, std::initializer_list<Partida> partidas);
    // The bank book of an account; `conciliacao` invalid: not cleared yet; `contabilizacao`
    // invalid: the bank's own item, not booked.
    void movimentaConta(const QString& conta, const QDate& data, const QString& historico, const QString& cheque,
                        qint64 credito, qint64 debito, const QDate& conciliacao, const QDate& contabilizacao);
    // The account that keeps a source's money in an entity (cash when `caixa`).
    const ContaBancaria& contaPara(int empresa, const QString& vingrupo, Aleatorio& a, bool caixa = false) const;
    void preparaTesouraria();

    QTextStream& saida;

private:
    qint64 total_ = 0;
    qint64 pendentes_ = 0;
    qint64 inicioArea_ = 0;
    QElapsedTimer relogioArea_;
    std::unique_ptr<Insercao> condia_;
    std::unique_ptr<Insercao> ordcaibanco_;
    QHash<qint64, int> itemDiario_;  // (month, IE) → last item
    int idBanco_ = 0;
    int ordem_ = 0;
    int rateio_ = 0;
    int pkemp_ = 0;
    int nempg_ = 0;
    int cheque_ = 850000;
};

// Money, dates and texts as bound parameters.
inline QVariant dinheiro(qint64 centavos) { return QVariant::fromValue(Decimal{centavos, 2}); }
inline QVariant dataOuNulo(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
inline QVariant textoOuNulo(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// A valid CPF or CNPJ from a number, formatted as the suite keeps them
// ("123.456.789-09", "12.345.678/0001-95").
QString cpfFormatado(qint64 base);
QString cnpjFormatado(qint64 base);

// ---- The areas, in the order they run ----------------------------------------------------

void criaInstalacao(Contexto& ctx);   // CADCLI, TABEMPRESA, TABPODER, TABORGAO
void criaPlanejamento(Contexto& ctx); // units, programmes, actions, natures, laws, sources, chart, fichas, decrees
void criaContas(Contexto& ctx);       // bank and cash accounts
void criaFornecedores(Contexto& ctx);
void criaLicitacoes(Contexto& ctx);   // works, procurements (suite and register), contracts, amendments
void criaReceita(Contexto& ctx);      // revenue table, fichas, collections, transfers received
void criaDespesa(Contexto& ctx);      // commitments, reversals, liquidations, payments, withholdings
void criaRestos(Contexto& ctx);       // carried-over commitments and their movements
void criaTesouraria(Contexto& ctx);   // bank-only items, extra-budgetary pay-overs and transfers granted
void criaPatrimonio(Contexto& ctx);   // incorporated assets

// The whole installation in opcoes.pasta; throws on failure. Prints progress to `saida`.
void criaInstalacaoDemo(const OpcoesDemo& opcoes, QTextStream& saida);

}  // namespace virer::demo

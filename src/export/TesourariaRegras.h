#pragma once

// Per-row rules of the treasury files (30 to 34): bank reconciliation items, balances,
// the financial diary and its accounting entries.

#include "core/Decimal.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace virer::exporta::tesouraria {

// Court code of the reconciliation item whose value is the account's balance per bank statement.
inline constexpr char kGrupoSaldo[] = "1";
// Account written for the cash (all accounts of the chart beginning with 3111 together).
inline constexpr char kContaCaixa[] = "31110199";
// How the diary's second selection names the cash.
inline constexpr char kBalcoCaixa[] = "000000";

// An amount that the court file would show as 0000000000000,00.
bool valorZero(const Decimal& valor);
Decimal absoluto(const Decimal& valor);
// Exact sum of amounts, to two decimals.
Decimal soma(const Decimal& a, const Decimal& b);

// Description of a reconciliation item: the cleaned history, "SEM DESCRICAO" when nothing is left.
QString descricaoConciliacao(const QString& nome);
// Date of a reconciliation item: its own when valid, otherwise the period's last day.
QDate dataConciliacao(const QDate& dtlan, const QDate& fimPeriodo);
// The balance for the statement's balance row (court code "1"), credit plus debit otherwise.
Decimal valorConciliacao(const QString& grupo, const Decimal& saldo, const Decimal& valor);

// Entry number of the diary and its entries: month, IE and IMP zero-filled to 2, 2 and 4.
QString numeroLancamento(const QDate& inicioPeriodo, const QString& ie, const QString& imp);
// BALCO trimmed, followed by the entity with at least two digits.
QString contaEntidade(const QString& balco, qint64 empresa);
// Account of an entry line (file 34, before zero-filling to 15): the cash's fixed account or
// account and entity.
QString contaLancamento(const QString& balco, qint64 empresa);
// Account in the diary's list: the cash's fixed account, or account and entity zero-filled to 8.
QString contaDiario(const QString& balco, qint64 empresa);
// Side of an entry line: "2" for a credit (above zero), "1" for a debit; "" for zero.
QString lado(const Decimal& valor);

// The accounts of the period's entries, read once from the entries' selection and looked up
// per diary row, so the diary never queries per entry. A state capital sends millions of entry
// lines: each row costs one key and one index into a table of distinct account texts.
class ContasDoDiario {
public:
    static constexpr int kLarguraLista = 150;

    // In the selection's order; the order is kept within an entry.
    void adiciona(qint64 ie, qint64 imp, const QString& balco, qint64 empresa);
    // Once, after the last adiciona.
    void conclui();

    bool contem(qint64 ie, qint64 imp) const;
    // "CONTAS: " followed by each account of the entry and ", ", cut to the list's width.
    QString lista(qint64 ie, qint64 imp) const;

    std::size_t linhas() const { return itens_.size(); }

private:
    struct Item {
        std::uint64_t chave;
        std::uint32_t conta;
    };
    static std::uint64_t chave(qint64 ie, qint64 imp);
    std::vector<Item>::const_iterator primeiro(std::uint64_t chave) const;

    std::vector<Item> itens_;
    QHash<QString, std::uint32_t> indice_;
    std::vector<QString> contas_;
    bool concluido_ = false;
};

}  // namespace virer::exporta::tesouraria

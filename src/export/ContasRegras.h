#pragma once

// Per-row rules of the chart of accounts, bank account and relationship files, kept apart
// from the statements so they can be checked one by one.

#include <QDate>
#include <QString>

namespace virer::exporta::contas {

// The account followed by the entity with at least two digits: 1111 of entity 3 → "111103".
QString contaEmpresa(const QString& balco, qint64 empresa);

// Parent of a chart account: BALCO + "00" for an entity, the first four characters + "0000"
// for entity 0; then the zero groups of positions 2 to 6 move the parent up the tree.
QString contaSuperior(const QString& balco, qint64 empresa);

// "D" → "0", "C" → "1", anything else "2".
QString codigoNatureza(const QString& dc);

// Class digit of the account ("1" to "4"), "1" for anything else.
QString classeConta(const QString& contabil);

// "1" when the period starts on or after the closing date (an account without a closing
// date counts as closed at the earliest date), "0" when it closes after the period's first day.
QString indicadorEncerramento(const QDate& inicioPeriodo, const QDate& encerramento);

// Message that ends the run when a relationship file still has rows without a court code.
// `assunto` e.g. "Receita Orçamentária"; `itemMenu` e.g. "11. Relacionamento Receita Orçamentária".
QString mensagemSemRelacionamento(const QString& assunto, const QString& itemMenu);

}  // namespace virer::exporta::contas

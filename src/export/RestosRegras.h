#pragma once

// Per-row rules of the carried-over commitment files (26 to 29).

#include <QDate>
#include <QString>

namespace virer::exporta::restos {

// Four-digit year of a date; an unset date is day zero of the date system and gives "1899".
QString ano(const QDate& data);
// Description of a cancellation: "NAO INFORMADO" when blank, otherwise the text without
// line breaks, cleaned and cut to 120 characters.
QString descricaoCancelamento(const QString& produ);
// Liquidated flag of a cancellation: "S" when the cancelled commitment has a valid
// liquidation date, otherwise "N".
QString liquidado(const QDate& dtliq);
// Kind of a withholding from the first seven characters of its revenue code:
// "1113.05" -> "1", "1112.04" -> "2", "1210.29" -> "4", anything else (or none) -> "5".
QString tipoRetencao(const QString& codre);

}  // namespace virer::exporta::restos

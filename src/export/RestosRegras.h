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

}  // namespace virer::exporta::restos

#pragma once

// Field primitives of the court files and the chains the layouts build from them.
// Free functions without state; they run for every field of every line, so no regexes
// and no locale: amounts always carry the decimal comma.

#include "core/Decimal.h"

#include <QDate>
#include <QString>

namespace virer {

// --- primitives ---

// Exactly `largura` characters: cut on the right or blank-filled; largura <= 0 gives "".
QString Espacos(int largura, const QString& texto);
// "0"s prepended up to `largura`; a longer text is never cut.
QString ZerosEsquerda(const QString& texto, int largura);
// Drops ".", LimpaTexto, trims, drops spaces, then ZerosEsquerda. Commas and letters survive,
// "-" does not (an amount loses its sign).
QString NumeroZeros(const QString& texto, int largura);
// Quotes, "\", "/" and CR become spaces, "-" goes, accents go, a-z upper-cased, then trimmed
// (characters up to the space at either end; a line feed inside stays).
QString LimpaTexto(const QString& texto);
QString TiraAcento(const QString& texto);
QString TiraEnter(const QString& texto);
QString TiraPonto(const QString& texto);
QString SoNumeros(const QString& texto);
// "ddmmyyyy"; an invalid (null) QDate is the unset date and gives "30121899".
QString DataTxt(const QDate& data);
// False for the unset date (null QDate or 30/12/1899); true for a real date of years 1-9999.
bool DataValida(const QDate& data);
// Day number of the month's last day (same rule as Retorna_ultimo_dia_mes).
quint16 UltimoDia(quint16 mes, quint16 ano);

// --- chains of the amount format and of the law field ---

// Amount: Arredonda2 with two decimals, NumeroZeros to 16, Espacos to 16.
// 1234.5 -> "0000000001234,50"; -7 -> "0000000000007,00".
QString CampoValor(double valor);
QString CampoValor(const Decimal& valor);
// Law number with year: the number as integer text, NumeroZeros to 4, then mexer, Espacos to 8.
QString CampoLei(qint64 numero, const QString& mexer);

}  // namespace virer

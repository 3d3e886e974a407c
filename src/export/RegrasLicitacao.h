#pragma once

// Procurement number and modality as the court files write them. The commitments file
// and the procurement and contract files apply the same rules to the suite's NUMLIC and
// LICIT, so a procurement reads alike in every file.

#include <QString>

namespace virer::exporta {

struct NumeroLicitacao {
    // Nine characters: the number zero-filled to five digits followed by the four-digit
    // year ("12/09" -> "000122009", "5/2012" -> "000052012"); "000000000" for an empty NUMLIC.
    QString texto;
    // Empty when NUMLIC was complete. Otherwise what is wrong with it, in the error log's
    // words (e.g. "NUMERO DA LICITACAO SEM O ANO ..."); `texto` then carries the best
    // reading: the digits of the number and the exercise year in place of a missing or
    // unreadable year. Files that log data problems pass this to the error log.
    QString problema;

    bool completo() const { return problema.isEmpty(); }
};

// NUMLIC "number/year": a two-digit year beginning with 9 is of the 1900s, any other
// two-digit year of the 2000s; a four-digit year stays as it is. Without "/", or with a year
// that is not two or four digits, the year is `exercicio` (the run's mexer) and `problema`
// says so. Never depends on an earlier row.
NumeroLicitacao numeroLicitacao(const QString& numlic, const QString& exercicio);

// Two-digit modality code from LICIT, by the first text that LICIT contains
// (case-sensitive): "PREG" 00, "CONCORR" 01, "TOMADA" 02, "CONVITE" 03, "CONCURSO" 04,
// "LEIL" 05, "DISPENSA" 09, "INEXI" 09; none of them (an empty LICIT too) gives "09".
QString modalidadeLicitacao(const QString& licit);
// Every code modalidadeLicitacao gives, as the self-check's list.
inline constexpr const char* kModalidades = "00 01 02 03 04 05 09";

}  // namespace virer::exporta

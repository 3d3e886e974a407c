#pragma once

// Per-row codes of the budget update, commitment, liquidation and withholding files
// (files 13, 15, 17 and 20). Free functions, so each court table reads as one place.

#include <QDate>
#include <QString>

namespace virer::exporta {

// File 13: update type code from DESALD.IE, whether the allocation had an initial
// appropriation (DOTAC not zero) and the sign of the change (VALOR). Empty when IE has no
// code of its own (anything but 1 to 5, 8 and 9, or a kind 1, 8 or 9 with a zero value).
QString tipoAtualizacao(const QString& ie, bool temDotacao, int sinalValor);

// File 15: commitment kind from TPEM: OR/AD "1", ES/RD "2", GL "3", otherwise "".
QString tipoEmpenho(const QString& tpem);
// File 15: object-type code: GRUPO 1 "6"; ELEMENTO 35, 36, 39 "1"; 30, 52 "3"; 51 "4"; else "7".
QString tipoObjeto(const QString& grupo, const QString& elemento);
// File 15: sub-element: DESDOBRO to two digits for the elements 30, 36, 39, 52 and 92, else "99".
QString subElemento(const QString& elemento, const QString& desdobro);

// File 15: the description PRODU without line breaks and cleaned, in two parts of 255
// characters; an empty part is "NADA INFORMADO".
struct DescricaoEmpenho {
    QString parte1;
    QString parte2;
};
DescricaoEmpenho descricaoEmpenho(const QString& produ);

// File 15: the creditor's document: INSMF cleaned, or the creditor code when INSMF is empty,
// zero-filled to 14.
QString documentoCredor(const QString& insmf, const QString& codif);
// File 15: the creditor check fails when INSMF holds nothing once cleaned.
bool credorSemDocumento(const QString& insmf);

// File 17: the invoice of a liquidation. No digits in NOTA, or only zeros: all three blank.
struct NotaFiscal {
    QString numero;  // digits of NOTA zero-filled to 15, or ""
    QString serie;   // SERIE as stored, or ""
    QString data;    // DataTxt of the invoice date, or ""
};
NotaFiscal notaFiscal(const QString& nota, const QString& serie, const QDate& data);

// File 20: withholding type from the first seven characters of the revenue code CODRE:
// "1113.05" "1", "1112.04" "2", "1210.29" "4", anything else "5".
QString tipoRetencao(const QString& codre);

}  // namespace virer::exporta

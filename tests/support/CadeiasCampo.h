#pragma once

// The court files' field chains spelt out from the primitives, one function per chain. The
// engine builds its fields from the layouts' formats; tests hold its fields and lines against
// these.

#include "core/Decimal.h"

#include <QDate>
#include <QString>

namespace virer::teste {

// Code or number of width n: NumeroZeros to n, then Espacos to n (a longer value keeps its
// first n characters).
QString CampoCodigo(const QString& texto, int n);
QString CampoCodigo(qint64 numero, int n);
// Free text of width n: LimpaTexto, then Espacos to n.
QString CampoTexto(const QString& texto, int n);
// Free text without line breaks: LimpaTexto, TiraEnter, first m characters, Espacos to n.
QString CampoTextoSemEnter(const QString& texto, int m, int n);
// Date: DataTxt, then Espacos to 8.
QString CampoData(const QDate& data);
// Exercise year: mexer, then Espacos to 4.
QString CampoAno(const QString& mexer);
// Unit code constant: UnidadeGestora, then Espacos to 6.
QString CampoUnidade(const QString& unidadeGestora);
// Mask "00": rounded half away from zero to a whole number, at least two digits ("05");
// a negative number keeps its "-" ("-05"); three digits stay three.
QString CampoDoisDigitos(double valor);
// Single code letter: first character, or one space when empty.
QString CampoLetra(const QString& texto);

}  // namespace virer::teste

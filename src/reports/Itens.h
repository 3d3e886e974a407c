#pragma once

// The items of a report description, built in one line each: every report (the error report,
// the annexes, the benchmark's synthetic annex) writes its bands with these.

#include "reports/Descricao.h"

namespace virer::relatorios {

// The amount mask of every report: 1.234,50 and -1.234,50.
inline const QString kMascaraValor = QStringLiteral("#,0.00;-#,0.00");

// A fixed text, one line, `altura` 4 mm.
Item texto(double x, double y, double largura, const QString& t, double pontos = 8, bool negrito = false);
// A field of the row (or a parameter), `antes` written before the value.
Item campo(double x, double y, double largura, const QString& nome, double pontos = 8, bool negrito = false);
// An amount of the row, right-aligned in "#,0.00;-#,0.00"; `brancoSeZero` leaves a zero blank.
Item valor(double x, double y, double largura, const QString& nome, double pontos = 8, bool negrito = false,
           bool brancoSeZero = false);
// The sum of the amount `nome` over group `grupo` (-1: the whole report), as valor().
Item soma(double x, double y, double largura, const QString& nome, int grupo, double pontos = 8, bool negrito = false);
// "Página %1 de %2", right-aligned.
Item pagina(double x, double y, double largura, const QString& mascara = QStringLiteral("Página %1 de %2"),
            double pontos = 8);
Item linha(double y, double largura, double x = 0, double espessura = 0.2);
Item regua(double x, double y, double altura, double espessura = 0.2);
Item retangulo(double x, double y, double largura, double altura, double espessura = 0.2);
Item imagem(double x, double y, double largura, double altura, const QImage& figura);

// Small changes in the same line: centred(texto(...)), aDireita(campo(...)).
Item centrado(Item i);
Item aDireita(Item i);
Item comFormato(Item i, const QString& formato);
Item esticavel(Item i);

}  // namespace virer::relatorios

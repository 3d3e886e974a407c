#pragma once

// A court file's line as data: its fields in order, each with a width and a formatting chain.
// One writer builds every line and checks its width, so a layout table is the whole truth
// about a file's format (the output self-check reads the same tables).

#include "core/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <initializer_list>
#include <stdexcept>
#include <variant>
#include <vector>

namespace virer::exporta {

enum class Formato {
    Texto,          // Espacos to n (text as it stands: constants, codes already formatted, flags)
    Codigo,         // NumeroZeros to n, then Espacos to n
    Limpo,          // LimpaTexto, TiraEnter, first `corte` characters (0: n), then Espacos to n
    Valor,          // amount: Arredonda2, NumeroZeros to 16, Espacos to 16
    Data,           // DataTxt, Espacos to 8
};

struct Campo {
    // For the self-check's messages: the statement's column as the statement spells it
    // ("CHEQN"), the run's own names as the run has them ("UnidadeGestora", "mexer", "edCPF"),
    // anything else in lower-case words ("zeros", "conta e empresa").
    const char* nome;
    int largura;
    Formato formato;
    int corte = 0;      // Limpo only: characters kept before padding (e.g. n - 1)
};

class Layout {
public:
    // `largura` is the line width the court's table gives; the fields must add up to it.
    Layout(int largura, std::initializer_list<Campo> campos);
    Layout() = default;

    int largura() const { return largura_; }
    const std::vector<Campo>& campos() const { return campos_; }
    bool vazio() const { return campos_.empty(); }

private:
    int largura_ = 0;
    std::vector<Campo> campos_;
};

// What a layout's code hands to a field. Text goes to Texto/Codigo/Limpo,
// double or Decimal to Valor, QDate (invalid = unset) to Data.
using ValorCampo = std::variant<QString, double, virer::Decimal, QDate>;

class ErroLayout : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Builds one line (without the line end) as the program's text, field by field.
// Throws ErroLayout when the values do not match the fields or the width comes out wrong.
QString montaLinha(const Layout& layout, std::initializer_list<ValorCampo> valores);
QString montaLinha(const Layout& layout, const std::vector<ValorCampo>& valores);

// One field through its chain.
QString formataCampo(const Campo& campo, const ValorCampo& valor);

}  // namespace virer::exporta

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

// What the court accepts in a field, for the self-check. Codigo, Data and Valor fields say it by
// their format; a Texto field says it here when the court constrains it.
enum class Conteudo {
    Livre,      // any printable text of the code page
    Digitos,    // "0" to "9" only
    DigitosAEsquerda,  // at least one digit, then blanks: a number left-aligned
    Data,       // ddmmyyyy, a real calendar date
    Lista,      // one of the codes of `lista`
};

struct Campo {
    // For the self-check's messages: the statement's column as the statement spells it
    // ("CHEQN"), the run's own names as the run has them ("UnidadeGestora", "mexer", "edCPF"),
    // anything else in lower-case words ("zeros", "conta e empresa").
    const char* nome;
    int largura;
    Formato formato;
    int corte = 0;      // Limpo only: characters kept before padding (e.g. n - 1)
    Conteudo conteudo = Conteudo::Livre;  // Texto only; see conteudoDe()
    const char* lista = nullptr;          // Lista: the accepted codes, separated by blanks ("S N")
    bool opcional = false;                // a field left blank is accepted too (an invoice not given)
    // Where the value is kept when it is not the line's record (the form of the run, a
    // parameter), as the error log names places; null: the line's record.
    const char* onde = nullptr;
};

// Texto fields the court constrains, written as they stand.
constexpr Campo digitos(const char* nome, int largura)
{
    return {nome, largura, Formato::Texto, 0, Conteudo::Digitos};
}
constexpr Campo digitosAEsquerda(const char* nome, int largura)
{
    return {nome, largura, Formato::Texto, 0, Conteudo::DigitosAEsquerda};
}
constexpr Campo codigos(const char* nome, int largura, const char* lista)
{
    return {nome, largura, Formato::Texto, 0, Conteudo::Lista, lista};
}
constexpr Campo dataTexto(const char* nome)
{
    return {nome, 8, Formato::Texto, 0, Conteudo::Data};
}
// The same, or all blanks.
constexpr Campo opcional(Campo c)
{
    c.opcional = true;
    return c;
}

// A field whose value is kept elsewhere than the line's record.
constexpr Campo guardadoEm(Campo c, const char* onde)
{
    c.onde = onde;
    return c;
}

// What a field must hold: its own rule, or the one its format implies.
Conteudo conteudoDe(const Campo& campo);

// The record a line comes from, named as the error log names it, so the self-check can tell the
// clerk what to correct and where: `tipo` as the log's TIPO, `chave` as its ID with {FIELD}
// standing for a field's value on the line, trimmed ({#FIELD}: read as a number, without its
// filling zeros), `onde` the place in the suite as the log's SOLUCAO names it.
struct Registro {
    const char* tipo = nullptr;
    const char* chave = nullptr;
    const char* onde = nullptr;
    bool vazio() const { return tipo == nullptr; }
};

class Layout {
public:
    // `largura` is the line width the court's table gives; the fields must add up to it, and
    // every field the record's key names must be one of them.
    Layout(int largura, std::initializer_list<Campo> campos, Registro registro = {});
    Layout() = default;

    int largura() const { return largura_; }
    const std::vector<Campo>& campos() const { return campos_; }
    bool vazio() const { return campos_.empty(); }
    const Registro& registro() const { return registro_; }

    // The field holding the 0-based column, or -1 past the line's width.
    int campoNaColuna(int coluna) const;
    // The record's key as the error log prints it, read from one line of this layout
    // (a line of the layout's width); empty when the layout names no record.
    QString chave(const char* linha) const;

private:
    int largura_ = 0;
    std::vector<Campo> campos_;
    Registro registro_;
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

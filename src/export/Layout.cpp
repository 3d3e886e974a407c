/*
 * Describes and writes fixed-width lines. The constructor checks that the field widths add up to
 * the line width, that every Lista field has codes, and that every field the record key names
 * exists. chave rebuilds a record key from a finished line by slicing each named field at its
 * offset. montaLinha appends the fields in order through acrescentaCampo, which writes Texto,
 * Codigo and Limpo text straight into the line and hands other cases to formataCampo. It throws
 * ErroLayout when the value count or the resulting width differs from the layout. percorreChave is
 * the one parser of the {FIELD} key syntax, shared by the check and the reading.
 */
#include "export/Layout.h"

#include "export/Primitivas.h"

#include <algorithm>

namespace virer::exporta {

namespace {

// The field a {NAME} of the key stands for, or -1.
int indiceDoCampo(const std::vector<Campo>& campos, QStringView nome)
{
    // Linear search by exact name; with duplicate names the first field wins.
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (nome == QLatin1String(campos[i].nome))
            return int(i);
    return -1;
}

// Calls `parte` with each piece of the key's text, `campo` with each field it names.
template <typename Parte, typename PorCampo>
void percorreChave(const char* chave, Parte parte, PorCampo campo)
{
    // Example: "NE {#EMPENHO}/{ANO}" gives parte("NE "), campo("#EMPENHO"), parte("/"),
    // campo("ANO"), then de reaches the end, so no trailing empty piece is sent.
    const QString texto = QString::fromLatin1(chave);
    qsizetype de = 0;
    while (de < texto.size()) {
        const qsizetype abre = texto.indexOf(QLatin1Char('{'), de);
        // No '{' left, or a '{' with no '}' after it: the rest, braces included, is plain text.
        const qsizetype fecha = abre < 0 ? -1 : texto.indexOf(QLatin1Char('}'), abre);
        if (fecha < 0) {
            parte(QStringView(texto).mid(de));
            return;
        }
        // Empty when the key starts with a field or two fields touch; callers append it
        // harmlessly.
        parte(QStringView(texto).mid(de, abre - de));
        campo(QStringView(texto).mid(abre + 1, fecha - abre - 1));
        de = fecha + 1;
    }
}

}  // namespace

// Checks run here, so a malformed table throws when the Layout is built rather than when a line is
// written or read.
Layout::Layout(int largura, std::initializer_list<Campo> campos, Registro registro)
    : largura_(largura), campos_(campos), registro_(registro)
{
    int soma = 0;
    for (const Campo& c : campos_) {
        soma += c.largura;
        // A Lista field with a null or empty code string is rejected.
        if (c.conteudo == Conteudo::Lista && (c.lista == nullptr || *c.lista == '\0'))
            throw ErroLayout(std::string("campo ") + c.nome + ": lista de códigos vazia");
    }
    // Example: largura 10 with fields of 4 and 5 throws "layout de 10 caracteres com campos que
    // somam 9".
    if (soma != largura_)
        throw ErroLayout("layout de " + std::to_string(largura_) + " caracteres com campos que somam "
                         + std::to_string(soma));
    // An empty registro (null tipo) skips every key check; chave() then returns an empty string.
    if (!registro_.vazio()) {
        if (registro_.chave == nullptr || registro_.onde == nullptr)
            throw ErroLayout(std::string("registro ") + registro_.tipo + " sem chave ou sem lugar");
        // Only field names are checked, with the '#' prefix stripped. This guarantees that chave()
        // always finds every index it looks up.
        percorreChave(
            registro_.chave, [](QStringView) {},
            [&](QStringView nome) {
                if (nome.startsWith(QLatin1Char('#')))
                    nome = nome.mid(1);
                if (indiceDoCampo(campos_, nome) < 0)
                    throw ErroLayout("a chave do registro " + std::string(registro_.tipo) + " cita o campo "
                                     + nome.toString().toStdString() + ", que o layout não tem");
            });
    }
}

// Walks the running end of each field. With widths 3 and 5, columns 0–2 give 0, 3–7 give 1, 8
// gives -1. A negative column also gives -1.
int Layout::campoNaColuna(int coluna) const
{
    int pos = 0;
    for (std::size_t i = 0; i < campos_.size(); ++i) {
        pos += campos_[i].largura;
        if (coluna < pos)
            return coluna < 0 ? -1 : int(i);
    }
    return -1;
}

// Concatenates the key's literal pieces with each named field's trimmed text. linha must hold at
// least the layout's width in bytes, since each field is read at its offset.
QString Layout::chave(const char* linha) const
{
    if (registro_.vazio())
        return {};
    QString r;
    percorreChave(
        registro_.chave, [&](QStringView parte) { r += parte; },
        [&](QStringView nome) {
            const bool semZeros = nome.startsWith(QLatin1Char('#'));
            if (semZeros)
                nome = nome.mid(1);
            // Never -1: the constructor rejected keys that name unknown fields.
            const int i = indiceDoCampo(campos_, nome);
            // Offset is the sum of the earlier widths; with widths 3 and 5, field 1 starts at byte
            // 3.
            int pos = 0;
            for (int j = 0; j < i; ++j)
                pos += campos_[j].largura;
            const Campo& c = campos_[i];
            // Windows-1252 read as Latin-1: enough for a key, whose characters the line already
            // had to pass.
            QString valor = QString::fromLatin1(linha + pos, c.largura).trimmed();
            // Leading zeros are removed after trimming but one character is always kept: " 00120"
            // gives "120", "0000" gives "0", and an empty value stays empty.
            if (semZeros) {
                qsizetype zeros = 0;
                while (zeros + 1 < valor.size() && valor[zeros] == QLatin1Char('0'))
                    ++zeros;
                valor.remove(0, zeros);
            }
            r += valor;
        });
    return r;
}

// Codigo and Data formats fix the rule whatever conteudo says. Texto, Limpo and Valor return the
// field's own conteudo, Livre by default.
Conteudo conteudoDe(const Campo& campo)
{
    switch (campo.formato) {
    case Formato::Codigo:
        return Conteudo::Digitos;
    case Formato::Data:
        return Conteudo::Data;
    case Formato::Texto:
    case Formato::Limpo:
    case Formato::Valor:
        break;
    }
    return campo.conteudo;
}

namespace {

// A double is written with no decimals, rounded by QString::number: 12.6 gives "13".
QString comoTexto(const ValorCampo& valor)
{
    if (const QString* s = std::get_if<QString>(&valor))
        return *s;
    if (const virer::Decimal* d = std::get_if<virer::Decimal>(&valor))
        return d->texto();
    if (const double* d = std::get_if<double>(&valor))
        return QString::number(*d, 'f', 0);
    if (const QDate* d = std::get_if<QDate>(&valor))
        return DataTxt(*d);
    return {};
}

// Marked noreturn, so the Valor and Data cases of formataCampo do not fall into the next case.
[[noreturn]] void tipoErrado(const Campo& campo, const char* esperado)
{
    throw ErroLayout(std::string("campo ") + campo.nome + ": esperado " + esperado);
}

}  // namespace

// Texto, Codigo and Limpo accept any alternative through comoTexto. Valor accepts only double or
// Decimal, and Data only QDate; anything else throws, naming the field.
QString formataCampo(const Campo& campo, const ValorCampo& valor)
{
    switch (campo.formato) {
    case Formato::Texto:
        return Espacos(campo.largura, comoTexto(valor));
    case Formato::Codigo:
        return Espacos(campo.largura, NumeroZeros(comoTexto(valor), campo.largura));
    case Formato::Limpo: {
        // A line break inside a line would split it for the court: every free text loses CR and LF.
        QString t = TiraEnter(LimpaTexto(comoTexto(valor)));
        if (campo.corte > 0)
            t.truncate(campo.corte);
        return Espacos(campo.largura, t);
    }
    case Formato::Valor:
        if (const double* d = std::get_if<double>(&valor))
            return Espacos(campo.largura, CampoValor(*d));
        if (const virer::Decimal* d = std::get_if<virer::Decimal>(&valor))
            return Espacos(campo.largura, CampoValor(*d));
        tipoErrado(campo, "valor");
    case Formato::Data:
        if (const QDate* d = std::get_if<QDate>(&valor))
            return Espacos(campo.largura, DataTxt(*d));
        tipoErrado(campo, "data");
    }
    // Reached only by a formato outside the enum's values.
    return {};
}

namespace {

// The first `n` characters of `texto` (at most the width), then spaces up to the width:
// Espacos written straight into the line.
void acrescentaAjustado(QString& linha, const QString& texto, qsizetype n, int largura)
{
    // A zero or negative width appends nothing.
    if (largura <= 0)
        return;
    // Example: "ABCDEF" with n 4 and width 3 appends "ABC"; with width 6 it appends "ABCD" and two
    // spaces.
    n = std::min<qsizetype>(std::min<qsizetype>(n, texto.size()), largura);
    linha.append(texto.constData(), n);
    if (n < largura)
        linha.resize(linha.size() + largura - n, QLatin1Char(' '));
}

// One field appended to the line, through the same chain as formataCampo without building
// the padded field first.
void acrescentaCampo(QString& linha, const Campo& campo, const ValorCampo& valor)
{
    // Texto takes the direct path only for a QString; other alternatives break out to
    // formataCampo.
    switch (campo.formato) {
    case Formato::Texto:
        if (const QString* s = std::get_if<QString>(&valor)) {
            acrescentaAjustado(linha, *s, s->size(), campo.largura);
            return;
        }
        break;
    case Formato::Codigo: {
        const QString t = NumeroZeros(comoTexto(valor), campo.largura);
        acrescentaAjustado(linha, t, t.size(), campo.largura);
        return;
    }
    case Formato::Limpo: {
        QString t = LimpaTexto(comoTexto(valor));
        // TiraEnter runs only when a CR or LF is present, so most texts are not copied again.
        if (t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')))
            t = TiraEnter(t);
        // corte limits the characters kept, just as truncate does in formataCampo; 0 keeps the
        // whole text, up to the width.
        acrescentaAjustado(linha, t, campo.corte > 0 ? campo.corte : t.size(), campo.largura);
        return;
    }
    case Formato::Valor:
    case Formato::Data:
        break;
    }
    // Valor, Data and non-QString Texto values are appended as formataCampo returns them; the
    // width check in monta catches any that are not exactly the field's width.
    linha += formataCampo(campo, valor);
}

// The count must match the fields one to one, since values are paired with fields by position.
QString monta(const Layout& layout, const ValorCampo* valores, std::size_t quantos)
{
    const auto& campos = layout.campos();
    if (quantos != campos.size())
        throw ErroLayout("layout de " + std::to_string(campos.size()) + " campos recebeu "
                         + std::to_string(quantos) + " valores");
    QString linha;
    linha.reserve(layout.largura());
    for (std::size_t i = 0; i < campos.size(); ++i)
        acrescentaCampo(linha, campos[i], valores[i]);
    // Checks the whole line, so one field whose chain produced the wrong width fails the line.
    if (linha.size() != layout.largura())
        throw ErroLayout("linha com " + std::to_string(linha.size()) + " caracteres; o layout tem "
                         + std::to_string(layout.largura()));
    return linha;
}

}  // namespace

// Both overloads hand a pointer and count to the same builder.
QString montaLinha(const Layout& layout, const std::vector<ValorCampo>& valores)
{
    return monta(layout, valores.data(), valores.size());
}

QString montaLinha(const Layout& layout, std::initializer_list<ValorCampo> valores)
{
    return monta(layout, valores.begin(), valores.size());
}

}  // namespace virer::exporta

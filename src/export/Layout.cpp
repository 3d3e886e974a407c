#include "export/Layout.h"

#include "export/Primitivas.h"

#include <algorithm>

namespace virer::exporta {

Layout::Layout(int largura, std::initializer_list<Campo> campos) : largura_(largura), campos_(campos)
{
    int soma = 0;
    for (const Campo& c : campos_)
        soma += c.largura;
    if (soma != largura_)
        throw ErroLayout("layout de " + std::to_string(largura_) + " caracteres com campos que somam "
                         + std::to_string(soma));
}

namespace {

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

[[noreturn]] void tipoErrado(const Campo& campo, const char* esperado)
{
    throw ErroLayout(std::string("campo ") + campo.nome + ": esperado " + esperado);
}

}  // namespace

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
    return {};
}

namespace {

// The first `n` characters of `texto` (at most the width), then spaces up to the width:
// Espacos written straight into the line.
void acrescentaAjustado(QString& linha, const QString& texto, qsizetype n, int largura)
{
    if (largura <= 0)
        return;
    n = std::min<qsizetype>(std::min<qsizetype>(n, texto.size()), largura);
    linha.append(texto.constData(), n);
    if (n < largura)
        linha.resize(linha.size() + largura - n, QLatin1Char(' '));
}

// One field appended to the line, through the same chain as formataCampo without building
// the padded field first.
void acrescentaCampo(QString& linha, const Campo& campo, const ValorCampo& valor)
{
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
        if (t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')))
            t = TiraEnter(t);
        acrescentaAjustado(linha, t, campo.corte > 0 ? campo.corte : t.size(), campo.largura);
        return;
    }
    case Formato::Valor:
    case Formato::Data:
        break;
    }
    linha += formataCampo(campo, valor);
}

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
    if (linha.size() != layout.largura())
        throw ErroLayout("linha com " + std::to_string(linha.size()) + " caracteres; o layout tem "
                         + std::to_string(layout.largura()));
    return linha;
}

}  // namespace

QString montaLinha(const Layout& layout, const std::vector<ValorCampo>& valores)
{
    return monta(layout, valores.data(), valores.size());
}

QString montaLinha(const Layout& layout, std::initializer_list<ValorCampo> valores)
{
    return monta(layout, valores.begin(), valores.size());
}

}  // namespace virer::exporta

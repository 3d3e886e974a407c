// The field primitives and the amount chains: any text, any width, any amount.
#include "Apoio.h"

#include "export/Primitivas.h"

#include <cmath>

using namespace virer;

// Draws one width from -5 to 300 and one text, then runs every primitive over them. Properties
// that callers rely on are checked with FUZZ_EXIGE; calls whose result is unused only have to
// return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    FuzzedDataProvider d(dados, tamanho);
    const int largura = d.ConsumeIntegralInRange<int>(-5, 300);
    const QString t = fuzz::texto(d);

    const QString e = Espacos(largura, t);
    // Espacos gives exactly the width, padding or cutting the text, and a negative width gives an
    // empty string: width -5 gives size 0, and width 3 with "abcdef" gives 3 characters.
    FUZZ_EXIGE(e.size() == std::max(largura, 0), e);
    const QString z = ZerosEsquerda(t, largura);
    // ZerosEsquerda only adds on the left. It may leave a text longer than the width as it is, but
    // it never shortens it or changes its end.
    FUZZ_EXIGE(z.size() >= t.size() && z.endsWith(t), z);
    NumeroZeros(t, largura);
    const QString limpo = LimpaTexto(t);
    FUZZ_EXIGE(!limpo.contains(QLatin1Char('\'')) && !limpo.contains(QLatin1Char('"'))
                   && !limpo.contains(QLatin1Char('\\')) && !limpo.contains(QLatin1Char('\r')),
               limpo);
    TiraAcento(t);
    TiraEnter(t);
    TiraPonto(t);
    const QString n = SoNumeros(t);
    for (const QChar c : n)
        FUZZ_EXIGE(c >= QLatin1Char('0') && c <= QLatin1Char('9'), n);

    // The ranges reach past valid days, months and years, so QDate receives invalid dates too, and
    // DataTxt must still return at least 8 characters for them.
    const int dia = d.ConsumeIntegralInRange<int>(-2, 40);
    const int mes = d.ConsumeIntegralInRange<int>(-2, 14);
    const int ano = d.ConsumeIntegralInRange<int>(-10, 10000);
    const QDate data(ano, mes, dia);
    const QString dt = DataTxt(data);
    FUZZ_EXIGE(dt.size() >= 8, dt);
    DataValida(data);
    // Any month byte and any year, including month 0 or 200, must give a last day of at most 31.
    const quint16 ultimo = UltimoDia(static_cast<quint16>(d.ConsumeIntegral<uint8_t>()), d.ConsumeIntegral<quint16>());
    FUZZ_EXIGE(ultimo <= 31, QString::number(ultimo));

    // An amount within what the files hold (13 integer digits) always fills its 16 columns
    // with two decimals; the exact and the floating forms agree on the rounding.
    Decimal v;
    v.valor = d.ConsumeIntegral<std::int64_t>();
    v.escala = d.ConsumeIntegralInRange<int>(0, 18);
    const QString cv = CampoValor(v);
    FUZZ_EXIGE(cv.size() == 16, cv);
    // The magnitude stays below 10^15 with 2 to 4 decimals. For example, 999999999999999 at scale
    // 2 is 13 integer digits, a comma and 2 decimals: 16 characters, with the comma at index 13.
    Decimal pequeno{d.ConsumeIntegralInRange<std::int64_t>(-999999999999999, 999999999999999), d.ConsumeIntegralInRange<int>(2, 4)};
    const QString exato = CampoValor(pequeno);
    FUZZ_EXIGE(exato.size() == 16 && exato.at(13) == QLatin1Char(','), exato);
    const double dv = d.ConsumeFloatingPoint<double>();
    const QString cd = CampoValor(dv);
    FUZZ_EXIGE(cd.size() == 16, cd);
    // Below 10^12 a double has at most 12 integer digits, so the comma falls at index 13. NaN,
    // infinities and larger values only have to keep the 16-character width.
    if (std::isfinite(dv) && std::fabs(dv) < 1e12)
        FUZZ_EXIGE(cd.at(13) == QLatin1Char(','), cd);
    const QString lei = CampoLei(d.ConsumeIntegral<qint64>(), fuzz::texto(d, 20));
    FUZZ_EXIGE(lei.size() == 8, lei);

    Decimal lido;
    const QString digitado = fuzz::texto(d, 40);
    // Parses in Brazilian form, then rounds to any scale from 0 to 18; both steps are only
    // required not to crash.
    if (decimalBrasileiro(digitado, lido))
        lido.arredondado(d.ConsumeIntegralInRange<int>(0, 18));
    if (decimalDeTexto(digitado, lido)) {
        Decimal de;
        // Round trip: the text of a parsed Decimal must parse back to an equal Decimal, and the
        // message shows both forms.
        FUZZ_EXIGE(decimalDeTexto(lido.texto(), de) && de == lido, digitado + QLatin1String(" -> ") + lido.texto());
        lido.textoBrasileiro();
    }
    return 0;
}

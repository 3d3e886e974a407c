/*
 * Formats numbers with a decimal comma and rounds half away from zero exactly: a double is split
 * into an integer mantissa and a power of two, scaled by a power of ten in 128-bit arithmetic and
 * shifted back, so the stored binary value is rounded rather than its printed form. montaFixo
 * writes the digits, inteiroGrande handles values too large to carry a fraction, and Arredonda
 * parses that text back to a double. Also classifies account codes by prefix, counts text lines,
 * gives month lengths and the version string.
 */
#include "core/Utilidades.h"

#include <QFile>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#ifndef VIRER_VERSAO_MAJOR
// Zeros when the build does not define the version parts.
#define VIRER_VERSAO_MAJOR 0
#define VIRER_VERSAO_MINOR 0
#define VIRER_VERSAO_PATCH 0
#define VIRER_VERSAO_TWEAK 0
#endif

namespace virer {

namespace {

// Compiler extension; holds the mantissa times up to 10^18 without overflow.
__extension__ typedef unsigned __int128 u128;

// Indexed by the number of decimal places, 0 to 18.
constexpr std::uint64_t kPotencia10[] = {
    1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL,
    1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
    100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
    1000000000000000000ULL,
};

constexpr int kMaxSignificativos = 18;

// digitos(0) is 1, so callers needing zero integer digits test for zero first.
int digitos(std::uint64_t v)
{
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// Writes `magnitude` / 10^casas with the decimal comma, then `zeros` more decimal zeros.
QString montaFixo(bool negativo, std::uint64_t magnitude, int casas, int zeros)
{
    char buf[48];
    char* fim = std::to_chars(buf, buf + sizeof buf, magnitude).ptr;
    int n = int(fim - buf);
    QString s;
    s.reserve(n + casas + zeros + 3);
    // A value whose digits are all zero prints without a minus.
    if (negativo && magnitude != 0)
        s += QLatin1Char('-');
    // Example: magnitude 12345, casas 2, zeros 1 give "123,450"; magnitude 5 with casas 3 gives
    // inteiros -2, so "0," then two padding zeros, then "5": "0,005".
    const int inteiros = n - casas;
    if (inteiros <= 0) {
        s += QLatin1Char('0');
    } else {
        s += QLatin1StringView(buf, inteiros);
    }
    if (casas + zeros > 0) {
        s += QLatin1Char(',');
        for (int i = inteiros; i < 0; ++i)
            s += QLatin1Char('0');
        s += QLatin1StringView(buf + (inteiros > 0 ? inteiros : 0), inteiros > 0 ? casas : n);
        for (int i = 0; i < zeros; ++i)
            s += QLatin1Char('0');
    }
    return s;
}

// Integer-valued doubles (|v| >= 2^52): exact digits from to_chars, then at most 18
// significant digits, half away from zero, the rest written as zeros.
QString inteiroGrande(bool negativo, double a, int decimal)
{
    char buf[400];
    char* fim = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, 0).ptr;
    std::string d(buf, fim);
    if (d.size() > std::size_t(kMaxSignificativos)) {
        // Example: 2^62 prints as 4611686018427387904; its 19th digit is 4, so there is no carry
        // and the result is 4611686018427387900.
        const bool sobe = d[kMaxSignificativos] >= '5';
        for (std::size_t i = kMaxSignificativos; i < d.size(); ++i)
            d[i] = '0';
        if (sobe) {
            int i = kMaxSignificativos - 1;
            while (i >= 0 && d[std::size_t(i)] == '9')
                d[std::size_t(i--)] = '0';
            // All 18 kept digits were nines: the carry adds a leading 1.
            if (i < 0)
                d.insert(d.begin(), '1');
            else
                ++d[std::size_t(i)];
        }
    }
    QString s;
    s.reserve(int(d.size()) + decimal + 2);
    if (negativo)
        s += QLatin1Char('-');
    s += QLatin1StringView(d.data(), qsizetype(d.size()));
    if (decimal > 0) {
        s += QLatin1Char(',');
        for (int i = 0; i < decimal; ++i)
            s += QLatin1Char('0');
    }
    return s;
}

}  // namespace

QString TipoContabil(const QString& campo)
{
    auto comeca = [&campo](const char* prefixo) { return campo.startsWith(QLatin1StringView(prefixo)); };
    // Groups are tried in order and the first matching prefix wins: "11190" misses "1111" and
    // "1112" and lands in "4"; "321" gives "6"; anything unmatched gives "7".
    if (comeca("311") || comeca("25") || comeca("26") || comeca("312"))
        return QStringLiteral("1");
    if (comeca("1111") || comeca("1112") || comeca("153") || comeca("1411") || comeca("1412")
        || comeca("2211") || comeca("2212") || comeca("4111") || comeca("4112") || comeca("162"))
        return QStringLiteral("2");
    if (comeca("121") || comeca("163") || comeca("151") || comeca("152"))
        return QStringLiteral("3");
    if (comeca("1119") || comeca("1419") || comeca("2219") || comeca("4119"))
        return QStringLiteral("4");
    if (comeca("24"))
        return QStringLiteral("5");
    if (comeca("32"))
        return QStringLiteral("6");
    return QStringLiteral("7");
}

int QuantasLin(const QString& nomeDoArquivo)
{
    QFile arquivo(nomeDoArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Erro de E/S ao abrir \"%1\": %2").arg(nomeDoArquivo, arquivo.errorString()));
    int linhas = 0;
    char anterior = 0;
    bool vazio = true;
    char buf[65536];
    for (;;) {
        const qint64 lidos = arquivo.read(buf, sizeof buf);
        if (lidos < 0)
            throw Erro(QStringLiteral("Erro de E/S ao ler \"%1\": %2").arg(nomeDoArquivo, arquivo.errorString()));
        if (lidos == 0)
            break;
        vazio = false;
        for (qint64 i = 0; i < lidos; ++i) {
            const char c = buf[i];
            // CR, LF and CRLF each end one line; anterior persists across reads, so a CRLF split
            // between two buffers still counts once. "a\r\nb" gives 2.
            if (c == '\r' || (c == '\n' && anterior != '\r'))
                ++linhas;
            anterior = c;
        }
    }
    // A last line without a terminator counts; an empty file gives 0.
    if (!vazio && anterior != '\r' && anterior != '\n')
        ++linhas;
    return linhas;
}

quint16 Retorna_ultimo_dia_mes(quint16 wmes, quint16 wano)
{
    // Index 0 is filled so month numbers index directly; February's entry is never used, the
    // leap-year rule replaces it.
    static constexpr quint16 kDias[] = {31, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (wmes >= 12)
        return 31;  // the day before January 1 of the next year
    if (wmes == 2) {
        const bool bissexto = (wano % 4 == 0 && wano % 100 != 0) || wano % 400 == 0;
        return bissexto ? 29 : 28;
    }
    return kDias[wmes];  // month 0: the day before January 1, December 31
}

QString Arredonda2(double valor, int decimal)
{
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    decimal = decimal < 0 ? 0 : (decimal > kMaxSignificativos ? kMaxSignificativos : decimal);
    // signbit, so -0.0 counts as negative; zero itself returns just below without a sign.
    const bool negativo = std::signbit(valor);
    const double a = std::fabs(valor);
    if (a == 0)
        return montaFixo(false, 0, decimal, 0);

    // a = m * 2^e exactly, m an integer of at most 53 bits.
    int exp2 = 0;
    // Example: 0.125 gives fraction 0.5 and exp2 -2, so m = 2^52 and e = -55.
    const double fracao = std::frexp(a, &exp2);
    const auto m = static_cast<std::uint64_t>(std::ldexp(fracao, 53));
    const int e = exp2 - 53;
    if (e >= 0)
        return inteiroGrande(negativo, a, decimal);

    const int s = -e;
    // Shifts of 64 or more would be undefined; such values have no integer part.
    const std::uint64_t parteInteira = s < 64 ? m >> s : 0;
    const int inteiros = parteInteira ? digitos(parteInteira) : 0;
    // Decimals are cut so integer and decimal digits total at most 18, the rest padded as zeros:
    // 123456.789 with 18 decimals keeps 12 computed places and 6 zeros.
    const int casas = decimal < kMaxSignificativos - inteiros ? decimal : kMaxSignificativos - inteiros;
    // m < 2^53 and 10^18 < 2^60: the product fits in 128 bits.
    const u128 p = u128(m) * kPotencia10[casas];
    u128 q = s < 128 ? p >> s : 0;
    // Continuing 0.125 with 2 places: p >> 55 is 12 and the bit below it is 1 (12.5), so q = 13
    // and the text is "0,13". 2.675 is stored just below itself, so it gives "2,67".
    if (s <= 128 && ((p >> (s - 1)) & 1))
        ++q;  // the first dropped binary digit is the half: half away from zero
    return montaFixo(negativo, std::uint64_t(q), casas, decimal - casas);
}

QString Arredonda2(const Decimal& valor, int decimal)
{
    decimal = decimal < 0 ? 0 : (decimal > kMaxSignificativos ? kMaxSignificativos : decimal);
    const Decimal r = valor.arredondado(decimal);
    const bool negativo = r.valor < 0;
    const std::uint64_t mag = negativo ? std::uint64_t(0) - std::uint64_t(r.valor) : std::uint64_t(r.valor);
    // r has fewer places than asked only when the value is too large for them: zeros complete it.
    return montaFixo(negativo, mag, r.escala, decimal - r.escala);
}

double Arredonda(double valor, int decimal)
{
    if (!std::isfinite(valor))
        return valor;
    const QString texto = Arredonda2(valor, decimal);
    std::string s = texto.toStdString();
    for (char& c : s)
        if (c == ',')
            c = '.';
    double r = 0;
    // Parses the rounded text once the comma is a dot: Arredonda(0.125, 2) yields 0.13.
    std::from_chars(s.data(), s.data() + s.size(), r);
    return r;
}

QString GetBuildInfo()
{
    // "+ 0" keeps an empty part (a version without tweak) a valid zero.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(VIRER_VERSAO_MAJOR + 0)
        .arg(VIRER_VERSAO_MINOR + 0)
        .arg(VIRER_VERSAO_PATCH + 0)
        .arg(VIRER_VERSAO_TWEAK + 0);
}

}  // namespace virer

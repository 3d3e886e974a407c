/*
 * Builds fixed-width fields from text and values through character primitives. Three 256-entry
 * char16_t tables are built at compile time (accents; cleaning; cleaning plus "." removal). Each
 * maps a character below 256 to its replacement or to kRemove, and characters from 256 up pass
 * through unchanged. aplica runs a table into a buffer of the input's size and apara finds the
 * non-blank range; LimpaTexto, NumeroZeros and TiraAcento are built from these. filtra serves the
 * keep-or-drop functions, and CampoValor and CampoLei chain the primitives into the amount and law
 * fields.
 */
#include "export/Primitivas.h"

#include "core/Utilidades.h"

#include <array>

namespace virer {

namespace {

// Table entry meaning "drop this character". An input U+FFFF also equals it in aplica and is
// dropped.
constexpr char16_t kRemove = 0xFFFF;

// Walks the null-terminated `letras`. Every letter given is Latin-1, so the index stays below 256.
constexpr void mapeia(std::array<char16_t, 256>& t, const char16_t* letras, char16_t por)
{
    for (; *letras; ++letras)
        t[*letras] = por;
}

constexpr std::array<char16_t, 256> tabelaAcentos()
{
    std::array<char16_t, 256> t{};
    // Starts as the identity, so only the listed letters change.
    for (int i = 0; i < 256; ++i)
        t[i] = char16_t(i);
    mapeia(t, u"áâãàäå", u'a');
    mapeia(t, u"ÁÂÃÀÄÅ", u'A');
    mapeia(t, u"éêèë", u'e');
    mapeia(t, u"ÉÊÈË", u'E');
    mapeia(t, u"íîìï", u'i');
    mapeia(t, u"ÍÎÌÏ", u'I');
    mapeia(t, u"óôõòö", u'o');
    mapeia(t, u"ÓÔÕÒÖ", u'O');
    mapeia(t, u"úûùü", u'u');
    mapeia(t, u"ÚÛÙÜ", u'U');
    mapeia(t, u"ç", u'c');
    mapeia(t, u"Ç", u'C');
    mapeia(t, u"ñ", u'n');
    mapeia(t, u"Ñ", u'N');
    mapeia(t, u"ýÿ", u'y');
    mapeia(t, u"Ý", u'Y');
    return t;
}

constexpr std::array<char16_t, 256> kAcentos = tabelaAcentos();

// LimpaTexto in one table: separators to space, "-" removed, accents off, a-z upper.
constexpr std::array<char16_t, 256> tabelaLimpa()
{
    std::array<char16_t, 256> t = tabelaAcentos();
    // Built on the accent table, and upper-cased only at the end over the mapped values: "á"
    // becomes 'a', then 'A'.
    t[u'\''] = u' ';
    t[u'"'] = u' ';
    t[u'\\'] = u' ';
    t[u'/'] = u' ';
    t[u'\r'] = u' ';
    t[u'-'] = kRemove;
    // kRemove lies outside a..z, so the upper-casing leaves it alone.
    for (int i = 0; i < 256; ++i)
        if (t[i] >= u'a' && t[i] <= u'z')
            t[i] = char16_t(t[i] - (u'a' - u'A'));
    return t;
}

constexpr std::array<char16_t, 256> kLimpa = tabelaLimpa();

// The NumeroZeros cleaning also drops "." before anything else.
constexpr std::array<char16_t, 256> tabelaNumero()
{
    std::array<char16_t, 256> t = tabelaLimpa();
    t[u'.'] = kRemove;
    return t;
}

constexpr std::array<char16_t, 256> kNumero = tabelaNumero();

inline bool branco(char16_t c)
{
    // Every control character counts as blank, so a tab or line feed is trimmed at the ends.
    return c <= 0x20;
}

// Maps every character through `tabela` into `saida`; returns the number written.
inline qsizetype aplica(const std::array<char16_t, 256>& tabela, const QString& texto, QChar* saida)
{
    // `saida` must hold texto.size() characters. Each input character writes at most one.
    const QChar* s = texto.constData();
    const qsizetype n = texto.size();
    qsizetype k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        const char16_t m = c < 256 ? tabela[c] : c;
        if (m != kRemove)
            saida[k++] = QChar(m);
    }
    return k;
}

// Trims characters up to the space at both ends of buf[0..n) in place; returns [inicio, fim).
inline void apara(const QChar* buf, qsizetype n, qsizetype& inicio, qsizetype& fim)
{
    inicio = 0;
    fim = n;
    // Example: " AB \n" gives inicio 1 and fim 3.
    while (inicio < fim && branco(buf[inicio].unicode()))
        ++inicio;
    while (fim > inicio && branco(buf[fim - 1].unicode()))
        --fim;
}

template <typename Manter>
QString filtra(const QString& texto, Manter manter)
{
    // Allocated at the input's size, then truncated to the number of characters kept.
    QString saida(texto.size(), Qt::Uninitialized);
    const QChar* s = texto.constData();
    QChar* d = saida.data();
    qsizetype k = 0;
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (manter(s[i].unicode()))
            d[k++] = s[i];
    saida.truncate(k);
    return saida;
}

inline void doisDigitos(QChar* d, int v)
{
    d[0] = QChar(u'0' + v / 10);
    d[1] = QChar(u'0' + v % 10);
}

}  // namespace

QString Espacos(int largura, const QString& texto)
{
    if (largura <= 0)
        return QString();
    // "ABCDE" to width 3 gives "ABC"; "AB" to width 4 gives "AB  ".
    if (texto.size() >= largura)
        return texto.size() == largura ? texto : texto.left(largura);
    QString saida;
    saida.reserve(largura);
    saida += texto;
    saida.append(QString(largura - texto.size(), QLatin1Char(' ')));
    return saida;
}

QString ZerosEsquerda(const QString& texto, int largura)
{
    // A width at or below the size returns the text unchanged: ("12", 5) gives "00012", ("123", 2)
    // gives "123".
    if (texto.size() >= largura)
        return texto;
    QString saida(largura - texto.size(), QLatin1Char('0'));
    saida += texto;
    return saida;
}

QString LimpaTexto(const QString& texto)
{
    QString buf(texto.size(), Qt::Uninitialized);
    // Example: " São-Paulo/SP " maps to " SAOPAULO SP ", which trims to "SAOPAULO SP".
    const qsizetype n = aplica(kLimpa, texto, buf.data());
    qsizetype inicio, fim;
    apara(buf.constData(), n, inicio, fim);
    // When nothing is trimmed at the front, truncating in place avoids a copy.
    if (inicio == 0) {
        buf.truncate(fim);
        return buf;
    }
    return buf.mid(inicio, fim - inicio);
}

QString NumeroZeros(const QString& texto, int largura)
{
    QString buf(texto.size(), Qt::Uninitialized);
    // Example, width 10: "1.234,5" loses "." and becomes "1234,5", then "00001234,5". With width
    // 5, "-12 3" loses "-" and the inner space: "00123".
    const qsizetype n = aplica(kNumero, texto, buf.data());
    qsizetype inicio, fim;
    apara(buf.constData(), n, inicio, fim);
    // Drop the spaces left inside and leave room for the zeros in front.
    const QChar* s = buf.constData();
    qsizetype tamanho = 0;
    for (qsizetype i = inicio; i < fim; ++i)
        if (s[i] != QLatin1Char(' '))
            ++tamanho;
    const qsizetype zeros = tamanho < largura ? largura - tamanho : 0;
    QString saida(zeros + tamanho, Qt::Uninitialized);
    QChar* d = saida.data();
    for (qsizetype i = 0; i < zeros; ++i)
        d[i] = QLatin1Char('0');
    qsizetype k = zeros;
    for (qsizetype i = inicio; i < fim; ++i)
        if (s[i] != QLatin1Char(' '))
            d[k++] = s[i];
    return saida;
}

QString TiraAcento(const QString& texto)
{
    QString saida(texto.size(), Qt::Uninitialized);
    // kAcentos has no kRemove entry, so Latin-1 text keeps its length.
    aplica(kAcentos, texto, saida.data());
    return saida;
}

QString TiraEnter(const QString& texto)
{
    return filtra(texto, [](char16_t c) { return c != u'\n' && c != u'\r'; });
}

QString TiraPonto(const QString& texto)
{
    return filtra(texto, [](char16_t c) { return c != u'.'; });
}

QString SoNumeros(const QString& texto)
{
    return filtra(texto, [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

QString DataTxt(const QDate& data)
{
    // The null date gives the unset date that DataValida rejects.
    if (!data.isValid())
        return QStringLiteral("30121899");
    const int ano = data.year();
    // QDate allows years outside 1..9999. These are padded with no cutting, bypassing the
    // two-digit writer.
    if (ano < 1 || ano > 9999)
        return QString::number(data.day()).rightJustified(2, QLatin1Char('0'))
            + QString::number(data.month()).rightJustified(2, QLatin1Char('0'))
            + QString::number(ano).rightJustified(4, QLatin1Char('0'));
    QString saida(8, Qt::Uninitialized);
    QChar* d = saida.data();
    doisDigitos(d, data.day());
    doisDigitos(d + 2, data.month());
    // The year is split in two pairs: 5 March 2011 gives "05", "03", "20", "11", that is
    // "05032011".
    doisDigitos(d + 4, ano / 100);
    doisDigitos(d + 6, ano % 100);
    return saida;
}

bool DataValida(const QDate& data)
{
    return data.isValid() && data != QDate(1899, 12, 30) && data.year() >= 1 && data.year() <= 9999;
}

quint16 UltimoDia(quint16 mes, quint16 ano)
{
    return Retorna_ultimo_dia_mes(mes, ano);
}

namespace {
// NumeroZeros to 16 and Espacos to 16 of an Arredonda2 text, which holds only digits,
// the comma and a leading minus: the minus goes, zeros fill, the first 16 stay.
QString valor16(const QString& arredondado)
{
    // "1234,50" gets 9 zeros: "0000000001234,50". "-7,00" drops the minus and gets 12 zeros. A
    // text over 16 keeps its leftmost 16.
    constexpr int kLargura = 16;
    QStringView v(arredondado);
    if (v.startsWith(QLatin1Char('-')))
        v = v.mid(1);
    if (v.size() >= kLargura)
        return v.left(kLargura).toString();
    QString saida(kLargura, Qt::Uninitialized);
    QChar* d = saida.data();
    const qsizetype zeros = kLargura - v.size();
    for (qsizetype i = 0; i < zeros; ++i)
        d[i] = QLatin1Char('0');
    for (qsizetype i = 0; i < v.size(); ++i)
        d[zeros + i] = v[i];
    return saida;
}
}  // namespace

QString CampoValor(double valor)
{
    const QString texto = Arredonda2(valor, 2);
    // A text that does not end in a digit takes the general chain instead of valor16.
    if (!texto.isEmpty() && !texto.back().isDigit())  // NAN, INF: through the plain chain
        return Espacos(16, NumeroZeros(texto, 16));
    return valor16(texto);
}

QString CampoValor(const Decimal& valor)
{
    return valor16(Arredonda2(valor, 2));
}

QString CampoLei(qint64 numero, const QString& mexer)
{
    // (12, "2011") gives "0012" + "2011" = "00122011". (12345, "2011") gives "123452011", cut to
    // "12345201".
    return Espacos(8, NumeroZeros(QString::number(numero), 4) + mexer);
}

}  // namespace virer

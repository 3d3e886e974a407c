/*
 * Converts between QString and Windows-1252 bytes, one UTF-16 unit to one byte. Decoding indexes a
 * 256-entry table built at compile time; encoding runs byteDe, which undoes that table and sends
 * every other unit to '?'. The encoders size their output to the string's length before filling
 * it, so text and bytes always have the same length.
 */
#include "core/Texto.h"

#include <array>

namespace virer {

namespace {

// 0x80-0x9F of Windows-1252; the five undefined bytes keep their C1 code point.
constexpr std::array<char16_t, 32> kAlto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Starts from identity for all 256 bytes, then overwrites 0x80-0x9F from kAlto; being constexpr,
// the table exists before any call.
constexpr std::array<char16_t, 256> montaTabela()
{
    std::array<char16_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = char16_t(i);
    for (int i = 0; i < 32; ++i)
        t[0x80 + i] = kAlto[i];
    return t;
}

constexpr std::array<char16_t, 256> kParaUnicode = montaTabela();

inline char byteDe(char16_t u)
{
    // Units equal to their byte return without reaching the switch, which covers most text.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    switch (u) {
    case 0x0081: return char(0x81);
    case 0x008D: return char(0x8D);
    case 0x008F: return char(0x8F);
    case 0x0090: return char(0x90);
    case 0x009D: return char(0x9D);
    case 0x20AC: return char(0x80);
    case 0x201A: return char(0x82);
    case 0x0192: return char(0x83);
    case 0x201E: return char(0x84);
    case 0x2026: return char(0x85);
    case 0x2020: return char(0x86);
    case 0x2021: return char(0x87);
    case 0x02C6: return char(0x88);
    case 0x2030: return char(0x89);
    case 0x0160: return char(0x8A);
    case 0x2039: return char(0x8B);
    case 0x0152: return char(0x8C);
    case 0x017D: return char(0x8E);
    case 0x2018: return char(0x91);
    case 0x2019: return char(0x92);
    case 0x201C: return char(0x93);
    case 0x201D: return char(0x94);
    case 0x2022: return char(0x95);
    case 0x2013: return char(0x96);
    case 0x2014: return char(0x97);
    case 0x02DC: return char(0x98);
    case 0x2122: return char(0x99);
    case 0x0161: return char(0x9A);
    case 0x203A: return char(0x9B);
    case 0x0153: return char(0x9C);
    case 0x017E: return char(0x9E);
    case 0x0178: return char(0x9F);
    default: return '?';
    }
}

inline void converte(char* destino, const QChar* origem, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        destino[i] = byteDe(origem[i].unicode());
}

}  // namespace

char caractereWin1252(QChar c)
{
    return byteDe(c.unicode());
}

QByteArray paraWin1252(const QString& texto)
{
    // Left uninitialized because converte writes every byte of it.
    QByteArray saida(texto.size(), Qt::Uninitialized);
    converte(saida.data(), texto.constData(), texto.size());
    return saida;
}

void acrescentaWin1252(QByteArray& destino, const QString& texto)
{
    const qsizetype antes = destino.size();
    // Grown in place; only the new tail is written and the earlier bytes stay.
    destino.resize(antes + texto.size());
    converte(destino.data() + antes, texto.constData(), texto.size());
}

QString deWin1252(const char* bytes, int tamanho)
{
    // A null pointer, zero or a negative size gives an empty string.
    if (!bytes || tamanho <= 0)
        return QString();
    QString saida(tamanho, Qt::Uninitialized);
    QChar* d = saida.data();
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    for (int i = 0; i < tamanho; ++i)
        d[i] = QChar(kParaUnicode[s[i]]);
    return saida;
}

QString deWin1252(const QByteArray& bytes)
{
    return deWin1252(bytes.constData(), int(bytes.size()));
}

}  // namespace virer

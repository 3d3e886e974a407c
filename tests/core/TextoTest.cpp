#include "core/Texto.h"

#include <gtest/gtest.h>

namespace {

using virer::deWin1252;
using virer::paraWin1252;

TEST(Texto, todoByteVoltaIgual)
{
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    const QString texto = deWin1252(todos);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(paraWin1252(texto), todos);
    EXPECT_EQ(deWin1252(todos.constData(), int(todos.size())), texto);
}

TEST(Texto, bytesDaFaixaAltaSaoOsDoCp1252)
{
    struct Caso { unsigned char byte; char16_t unicode; };
    const Caso casos[] = {
        {0x80, u'€'}, {0x82, u'‚'}, {0x8A, u'Š'}, {0x8C, u'Œ'}, {0x93, u'“'}, {0x94, u'”'},
        {0x96, u'–'}, {0x97, u'—'}, {0x99, u'™'}, {0x9F, u'Ÿ'},
        // undefined in cp1252: kept as the C1 code point so the byte survives
        {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
        // Latin-1 half and ASCII are the code point itself
        {0xA0, 0x00A0}, {0xBA, u'º'}, {0xC7, u'Ç'}, {0xE3, u'ã'}, {0xFF, u'ÿ'}, {0x41, u'A'}, {0x00, 0x0000},
    };
    for (const Caso& c : casos) {
        const char b = char(c.byte);
        EXPECT_EQ(deWin1252(&b, 1), QString(QChar(c.unicode))) << "byte " << int(c.byte);
        EXPECT_EQ(paraWin1252(QString(QChar(c.unicode))), QByteArray(1, b)) << "byte " << int(c.byte);
    }
}

// Every UTF-16 unit gives exactly one byte: either "?" or the byte that reads back as itself.
TEST(Texto, exatamente256CaracteresTemByte)
{
    int comByte = 0;
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QString c{QChar(char16_t(u))};
        const QByteArray b = paraWin1252(c);
        ASSERT_EQ(b.size(), 1) << u;
        if (b == "?" && u != '?')
            continue;
        ++comByte;
        EXPECT_EQ(deWin1252(b), c) << u;
    }
    EXPECT_EQ(comByte, 256);
}

TEST(Texto, foraDoCp1252ViraInterrogacaoSemMudarLargura)
{
    EXPECT_EQ(paraWin1252(QStringLiteral("Ação €5 ✓")), QByteArray("A\xE7\xE3o \x80" "5 ?"));
    EXPECT_EQ(paraWin1252(QString(QChar(0x0080))), QByteArray("?"));  // U+0080 is not cp1252's 0x80
    EXPECT_EQ(paraWin1252(QStringLiteral("Ā漢")), QByteArray("??"));
    // A character outside the BMP is two UTF-16 units and keeps its two positions.
    EXPECT_EQ(paraWin1252(QStringLiteral("a😀b")), QByteArray("a??b"));
}

TEST(Texto, acrescentaNoFimDaLinha)
{
    QByteArray linha("01");
    virer::acrescentaWin1252(linha, QStringLiteral("Çé"));
    virer::acrescentaWin1252(linha, QString());
    virer::acrescentaWin1252(linha, QStringLiteral("\r\n"));
    EXPECT_EQ(linha, QByteArray("01\xC7\xE9\r\n"));
}

TEST(Texto, bytesNulosEVazios)
{
    const char comNulo[] = {'a', '\0', 'b'};
    EXPECT_EQ(deWin1252(comNulo, 3), QStringView(u"a\0b", 3).toString());
    EXPECT_TRUE(deWin1252(nullptr, 0).isEmpty());
    EXPECT_TRUE(deWin1252(QByteArray()).isEmpty());
    EXPECT_TRUE(paraWin1252(QString()).isEmpty());
}

}  // namespace

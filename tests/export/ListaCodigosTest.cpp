/*
 * Tests the code lists that name a source of funds or an extra-budget revenue or expense code. A
 * list id maps to a fixed file name. padrao builds a built-in list, and acrescenta adds rows.
 * procura and contem look a code up by its digits. Files go through salva and carrega: carrega
 * returns no value when the file is missing and throws a runtime_error naming the file when the
 * file is unreadable. carregaOuCriaPadrao reads a file that exists, or writes the default list
 * when none does. The file tests share a fresh temporary directory through the fixture.
 */
#include "export/ListaCodigos.h"

#include "core/PacoteXml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using virer::exporta::ItemCodigo;
using virer::exporta::ListaCodigos;
using virer::PacoteXml;

namespace {

// Writes the given bytes to a file. ASSERT_TRUE inside a void helper only returns from the helper,
// so the calling test keeps going after a failed write.
void grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

const QChar kTravessao(0x2013);   // en dash

}  // namespace

// Only ids 01, 09, 10 and 11 have a file, and every name carries the year 2010. Any other id is
// rejected with invalid_argument.
TEST(ListaCodigos, NomesDosArquivos)
{
    EXPECT_EQ(ListaCodigos::nomeArquivo(QStringLiteral("01")), QStringLiteral("VIRER_FONTE_RECURSO_2010.XML"));
    EXPECT_EQ(ListaCodigos::nomeArquivo(QStringLiteral("09")), QStringLiteral("VIRER_RECEITAEXT_2010.XML"));
    EXPECT_EQ(ListaCodigos::nomeArquivo(QStringLiteral("10")), QStringLiteral("VIRER_DESPESAEXT_2010.XML"));
    EXPECT_EQ(ListaCodigos::nomeArquivo(QStringLiteral("11")), QStringLiteral("VIRER_RECEITAORC_2010.XML"));
    EXPECT_THROW(ListaCodigos::nomeArquivo(QStringLiteral("12")), std::invalid_argument);
}

// The default lists have 23, 20 and 21 rows. List 11 has a file name but an empty default.
TEST(ListaCodigos, ListasPadrao)
{
    const ListaCodigos l01 = ListaCodigos::padrao(QStringLiteral("01"));
    const ListaCodigos l09 = ListaCodigos::padrao(QStringLiteral("09"));
    const ListaCodigos l10 = ListaCodigos::padrao(QStringLiteral("10"));
    ASSERT_EQ(l01.itens().size(), 23u);
    ASSERT_EQ(l09.itens().size(), 20u);
    ASSERT_EQ(l10.itens().size(), 21u);
    EXPECT_TRUE(ListaCodigos::padrao(QStringLiteral("11")).vazia());

    // Each row fixes a position as well as a code. Position 10 of list 01 holds code 17, so the
    // codes skip numbers. The lists mix the en dash and the plain hyphen, and the test keeps them
    // apart.
    const struct {
        const ListaCodigos* lista;
        std::size_t linha;
        QString codigo, descricao;
    } linhas[] = {
        {&l01, 0, QStringLiteral("00"), QStringLiteral("Recursos Ordinários")},
        {&l01, 3, QStringLiteral("03"), QStringLiteral("Contribuição para o RPPS (patronal, servidores e comp. financeira)")},
        {&l01, 10, QStringLiteral("17"),
         QStringLiteral("Contribuição para o custeio dos serviços de iluminação pública - COSIP")},
        {&l01, 22, QStringLiteral("94"), QStringLiteral("Remuneração de depósitos bancários")},
        {&l09, 0, QStringLiteral("10000010"), QStringLiteral("Consignações ") + kTravessao + QStringLiteral(" INSS")},
        {&l09, 10, QStringLiteral("10000020"),
         QStringLiteral("Consignações Previdenciárias ") + kTravessao + QStringLiteral(" Saúde")},
        {&l09, 11, QStringLiteral("10000021"), QStringLiteral("Consignações Previdenciárias - MDE")},
        {&l09, 19, QStringLiteral("10000029"), QStringLiteral("Estorno de Pagamento do exercício corrente")},
        {&l10, 0, QStringLiteral("20000010"), QStringLiteral("Restos a Pagar")},
        {&l10, 5, QStringLiteral("20000015"), QStringLiteral("Consignações - ISS")},   // a hyphen here
        {&l10, 6, QStringLiteral("20000016"), QStringLiteral("Consignações ") + kTravessao + QStringLiteral(" IR")},
        {&l10, 20, QStringLiteral("20000030"), QStringLiteral("Fianças")},
    };
    for (const auto& l : linhas) {
        const ItemCodigo& item = l.lista->itens().at(l.linha);
        EXPECT_EQ(item.codigo, l.codigo);
        EXPECT_EQ(item.descricao, l.descricao) << qPrintable(l.codigo);
    }

    // Codes are in order and without repeats in every default list.
    for (const ListaCodigos* lista : {&l01, &l09, &l10})
        for (std::size_t i = 1; i < lista->itens().size(); ++i)
            EXPECT_LT(lista->itens()[i - 1].codigo, lista->itens()[i].codigo);
}

TEST(ListaCodigos, CodigoValidoPelosDigitos)
{
    // The list is built by hand so it can hold a dotted code, a code repeated with another
    // description, and a code with no digits.
    ListaCodigos lista;
    lista.acrescenta({QStringLiteral("1112.02.00"), QStringLiteral("IPTU")});
    lista.acrescenta({QStringLiteral("00"), QStringLiteral("Recursos Ordinários")});
    lista.acrescenta({QStringLiteral("00"), QStringLiteral("repetido")});
    lista.acrescenta({QStringLiteral("--"), QStringLiteral("sem dígitos")});

    // Lookup compares digits only. Dots and spaces are ignored, so three spellings of 11120200 all
    // find IPTU. Seven or nine digits find nothing, so a prefix does not match. "--" has no digits
    // and is not found, even though it is in the list.
    const struct {
        QString codigo;
        const char* descricao;   // nullptr: not in the list
    } casos[] = {
        {QStringLiteral("11120200"), "IPTU"},
        {QStringLiteral("1.1.1.2.02.00"), "IPTU"},
        {QStringLiteral(" 11120200 "), "IPTU"},
        {QStringLiteral("1112020"), nullptr},
        {QStringLiteral("111202000"), nullptr},
        {QStringLiteral("00"), "Recursos Ordinários"},   // the first row of a code
        {QStringLiteral("0"), nullptr},
        {QStringLiteral("--"), nullptr},
        {QString(), nullptr},
    };
    for (const auto& c : casos) {
        // procura and contem must agree on every case. When they do, procura returns the first row
        // with that code.
        const ItemCodigo* item = lista.procura(c.codigo);
        EXPECT_EQ(lista.contem(c.codigo), c.descricao != nullptr) << qPrintable(c.codigo);
        if (c.descricao) {
            ASSERT_NE(item, nullptr) << qPrintable(c.codigo);
            EXPECT_EQ(item->descricao, QString::fromUtf8(c.descricao));
        } else {
            EXPECT_EQ(item, nullptr) << qPrintable(c.codigo);
        }
    }
    EXPECT_EQ(lista.itens().size(), 4u);   // repeated codes stay listed
}

// Each test gets its own QTemporaryDir, which is removed when the fixture is destroyed, so every
// test starts with an empty directory. arquivo builds the path from nomeArquivo.
class ListaCodigosArquivo : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString arquivo(const QString& lista) const { return dir.filePath(ListaCodigos::nomeArquivo(lista)); }
};

TEST_F(ListaCodigosArquivo, ArquivoAusente)
{
    ASSERT_TRUE(dir.isValid());
    // With no file present, carrega gives no value for every id, including 11, and creates
    // nothing.
    for (const QString& lista : {QStringLiteral("01"), QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11")})
        EXPECT_FALSE(ListaCodigos::carrega(dir.path(), lista).has_value()) << qPrintable(lista);
}

TEST_F(ListaCodigosArquivo, CriaAListaPadraoQuandoFalta)
{
    ASSERT_TRUE(dir.isValid());
    for (const QString& lista : {QStringLiteral("01"), QStringLiteral("09"), QStringLiteral("10")}) {
        // The directory is passed with a trailing slash here and without one in carrega, so both
        // forms must reach the same file.
        const ListaCodigos criada = ListaCodigos::carregaOuCriaPadrao(dir.path() + QLatin1Char('/'), lista);
        ASSERT_TRUE(QFile::exists(arquivo(lista))) << qPrintable(lista);

        // The file written must read back row for row, in the same order as the default list.
        const std::optional<ListaCodigos> lida = ListaCodigos::carrega(dir.path(), lista);
        ASSERT_TRUE(lida.has_value());
        const ListaCodigos padrao = ListaCodigos::padrao(lista);
        ASSERT_EQ(lida->itens().size(), padrao.itens().size()) << qPrintable(lista);
        ASSERT_EQ(criada.itens().size(), padrao.itens().size()) << qPrintable(lista);
        for (std::size_t i = 0; i < padrao.itens().size(); ++i) {
            EXPECT_EQ(lida->itens()[i].codigo, padrao.itens()[i].codigo);
            EXPECT_EQ(lida->itens()[i].descricao, padrao.itens()[i].descricao);
        }
    }
    // Both text fields are 256 wide in the file.
    const PacoteXml pacote = PacoteXml::carrega(arquivo(QStringLiteral("09")));
    ASSERT_EQ(pacote.campos.size(), 2u);
    EXPECT_EQ(pacote.campos[0].nome, QStringLiteral("CODIGO"));
    EXPECT_EQ(pacote.campos[1].nome, QStringLiteral("DESCRICAO"));
    for (const auto& campo : pacote.campos) {
        EXPECT_EQ(campo.tipo, QStringLiteral("string"));
        EXPECT_EQ(campo.largura, 256);
    }

    // "11" has no default list: nothing is written.
    EXPECT_TRUE(ListaCodigos::carregaOuCriaPadrao(dir.path(), QStringLiteral("11")).vazia());
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("11"))));
}

// A file with only one code comes from salva. carregaOuCriaPadrao must return that file unchanged,
// without merging in the default rows, so 10000010 must be absent.
TEST_F(ListaCodigosArquivo, ArquivoDoTribunalNaoESubstituido)
{
    ASSERT_TRUE(dir.isValid());
    ListaCodigos doTribunal;
    doTribunal.acrescenta({QStringLiteral("10000099"), QStringLiteral("Nova Consignação")});
    doTribunal.salva(dir.path(), QStringLiteral("09"));

    const ListaCodigos lida = ListaCodigos::carregaOuCriaPadrao(dir.path(), QStringLiteral("09"));
    ASSERT_EQ(lida.itens().size(), 1u);
    EXPECT_TRUE(lida.contem(QStringLiteral("10000099")));
    EXPECT_FALSE(lida.contem(QStringLiteral("10000010")));
}

// The court's download: Windows-1252 bytes, Windows line ends, a change log, a lower-case name.
TEST_F(ListaCodigosArquivo, LeArquivoWindows1252DoTribunal)
{
    ASSERT_TRUE(dir.isValid());
    // The file name is lower-case, while nomeArquivo gives upper-case, so carrega must find the
    // file regardless of the case of its name. The header, the CHANGE_LOG and the RowState
    // attributes must all be accepted.
    grava(dir.filePath(QStringLiteral("virer_receitaext_2010.xml")),
          "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>\r\n"
          "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
          "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"256\"/>"
          "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"256\"/>"
          "</FIELDS><PARAMS CHANGE_LOG=\"1 0 4 2 0 4\"/></METADATA><ROWDATA>\r\n"
          "<ROW RowState=\"4\" CODIGO=\"10000010\" DESCRICAO=\"Consigna\xE7\xF5""es \x96 INSS\"/>\r\n"
          "<ROW RowState=\"4\" CODIGO=\"10000027\" DESCRICAO=\"Cau\xE7\xF5""es\"/>\r\n"
          "</ROWDATA></DATAPACKET>\r\n");

    // The two rows come back in file order.
    const std::optional<ListaCodigos> lista = ListaCodigos::carrega(dir.path(), QStringLiteral("09"));
    ASSERT_TRUE(lista.has_value());
    ASSERT_EQ(lista->itens().size(), 2u);
    const ItemCodigo* inss = lista->procura(QStringLiteral("10000010"));
    ASSERT_NE(inss, nullptr);
    // The description must equal the default list's text for this code, which shows that the
    // windows-1252 encoding in the header is honoured.
    EXPECT_EQ(inss->descricao, QStringLiteral("Consignações ") + kTravessao + QStringLiteral(" INSS"));
    EXPECT_EQ(lista->itens()[1].descricao, QStringLiteral("Cauções"));
}

TEST_F(ListaCodigosArquivo, ArquivoCorrompidoLancaErroComONome)
{
    ASSERT_TRUE(dir.isValid());
    // The cases cover an empty file, a file cut off mid-tag, a package with other columns, and a
    // file that is not a package at all.
    const struct {
        const char* caso;
        QByteArray bytes;
    } casos[] = {
        {"empty", QByteArray()},
        {"cut short", "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"COD"},
        {"other columns",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"SEQ\" fieldtype=\"i4\"/></FIELDS></METADATA>"
         "<ROWDATA/></DATAPACKET>"},
        {"an HTML error page", "<html><body>404</body></html>"},
    };
    for (const auto& c : casos) {
        // The same file is overwritten on each pass, so every case is read on its own.
        grava(arquivo(QStringLiteral("10")), c.bytes);
        try {
            ListaCodigos::carrega(dir.path(), QStringLiteral("10"));
            // ADD_FAILURE records a non-fatal failure, so the remaining cases still run if one
            // loads.
            ADD_FAILURE() << c.caso << ": loaded";
        } catch (const std::runtime_error& e) {
            // The message must name the file by its upper-case list name.
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("VIRER_DESPESAEXT_2010.XML")))
                << c.caso << ": " << e.what();
        }
        // A corrupt file is not silently replaced by the default list.
        EXPECT_THROW(ListaCodigos::carregaOuCriaPadrao(dir.path(), QStringLiteral("10")), std::runtime_error) << c.caso;
    }
}

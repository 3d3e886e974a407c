/*
 * Tests PacoteXml, which turns a packet of fields and rows into XML bytes and back. The tests
 * cover the round trip between paraXml and deXml, the layout of the written document, skipping of
 * unknown attributes and elements, reading single-byte, UTF-8 and UTF-16 input, and rejection of
 * bad documents with ErroPacoteXml. They also cover dropping characters XML cannot hold, and
 * saving and loading files. Most tests start from pacoteDeExemplo, and the file tests check that a
 * failed save leaves the previous file in place and that error messages name the file.
 */
#include "core/PacoteXml.h"

#include "support/DiscoRecusa.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using virer::CampoPacote;
using virer::ErroPacoteXml;
using virer::PacoteXml;

namespace {

// Builds the shared three-field, three-row packet. Its values mix accents and a dash, CR/LF and a
// tab, quotes and XML metacharacters, padding spaces and empty strings, so one packet exercises
// escaping, whitespace keeping and null handling.
PacoteXml pacoteDeExemplo()
{
    PacoteXml p;
    // Each field is name, type, width and subtype; a width of 0 and an empty subtype leave WIDTH
    // and SUBTYPE out, as FormaDoDocumento checks for SEQ and NOTA.
    p.campos = {
        {QStringLiteral("SEQ"), QStringLiteral("i4"), 0, QString()},
        {QStringLiteral("NOME"), QStringLiteral("string"), 60, QString()},
        {QStringLiteral("NOTA"), QStringLiteral("bin.hex"), 0, QStringLiteral("Text")},
    };
    // Values are positional, one per field in campos order; row 2 leaves NOME empty and row 3
    // leaves NOTA empty, so those attributes are not written.
    p.linhas = {
        {QStringLiteral("1"), QStringLiteral("Consignações – INSS"), QStringLiteral("linha 1\r\nlinha 2\tfim")},
        {QStringLiteral("2"), QString(), QStringLiteral("aspas \" e ' < > & ;  dois espaços ")},
        {QStringLiteral("3"), QStringLiteral("  margem  "), QString()},
    };
    return p;
}

// An ASSERT failing inside this void helper returns only from the helper; the calling test carries
// on and fails at its own later checks.
void escreve(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Comparing against size makes a short write fail here instead of surfacing later as a parse
    // error.
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// what() is read as UTF-8 so that accented names and messages compare correctly as QString.
QString mensagem(const std::exception& e)
{
    return QString::fromStdString(e.what());
}

}  // namespace

TEST(PacoteXml, IdaEVoltaPreservaCamposEValores)
{
    const PacoteXml original = pacoteDeExemplo();
    // Round trip through bytes: paraXml serialises the packet and deXml parses it into a new one.
    const PacoteXml lido = PacoteXml::deXml(original.paraXml());

    ASSERT_EQ(lido.campos.size(), original.campos.size());
    for (std::size_t i = 0; i < original.campos.size(); ++i) {
        EXPECT_EQ(lido.campos[i].nome, original.campos[i].nome);
        EXPECT_EQ(lido.campos[i].tipo, original.campos[i].tipo);
        EXPECT_EQ(lido.campos[i].largura, original.campos[i].largura);
        EXPECT_EQ(lido.campos[i].subtipo, original.campos[i].subtipo);
    }
    // Comparing whole rows also checks that empty values come back as empty entries rather than
    // being dropped.
    EXPECT_EQ(lido.linhas, original.linhas);
}

TEST(PacoteXml, FormaDoDocumento)
{
    const QString xml = QString::fromUtf8(pacoteDeExemplo().paraXml());

    // The declaration must come first, with nothing before it.
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<DATAPACKET Version=\"2.0\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<FIELD attrname=\"SEQ\" fieldtype=\"i4\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"60\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<FIELD attrname=\"NOTA\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>")));
    // METADATA (FIELDS then PARAMS) comes before ROWDATA.
    const auto fields = xml.indexOf(QStringLiteral("<FIELDS>"));
    const auto params = xml.indexOf(QStringLiteral("<PARAMS/>"));
    const auto rowdata = xml.indexOf(QStringLiteral("<ROWDATA>"));
    EXPECT_TRUE(fields >= 0 && fields < params && params < rowdata) << qPrintable(xml);
    // An empty value is a null field: the row has no attribute for it.
    EXPECT_TRUE(xml.contains(QStringLiteral("<ROW SEQ=\"2\" NOTA=")));
    // Row 3's empty NOTA is omitted, and the spaces around NOME survive untrimmed.
    EXPECT_TRUE(xml.contains(QStringLiteral("<ROW SEQ=\"3\" NOME=\"  margem  \"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("Consignações – INSS")));   // UTF-8 as declared
}

TEST(PacoteXml, IgnoraAtributosEElementosDesconhecidos)
{
    // The reader must skip an extra required attribute, a PARAMS with a change log, an unknown
    // EXTRA element, RowState and OUTRO attributes not declared in FIELDS, and an OUTRA element
    // inside ROWDATA.
    const QByteArray xml =
        "<?xml version=\"1.0\" standalone=\"yes\"?>"
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"256\" required=\"true\"/>"
        "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"256\"/>"
        "</FIELDS><PARAMS CHANGE_LOG=\"1 0 4 2 0 4\" LCID=\"1046\"/><EXTRA a=\"1\"><X/></EXTRA></METADATA>"
        "<ROWDATA>"
        "<ROW RowState=\"4\" CODIGO=\"00\" DESCRICAO=\"Recursos\" OUTRO=\"x\"/>"
        "<ROW RowState=\"4\" DESCRICAO=\"sem código\"/>"
        "<OUTRA CODIGO=\"99\"/>"
        "</ROWDATA></DATAPACKET>";

    const PacoteXml p = PacoteXml::deXml(xml);

    // Only ROW elements count as rows; OUTRA does not.
    ASSERT_EQ(p.campos.size(), 2u);
    ASSERT_EQ(p.linhas.size(), 2u);
    EXPECT_EQ(p.valor(0, QStringLiteral("CODIGO")), QStringLiteral("00"));
    EXPECT_EQ(p.valor(0, QStringLiteral("descricao")), QStringLiteral("Recursos"));   // column names ignore case
    // The second ROW has no CODIGO attribute, so that value reads back empty.
    EXPECT_TRUE(p.valor(1, QStringLiteral("CODIGO")).isEmpty());
    EXPECT_EQ(p.valor(1, QStringLiteral("DESCRICAO")), QStringLiteral("sem código"));
    // RowState is not a declared field, so it gets no column even though every row carries it.
    EXPECT_EQ(p.coluna(QStringLiteral("RowState")), -1);
    EXPECT_TRUE(p.valor(0, QStringLiteral("OUTRO")).isEmpty());
}

// Packets from the court's download and from Windows programs come in single-byte encodings;
// 0x96 is the en dash of Windows-1252, 0xE7 "ç", 0xE3 "ã".
TEST(PacoteXml, LeACodificacaoDoArquivo)
{
    // Every case reuses this body; only the prologue and the byte encoding change.
    const QByteArray corpo =
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"256\"/>"
        "</FIELDS><PARAMS/></METADATA><ROWDATA>"
        "<ROW DESCRICAO=\"Consigna\xE7\xF5""es \x96 Previd\xEAncia Pr\xF3pria\"/>"
        "</ROWDATA></DATAPACKET>";
    const QString esperado = QStringLiteral("Consignações – Previdência Própria");

    QByteArray utf8 = "<?xml version='1.0' encoding='utf-8'?>" + corpo;
    // Swaps the single-byte text for its UTF-8 form, so the UTF-8 case carries what it declares.
    utf8.replace("Consigna\xE7\xF5""es \x96 Previd\xEAncia Pr\xF3pria", esperado.toUtf8());
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    // Re-encodes the document as UTF-16LE with a byte-order mark, replacing everything up to the
    // first "?>" with a declaration naming UTF-16.
    const QByteArray emUtf16 = utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>")
                                     + QString::fromUtf8(utf8.mid(utf8.indexOf("?>") + 2)));

    const struct {
        const char* caso;
        QByteArray bytes;
    } casos[] = {
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + corpo},
        {"ISO-8859-1 written by Windows", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>" + corpo},
        {"no encoding, ANSI bytes", "<?xml version=\"1.0\" standalone=\"yes\"?>" + corpo},
        {"no declaration, ANSI bytes", corpo},
        {"UTF-8 declared", utf8},
        {"UTF-16 with mark", emUtf16},
    };
    // The try lets a parse error in one encoding be reported under its case name while the loop
    // continues; a failed ASSERT_EQ, however, ends the whole test.
    for (const auto& c : casos) {
        try {
            const PacoteXml p = PacoteXml::deXml(c.bytes);
            ASSERT_EQ(p.linhas.size(), 1u) << c.caso;
            EXPECT_EQ(p.valor(0, QStringLiteral("DESCRICAO")), esperado) << c.caso;
        } catch (const ErroPacoteXml& e) {
            ADD_FAILURE() << c.caso << ": " << e.what();
        }
    }
}

TEST(PacoteXml, DocumentosInvalidosLancamErro)
{
    // Valid output is cut in half, or followed by a second root, to build two of the malformed
    // cases.
    const QByteArray valido = pacoteDeExemplo().paraXml();
    const struct {
        const char* caso;
        QByteArray bytes;
    } casos[] = {
        {"empty", QByteArray()},
        {"blanks only", "   \n"},
        {"not XML", "SEQ;TIPO;ID\n1;X;Y\n"},
        {"truncated", valido.left(valido.size() / 2)},
        {"wrong root", "<?xml version=\"1.0\"?><TABELA><METADATA/></TABELA>"},
        {"no METADATA", "<DATAPACKET><ROWDATA><ROW A=\"1\"/></ROWDATA></DATAPACKET>"},
        {"garbage after the root", valido + "<DATAPACKET/>"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-nao-existe\"?><DATAPACKET><METADATA/></DATAPACKET>"},
        {"field without name", "<DATAPACKET><METADATA><FIELDS><FIELD fieldtype=\"i4\"/></FIELDS></METADATA></DATAPACKET>"},
        {"bad bytes declared UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET><METADATA><FIELDS>"
         "<FIELD attrname=\"A\" fieldtype=\"string\"/></FIELDS></METADATA>"
         "<ROWDATA><ROW A=\"\xE7\"/></ROWDATA></DATAPACKET>"},
    };
    // Each case must raise ErroPacoteXml specifically, not just any exception.
    for (const auto& c : casos)
        EXPECT_THROW(PacoteXml::deXml(c.bytes), ErroPacoteXml) << c.caso;
}

TEST(PacoteXml, CaracteresQueOXmlNaoAceitaSaoDescartados)
{
    PacoteXml p;
    p.campos = {{QStringLiteral("ERRO"), QStringLiteral("string"), 256, QString()}};
    // Mixes the controls 0x01, 0x1F and 0x0B and the noncharacter U+FFFF, which XML 1.0 cannot
    // represent, with CR/LF, which it can.
    p.linhas = {{QStringLiteral("A\x01" "B\x1F" "C\x0B" "D") + QChar(0xFFFF) + QStringLiteral("\r\n")}};

    const PacoteXml lido = PacoteXml::deXml(p.paraXml());

    ASSERT_EQ(lido.linhas.size(), 1u);
    // Disallowed characters are removed while the letters and CR/LF stay, giving "ABCD\r\n".
    EXPECT_EQ(lido.valor(0, QStringLiteral("ERRO")), QStringLiteral("ABCD\r\n"));
}

TEST(PacoteXml, LinhaComValoresDemaisERecusada)
{
    PacoteXml p;
    p.campos = {{QStringLiteral("A"), QStringLiteral("string"), 1, QString()}};
    p.linhas = {{QStringLiteral("1"), QStringLiteral("2")}};
    // Two values for a one-field packet is a caller error, reported as std::invalid_argument
    // rather than ErroPacoteXml.
    EXPECT_THROW(p.paraXml(), std::invalid_argument);
}

TEST(PacoteXml, ValorDeColunaAusenteOuLinhaCurtaEVazio)
{
    PacoteXml p;
    p.campos = {{QStringLiteral("A"), QStringLiteral("string"), 1, QString()},
                {QStringLiteral("B"), QStringLiteral("string"), 1, QString()}};
    p.linhas = {{QStringLiteral("x")}};   // B missing: written as null
    // A missing trailing value and an unknown column name both read as empty; only a row index
    // past the end throws.
    EXPECT_TRUE(p.valor(0, QStringLiteral("B")).isEmpty());
    EXPECT_TRUE(p.valor(0, QStringLiteral("C")).isEmpty());
    EXPECT_THROW(p.valor(1, QStringLiteral("A")), std::out_of_range);

    const PacoteXml lido = PacoteXml::deXml(p.paraXml());
    ASSERT_EQ(lido.linhas.size(), 1u);
    // After the round trip, the short row is padded to one value per field.
    EXPECT_EQ(lido.linhas[0], (std::vector<QString>{QStringLiteral("x"), QString()}));
}

class PacoteXmlArquivo : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, which is removed with the fixture.
    QTemporaryDir dir;
    QString caminho(const QString& nome) const { return dir.filePath(nome); }
};

TEST_F(PacoteXmlArquivo, SalvaECarrega)
{
    ASSERT_TRUE(dir.isValid());
    const QString arquivo = caminho(QStringLiteral("TABELA.XML"));
    pacoteDeExemplo().salva(arquivo);
    EXPECT_EQ(PacoteXml::carrega(arquivo).linhas, pacoteDeExemplo().linhas);

    // Saving again replaces the file as a whole, leaving no temporary files behind.
    PacoteXml menor = pacoteDeExemplo();
    // Shrinking to one row makes a leftover tail from the longer earlier file detectable.
    menor.linhas.resize(1);
    menor.salva(arquivo);
    EXPECT_EQ(PacoteXml::carrega(arquivo).linhas.size(), 1u);
    // The listing includes hidden files, so a leftover dot-named temporary file would make it
    // fail.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("TABELA.XML")});
}

TEST_F(PacoteXmlArquivo, FalhasNomeiamOArquivo)
{
    ASSERT_TRUE(dir.isValid());
    const QString ausente = caminho(QStringLiteral("AUSENTE.XML"));
    try {
        PacoteXml::carrega(ausente);
        ADD_FAILURE() << "missing file loaded";
    } catch (const ErroPacoteXml& e) {
        EXPECT_TRUE(mensagem(e).contains(QStringLiteral("AUSENTE.XML"))) << e.what();
    }

    const QString corrompido = caminho(QStringLiteral("CORROMPIDO.XML"));
    // Writes an unfinished document, so loading fails while parsing rather than while opening.
    escreve(corrompido, "<DATAPACKET><METADATA><FIELDS>");
    try {
        PacoteXml::carrega(corrompido);
        ADD_FAILURE() << "corrupt file loaded";
    } catch (const ErroPacoteXml& e) {
        EXPECT_TRUE(mensagem(e).contains(QStringLiteral("CORROMPIDO.XML"))) << e.what();
        // For a parse failure the message names the file and also says it is corrupted.
        EXPECT_TRUE(mensagem(e).contains(QStringLiteral("corrompido"))) << e.what();
    }

    // The parent folders do not exist, so salva must fail rather than create them.
    const QString semPasta = caminho(QStringLiteral("nao/existe/T.XML"));
    try {
        pacoteDeExemplo().salva(semPasta);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const ErroPacoteXml& e) {
        EXPECT_TRUE(mensagem(e).contains(QStringLiteral("T.XML"))) << e.what();
    }

    // Passing the temporary folder itself as the path must also raise ErroPacoteXml.
    EXPECT_THROW(PacoteXml::carrega(dir.path()), ErroPacoteXml);   // a folder is not a packet
}

// The error log is a data packet: on a full disk it used to be cut at 4,096 bytes and the run went
// on as if it had been saved.
TEST(PacoteXmlDisco, DiscoQueRecusaOsBytesMantemOArquivoAnterior)
{
    PacoteXml grande = pacoteDeExemplo();
    // Adds rows 4 to 399 so the new content is far larger than the old file, which makes a partial
    // write differ from the old bytes.
    for (int i = 4; i < 400; ++i)
        grande.linhas.push_back({QString::number(i), QStringLiteral("Fornecedor %1").arg(i), QStringLiteral("CPF inválido")});
    // Runs once per disk-refusal mode the support code reports as available; SCOPED_TRACE labels
    // each failure with the mode name.
    for (const auto& recusa : virer::teste::DiscoRecusa::disponiveis()) {
        SCOPED_TRACE(recusa->nome());
        const QString log = recusa->pasta() + QStringLiteral("/LOG_ERROS.XML");
        // Saves the small packet first and keeps its bytes as the state that must survive.
        pacoteDeExemplo().salva(log);
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray antigo = f.readAll();
        f.close();
        // The refusal is active only around the failing salva; desativa runs before the checks so
        // reading the file back is unaffected.
        recusa->ativa();
        QString texto;
        try {
            grande.salva(log);
        } catch (const ErroPacoteXml& e) {
            texto = e.texto();
        }
        recusa->desativa();
        // The message names the path and the refusal's reason, and states that the previous file
        // is unchanged.
        EXPECT_EQ(texto, QStringLiteral("Não foi possível gravar o arquivo %1: %2; o arquivo anterior continua como estava.")
                             .arg(log, recusa->motivo()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antigo);
        // Reloading checks that the kept bytes still parse as the original packet.
        EXPECT_EQ(PacoteXml::carrega(log).linhas, pacoteDeExemplo().linhas);
    }
}

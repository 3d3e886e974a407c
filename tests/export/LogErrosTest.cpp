/*
 * Tests LogErros, the in-memory error log of an export run, and the XML data-packet file it is
 * saved to. The in-memory tests check that escreve cuts texts to their column widths and then adds
 * at most one entry per TIPO and ID, compared without regard to case, and that limpa empties the
 * log. The file tests save and reload through salva and carrega, check the six columns through
 * PacoteXml, and read a hand-written packet that has a change log. A missing file loads as an
 * empty log, while a corrupt or unwritable file must raise std::runtime_error naming the file.
 */
#include "export/LogErros.h"

#include "core/PacoteXml.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using virer::exporta::LogErros;
using virer::PacoteXml;
using virer::exporta::RegistroErro;

namespace {

// Writes raw bytes to a file that the test then loads. A fatal ASSERT in a void helper only
// returns from the helper, so a failed open or short write is reported but the calling test keeps
// running.
void grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

// ESCREVE_ERRO logs once per TIPO and ID, compared without regard to case; the first message wins.
TEST(LogErros, UmaEntradaPorTipoEId)
{
    // The cases go through escreve in turn on one log, so whether a case is added depends on every
    // case before it. acrescenta is the return value expected.
    const struct {
        const char* caso;
        QString tipo, id;
        bool acrescenta;
    } casos[] = {
        {"first", QStringLiteral("UNIDADE ORCAMENTARIA"), QStringLiteral("02.001"), true},
        {"same", QStringLiteral("UNIDADE ORCAMENTARIA"), QStringLiteral("02.001"), false},
        {"other case", QStringLiteral("Unidade Orcamentaria"), QStringLiteral("02.001"), false},
        {"other id", QStringLiteral("UNIDADE ORCAMENTARIA"), QStringLiteral("02.002"), true},
        {"other tipo", QStringLiteral("PPA/LDO"), QStringLiteral("02.001"), true},
        {"accented, upper", QStringLiteral("AÇÃO"), QStringLiteral("ABC"), true},
        {"accented, lower", QStringLiteral("ação"), QStringLiteral("abc"), false},
        {"empty id", QStringLiteral("PPA/LDO"), QString(), true},
        {"empty id again", QStringLiteral("ppa/ldo"), QStringLiteral(""), false},
        {"trailing blank is another id", QStringLiteral("PPA/LDO"), QStringLiteral(" "), true},
    };

    LogErros log;
    int n = 0;
    for (const auto& c : casos) {
        // n is both the seq passed in and the number in the message, so the seq and erro of a kept
        // entry show which case produced it.
        ++n;
        EXPECT_EQ(log.escreve(n, c.tipo, c.id, QStringLiteral("erro %1").arg(n), QStringLiteral("solução")),
                  c.acrescenta)
            << c.caso;
    }
    // Six cases expect true: first, other id, other tipo, accented upper, empty id and trailing
    // blank. Entries keep call order, so the AÇÃO case, the sixth call, sits at index 3 with
    // message "erro 6".
    ASSERT_EQ(log.registros().size(), 6u);
    // The first message of a kind for a record is the one kept.
    EXPECT_EQ(log.registros()[0].erro, QStringLiteral("erro 1"));
    EXPECT_EQ(log.registros()[0].seq, 1);
    EXPECT_EQ(log.registros()[3].tipo, QStringLiteral("AÇÃO"));
    EXPECT_EQ(log.registros()[3].erro, QStringLiteral("erro 6"));
    // Status E is set by escreve itself, since no status is passed in.
    for (const RegistroErro& r : log.registros())
        EXPECT_EQ(r.status, QStringLiteral("E"));

    // After limpa the earlier keys are forgotten, so the very first case is accepted again, even
    // with an empty message and solution.
    log.limpa();
    EXPECT_TRUE(log.vazio());
    EXPECT_TRUE(log.escreve(1, QStringLiteral("UNIDADE ORCAMENTARIA"), QStringLiteral("02.001"), {}, {}));
}

TEST(LogErros, TextosLongosSaoCortados)
{
    const QString tipo = QString(60, u'T') + QStringLiteral("-resto");
    const QString id = QString(59, u'I') + QStringLiteral("ÇX");
    const QString erro = QString(255, u'E') + QStringLiteral("ÉZ");
    const QString solucao = QString(300, u's');

    LogErros log;
    ASSERT_TRUE(log.escreve(3, tipo, id, erro, solucao));
    const RegistroErro& r = log.registros().front();
    EXPECT_EQ(r.tipo, QString(60, u'T'));
    EXPECT_EQ(r.id, QString(59, u'I') + QStringLiteral("Ç"));
    EXPECT_EQ(r.erro, QString(255, u'E') + QStringLiteral("É"));
    EXPECT_EQ(r.solucao, solucao);                 // the memo is not cut
    EXPECT_EQ(r.corrigir(), QString(250, u's'));   // the grid shows its first 250 characters

    // The texts as stored are what is compared: a TIPO that differs only after its 60th
    // character is the same kind.
    EXPECT_FALSE(log.escreve(3, QString(60, u't') + QStringLiteral("-outro"), id, QStringLiteral("x"), {}));
    // The refused call leaves one entry. The new TIPO, 60 lowercase t plus a tail, cuts to 60
    // characters and then equals the stored 60 T without regard to case, with the same id.
    EXPECT_EQ(log.registros().size(), 1u);
}

// Each test gets its own temporary directory. LOG_ERROS.XML inside it is the path every file test
// uses, and error messages are expected to contain that name.
class LogErrosArquivo : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString arquivo() const { return dir.filePath(QStringLiteral("LOG_ERROS.XML")); }
};

TEST_F(LogErrosArquivo, SalvaECarrega)
{
    ASSERT_TRUE(dir.isValid());
    LogErros log;
    // This message carries quotes, < and &, and its solution carries a CRLF pair and a dash
    // outside ASCII. The second entry has an empty ID and solution. Both must come back field for
    // field after salva and carrega.
    log.escreve(2, QStringLiteral("UNIDADE ORCAMENTARIA"), QStringLiteral("02.001"),
                QStringLiteral("CÓDIGO DA UNIDADE INVÁLIDO \"X\" < 3 & 4"),
                QStringLiteral("Acesse o menu \"Relacionamento\"\r\ne corrija – depois gere de novo."));
    log.escreve(15, QStringLiteral("EMPENHO"), QString(), QStringLiteral("SEM DATA"), QString());
    log.salva(arquivo());

    const LogErros lido = LogErros::carrega(arquivo());
    ASSERT_EQ(lido.registros().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const RegistroErro& a = log.registros()[i];
        const RegistroErro& b = lido.registros()[i];
        EXPECT_EQ(b.seq, a.seq);
        EXPECT_EQ(b.status, QStringLiteral("E"));
        EXPECT_EQ(b.tipo, a.tipo);
        EXPECT_EQ(b.id, a.id);
        EXPECT_EQ(b.erro, a.erro);
        EXPECT_EQ(b.solucao, a.solucao);
    }

    // A log read back still refuses a second entry for a logged record.
    LogErros continuacao = lido;
    // The reloaded log rebuilds its keys. A lowercase TIPO with the same ID is refused, and so is
    // EMPENHO with an empty ID.
    EXPECT_FALSE(continuacao.escreve(9, QStringLiteral("unidade orcamentaria"), QStringLiteral("02.001"), {}, {}));
    EXPECT_FALSE(continuacao.escreve(9, QStringLiteral("EMPENHO"), QString(), {}, {}));

    // The columns of the file.
    const PacoteXml pacote = PacoteXml::carrega(arquivo());
    // Widths 60, 60 and 256 are the lengths escreve cuts to in TextosLongosSaoCortados. SOLUCAO,
    // which escreve leaves uncut, is a bin.hex field with subtype Text and no width.
    const struct {
        const char* nome;
        const char* tipo;
        int largura;
        const char* subtipo;
    } esperados[] = {
        {"SEQ", "i4", 0, ""},          {"STATUS", "string", 1, ""}, {"TIPO", "string", 60, ""},
        {"ID", "string", 60, ""},      {"ERRO", "string", 256, ""}, {"SOLUCAO", "bin.hex", 0, "Text"},
    };
    // The file must hold exactly these six fields, in this order.
    ASSERT_EQ(pacote.campos.size(), std::size(esperados));
    for (std::size_t i = 0; i < pacote.campos.size(); ++i) {
        EXPECT_EQ(pacote.campos[i].nome, QLatin1String(esperados[i].nome));
        EXPECT_EQ(pacote.campos[i].tipo, QLatin1String(esperados[i].tipo));
        EXPECT_EQ(pacote.campos[i].largura, esperados[i].largura);
        EXPECT_EQ(pacote.campos[i].subtipo, QLatin1String(esperados[i].subtipo));
    }
}

TEST_F(LogErrosArquivo, ArquivoVazioEArquivoAusente)
{
    ASSERT_TRUE(dir.isValid());
    // A file that does not exist yet loads as an empty log instead of throwing, unlike the corrupt
    // files below.
    EXPECT_TRUE(LogErros::carrega(arquivo()).vazio());

    LogErros().salva(arquivo());   // the run starts by saving the empty table
    // The saved empty table is a valid file: it exists and reads back empty.
    EXPECT_TRUE(QFile::exists(arquivo()));
    EXPECT_TRUE(LogErros::carrega(arquivo()).vazio());
}

// A log kept with its change log (rows marked RowState) by other programs reads as well.
TEST_F(LogErrosArquivo, LeRegistroComLogDeAlteracoes)
{
    ASSERT_TRUE(dir.isValid());
    // The packet marks its row with RowState and has a CHANGE_LOG in PARAMS, and the row has no ID
    // attribute. carrega must still take the row, with id left empty.
    grava(arquivo(),
          "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
          "<FIELD attrname=\"SEQ\" fieldtype=\"i4\"/><FIELD attrname=\"STATUS\" fieldtype=\"string\" WIDTH=\"1\"/>"
          "<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"60\"/><FIELD attrname=\"ID\" fieldtype=\"string\" WIDTH=\"60\"/>"
          "<FIELD attrname=\"ERRO\" fieldtype=\"string\" WIDTH=\"256\"/>"
          "<FIELD attrname=\"SOLUCAO\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/></FIELDS>"
          "<PARAMS CHANGE_LOG=\"1 0 4\"/></METADATA><ROWDATA>"
          "<ROW RowState=\"4\" SEQ=\"7\" STATUS=\"E\" TIPO=\"CONTA BANC\xC1RIA\" ERRO=\"AG\xCANCIA\" SOLUCAO=\"corrija\"/>"
          "</ROWDATA></DATAPACKET>");
    const LogErros log = LogErros::carrega(arquivo());
    ASSERT_EQ(log.registros().size(), 1u);
    EXPECT_EQ(log.registros()[0].seq, 7);
    EXPECT_EQ(log.registros()[0].tipo, QStringLiteral("CONTA BANCÁRIA"));
    EXPECT_TRUE(log.registros()[0].id.isEmpty());
    EXPECT_EQ(log.registros()[0].erro, QStringLiteral("AGÊNCIA"));
}

TEST_F(LogErrosArquivo, ArquivoCorrompidoLancaErroClaro)
{
    ASSERT_TRUE(dir.isValid());
    // cabecalho declares only five fields and stops inside FIELDS. Alone it is the cut-short case;
    // completed with SOLUCAO, it makes a well-formed file whose only fault is the SEQ value.
    const QByteArray cabecalho =
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"SEQ\" fieldtype=\"i4\"/>"
        "<FIELD attrname=\"STATUS\" fieldtype=\"string\"/><FIELD attrname=\"TIPO\" fieldtype=\"string\"/>"
        "<FIELD attrname=\"ID\" fieldtype=\"string\"/><FIELD attrname=\"ERRO\" fieldtype=\"string\"/>";
    const struct {
        const char* caso;
        QByteArray bytes;
    } casos[] = {
        {"empty file", QByteArray()},
        {"cut short", cabecalho},
        {"another table",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"CODIGO\" fieldtype=\"string\"/></FIELDS></METADATA>"
         "<ROWDATA/></DATAPACKET>"},
        {"SEQ not a number",
         cabecalho + "<FIELD attrname=\"SOLUCAO\" fieldtype=\"bin.hex\"/></FIELDS></METADATA>"
                     "<ROWDATA><ROW SEQ=\"x\" TIPO=\"A\"/></ROWDATA></DATAPACKET>"},
    };
    // Every case overwrites the same file, so each message is checked for both the file name and
    // the words "registro de erros".
    for (const auto& c : casos) {
        grava(arquivo(), c.bytes);
        // Any return from carrega is a failure. Only std::runtime_error is caught, so any other
        // exception fails the test.
        try {
            LogErros::carrega(arquivo());
            ADD_FAILURE() << c.caso << ": loaded";
        } catch (const std::runtime_error& e) {
            const QString texto = QString::fromStdString(e.what());
            EXPECT_TRUE(texto.contains(QStringLiteral("LOG_ERROS.XML"))) << c.caso << ": " << e.what();
            EXPECT_TRUE(texto.contains(QStringLiteral("registro de erros"))) << c.caso << ": " << e.what();
        }
    }

    // The run replaces a corrupt log with its fresh one.
    LogErros novo;
    // After the failures, salva must overwrite the corrupt file so that it loads again, with one
    // entry.
    novo.escreve(1, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"));
    novo.salva(arquivo());
    EXPECT_EQ(LogErros::carrega(arquivo()).registros().size(), 1u);
}

TEST_F(LogErrosArquivo, GravacaoImpossivelNomeiaOArquivo)
{
    ASSERT_TRUE(dir.isValid());
    // sem-pasta is never created, so opening the target for writing fails, and the error message
    // must name the file.
    const QString destino = dir.filePath(QStringLiteral("sem-pasta/LOG_ERROS.XML"));
    try {
        LogErros().salva(destino);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("LOG_ERROS.XML"))) << e.what();
    }
}

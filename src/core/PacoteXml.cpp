/*
 * Converts between an XML data packet (DATAPACKET holding METADATA/FIELDS and ROWDATA/ROW) and a
 * PacoteXml of named fields and rows of string values. paraXml writes the fields and then the
 * rows, one attribute per non-empty value, dropping characters that XML 1.0 cannot hold. deXml
 * first decides whether to decode the bytes here as Windows-1252 or leave them to
 * QXmlStreamReader. It then walks the root, requiring METADATA before ROWDATA, and reads to the
 * end. salva and carrega wrap these with file I/O and report read, write and parse failures as
 * ErroPacoteXml naming the file.
 */
#include "core/PacoteXml.h"

#include "core/GravacaoAtomica.h"
#include "core/Texto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>
#include <stdexcept>

namespace virer {

namespace {

[[noreturn]] void falha(const QString& mensagem)
{
    throw ErroPacoteXml(mensagem);
}

QString nativo(const QString& caminho)
{
    return QDir::toNativeSeparators(caminho);
}

// XML 1.0 cannot carry most control characters, not even as character references; a value
// from the database holding one would make the whole file unreadable (or the writer fail),
// so they are dropped.
QString soCaracteresXml(const QString& valor)
{
    // These ranges are XML 1.0's allowed characters; surrogates, U+FFFE and U+FFFF fall outside
    // them.
    const auto valido = [](char32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
            || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    };
    // A first pass returns the value untouched in the usual case, where nothing has to be dropped.
    bool limpo = true;
    for (char32_t c : valor.toUcs4())
        if (!valido(c)) {
            limpo = false;
            break;
        }
    if (limpo)
        return valor;
    QString saida;
    saida.reserve(valor.size());
    // Only valid characters are copied, so "A", U+0001, "B" becomes "AB".
    for (char32_t c : valor.toUcs4())
        if (valido(c))
            saida.append(QString::fromUcs4(&c, 1));
    return saida;
}

// Labels under which Windows programs write single-byte packets. The bytes 0x80-0x9F of such
// files are Windows-1252 (en dash, curly quotes) even when the label says ISO-8859-1, so
// all of them are read as Windows-1252, as browsers do.
bool rotuloWin1252(const QString& rotulo)
{
    static const QStringList rotulos = {
        QStringLiteral("windows-1252"), QStringLiteral("cp1252"),     QStringLiteral("x-cp1252"),
        QStringLiteral("iso-8859-1"),   QStringLiteral("iso8859-1"),  QStringLiteral("iso_8859-1"),
        QStringLiteral("iso_8859-1:1987"), QStringLiteral("latin1"),  QStringLiteral("latin-1"),
        QStringLiteral("l1"),           QStringLiteral("cp819"),      QStringLiteral("ibm819"),
        QStringLiteral("iso-ir-100"),   QStringLiteral("csisolatin1"), QStringLiteral("us-ascii"),
        QStringLiteral("ascii"),
    };
    // The match is case-insensitive, so "ISO-8859-1" and "Latin1" both count. ASCII labels are
    // included because their bytes decode the same way.
    return rotulos.contains(rotulo.toLower());
}

bool utf8Valido(const QByteArray& bytes)
{
    // Stateless makes an incomplete sequence at the end count as an error rather than wait for
    // more input, so a cut multibyte character fails the test.
    QStringDecoder decodificador(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = decodificador(bytes);
    Q_UNUSED(texto);
    return !decodificador.hasError();
}

// The text of the packet when this side decodes it; nullopt leaves the bytes to the XML
// reader, which honours byte-order marks and the other encodings a declaration names.
// Packets written by Windows programs without an encoding declaration hold Windows-1252
// bytes, which the reader would reject as UTF-8.
std::optional<QString> textoDecodificado(const QByteArray& xml)
{
    // Byte-order marks for UTF-8, UTF-16 of either order and big-endian UTF-32 leave decoding to
    // the reader.
    if (xml.startsWith("\xEF\xBB\xBF") || xml.startsWith("\xFE\xFF") || xml.startsWith("\xFF\xFE")
        || xml.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return std::nullopt;
    // A zero second byte, as '<' has in little-endian UTF-16, also goes to the reader.
    if (xml.size() >= 2 && xml.at(1) == '\0')   // UTF-16 without a mark
        return std::nullopt;

    QString rotulo;
    if (xml.startsWith("<?xml")) {
        // Only the declaration up to its first "?>" is searched. It is read as Latin-1, so every
        // byte maps to one character.
        const qsizetype fim = xml.indexOf("?>");
        if (fim > 0) {
            static const QRegularExpression encoding(
                QStringLiteral("\\sencoding\\s*=\\s*[\"']([A-Za-z][A-Za-z0-9._:-]*)[\"']"));
            const auto achado = encoding.match(QString::fromLatin1(xml.left(fim)));
            if (achado.hasMatch())
                rotulo = achado.captured(1);
        }
    }
    if (!rotulo.isEmpty())
        return rotuloWin1252(rotulo) ? std::optional<QString>(deWin1252(xml)) : std::nullopt;
    // With no label, valid UTF-8 (plain ASCII included) goes to the reader. Anything else is taken
    // as Windows-1252, so a lone 0xE9 byte becomes é.
    if (utf8Valido(xml))
        return std::nullopt;
    return deWin1252(xml);
}

QString erroDoLeitor(const QXmlStreamReader& leitor)
{
    return QStringLiteral("XML inválido na linha %1, coluna %2: %3")
        .arg(leitor.lineNumber())
        .arg(leitor.columnNumber())
        .arg(leitor.errorString());
}

void leCampos(QXmlStreamReader& leitor, PacoteXml& pacote)
{
    while (leitor.readNextStartElement()) {
        // Elements other than FIELD are skipped whole, children included.
        if (leitor.name() != u"FIELD") {
            leitor.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes atributos = leitor.attributes();
        CampoPacote campo;
        campo.nome = atributos.value(QStringLiteral("attrname")).toString();
        campo.tipo = atributos.value(QStringLiteral("fieldtype")).toString();
        // toInt gives 0 for a missing or non-numeric WIDTH, and paraXml then omits the attribute.
        campo.largura = atributos.value(QStringLiteral("WIDTH")).toInt();
        campo.subtipo = atributos.value(QStringLiteral("SUBTYPE")).toString();
        // A nameless field is refused because rows tie attributes to columns by name.
        if (campo.nome.isEmpty())
            falha(QStringLiteral("Campo sem nome (attrname) na linha %1 do pacote de dados.")
                      .arg(leitor.lineNumber()));
        pacote.campos.push_back(std::move(campo));
        leitor.skipCurrentElement();   // a nested table's own fields are not ours
    }
}

void leMetadados(QXmlStreamReader& leitor, PacoteXml& pacote)
{
    while (leitor.readNextStartElement()) {
        if (leitor.name() == u"FIELDS")
            leCampos(leitor, pacote);
        else
            leitor.skipCurrentElement();   // PARAMS and anything newer
    }
}

void leLinhas(QXmlStreamReader& leitor, PacoteXml& pacote)
{
    // The index uses exact names. With duplicate names the first field wins, and later ones never
    // receive values.
    QHash<QString, std::size_t> indice;
    for (std::size_t i = 0; i < pacote.campos.size(); ++i)
        if (!indice.contains(pacote.campos[i].nome))
            indice.insert(pacote.campos[i].nome, i);

    while (leitor.readNextStartElement()) {
        if (leitor.name() != u"ROW") {
            leitor.skipCurrentElement();
            continue;
        }
        // Each row has one entry per field. A column without an attribute stays an empty string,
        // which paraXml treats as null.
        std::vector<QString> valores(pacote.campos.size());
        for (const QXmlStreamAttribute& atributo : leitor.attributes()) {
            const auto it = indice.constFind(atributo.qualifiedName().toString());
            if (it != indice.constEnd())
                valores[*it] = atributo.value().toString();
            // RowState and any other attribute that is not a column is ignored.
        }
        pacote.linhas.push_back(std::move(valores));
        leitor.skipCurrentElement();
    }
}

}  // namespace

int PacoteXml::coluna(const QString& nome) const
{
    // Case-insensitive linear search; the first match wins.
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (campos[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString PacoteXml::valor(std::size_t linha, const QString& nome) const
{
    // at() throws std::out_of_range for a row past the end. An unknown column or a short row gives
    // an empty string.
    const std::vector<QString>& valores = linhas.at(linha);
    const int c = coluna(nome);
    if (c < 0 || std::size_t(c) >= valores.size())
        return QString();
    return valores[std::size_t(c)];
}

QByteArray PacoteXml::paraXml() const
{
    QByteArray saida;
    QXmlStreamWriter escritor(&saida);
    escritor.setAutoFormatting(true);
    escritor.setAutoFormattingIndent(1);
    escritor.writeStartDocument(QStringLiteral("1.0"), true);
    escritor.writeStartElement(QStringLiteral("DATAPACKET"));
    escritor.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));

    escritor.writeStartElement(QStringLiteral("METADATA"));
    escritor.writeStartElement(QStringLiteral("FIELDS"));
    for (const CampoPacote& campo : campos) {
        escritor.writeEmptyElement(QStringLiteral("FIELD"));
        escritor.writeAttribute(QStringLiteral("attrname"), campo.nome);
        escritor.writeAttribute(QStringLiteral("fieldtype"), campo.tipo);
        // SUBTYPE and WIDTH are written only when set, matching leCampos reading absent ones as
        // empty and 0.
        if (!campo.subtipo.isEmpty())
            escritor.writeAttribute(QStringLiteral("SUBTYPE"), campo.subtipo);
        if (campo.largura > 0)
            escritor.writeAttribute(QStringLiteral("WIDTH"), QString::number(campo.largura));
    }
    escritor.writeEndElement();   // FIELDS
    // PARAMS is always written empty; leMetadados skips it on reading.
    escritor.writeEmptyElement(QStringLiteral("PARAMS"));
    escritor.writeEndElement();   // METADATA

    escritor.writeStartElement(QStringLiteral("ROWDATA"));
    for (const std::vector<QString>& valores : linhas) {
        // Extra values would have no field name to write under, so such a row throws. A shorter
        // row just leaves its remaining fields null.
        if (valores.size() > campos.size())
            throw std::invalid_argument("PacoteXml: linha com mais valores do que campos");
        escritor.writeEmptyElement(QStringLiteral("ROW"));
        // An empty value is a null field: no attribute.
        for (std::size_t i = 0; i < valores.size(); ++i)
            if (!valores[i].isEmpty())
                escritor.writeAttribute(campos[i].nome, soCaracteresXml(valores[i]));
    }
    escritor.writeEndElement();   // ROWDATA
    escritor.writeEndElement();   // DATAPACKET
    escritor.writeEndDocument();
    if (escritor.hasError())
        falha(QStringLiteral("Não foi possível montar o pacote de dados XML."));
    return saida;
}

PacoteXml PacoteXml::deXml(const QByteArray& xml)
{
    QXmlStreamReader leitor;
    // Either the text decoded here or the raw bytes go in, never both.
    if (const std::optional<QString> texto = textoDecodificado(xml))
        leitor.addData(*texto);
    else
        leitor.addData(xml);

    PacoteXml pacote;
    // A read error is reported before the empty-file message, so the line and column are given.
    if (!leitor.readNextStartElement()) {
        if (leitor.hasError())
            falha(erroDoLeitor(leitor));
        falha(QStringLiteral("O arquivo está vazio ou não contém um pacote de dados XML."));
    }
    if (leitor.name() != u"DATAPACKET")
        falha(QStringLiteral("O documento não é um pacote de dados XML (elemento raiz <%1>).")
                  .arg(leitor.name().toString()));

    bool temMetadados = false;
    // A repeated METADATA appends its fields to the same list.
    while (leitor.readNextStartElement()) {
        if (leitor.name() == u"METADATA") {
            temMetadados = true;
            leMetadados(leitor, pacote);
        } else if (leitor.name() == u"ROWDATA") {
            // leLinhas needs the field list to map attributes to columns, so rows cannot come
            // first.
            if (!temMetadados)
                falha(QStringLiteral("O pacote de dados traz as linhas antes da lista de campos."));
            leLinhas(leitor, pacote);
        } else {
            leitor.skipCurrentElement();
        }
    }
    // Read to the end so that a truncated file or trailing garbage is noticed.
    while (!leitor.atEnd())
        leitor.readNext();
    if (leitor.hasError())
        falha(erroDoLeitor(leitor));
    // This is checked after the full read, so a parse error is reported first.
    if (!temMetadados)
        falha(QStringLiteral("O pacote de dados não tem a lista de campos (METADATA)."));
    return pacote;
}

void PacoteXml::salva(const QString& caminho) const
{
    try {
        // A write failure is rethrown as ErroPacoteXml with the same text. The
        // std::invalid_argument from paraXml passes through unchanged.
        gravaArquivoInteiro(caminho, paraXml());
    } catch (const ErroGravacao& e) {
        falha(e.texto());
    }
}

PacoteXml PacoteXml::carrega(const QString& caminho)
{
    // A missing file, a folder and a failed open each get their own message.
    if (!QFileInfo::exists(caminho))
        falha(QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(nativo(caminho)));
    QFile arquivo(caminho);
    if (QFileInfo(caminho).isDir() || !arquivo.open(QIODevice::ReadOnly))
        falha(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                  .arg(nativo(caminho),
                       QFileInfo(caminho).isDir() ? QStringLiteral("é uma pasta") : arquivo.errorString()));
    const QByteArray xml = arquivo.readAll();
    // The error state is checked after readAll, because readAll returns whatever it got without
    // throwing.
    if (arquivo.error() != QFileDevice::NoError)
        falha(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                  .arg(nativo(caminho), arquivo.errorString()));
    try {
        return deXml(xml);
    } catch (const ErroPacoteXml& e) {
        // Any parse failure is reported as corruption, with the path in native separators before
        // the reader's message.
        falha(QStringLiteral("O arquivo \"%1\" está corrompido. %2")
                  .arg(nativo(caminho), e.texto()));
    }
}

}  // namespace virer

/*
 * Keeps the parameter values by position and turns them into a Firebird input message at each
 * execution. The wire layout (Forma) for each position is chosen from the value's own type, not
 * just the declared one. The message metadata is rebuilt through IMetadataBuilder only when some
 * layout changes. inicia runs once after prepare, define and limpa change the values, and monta
 * writes every value into buffer_ at the offsets of the current metadata. It returns pointers into
 * that state.
 */
#include "core/db/Parametros.h"

#include "core/Texto.h"
#include "core/db/Coluna.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace virer::db::detail {

using namespace Firebird;

namespace {

// Longest text accepted for one parameter. A longer text throws rather than being cut.
constexpr unsigned kMaxVarchar = 32765;

bool ehTexto(unsigned tipo)
{
    return tipo == SQL_TEXT || tipo == SQL_VARYING;
}

// Bool counts as an integer, so true is sent as 1 in an INT64.
bool ehInteiro(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool ehDouble(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool ehDecimal(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Decimal>();
}

bool nulo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Bytes of a value sent as text: raw for QByteArray, Windows-1252 for everything else.
QByteArray comoTexto(const QVariant& v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    if (ehDecimal(v))
        return v.value<Decimal>().texto().toLatin1();
    return paraWin1252(v.toString());
}

// memcpy lets a value be written at any offset in the byte buffer, whatever that offset's
// alignment.
template <class T>
void grava(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

// A null declared metadata means zero parameters. Clearing formas_ and atuais_ forces the next
// monta to build a layout.
void Parametros::inicia(Ref<IMessageMetadata> declarados, Status& st)
{
    declarados_ = std::move(declarados);
    unsigned n = 0;
    if (declarados_) {
        n = declarados_->getCount(st());
        st.verifica();
    }
    formasDeclaradas_.assign(n, Forma{});
    for (unsigned i = 0; i < n; ++i) {
        Forma& f = formasDeclaradas_[i];
        // Strips the nullable bit that Firebird sets in the low bit of the type.
        f.tipo = declarados_->getType(st(), i) & ~1u;
        f.subtipo = static_cast<unsigned>(declarados_->getSubType(st(), i));
        f.tamanho = declarados_->getLength(st(), i);
        f.escala = declarados_->getScale(st(), i);
        f.charset = declarados_->getCharSet(st(), i);
        st.verifica();
    }
    valores_.assign(n, QVariant());
    textos_.assign(n, QByteArray());
    formas_.clear();
    atuais_.reset();
}

void Parametros::define(int indice, const QVariant& valor)
{
    if (indice < 0 || indice >= quantos())
        throw ErroBanco(QStringLiteral("Parâmetro %1 inexistente (o comando tem %2).").arg(indice).arg(quantos()));
    valores_[static_cast<size_t>(indice)] = valor;
}

// Only the values change. The layout in use is kept, and a NULL fits any layout.
void Parametros::limpa()
{
    std::fill(valores_.begin(), valores_.end(), QVariant());
}

// A BLOB parameter keeps its declared form with ISC_QUAD size, and its value is later written as a
// new blob. Text keeps the declared charset only when the declared type is text; otherwise charset
// is 0. For a declared VARCHAR(10): a 4-byte text gets 10, a 25-byte text then gets 25, and a
// later 4-byte text stays at 25.
Parametros::Forma Parametros::formaPara(int i, const QVariant& v, const QByteArray& texto) const
{
    const Forma& declarada = formasDeclaradas_[static_cast<size_t>(i)];
    if (nulo(v)) {
        // Any layout carries a NULL: keep the one in use and spare a rebuild.
        if (static_cast<size_t>(i) < formas_.size())
            return formas_[static_cast<size_t>(i)];
        return declarada;
    }
    Forma f;
    if (declarada.tipo == SQL_BLOB) {
        f = declarada;
        f.tamanho = sizeof(ISC_QUAD);
        return f;
    }
    if (ehInteiro(v)) {
        f.tipo = SQL_INT64;
        f.tamanho = 8;
    } else if (ehDecimal(v)) {
        f.tipo = SQL_INT64;
        f.tamanho = 8;
        // A Decimal with escala 2 and valor 12345 is sent as INT64 with scale -2, which Firebird
        // reads as 123.45.
        f.escala = -v.value<Decimal>().escala;
    } else if (ehDouble(v)) {
        f.tipo = SQL_DOUBLE;
        f.tamanho = 8;
    } else if (v.typeId() == QMetaType::QDate) {
        f.tipo = SQL_TYPE_DATE;
        f.tamanho = 4;
    } else if (v.typeId() == QMetaType::QDateTime) {
        f.tipo = SQL_TIMESTAMP;
        f.tamanho = 8;
    } else if (v.typeId() == QMetaType::QTime) {
        f.tipo = SQL_TYPE_TIME;
        f.tamanho = 4;
    } else {
        f.tipo = SQL_VARYING;
        f.charset = ehTexto(declarada.tipo) ? declarada.charset : 0;
        // Room for the declared size or this text, whichever is larger, and no less than
        // the room already made: a loop of texts of varying length keeps one layout.
        unsigned espaco = std::max<unsigned>(static_cast<unsigned>(texto.size()), 1);
        if (ehTexto(declarada.tipo))
            espaco = std::max(espaco, declarada.tamanho);
        if (static_cast<size_t>(i) < formas_.size() && formas_[static_cast<size_t>(i)].tipo == SQL_VARYING)
            espaco = std::max(espaco, formas_[static_cast<size_t>(i)].tamanho);
        // Checked before the min below, so an oversized text throws instead of being shortened.
        if (static_cast<unsigned>(texto.size()) > kMaxVarchar)
            throw ErroBanco(QStringLiteral("Texto longo demais para o parâmetro %1 (%2 bytes).").arg(i).arg(texto.size()));
        f.tamanho = std::min(espaco, kMaxVarchar);
    }
    return f;
}

// Starts from the declared metadata and overrides every field with its Forma. Offsets and message
// length are then read back from the built metadata, and the buffer is resized and zeroed to
// match.
void Parametros::refazLayout(Status& st)
{
    Ref<IMetadataBuilder> construtor(declarados_->getBuilder(st()));
    st.verifica();
    for (unsigned i = 0; i < formas_.size(); ++i) {
        const Forma& f = formas_[i];
        construtor->setType(st(), i, f.tipo);
        st.verifica();
        construtor->setSubType(st(), i, static_cast<int>(f.subtipo));
        construtor->setLength(st(), i, f.tamanho);
        construtor->setScale(st(), i, f.escala);
        construtor->setCharSet(st(), i, f.charset);
        st.verifica();
    }
    atuais_.reset(construtor->getMetadata(st()));
    st.verifica();
    const unsigned n = static_cast<unsigned>(formas_.size());
    deslocamentos_.resize(n);
    deslocamentosNulo_.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        deslocamentos_[i] = atuais_->getOffset(st(), i);
        deslocamentosNulo_[i] = atuais_->getNullOffset(st(), i);
    }
    const unsigned tamanho = atuais_->getMessageLength(st());
    st.verifica();
    buffer_.assign(tamanho, 0);
}

// The layout is rebuilt when none exists yet, when the count differs, or when any position's Forma
// changed. Every value is rewritten into the buffer on each call. With no parameters, a default
// Mensagem is returned.
Parametros::Mensagem Parametros::monta(Conexao& conexao, ITransaction* transacao)
{
    if (valores_.empty())
        return {};
    Status& st = conexao.status();
    const int n = quantos();
    bool mudou = !atuais_ || formas_.size() != valores_.size();
    std::vector<Forma> novas(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const QVariant& v = valores_[static_cast<size_t>(i)];
        QByteArray& texto = textos_[static_cast<size_t>(i)];
        texto.clear();
        // Bytes are prepared only for non-null values that travel as text or go into a blob.
        // Numbers, dates and times are written directly by escreve.
        if (!nulo(v) && (formasDeclaradas_[static_cast<size_t>(i)].tipo == SQL_BLOB ||
                         !(ehInteiro(v) || ehDouble(v) || ehDecimal(v) || v.typeId() == QMetaType::QDate ||
                           v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QTime)))
            texto = comoTexto(v);
        novas[static_cast<size_t>(i)] = formaPara(i, v, texto);
        if (!mudou && !(novas[static_cast<size_t>(i)] == formas_[static_cast<size_t>(i)]))
            mudou = true;
    }
    if (mudou) {
        formas_ = std::move(novas);
        refazLayout(st);
    }
    for (int i = 0; i < n; ++i)
        escreve(i, valores_[static_cast<size_t>(i)], textos_[static_cast<size_t>(i)], conexao, transacao);
    return {atuais_.get(), buffer_.data()};
}

// Writes one value at its offset and sets its null indicator: -1 for NULL, which leaves the data
// bytes untouched, and 0 otherwise.
void Parametros::escreve(int i, const QVariant& v, const QByteArray& texto, Conexao& conexao, ITransaction* transacao)
{
    const size_t k = static_cast<size_t>(i);
    unsigned char* p = buffer_.data() + deslocamentos_[k];
    if (nulo(v)) {
        grava<short>(buffer_.data() + deslocamentosNulo_[k], -1);
        return;
    }
    grava<short>(buffer_.data() + deslocamentosNulo_[k], 0);
    switch (formas_[k].tipo) {
    case SQL_INT64:
        grava<ISC_INT64>(p, ehDecimal(v) ? v.value<Decimal>().valor : v.toLongLong());
        break;
    case SQL_DOUBLE:
        grava<double>(p, v.toDouble());
        break;
    case SQL_TYPE_DATE:
        // Dates travel as a count of days from kDiaZeroJuliano.
        grava<ISC_DATE>(p, static_cast<ISC_DATE>(v.toDate().toJulianDay() - kDiaZeroJuliano));
        break;
    case SQL_TIMESTAMP: {
        const QDateTime dh = v.toDateTime();
        grava<ISC_DATE>(p, static_cast<ISC_DATE>(dh.date().toJulianDay() - kDiaZeroJuliano));
        // ISC_TIME counts tenths of a millisecond. 12:00 is 43,200,000 ms, written as 432,000,000.
        // In a timestamp the time follows the date.
        grava<ISC_TIME>(p + sizeof(ISC_DATE), static_cast<ISC_TIME>(dh.time().msecsSinceStartOfDay()) * 10);
        break;
    }
    case SQL_TYPE_TIME:
        grava<ISC_TIME>(p, static_cast<ISC_TIME>(v.toTime().msecsSinceStartOfDay()) * 10);
        break;
    case SQL_VARYING:
        // A two-byte length, then the bytes. formaPara made tamanho at least the text's size, so
        // the text fits.
        grava<unsigned short>(p, static_cast<unsigned short>(texto.size()));
        std::memcpy(p + 2, texto.constData(), static_cast<size_t>(texto.size()));
        break;
    // Each execution creates a new blob in the given transaction. Its content is written in parts
    // of at most 32768 bytes, and the blob's id is stored in the message.
    case SQL_BLOB: {
        Status& st = conexao.status();
        ISC_QUAD id{};
        Ref<IBlob> blob(conexao.anexo()->createBlob(st(), transacao, &id, 0, nullptr));
        st.verifica();
        for (qsizetype feito = 0; feito < texto.size();) {
            const unsigned parte = static_cast<unsigned>(std::min<qsizetype>(texto.size() - feito, 32768));
            blob->putSegment(st(), parte, texto.constData() + feito);
            st.verifica();
            feito += parte;
        }
        blob->close(st());
        st.verifica();
        (void)blob.release();  // a successful close releases the interface
        grava<ISC_QUAD>(p, id);
        break;
    }
    default:
        throw ErroBanco(QStringLiteral("Tipo de parâmetro não suportado no parâmetro %1.").arg(i));
    }
}

}  // namespace virer::db::detail

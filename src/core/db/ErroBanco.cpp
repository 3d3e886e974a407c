/*
 * Turns a Firebird status vector into an ErroBanco carrying the formatted message, the SQLCODE and
 * the first GDS code. conexaoPerdida and conflitoComOutroUsuario classify an error by that GDS
 * code alone.
 */
#include "core/Texto.h"
#include "core/db/Cliente.h"

#include <QStringDecoder>

namespace virer::db {

ErroBanco::ErroBanco(const QString& texto, int sqlcode, long gdscode)
    : Erro(texto), sqlcode_(sqlcode), gdscode_(gdscode)
{
}

bool ErroBanco::conexaoPerdida() const
{
    return detail::Status::conexaoPerdida(gdscode_);
}

bool ErroBanco::conflitoComOutroUsuario() const
{
    switch (gdscode_) {
    case isc_lock_conflict:
    case isc_deadlock:
    case isc_update_conflict:
    case isc_lock_timeout:
        return true;
    default:
        return false;
    }
}

namespace detail {

namespace {

// The engine's own texts are ASCII or UTF-8; the suite's exceptions come back with the
// Windows-1252 bytes they were written with.
QString textoDoServidor(const QByteArray& bytes)
{
    // Any invalid UTF-8 sequence sets hasError, and then the whole byte array is decoded with
    // deWin1252 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    return deWin1252(bytes);
}

}  // namespace

ErroBanco erroDoStatus(const Cliente& cliente, Firebird::IStatus* status)
{
    // formatStatus writes the text into this fixed buffer. QByteArray(buffer) takes the bytes up
    // to the first zero.
    char buffer[4096];
    cliente.util->formatStatus(buffer, sizeof buffer, status);
    const intptr_t* erros = status->getErrors();
    // The GDS code is read only when the vector starts with isc_arg_gds. A vector beginning
    // {isc_arg_gds, isc_deadlock, ...} gives isc_deadlock; any other shape gives 0.
    const long gds = (erros && erros[0] == isc_arg_gds) ? static_cast<long>(erros[1]) : 0;
    // The SQLCODE stays 0 when the client has no sqlcode routine loaded.
    const int sqlcode = (cliente.sqlcode && erros) ? static_cast<int>(cliente.sqlcode(erros)) : 0;
    return ErroBanco(textoDoServidor(QByteArray(buffer)), sqlcode, gds);
}

}  // namespace detail

}  // namespace virer::db

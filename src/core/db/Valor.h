#pragma once

#include "core/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace virer::db {

namespace detail {
struct Coluna;
}

// One value of a result row. Text keeps its bytes (CHAR keeps its trailing blanks).
class Valor {
public:
    enum class Tipo { Nulo, Texto, Inteiro, Decimal, Double, Data, DataHora, Blob };

    Valor() = default;  // a NULL

    Tipo tipo() const;
    bool nulo() const;
    QString texto() const;          // any type as text (Decimal with "." separator, date as dd/mm/yyyy); null: ""
    QByteArray bytes() const;       // raw bytes of text and blobs
    qint64 inteiro() const;         // null: 0; decimal truncated; text parsed (0 when not a number)
    virer::Decimal decimal() const; // exact for NUMERIC/DECIMAL and integers; null: 0
    double numero() const;          // null: 0
    QDate data() const;             // DATE or TIMESTAMP; null: invalid QDate
    QDateTime dataHora() const;
    // Of its own type: null as an invalid QVariant, qint64, Decimal (exact), double, QDate,
    // QDateTime, text (a blob's bytes as text).
    QVariant variante() const;

private:
    // A view into the current row of its Consulta: valid until the next fetch.
    friend class Consulta;
    Valor(const detail::Coluna* coluna, const unsigned char* linha) : coluna_(coluna), linha_(linha) {}
    const detail::Coluna* coluna_ = nullptr;
    const unsigned char* linha_ = nullptr;
};

}  // namespace virer::db

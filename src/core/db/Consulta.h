#pragma once

#include "core/Decimal.h"
#include "core/db/ErroBanco.h"
#include "core/db/Valor.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace virer::db {

class Sessao;

// A prepared statement, executed many times with bound parameters.
// Metadata is read once at prepare; columns found by name (case-insensitive, alias as written).
class Consulta {
public:
    Consulta(Consulta&&) noexcept;
    Consulta& operator=(Consulta&&) noexcept;
    ~Consulta();

    int quantosParametros() const;
    // Parameters by position, 0-based. QVariant types: null/invalid → NULL, QString, int/qint64,
    // double, QDate, QDateTime, QByteArray (raw bytes), virer::Decimal via QVariant::fromValue.
    void define(int indice, const QVariant& valor);
    void limpaParametros();

    // Opens a result set (SELECT or selectable procedure). Closes the previous cursor.
    void abre();
    bool proxima();              // fetch the next row; false at end (cursor closed)
    void fecha();
    // Executes a statement without result set; returns rows affected.
    int executa();

    int quantasColunas() const;
    QString nomeColuna(int i) const;
    int indice(const QString& nome) const;  // -1 when absent
    Valor campo(int i) const;
    Valor campo(const QString& nome) const; // throws ErroBanco naming the column when absent
    // The same by a name written in the code ("NEMPG"): found once, then remembered by the
    // text's address (checked against its bytes), so a row loop pays no lookup per field.
    Valor campo(const char* nome) const;

private:
    friend class Sessao;
    struct Impl;
    explicit Consulta(std::unique_ptr<Impl> impl);
    unsigned tipoComando() const;  // isc_info_sql_stmt_*
    std::unique_ptr<Impl> impl_;
};

}  // namespace virer::db

Q_DECLARE_METATYPE(virer::Decimal)

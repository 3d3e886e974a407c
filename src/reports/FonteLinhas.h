#pragma once

// Where a report's rows come from: one row at a time, never all of them at once.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace virer::db {
class Consulta;
}

namespace virer::relatorios {

class FonteLinhas {
public:
    virtual ~FonteLinhas() = default;
    // The column's index, -1 when the source has no such column (its values are null).
    virtual int coluna(const QString& nome) const = 0;
    // Moves to the next row (the first on the first call); false at the end.
    virtual bool proxima() = 0;
    virtual QVariant valor(int coluna) const = 0;
};

// The rows of an open query of the session, as they are fetched.
class FonteConsulta : public FonteLinhas {
public:
    explicit FonteConsulta(db::Consulta& consulta) : consulta_(consulta) {}
    int coluna(const QString& nome) const override;
    bool proxima() override;
    QVariant valor(int coluna) const override;

private:
    db::Consulta& consulta_;
};

// Rows kept in memory by the caller (an in-memory table, the error log).
class FonteTabela : public FonteLinhas {
public:
    FonteTabela(QStringList colunas, const std::vector<std::vector<QVariant>>& linhas)
        : colunas_(std::move(colunas)), linhas_(linhas) {}
    int coluna(const QString& nome) const override;
    bool proxima() override { return ++atual_ < static_cast<long long>(linhas_.size()); }
    QVariant valor(int coluna) const override;

private:
    QStringList colunas_;
    const std::vector<std::vector<QVariant>>& linhas_;
    long long atual_ = -1;
};

// Rows made on demand by a function: `gera(n, valores)` fills row n's values (in the order of
// `colunas`) and returns false after the last one. Synthetic reports use it.
class FonteGerada : public FonteLinhas {
public:
    using Gerador = std::function<bool(long long linha, std::vector<QVariant>& valores)>;
    FonteGerada(QStringList colunas, Gerador gera) : colunas_(std::move(colunas)), gera_(std::move(gera)) {}
    int coluna(const QString& nome) const override;
    bool proxima() override;
    QVariant valor(int coluna) const override;

private:
    QStringList colunas_;
    Gerador gera_;
    std::vector<QVariant> valores_;
    long long linha_ = -1;
};

}  // namespace virer::relatorios

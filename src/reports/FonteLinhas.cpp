/*
 * Implements the three row sources: a live query, a caller-owned vector of rows and a function
 * that makes each row on demand. The table and generated sources find columns by a
 * case-insensitive linear search over their names, and both keep a cursor that starts before the
 * first row, so valor gives null until proxima has run once.
 */
#include "reports/FonteLinhas.h"

#include "core/db/Consulta.h"

namespace virer::relatorios {

namespace {

int procura(const QStringList& colunas, const QString& nome)
{
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

int FonteConsulta::coluna(const QString& nome) const
{
    return consulta_.indice(nome);
}

bool FonteConsulta::proxima()
{
    return consulta_.proxima();
}

QVariant FonteConsulta::valor(int coluna) const
{
    if (coluna < 0)
        return {};
    const db::Valor v = consulta_.campo(coluna);
    if (v.tipo() != db::Valor::Tipo::Texto)
        return v.variante();
    // A CHAR column (or a CASE over texts of different lengths) comes padded with blanks.
    QString t = v.texto();
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
        --n;
    t.truncate(n);
    return QVariant(t);
}

int FonteTabela::coluna(const QString& nome) const
{
    return procura(colunas_, nome);
}

QVariant FonteTabela::valor(int coluna) const
{
    // Before the first proxima (atual_ is -1), past the last row, or for a column beyond a short
    // row, the value is null.
    if (coluna < 0 || atual_ < 0 || atual_ >= static_cast<long long>(linhas_.size()))
        return {};
    const std::vector<QVariant>& linha = linhas_[static_cast<std::size_t>(atual_)];
    return coluna < static_cast<int>(linha.size()) ? linha[static_cast<std::size_t>(coluna)] : QVariant();
}

int FonteGerada::coluna(const QString& nome) const
{
    return procura(colunas_, nome);
}

bool FonteGerada::proxima()
{
    // Every row starts all null, so columns a generator leaves unset read as null rather than as
    // the previous row's values; linha_ goes from -1 to 0 on the first call.
    valores_.assign(static_cast<std::size_t>(colunas_.size()), QVariant());
    return gera_(++linha_, valores_);
}

QVariant FonteGerada::valor(int coluna) const
{
    return coluna >= 0 && coluna < static_cast<int>(valores_.size()) ? valores_[static_cast<std::size_t>(coluna)] : QVariant();
}

}  // namespace virer::relatorios

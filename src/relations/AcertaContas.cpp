/*
 * Describes two editable tables and the entity chooser used with the first. DESCON, the current
 * accounts, is keyed by CONTA, accepts no new rows, and shows the entity name through a join. Its
 * query takes an EMPRESA parameter only when the company number is positive. The chooser's entries
 * start with "00 - CONSOLIDADO", and entidadeDoItem parses an entry's leading code, so that entry
 * yields 0. CONPLA_ZORV is keyed by EMPRESA and BALCO, and its CONTA column is computed rather
 * than read.
 */
#include "relations/AcertaContas.h"

namespace virer::relacoes {

TabelaEditavel tabelaContasCorrentes()
{
    TabelaEditavel t(QStringLiteral("DESCON"),
                     {CampoTabela(QStringLiteral("BANCO"), TipoCampo::Texto, 3).exigido(),
                      CampoTabela(QStringLiteral("AGENCIA"), TipoCampo::Texto, 6),
                      CampoTabela(QStringLiteral("CONTA"), TipoCampo::Texto, 12).comoChave().exigido(),
                      CampoTabela(QStringLiteral("BALCO"), TipoCampo::Texto, 6).exigido(),
                      CampoTabela(QStringLiteral("RECUR"), TipoCampo::Texto, 16),
                      CampoTabela(QStringLiteral("DT_INSERIR"), TipoCampo::Data),
                      CampoTabela(QStringLiteral("EMPRESA"), TipoCampo::Inteiro),
                      CampoTabela(QStringLiteral("NOME"), TipoCampo::Texto, 80).naoGravado().soLeitura()},
                     ModoAtualizacao::PelaChave);
    // Rows can be edited or removed but never added through this table.
    t.definePermiteInsercao(false);
    return t;
}

QString sqlContasCorrentes(int empresa)
{
    return QStringLiteral("SELECT C.BANCO, C.AGENCIA, C.CONTA, C.BALCO, C.RECUR, C.DT_INSERIR, C.EMPRESA, E.NOME FROM "
                          "DESCON C INNER JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA ")
        + (empresa > 0 ? QStringLiteral("WHERE C.EMPRESA = ? ") : QString()) + QStringLiteral("order by C.CONTA");
}

QStringList itensEntidades(const std::vector<Entidade>& entidades)
{
    QStringList itens{QStringLiteral("00 - CONSOLIDADO")};
    for (const Entidade& e : entidades)
        itens << QStringLiteral("%1 - %2").arg(e.EMPRESA, 2, 10, QLatin1Char('0')).arg(e.NOME);
    return itens;
}

std::optional<int> entidadeDoItem(const QString& item)
{
    // Only the first two characters are read. For example, "05 - X" gives 5 and "00 - CONSOLIDADO"
    // gives 0.
    const QString codigo = item.left(2).trimmed();
    bool ok = false;
    const int n = codigo.toInt(&ok);
    if (codigo.isEmpty() || !ok)
        return std::nullopt;
    return n;
}

TabelaEditavel tabelaElenco()
{
    return TabelaEditavel(
        QStringLiteral("CONPLA_ZORV"),
        {CampoTabela(QStringLiteral("EMPRESA"), TipoCampo::Inteiro).comoChave().exigido(),
         CampoTabela(QStringLiteral("BALCO"), TipoCampo::Texto, 6).comoChave().exigido(),
         CampoTabela(QStringLiteral("TITCO"), TipoCampo::Texto, 50),
         CampoTabela(QStringLiteral("D_C"), TipoCampo::Texto, 1),
         CampoTabela(QStringLiteral("DT_INSERIR"), TipoCampo::Data),
         CampoTabela(QStringLiteral("CONTA"), TipoCampo::Texto, 18).calculado([](const std::vector<QVariant>& l) {
             // When both values are null the computed column stays null instead of becoming "00".
             if (l[0].isNull() && l[1].isNull())
                 return QVariant();
             // The text of index 1 is followed by index 0 padded to two digits. For example,
             // "1111" with 3 gives "111103".
             return QVariant(l[1].toString() + QStringLiteral("%1").arg(l[0].toLongLong(), 2, 10, QLatin1Char('0')));
         })},
        ModoAtualizacao::PelaChave);
}

// CONTA is not selected because it is computed from the fetched values.
const char* const kSqlElenco = R"SQL(SELECT
      DISTINCT CONPLA_ZORV.EMPRESA, CONPLA_ZORV.BALCO, CONPLA_ZORV.TITCO, CONPLA_ZORV.D_C, CONPLA_ZORV.DT_INSERIR
             FROM CONPLA_ZORV)SQL";

}  // namespace virer::relacoes

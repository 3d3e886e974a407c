/*
 * Checks the database catalog for the indexes the heaviest files rely on, and builds a warning
 * that names each missing one with its table, its column and the affected files. indicesAusentes
 * reads every active index's first column once and compares them with the fixed list.
 * avisoIndicesAusentes turns that result into the message shown to the clerk.
 */
#include "export/IndicesGeracao.h"

#include "export/TabelaArquivos.h"

#include <QSet>
#include <QStringList>

namespace virer::exporta {

const std::vector<IndiceGeracao>& indicesGeracao()
{
    // The list is built once, on the first call, and returned by reference. The numbers are file
    // numbers in the court's order.
    static const std::vector<IndiceGeracao> indices = {
        {"RATEIO_PAGAMENTO", "DTLAN", {18, 19, 27, 28, 29}},
        {"DESPES", "DATAE", {15, 16, 17, 26}},
        {"RECEIT", "DTLAN", {20, 24, 29}},
        {"CONDIA", "DATAE", {33, 34}},
        {"ORDCAIBANCO", "CONTA", {30, 32}},
    };
    return indices;
}

std::vector<IndiceGeracao> indicesAusentes(db::Sessao& sessao)
{
    // Every active index's table and first column, read once.
    db::Consulta q = sessao.prepara(QStringLiteral(
        "SELECT TRIM(I.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME) FROM RDB$INDICES I "
        "INNER JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
        "WHERE S.RDB$FIELD_POSITION = 0 AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0"));
    q.abre();
    QSet<QString> presentes;
    while (q.proxima())
        presentes.insert(q.campo(0).texto() + QLatin1Char('.') + q.campo(1).texto());
    q.fecha();
    std::vector<IndiceGeracao> ausentes;
    for (const IndiceGeracao& i : indicesGeracao())
        if (!presentes.contains(QLatin1String(i.tabela) + QLatin1Char('.') + QLatin1String(i.coluna)))
            ausentes.push_back(i);
    return ausentes;
}

std::optional<Mensagem> avisoIndicesAusentes(const std::vector<IndiceGeracao>& ausentes)
{
    if (ausentes.empty())
        return std::nullopt;
    QString texto = QStringLiteral(
        "Faltam índices nesta base de dados; os arquivos foram gerados, mas estes demoram mais sem eles:\n");
    for (const IndiceGeracao& i : ausentes) {
        QStringList nomes;
        // Each number is mapped to its name through the full file table. A number with no entry
        // adds no name.
        for (int numero : i.arquivos)
            for (const DefinicaoArquivo& d : tabelaArquivos())
                if (d.numero == numero)
                    nomes << d.nome;
        texto += QStringLiteral("\n%1 (%2): %3")
                     .arg(QLatin1String(i.tabela), QLatin1String(i.coluna), nomes.join(QStringLiteral(", ")));
    }
    texto += QStringLiteral("\n\nPeça ao responsável pela base de dados que crie esses índices.");
    return Mensagem{texto, QStringLiteral("Atenção"), Icone::Aviso, false};
}

}  // namespace virer::exporta

/*
 * Loads a look-up list once: carregaLista runs the statement and keeps, for each row, one text per
 * requested column; coluna finds a column's position by name.
 */
#include "relations/ListaEscolha.h"

namespace virer::relacoes {

// Compared without case; the first match wins.
int ListaEscolha::coluna(const QString& campo) const
{
    for (size_t i = 0; i < colunas.size(); ++i)
        if (colunas[i].campo.compare(campo, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

ListaEscolha carregaLista(Tdm& dm, const QString& sql, std::vector<ColunaEscolha> colunas)
{
    ListaEscolha lista;
    lista.colunas = std::move(colunas);
    db::Consulta q = dm.Conexao().prepara(sql);
    q.abre();
    while (q.proxima()) {
        QStringList linha;
        linha.reserve(qsizetype(lista.colunas.size()));
        for (const ColunaEscolha& c : lista.colunas) {
            const db::Valor v = q.campo(c.campo);
            // A null date gives an empty text; any other becomes "MM.yyyy", so 2011-03-01 is shown
            // as "03.2011".
            if (c.forma == FormaColuna::Mes)
                linha << (v.nulo() ? QString() : v.data().toString(QStringLiteral("MM.yyyy")));
            else  // CHAR columns keep their blanks; the clerk types codes without them
                linha << v.texto().trimmed();
        }
        lista.linhas.push_back(std::move(linha));
    }
    q.fecha();
    return lista;
}

}  // namespace virer::relacoes

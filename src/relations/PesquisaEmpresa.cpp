/*
 * Loads the entities, ordered by name, into a look-up list and turns a chosen row back into its
 * three fields.
 */
#include "relations/PesquisaEmpresa.h"

namespace virer::relacoes {

const char* const kSqlPesquisaEmpresa = "select EMPRESA, NOME, CODAUDESP \nfrom TABEMPRESA \norder by NOME";

ListaEscolha listaDeEmpresas(Tdm& dm)
{
    return carregaLista(dm, QString::fromLatin1(kSqlPesquisaEmpresa),
                        {{QStringLiteral("EMPRESA"), QStringLiteral("Empresa"), FormaColuna::Codigo},
                         {QStringLiteral("NOME"), QStringLiteral("Nome"), FormaColuna::Descricao},
                         {QStringLiteral("CODAUDESP"), QStringLiteral("SAGRES"), FormaColuna::Codigo}});
}

LinhaEmpresa empresaDaLinha(const ListaEscolha& lista, int linha)
{
    // linhas.at throws std::out_of_range for a row outside the list; an EMPRESA text that is not a
    // number becomes 0.
    const QStringList& l = lista.linhas.at(size_t(linha));
    return {l.at(0).toInt(), l.at(1), l.at(2)};
}

}  // namespace virer::relacoes

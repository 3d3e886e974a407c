/*
 * Serves two uses of the application sources. The first is an editable grid of VINCODIGO in which
 * only VINCODIGO_TCE is saved. The second is a search tree built in two steps. carregaVinculos
 * reads either the used sources or all of them and sorts them by group and code. montaArvore then
 * walks that sorted list and opens a group node at each change of group label, so it depends on
 * the sort keeping each group's rows together.
 */
#include "relations/VinculosAplicacao.h"

#include <algorithm>

namespace virer::relacoes {

TabelaEditavel tabelaFontes()
{
    // Group and code form the key and cannot be typed over. CODIGO and DESCRICAO are computed
    // columns of kSqlFontes, marked as not written, so an update carries only VINCODIGO_TCE.
    TabelaEditavel t(QStringLiteral("VINCODIGO"),
                     {CampoTabela(QStringLiteral("VINGRUPO"), TipoCampo::Texto, 3).comoChave().soLeitura(),
                      CampoTabela(QStringLiteral("VINCODIGO"), TipoCampo::Texto, 3).comoChave().soLeitura(),
                      CampoTabela(QStringLiteral("CODIGO"), TipoCampo::Texto).naoGravado().soLeitura(),
                      CampoTabela(QStringLiteral("DESCRICAO"), TipoCampo::Texto).naoGravado().soLeitura(),
                      CampoTabela(QStringLiteral("VINCODIGO_TCE"), TipoCampo::Texto, 4)},
                     ModoAtualizacao::PelaChave);
    // Rows come only from VINCODIGO as read; the grid may change them but never adds one.
    t.definePermiteInsercao(false);
    return t;
}

const char* const kSqlFontes =
    "SELECT V.VINGRUPO, V.VINCODIGO, (V.VINGRUPO||' '||V.VINCODIGO) AS CODIGO, V.VINCODIGONOME AS DESCRICAO, "
    "V.VINCODIGO_TCE FROM VINCODIGO V ORDER BY V.VINGRUPO, V.VINCODIGO";

// One name for the source table throughout: the engine refuses a table named both by its
// alias and by its own name.
const char* const kSqlVinculosUsados =
    "SELECT A.VINGRUPO, A.VINCODIGO, A.VINCODIGONOME, G.VINGRUPONOME FROM VINCODIGO A "
    "INNER JOIN VINGRUPO G ON G.VINGRUPO = A.VINGRUPO "
    "WHERE EXISTS (SELECT 1 FROM RECDIS WHERE RECDIS.VINGRUPO = A.VINGRUPO AND RECDIS.VINCODIGO = A.VINCODIGO) "
    "OR EXISTS (SELECT 1 FROM DESDIS WHERE DESDIS.VINGRUPO = A.VINGRUPO AND DESDIS.VINCODIGO = A.VINCODIGO) "
    "OR EXISTS (SELECT 1 FROM DESCON WHERE DESCON.VINGRUPO = A.VINGRUPO AND DESCON.VINCODIGO = A.VINCODIGO) "
    "ORDER BY A.VINGRUPO, A.VINCODIGO";

const char* const kSqlVinculosTodos =
    "SELECT VINCODIGO.VINGRUPO, VINCODIGO.VINCODIGO, VINCODIGO.VINCODIGONOME, VINGRUPO.VINGRUPONOME "
    "FROM VINCODIGO LEFT JOIN VINGRUPO ON VINGRUPO.VINGRUPO = VINCODIGO.VINGRUPO "
    "ORDER BY VINCODIGO.VINGRUPO, VINCODIGO.VINCODIGO";

std::vector<LinhaVinculo> carregaVinculos(Tdm& dm, bool soUsados)
{
    std::vector<LinhaVinculo> linhas;
    // soUsados chooses the statement. Both name their columns VINGRUPO, VINCODIGO, VINCODIGONOME
    // and VINGRUPONOME, which the loop below reads by name.
    db::Consulta q = dm.Conexao().prepara(QString::fromLatin1(soUsados ? kSqlVinculosUsados : kSqlVinculosTodos));
    q.abre();
    while (q.proxima())
        linhas.push_back({q.campo(QStringLiteral("VINGRUPO")).texto(), q.campo(QStringLiteral("VINCODIGO")).texto(),
                          q.campo(QStringLiteral("VINCODIGONOME")).texto(),
                          q.campo(QStringLiteral("VINGRUPONOME")).texto()});
    q.fecha();
    // The list's own index on group and code, whatever order the engine's collation gave.
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaVinculo& a, const LinhaVinculo& b) {
        // The order is group first, then code, compared as QString text. So group "01" with code
        // "10" comes before group "01" with code "2", because '1' < '2'. stable_sort keeps equal
        // pairs in the order they were read.
        return a.grupo != b.grupo ? a.grupo < b.grupo : a.codigo < b.codigo;
    });
    return linhas;
}

std::vector<NoGrupo> montaArvore(const std::vector<LinhaVinculo>& linhas)
{
    std::vector<NoGrupo> grupos;
    QString ultimo;
    for (const LinhaVinculo& l : linhas) {
        const QString rotulo = l.grupo + QStringLiteral("   ") + l.nomeGrupo;
        // A node opens when the label differs from the previous row's. The label joins the group
        // and its name, so a group with no VINGRUPO row gets the label "01   ". For rows (01,A),
        // (01,B), (02,C), two nodes are made and the first holds two codes.
        if (grupos.empty() || rotulo != ultimo) {
            grupos.push_back({rotulo, l.grupo, {}});
            ultimo = rotulo;
        }
        // Each row becomes one leaf under the last node opened. For example, group "01", code
        // "100" and name "Saúde" give "01 100   Saúde".
        grupos.back().vinculos.push_back(
            {l.grupo + QLatin1Char(' ') + l.codigo + QStringLiteral("   ") + l.nome, l.grupo, l.codigo});
    }
    return grupos;
}

}  // namespace virer::relacoes

#include "relations/SagresUnidade.h"

#include <QSet>

#include <vector>

namespace virer::relacoes {

TabelaEditavel tabelaUnidades()
{
    TabelaEditavel t(QStringLiteral("TABUNIDADE"),
                     {CampoTabela(QStringLiteral("PODER"), TipoCampo::Texto, 2).comoChave().exigido(),
                      CampoTabela(QStringLiteral("ORGAO"), TipoCampo::Texto, 3).comoChave().exigido(),
                      CampoTabela(QStringLiteral("UNIDADE"), TipoCampo::Texto, 2).comoChave().exigido(),
                      CampoTabela(QStringLiteral("CODLO"), TipoCampo::Texto, 8),
                      CampoTabela(QStringLiteral("NOME"), TipoCampo::Texto, 60),
                      CampoTabela(QStringLiteral("CODAUDESP"), TipoCampo::Inteiro).semNegativo(),
                      CampoTabela(QStringLiteral("DT_INSERIR"), TipoCampo::Data)},
                     ModoAtualizacao::PelaChave);
    t.definePermiteInsercao(false);
    return t;
}

const char* const kSqlUnidades = "SELECT * FROM TABUNIDADE";

const char* const kSqlListaUnidadesUniao = R"SQL(SELECT DISTINCT
   T.CODLO AS "CODLO"
 FROM TABUNIDADE T
   INNER JOIN DESDIS D               ON D.CODLO   = T.CODLO
   INNER JOIN TABEMPRESA E           ON E.EMPRESA = D.EMPRESA
WHERE (D.EXTRA = 'N') AND ((NOT T.CODLO IS NULL) AND (T.CODLO <> '')) 
UNION
SELECT DISTINCT
   P.CODLO_ANT AS "CODLO"
 FROM DESPES P
   INNER JOIN TABUNIDADE T          ON T.CODLO = P.CODLO_ANT
   LEFT JOIN DESDIS D               ON D.FICHA   = P.FICHA
   LEFT JOIN TABEMPRESA E           ON E.EMPRESA = D.EMPRESA
WHERE (NOT E.EMPRESA IS NULL) AND ((NOT P.CODLO_ANT IS NULL) AND (P.CODLO_ANT <> ''))
UNION
SELECT DISTINCT
   P.CODLO_ANT AS "CODLO"
 FROM CALCULA_APAGAR(?) C
   INNER JOIN DESDIS D              ON D.FICHA = C.FICHA
   INNER JOIN DESPES P              ON P.PKEMP = C.PKEMP
   LEFT  JOIN TABUNIDADE T          ON T.CODLO = P.CODLO_ANT
   LEFT  JOIN TABEMPRESA E           ON E.EMPRESA = D.EMPRESA
WHERE
    (D.BALCO LIKE '3211%')
AND (C.VADEM > 0)
AND ((NOT P.CODLO_ANT IS NULL) AND (P.CODLO_ANT <> '')))SQL";

namespace {

// Each unit with a code, and what its budget fichas and commitments tell: 1 in use, 0 not in use,
// 2 only the carried-over commitments can tell (a commitment names the unit, but no commitment of
// a registered entity's ficha does). The union's third part lists a unit only through a
// commitment that names it, so without one the procedure is never asked.
const char* const kSqlUsoUnidades = R"SQL(SELECT T.CODLO,
   CASE
     WHEN EXISTS (SELECT 1 FROM DESDIS D INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA
                   WHERE D.CODLO = T.CODLO AND D.EXTRA = 'N') THEN 1
     WHEN NOT EXISTS (SELECT 1 FROM DESPES P WHERE P.CODLO_ANT = T.CODLO) THEN 0
     WHEN EXISTS (SELECT 1 FROM DESPES P
                    INNER JOIN DESDIS D ON D.FICHA = P.FICHA
                    INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA
                   WHERE P.CODLO_ANT = T.CODLO) THEN 1
     ELSE 2
   END AS USO
 FROM TABUNIDADE T
WHERE (NOT T.CODLO IS NULL) AND (T.CODLO <> '')
ORDER BY T.CODLO)SQL";

// The union's third part alone: the units of the commitments with something to pay on 1 January.
const char* const kSqlUnidadesRestos = R"SQL(SELECT DISTINCT
   P.CODLO_ANT AS "CODLO"
 FROM CALCULA_APAGAR(?) C
   INNER JOIN DESDIS D              ON D.FICHA = C.FICHA
   INNER JOIN DESPES P              ON P.PKEMP = C.PKEMP
   LEFT  JOIN TABUNIDADE T          ON T.CODLO = P.CODLO_ANT
   LEFT  JOIN TABEMPRESA E           ON E.EMPRESA = D.EMPRESA
WHERE
    (D.BALCO LIKE '3211%')
AND (C.VADEM > 0)
AND ((NOT P.CODLO_ANT IS NULL) AND (P.CODLO_ANT <> '')))SQL";

QStringList codigos(db::Sessao& sessao, const char* sql, int ano)
{
    db::Consulta c = sessao.prepara(QString::fromUtf8(sql));
    c.define(0, QDate(ano, 1, 1));
    c.abre();
    QStringList lidos;
    while (c.proxima())
        lidos << c.campo(0).texto();
    return lidos;
}

}  // namespace

QStringList unidadesDaUniao(db::Sessao& sessao, int ano)
{
    return codigos(sessao, kSqlListaUnidadesUniao, ano);
}

QStringList unidadesEmUso(db::Sessao& sessao, int ano)
{
    // The procedure reads every commitment of the year and takes seconds on a large database.
    struct Unidade {
        QString codigo;
        int uso;
    };
    std::vector<Unidade> unidades;
    bool perguntarRestos = false;
    {
        db::Consulta c = sessao.prepara(QString::fromUtf8(kSqlUsoUnidades));
        c.abre();
        while (c.proxima()) {
            unidades.push_back({c.campo(0).texto(), int(c.campo(1).inteiro())});
            perguntarRestos = perguntarRestos || unidades.back().uso == 2;
        }
    }
    QSet<QString> restos;
    if (perguntarRestos)
        for (const QString& codigo : codigos(sessao, kSqlUnidadesRestos, ano))
            restos.insert(codigo.trimmed());
    QStringList lista;
    for (const Unidade& u : unidades)
        if ((u.uso == 1 || (u.uso == 2 && restos.contains(u.codigo.trimmed()))) && !lista.contains(u.codigo))
            lista << u.codigo;
    return lista;
}

}  // namespace virer::relacoes

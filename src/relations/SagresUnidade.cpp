#include "relations/SagresUnidade.h"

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

const char* const kSqlListaUnidades = R"SQL(SELECT DISTINCT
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

QStringList unidadesEmUso(db::Sessao& sessao, int ano)
{
    db::Consulta c = sessao.prepara(QString::fromUtf8(kSqlListaUnidades));
    c.define(0, QDate(ano, 1, 1));
    c.abre();
    QStringList codigos;
    while (c.proxima())
        codigos << c.campo(0).texto();
    return codigos;
}

}  // namespace virer::relacoes

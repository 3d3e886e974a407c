/*
 * Describes the editable tables of entities, budget units, bank accounts and the chart of
 * accounts, each a TabelaEditavel naming its columns, keys and written fields, along with the
 * statements their windows run. It also lists the unit codes in use for a year and builds and
 * reads the entity list items. acerta sets reference months: it checks a code with the data
 * module's shared query qrAux and writes DT_INSERIR with qrAtualiza, closing each query before
 * giving it a new statement.
 */
#include "relations/Relacoes.h"

#include <stdexcept>

namespace virer::relacoes {

TabelaEditavel tabelaEntidades()
{
    // Only CODAUDESP is writable; EMPRESA is the read-only key and NOME is read-only.
    return TabelaEditavel(QStringLiteral("TABEMPRESA"),
                          {CampoTabela(QStringLiteral("EMPRESA"), TipoCampo::Inteiro).comoChave().soLeitura(),
                           CampoTabela(QStringLiteral("NOME"), TipoCampo::Texto, 80).soLeitura(),
                           CampoTabela(QStringLiteral("CODAUDESP"), TipoCampo::Inteiro)},
                          ModoAtualizacao::ChaveEAlterados);
}

TabelaEditavel tabelaUnidades()
{
    // PODER, ORGAO and UNIDADE together form the key and are required; insertion is switched off,
    // so only existing units change.
    TabelaEditavel t(QStringLiteral("TABUNIDADE"),
                     {CampoTabela(QStringLiteral("PODER"), TipoCampo::Texto, 2).comoChave().exigido(),
                      CampoTabela(QStringLiteral("ORGAO"), TipoCampo::Texto, 3).comoChave().exigido(),
                      CampoTabela(QStringLiteral("UNIDADE"), TipoCampo::Texto, 2).comoChave().exigido(),
                      CampoTabela(QStringLiteral("CODLO"), TipoCampo::Texto, 8),
                      CampoTabela(QStringLiteral("NOME"), TipoCampo::Texto, 60),
                      CampoTabela(QStringLiteral("CODAUDESP"), TipoCampo::Inteiro),
                      CampoTabela(QStringLiteral("DT_INSERIR"), TipoCampo::Data)},
                     ModoAtualizacao::PelaChave);
    t.definePermiteInsercao(false);
    return t;
}

// Three sets are joined by UNION, which also drops duplicates across them: units with a non-extra
// expense ficha, earlier unit codes of DESPES whose ficha has an entity, and earlier unit codes
// from CALCULA_APAGAR rows with VADEM above zero on accounts beginning with 3211. The single
// parameter is the procedure's argument, and every branch drops null and empty codes.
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
    // The parameter is the first of January of `ano`, so 2011 gives 2011-01-01.
    c.define(0, QDate(ano, 1, 1));
    c.abre();
    QStringList codigos;
    while (c.proxima())
        codigos << c.campo(0).texto();
    return codigos;
}

TabelaEditavel tabelaContasCorrentes()
{
    // CONTA alone is the key; NOME comes from the join with TABEMPRESA and is not written;
    // insertion is switched off.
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
    t.definePermiteInsercao(false);
    return t;
}

QString sqlContasCorrentes(int empresa)
{
    // Empresa 3 gives "... WHERE C.EMPRESA = ? order by C.CONTA", which needs one bound parameter;
    // 0 or below adds neither the clause nor a parameter.
    return QStringLiteral("SELECT C.BANCO, C.AGENCIA, C.CONTA, C.BALCO, C.RECUR, C.DT_INSERIR, C.EMPRESA, E.NOME FROM "
                          "DESCON C INNER JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA ")
        + (empresa > 0 ? QStringLiteral("WHERE C.EMPRESA = ? ") : QString()) + QStringLiteral("order by C.CONTA");
}

QStringList itensEntidades(const std::vector<Entidade>& entidades)
{
    // "00 - CONSOLIDADO" always comes first, so an entity's item index is its position in
    // `entidades` plus one; EMPRESA 3 named PREFEITURA gives "03 - PREFEITURA".
    QStringList itens{QStringLiteral("00 - CONSOLIDADO")};
    for (const Entidade& e : entidades)
        itens << QStringLiteral("%1 - %2").arg(e.EMPRESA, 2, 10, QLatin1Char('0')).arg(e.NOME);
    return itens;
}

std::optional<int> entidadeDoItem(const QString& item)
{
    // Trimming lets a one-digit code followed by a blank be read: "3 - X" gives "3" and then 3,
    // and "00 - CONSOLIDADO" gives 0.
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
             // l[0] and l[1] are read as EMPRESA and BALCO, the first two declared columns; when
             // both are null, CONTA is null.
             if (l[0].isNull() && l[1].isNull())
                 return QVariant();
             // EMPRESA is zero-padded to at least two digits after BALCO: "111111" with 3 gives
             // "11111103", and with 12 gives "11111112"; a null EMPRESA alone reads as 0, giving
             // "00".
             return QVariant(l[1].toString() + QStringLiteral("%1").arg(l[0].toLongLong(), 2, 10, QLatin1Char('0')));
         })},
        ModoAtualizacao::PelaChave);
}

// CONTA is not selected; it is computed in memory from EMPRESA and BALCO.
const char* const kSqlElenco = R"SQL(SELECT
      DISTINCT CONPLA_ZORV.EMPRESA, CONPLA_ZORV.BALCO, CONPLA_ZORV.TITCO, CONPLA_ZORV.D_C, CONPLA_ZORV.DT_INSERIR
             FROM CONPLA_ZORV)SQL";

QStringList mesesDoExercicio(int ano)
{
    QStringList meses;
    if (ano < 1 || ano > 9999)
        return meses;
    // The month is padded to two digits and the year to four; a year outside 1..9999 gives no
    // months.
    for (int m = 1; m <= 12; ++m)
        meses << QStringLiteral("%1.%2").arg(m, 2, 10, QLatin1Char('0')).arg(ano, 4, 10, QLatin1Char('0'));
    return meses;
}

QDate dataDaReferencia(const QString& referencia)
{
    return QDate::fromString(QStringLiteral("01.") + referencia.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

namespace {

struct TabelaAcerto {
    const char* verifica;
    const char* atualiza;
    int largura;  // of the code column
};

// Programme and action codes are four wide and CODLO is eight; Unidade, and any value the switch
// does not name, takes the TABUNIDADE pair.
TabelaAcerto tabelaAcerto(GrupoAcerto grupo)
{
    switch (grupo) {
    case GrupoAcerto::Programa:
        return {"SELECT A.PROGRAMA, A.NOME FROM TABPROGRAMA A WHERE A.PROGRAMA = ?",
                "UPDATE TABPROGRAMA SET DT_INSERIR = ? WHERE PROGRAMA = ?", 4};
    case GrupoAcerto::Acao:
        return {"SELECT * FROM TABPROJATIV WHERE PROJATIV = ?", "UPDATE TABPROJATIV SET DT_INSERIR = ? WHERE PROJATIV = ?", 4};
    case GrupoAcerto::Unidade:
        break;
    }
    return {"SELECT * FROM TABUNIDADE WHERE CODLO = ?", "UPDATE TABUNIDADE SET DT_INSERIR = ? WHERE CODLO = ?", 8};
}

}  // namespace

ResultadoAcerto acerta(Tdm& dm, GrupoAcerto grupo, const QString& codigo, const QString& referencia)
{
    const QDate data = dataDaReferencia(referencia);
    if (!data.isValid())
        throw std::invalid_argument("reference names no month");
    const TabelaAcerto t = tabelaAcerto(grupo);
    // A code longer than the column can never be found (and must not be cut to one that is).
    if (codigo.size() > t.largura)
        return ResultadoAcerto::NaoEncontrado;
    ConsultaCompartilhada& verifica = dm.qrAux;
    // qrAux is shared through the data module, so it is closed before its statement is replaced,
    // whatever state an earlier use left it in.
    verifica.fecha();
    verifica.defineSql(QString::fromLatin1(t.verifica));
    verifica.define(0, codigo);
    verifica.abre();
    // The code exists when the opened query is not at end of file, that is, when it returned a
    // row.
    const bool existe = !verifica.eof();
    verifica.fecha();
    if (!existe)
        return ResultadoAcerto::NaoEncontrado;
    ConsultaCompartilhada& atualiza = dm.qrAtualiza;
    atualiza.fecha();
    atualiza.defineSql(QString::fromLatin1(t.atualiza));
    // The date is bound first and the code second, in the order of the UPDATE's placeholders.
    atualiza.define(0, data);
    atualiza.define(1, codigo);
    atualiza.executa();
    return ResultadoAcerto::Feito;
}

// Each group gives four texts in this order: a full statement, a second statement nearly the same,
// a "where UPPER(column) LIKE " fragment, and the name of the code column.
ConsultaAcerto consultaDoGrupo(GrupoAcerto grupo)
{
    switch (grupo) {
    case GrupoAcerto::Programa:
        return {QStringLiteral("SELECT DISTINCT A.PROGRAMA, A.NOME, B.OBJETIVOS, DT_INSERIR   FROM TABPROGRAMA A  LEFT "
                               "JOIN PPATABPROGRAMAS B ON B.PROGRAMA = A.PROGRAMA "),
                QStringLiteral("SELECT DISTINCT A.PROGRAMA, A.NOME, B.OBJETIVOS, DT_INSERIR  FROM TABPROGRAMA A  LEFT "
                               "JOIN PPATABPROGRAMAS B ON B.PROGRAMA = A.PROGRAMA "),
                QStringLiteral(" where UPPER(A.PROGRAMA) LIKE "), QStringLiteral("PROGRAMA")};
    case GrupoAcerto::Acao:
        return {QStringLiteral("SELECT DISTINCT TABPROJATIV.PROJATIV, TABPROJATIV.NOME, DT_INSERIR FROM TABPROJATIV"),
                QStringLiteral("SELECT DISTINCT TABPROJATIV.PROJATIV, TABPROJATIV.NOME, DT_INSERIR FROM TABPROJATIV "),
                QStringLiteral(" where UPPER(PROJATIV) LIKE "), QStringLiteral("PROJATIV")};
    case GrupoAcerto::Unidade:
        break;
    }
    return {QStringLiteral("SELECT DISTINCT TABUNIDADE.CODLO, TABUNIDADE.NOME, TABUNIDADE.DT_INSERIR FROM TABUNIDADE "
                           "LEFT JOIN DESORC ON DESORC.CODLO = TABUNIDADE.CODLO"),
            QStringLiteral("SELECT DISTINCT TABUNIDADE.CODLO AS CODLO, TABUNIDADE.NOME, TABUNIDADE.DT_INSERIR FROM "
                           "TABUNIDADE LEFT JOIN DESORC ON DESORC.CODLO = TABUNIDADE.CODLO"),
            QStringLiteral(" where UPPER(TABUNIDADE.CODLO) LIKE "), QStringLiteral("CODLO")};
}

QString padraoDaPesquisa(const QString& texto)
{
    // The text is upper-cased to match the UPPER(column) of the search and wrapped in "%", so "ab"
    // gives "%AB%" and matches anywhere; an empty text gives "%%", which matches every non-null
    // code.
    return QLatin1Char('%') + texto.toUpper() + QLatin1Char('%');
}

}  // namespace virer::relacoes

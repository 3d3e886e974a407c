/*
 * Sets the reference month of a programme, action or budget unit: acerta turns a "MM.yyyy" text
 * into the month's first day through dataDaReferencia, picks the group's check and update
 * statements with tabelaAcerto, confirms the code exists and then writes DT_INSERIR, committing on
 * the session from dm.Conexao(). consultaDoGrupo describes each group's look-up list, and
 * listaDoGrupo loads that list once through carregaLista.
 */
#include "relations/Acerto.h"

#include <stdexcept>

namespace virer::relacoes {

// Months are zero-padded to two digits and the year to four, so 7 gives "01.0007" to "12.0007"; a
// year outside 1..9999 gives an empty list.
QStringList mesesDoExercicio(int ano)
{
    QStringList meses;
    if (ano < 1 || ano > 9999)
        return meses;
    for (int m = 1; m <= 12; ++m)
        meses << QStringLiteral("%1.%2").arg(m, 2, 10, QLatin1Char('0')).arg(ano, 4, 10, QLatin1Char('0'));
    return meses;
}

QDate dataDaReferencia(const QString& referencia)
{
    // Blanks are trimmed and "01." is put in front, so "03.2011" parses as 1 March 2011, while
    // "13.2011" or "3/2011" give an invalid date.
    return QDate::fromString(QStringLiteral("01.") + referencia.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

namespace {

struct TabelaAcerto {
    const char* verifica;
    const char* atualiza;
    int largura;  // of the code column
};

// Unidade, and any value the switch does not name, falls through to the TABUNIDADE pair, whose
// CODLO column is eight wide; the other two groups are four wide.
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
    // The reference is checked before the session is touched, so a bad one throws with nothing
    // read or written.
    const QDate data = dataDaReferencia(referencia);
    if (!data.isValid())
        throw std::invalid_argument("reference names no month");
    const TabelaAcerto t = tabelaAcerto(grupo);
    // A code longer than the column can never be found (and must not be cut to one that is).
    if (codigo.size() > t.largura)
        return ResultadoAcerto::NaoEncontrado;
    db::Sessao& sessao = dm.Conexao();
    db::Consulta verifica = sessao.prepara(QString::fromLatin1(t.verifica));
    verifica.define(0, codigo);
    verifica.abre();
    const bool existe = verifica.proxima();
    verifica.fecha();
    if (!existe) {
        // The session is committed on this path too, ending its transaction after the read.
        sessao.commit();
        return ResultadoAcerto::NaoEncontrado;
    }
    // Parameters follow the UPDATE's placeholders: the date first, then the code.
    sessao.executa(QString::fromLatin1(t.atualiza), {QVariant(data), QVariant(codigo)});
    sessao.commit();
    return ResultadoAcerto::Feito;
}

ConsultaAcerto consultaDoGrupo(GrupoAcerto grupo)
{
    const ColunaEscolha nome{QStringLiteral("NOME"), QStringLiteral("Nome"), FormaColuna::Descricao};
    const ColunaEscolha referencia{QStringLiteral("DT_INSERIR"), QStringLiteral("Referência"), FormaColuna::Mes};
    switch (grupo) {
    case GrupoAcerto::Programa:
        return {QStringLiteral("SELECT DISTINCT A.PROGRAMA, A.NOME, B.OBJETIVOS, DT_INSERIR   FROM TABPROGRAMA A  LEFT "
                               "JOIN PPATABPROGRAMAS B ON B.PROGRAMA = A.PROGRAMA "),
                {{QStringLiteral("PROGRAMA"), QStringLiteral("Programa"), FormaColuna::Codigo},
                 nome,
                 {QStringLiteral("OBJETIVOS"), QStringLiteral("Objetivos"), FormaColuna::Descricao},
                 referencia},
                QStringLiteral("PROGRAMA")};
    case GrupoAcerto::Acao:
        return {QStringLiteral("SELECT DISTINCT TABPROJATIV.PROJATIV, TABPROJATIV.NOME, DT_INSERIR FROM TABPROJATIV"),
                {{QStringLiteral("PROJATIV"), QStringLiteral("Ação"), FormaColuna::Codigo}, nome, referencia},
                QStringLiteral("PROJATIV")};
    case GrupoAcerto::Unidade:
        break;
    }
    return {QStringLiteral("SELECT DISTINCT TABUNIDADE.CODLO, TABUNIDADE.NOME, TABUNIDADE.DT_INSERIR FROM TABUNIDADE "
                           "LEFT JOIN DESORC ON DESORC.CODLO = TABUNIDADE.CODLO"),
            {{QStringLiteral("CODLO"), QStringLiteral("Unidade"), FormaColuna::Codigo}, nome, referencia},
            QStringLiteral("CODLO")};
}

ListaEscolha listaDoGrupo(Tdm& dm, GrupoAcerto grupo)
{
    ConsultaAcerto c = consultaDoGrupo(grupo);
    return carregaLista(dm, c.sql, std::move(c.colunas));
}

}  // namespace virer::relacoes

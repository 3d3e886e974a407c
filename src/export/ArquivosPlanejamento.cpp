// Files 1 to 5: budget laws, budget units, programmes, actions and appropriations.

#include "export/Arquivos.h"

#include "export/ConsultaComum.h"
#include "export/Primitivas.h"

#include <optional>

namespace virer::exporta {

namespace {

// Registration records of the period only; in January every record counts as registered.
QString condicaoPeriodo(const Arquivo& a, const QString& alias)
{
    // condicaoCadastro supplies the text after " WHERE ". The caller must bind whatever
    // placeholders it adds by calling definePeriodoCadastro, as every generator in this file does.
    return condicaoCadastro(a.ctx(), alias, QStringLiteral(" WHERE "));
}

// ---- File 1: budget laws -------------------------------------------------------------------

// The law number is kept as text by the suite; one that is empty or not a whole number
// ("12/2010") cannot be sent and is reported like an empty one.
std::optional<qint64> numeroDaLei(const db::Valor& v)
{
    // A null field counts as no number.
    if (v.nulo())
        return std::nullopt;
    bool ok = false;
    // The text is trimmed first, so " 15 " gives 15. Text with any other character, such as
    // "12/2010", fails the conversion. A leading sign is accepted, so "-5" parses.
    const qint64 n = v.texto().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

Layout layoutOrcamento()
{
    // 6+4+8+8+8+8+6 = 48.
    return Layout(48, {
        digitos("UnidadeGestora", 6),
        digitos("mexer", 4),
        {"DTVIGENCIA_PPA", 8, Formato::Data},
        digitos("LEI e exercicio", 8),
        {"DTVIGENCIA_LDO", 8, Formato::Data},
        digitos("LEI_LDO e exercicio", 8),
        digitos("UnidadeGestora", 6),
    }, Registro{"PPA/LDO", "",
                "MODULO PPA/LDO MENU PROGRAMAS DO PPA, LEI DO PPA, E MENU PROGRAMAS DA LDO, LEI DA LDO"});
}

void geraOrcamento(Arquivo& a)
{
    // This file is marked as having no information, unlike geraReceitaPrevista, which just
    // returns.
    if (a.ctx().opcoes.semArquivosIniciais) {
        a.semInformacao();
        return;
    }
    // The LDO values come from scalar subqueries. When no LDO row exists, both are null, which
    // later fails the date check and the number check.
    db::Consulta q = a.prepara(QStringLiteral(
        "SELECT P.LEI, P.DTAPROV AS DTVIGENCIA_PPA, "
        "(SELECT P.LEI FROM PPA_CADASTRO P WHERE P.TIPO_LANC = 'NV' AND P.MODULO = 'LDO')  AS LEI_LDO, "
        "(SELECT P.DTAPROV FROM PPA_CADASTRO P WHERE P.TIPO_LANC = 'NV' AND P.MODULO = 'LDO') AS DTVIGENCIA_LDO "
        "FROM PPA_CADASTRO P WHERE P.TIPO_LANC = 'NV' AND P.MODULO = 'PPA'"));
    q.abre();
    // One line at most: the first multi-year-plan row the database returns.
    if (!a.proxima(q))
        return;

    const QString tipo = QStringLiteral("PPA/LDO");
    const QDate dtPpa = q.campo("DTVIGENCIA_PPA").data();
    const QDate dtLdo = q.campo("DTVIGENCIA_LDO").data();
    const db::Valor lei = q.campo("LEI");
    const db::Valor leiLdo = q.campo("LEI_LDO");

    // Each problem is logged separately, and the line is still written below with whatever values
    // were read.
    if (!DataValida(dtPpa))
        a.erro(tipo, QString(), QStringLiteral("DATA DA APROVAÇÃO DO PPA INVALIDA"),
               QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DO PPA, LEI DO PPA"));
    if (!DataValida(dtLdo))
        a.erro(tipo, QString(), QStringLiteral("DATA DA APROVAÇÃO DA LDO INVALIDA"),
               QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DA LDO, LEI DA LDO"));
    const std::optional<qint64> numeroLei = numeroDaLei(lei);
    const std::optional<qint64> numeroLeiLdo = numeroDaLei(leiLdo);
    if (!numeroLei)
        a.erro(tipo, QString(), QStringLiteral("NUMERO DA LEI ORCAMENTARIA INVALIDO"),
               QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DO PPA, LEI DO PPA"));
    if (!numeroLeiLdo)
        a.erro(tipo, QString(), QStringLiteral("NUMERO DA LEI LDO INVALIDO"),
               QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DA LDO, LEI DA LDO"));

    // An empty or unreadable law number is written as 0000 followed by the year.
    const QString& mexer = a.ctx().mexer;
    a.escreve({a.ctx().unidadeGestora, mexer, dtPpa, CampoLei(numeroLei.value_or(0), mexer), dtLdo,
               CampoLei(numeroLeiLdo.value_or(0), mexer), a.ctx().unidadeGestora});
}

// ---- File 2: budget units ------------------------------------------------------------------

Layout layoutUnidade()
{
    // 6+5+50+60+11+1+6 = 139. The last three data fields come from the context (secretario,
    // cpfSecretario, atoNomeacao), not from the query.
    return Layout(139, {
        digitos("UnidadeGestora", 6),
        {"UNIDADE", 5, Formato::Codigo},
        {"NOME", 50, Formato::Limpo},
        guardadoEm({"edNome", 60, Formato::Limpo}, kJanelaGeracao),
        guardadoEm({"edCPF", 11, Formato::Codigo}, kJanelaGeracao),
        guardadoEm(codigos("cbAto", 1, "1 2 3 4"), kJanelaGeracao),
        digitos("UnidadeGestora", 6),
    }, Registro{"UNIDADE ORCAMENTARIA", "CODIGO SAGRES {UNIDADE}",
                "MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA DESPESA"});
}

// One line per unit that has DESORC records. Problems are logged, but the line is written in every
// case, even with an empty code.
void geraUnidade(Arquivo& a)
{
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT DISTINCT TABUNIDADE.CODAUDESP AS UNIDADE, TABUNIDADE.NOME FROM TABUNIDADE "
                       "INNER JOIN DESORC ON DESORC.CODLO = TABUNIDADE.CODLO")
        + condicaoPeriodo(a, QStringLiteral("TABUNIDADE")));
    // This binds the placeholders that condicaoPeriodo added to q; aux has its own single
    // placeholder.
    definePeriodoCadastro(q, a.ctx());
    // The unit is looked up by its court code for every row: one statement, new parameter per row.
    db::Consulta aux = a.prepara(QStringLiteral("SELECT PODER, CODLO FROM TABUNIDADE WHERE CODAUDESP = ?"));
    q.abre();

    const QString tipo = QStringLiteral("UNIDADE ORCAMENTARIA");
    const ContextoGeracao& ctx = a.ctx();
    while (a.proxima(q)) {
        const QString unidade = q.campo("UNIDADE").texto().trimmed();
        const db::Valor nome = q.campo("NOME");
        // An empty code skips the lookup entirely.
        if (unidade.isEmpty()) {
            a.erro(tipo, QString(), QStringLiteral("CODIGO DA UNIDADE ORCAMENTARIA INVALIDO"),
                   QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA DESPESA"));
        } else {
            aux.define(0, unidade);
            aux.abre();
            // A code present in the query but not found by the lookup is reported as missing from
            // the current exercise.
            if (!aux.proxima()) {
                a.erro(tipo, QString(), QStringLiteral("CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL"),
                       QStringLiteral("ALTERE OS EMPENHOS DE RESTOS A PAGAR INFORMANDO UMA UNIDADE EXISTENTE"));
            } else {
                if (vazio(nome)) {
                    const QString codlo = aux.campo("CODLO").texto().trimmed();
                    // The identification is built from PODER and two two-character slices of
                    // CODLO. For example, CODLO "0020300" gives "02" and "03".
                    const QString id = QStringLiteral("(") + aux.campo("PODER").texto().trimmed()
                                       + QStringLiteral(") (") + codlo.mid(1, 2) + QStringLiteral(") (")
                                       + codlo.mid(3, 2) + QStringLiteral(")");
                    a.erro(tipo, id, QStringLiteral("DENOMINACAO DA UNIDADE ORCAMENTARIA INVALIDO"),
                           QStringLiteral("INFORME OU CADASTRE-A NO MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA DESPESA"));
                }
                aux.fecha();
            }
        }
        // Every unit gets the same manager name, CPF and appointment act from the context.
        a.escreve({ctx.unidadeGestora, unidade, nome.texto(), ctx.secretario, ctx.cpfSecretario, ctx.atoNomeacao,
                   a.ctx().unidadeGestora});
    }
}

// ---- File 3: programmes --------------------------------------------------------------------

Layout layoutProgramas()
{
    // 6+4+70+150+6 = 236.
    return Layout(236, {
        digitos("UnidadeGestora", 6),
        {"PROGRAMA", 4, Formato::Codigo},
        {"NOME", 70, Formato::Limpo, 69},  // the court wants the last position blank
        {"OBJETIVOS", 150, Formato::Limpo},
        digitos("UnidadeGestora", 6),
    }, Registro{"PROGRAMAS", "{PROGRAMA}", "MODULO PPA/LDO MENU CADASTRO, TABELA DE PROGRAMAS"});
}

// The LEFT JOIN keeps programmes that have no PPATABPROGRAMAS row; their OBJETIVOS comes back
// null.
void geraProgramas(Arquivo& a)
{
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT DISTINCT A.PROGRAMA, A.NOME, B.OBJETIVOS FROM TABPROGRAMA A "
                       "LEFT JOIN PPATABPROGRAMAS B ON B.PROGRAMA = A.PROGRAMA")
        + condicaoPeriodo(a, QStringLiteral("A")));
    definePeriodoCadastro(q, a.ctx());
    q.abre();
    while (a.proxima(q)) {
        const QString programa = q.campo("PROGRAMA").texto().trimmed();
        const db::Valor nome = q.campo("NOME");
        const db::Valor objetivos = q.campo("OBJETIVOS");
        // An empty name is only logged; the line is still written with it.
        if (vazio(nome))
            a.erro(QStringLiteral("PROGRAMAS"), programa, QStringLiteral("DENOMINACAO DO PROGRAMA INVALIDO"),
                   QStringLiteral("INFORME NO MODULO PPA/LDO MENU CADASTRO, TABELA DE PROGRAMAS"));
        // Null or empty objectives are sent as the fixed text "NADA INFORMADO" instead of blanks.
        const QString textoObjetivos = vazio(objetivos) ? QStringLiteral("NADA INFORMADO") : objetivos.texto();
        a.escreve({a.ctx().unidadeGestora, programa, nome.texto(), textoObjetivos, a.ctx().unidadeGestora});
    }
}

// ---- File 4: actions -----------------------------------------------------------------------

Layout layoutAcao()
{
    // 6+4+70+1+6 = 87. TIPO accepts only 0, 1 or 2.
    return Layout(87, {
        digitos("UnidadeGestora", 6),
        {"PROJATIV", 4, Formato::Codigo},
        {"NOME", 70, Formato::Limpo},
        codigos("TIPO", 1, "0 1 2"),
        digitos("UnidadeGestora", 6),
    }, Registro{"ACAO", "{PROJATIV}", "MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA DESPESA, ATIVIDADE"});
}

void geraAcao(Arquivo& a)
{
    // The CASE keeps '1' and '2' and turns anything else, null included, into '0', so TIPO always
    // fits the codes the layout allows. The INNER JOIN limits the list to actions that have DESORC
    // records.
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT DISTINCT TABPROJATIV.PROJATIV, TABPROJATIV.NOME,  CASE  WHEN TABPROJATIV.TIPO = '1' THEN '1'  "
                       "WHEN TABPROJATIV.TIPO = '2' THEN '2'  ELSE '0' END AS TIPO  FROM TABPROJATIV  "
                       "INNER JOIN DESORC ON DESORC.PROJATIV = TABPROJATIV.PROJATIV")
        + condicaoPeriodo(a, QStringLiteral("TABPROJATIV")));
    definePeriodoCadastro(q, a.ctx());
    q.abre();
    while (a.proxima(q)) {
        const QString projativ = q.campo("PROJATIV").texto().trimmed();
        const db::Valor nome = q.campo("NOME");
        if (vazio(nome))
            a.erro(QStringLiteral("ACAO"), projativ, QStringLiteral("DENOMINACAO DA ACAO INVALIDA"),
                   QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA DESPESA, ATIVIDADE"));
        a.escreve({a.ctx().unidadeGestora, projativ, nome.texto(), q.campo("TIPO").texto(),
                   a.ctx().unidadeGestora});
    }
}

// ---- File 5: appropriations ----------------------------------------------------------------

Layout layoutDotacao()
{
    // 6+4+5+2+3+4+4+6+1+1+2+2+16+6 = 62. The values in geraDotacao follow this order, 14 in all.
    return Layout(62, {
        digitos("UnidadeGestora", 6),
        digitos("mexer", 4),
        {"UNIDADE", 5, Formato::Codigo},
        {"FUNCAO", 2, Formato::Codigo},
        {"SUBFUNCAO", 3, Formato::Codigo},
        {"PROGRAMA", 4, Formato::Codigo},
        {"PROJATIV", 4, Formato::Codigo},
        digitos("UnidadeGestora", 6),
        digitos("CATEGORIA", 1),
        digitos("GRUPO", 1),
        {"MODALIDADE", 2, Formato::Codigo},
        {"ELEMENTO", 2, Formato::Codigo},
        {"DOTAC", 16, Formato::Valor},
        digitos("UnidadeGestora", 6),
    }, Registro{"DOTACAO", "{UNIDADE}.{FUNCAO}.{SUBFUNCAO}.{PROGRAMA}.{PROJATIV} "
                           "{CATEGORIA}.{GRUPO}.{MODALIDADE}.{ELEMENTO}",
                "MODULO CONTAS, NA FICHA DA DESPESA DESSA DOTACAO"});
}

void geraDotacao(Arquivo& a)
{
    // This condition is written here rather than taken from condicaoPeriodo. Its placeholders must
    // still match what definePeriodoCadastro binds: none in January, the two DT_INSERIR bounds
    // otherwise.
    const QString condicao = a.ctx().janeiro()
        ? QStringLiteral(" WHERE  D.EXTRA = 'N'")
        : QStringLiteral(" WHERE (D.DT_INSERIR >= ? AND D.DT_INSERIR<= ?) AND D.EXTRA = 'N'");
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT T.CODAUDESP AS UNIDADE, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, "
                       "D.CATEGORIA, D.GRUPO, D.MODALIDADE, D.ELEMENTO, SUM(COALESCE(D.DOTAC,0)) AS DOTAC "
                       "FROM DESDIS D  LEFT JOIN TABUNIDADE T ON T.CODLO = D.CODLO")
        + condicao
        + QStringLiteral(" GROUP BY T.CODAUDESP, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, "
                         "D.CATEGORIA, D.GRUPO, D.MODALIDADE, D.ELEMENTO"));
    definePeriodoCadastro(q, a.ctx());
    q.abre();
    const QString& ug = a.ctx().unidadeGestora;
    while (a.proxima(q)) {
        // Every column is trimmed before it is written.
        auto texto = [&q](const char* coluna) { return q.campo(QLatin1String(coluna)).texto().trimmed(); };
        a.escreve({ug, a.ctx().mexer, texto("UNIDADE"), texto("FUNCAO"), texto("SUBFUNCAO"), texto("PROGRAMA"),
                   texto("PROJATIV"), ug, texto("CATEGORIA"), texto("GRUPO"), texto("MODALIDADE"),
                   texto("ELEMENTO"), quantia(q.campo("DOTAC")), ug});
    }
}

}  // namespace

// Each entry pairs a file number with its layout and generator.
std::vector<ParteArquivo> arquivosPlanejamento()
{
    return {
        {1, layoutOrcamento(), geraOrcamento},
        {2, layoutUnidade(), geraUnidade},
        {3, layoutProgramas(), geraProgramas},
        {4, layoutAcao(), geraAcao},
        {5, layoutDotacao(), geraDotacao},
    };
}

}  // namespace virer::exporta

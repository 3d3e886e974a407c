// Files 6 to 11: chart of accounts, bank accounts, bank account to paying source, and the
// relationship files of budget revenue, extra-budgetary revenue and extra-budgetary expense.

#include "export/Arquivos.h"

#include "core/Utilidades.h"
#include "export/ConsultaComum.h"
#include "export/ContasRegras.h"
#include "export/ListaCodigos.h"
#include "export/Primitivas.h"

#include <QSet>

#include <optional>
#include <vector>

namespace virer::exporta {

namespace {

using namespace contas;

// Reads a column by name as trimmed text, so trailing spaces never decide a test such as the "S"
// flag, an empty code or a short title.
QString texto(const db::Consulta& q, const char* coluna)
{
    return q.campo(QLatin1String(coluna)).texto().trimmed();
}

// ---- File 6: chart of accounts -------------------------------------------------------------

Layout layoutElenco()
{
    // The declared width 444 is the sum of the twelve fields: 6 + 4 + 15 + 80 + 9 + 120 + 1 + 200
    // + 1 + 1 + 1 + 6. Keep the total in step when a field is added or resized.
    return Layout(444, {
        digitos("UnidadeGestora", 6),
        digitos("mexer", 4),
        {"conta e empresa", 15, Formato::Codigo},
        {"TITCO", 80, Formato::Limpo},
        {"conta e empresa", 9, Formato::Codigo},
        {"conta superior", 120, Formato::Limpo},
        codigos("natureza", 1, "0 1 2"),
        {"FUNCIONAMENTO", 200, Formato::Limpo},
        codigos("ESCRITURADA", 1, "S N"),
        codigos("classe", 1, "1 2 3 4"),
        codigos("tipo contabil", 1, "1 2 3 4 5 6 7"),
        digitos("UnidadeGestora", 6),
    }, Registro{"ELENCO CONTA CONTABIL", "{#conta e empresa}", "MODULO DIARIO/RAZAO MENU PLANO DE CONTAS"});
}

// Three selects are joined by UNION. The first takes CONPLA_ZORV's accounts with their entity and
// their own ESCRITURADA. The second takes the same accounts again, as entity 0 marked "00". The
// third takes CONPLA's accounts whose BALCO ends in "00", also as entity 0. ESCRITURADA is
// characters 5 and 6 of BALCO and CONTABIL its first character: BALCO "31110000" gives "00" and
// "3".
QString sqlElenco(const ContextoGeracao& ctx)
{
    // The period condition is spliced into both of the first two selects, so its parameters appear
    // twice in the statement and geraElenco binds them twice.
    const QString periodo = condicaoCadastro(ctx, QStringLiteral("CONPLA_ZORV"), QStringLiteral(" AND "));
    // The chart is read without joining the diary: none of its columns is sent and DISTINCT
    // and UNION would drop the copies of each account it made (in January, one per entry of
    // the year, sorted away again).
    const QString juncoes = QStringLiteral(
        " FROM CONPLA_ZORV"
        " LEFT JOIN CONPLA_FUNCAO ON CONPLA_FUNCAO.BALCO = CONPLA_ZORV.BALCO"
        " WHERE NOT CONPLA_ZORV.BALCO IS NULL");
    return QStringLiteral(
               "SELECT DISTINCT CONPLA_ZORV.BALCO, CONPLA_ZORV.TITCO, CONPLA_ZORV.D_C,"
               " CAST(SUBSTRING(COALESCE(CONPLA_ZORV.BALCO,'') FROM 5 FOR 2) AS VARCHAR(2)) AS \"ESCRITURADA\","
               " CAST(SUBSTRING(COALESCE(CONPLA_ZORV.BALCO,'') FROM 1 FOR 1) AS VARCHAR(1)) AS \"CONTABIL\","
               " CONPLA_FUNCAO.FUNCAO, CONPLA_FUNCAO.FUNCIONAMENTO,"
               " CAST(COALESCE(CONPLA_ZORV.EMPRESA,'0') AS INTEGER) AS \"EMPRESA\"")
        + juncoes + periodo
        + QStringLiteral(
               " UNION"
               " SELECT DISTINCT CONPLA_ZORV.BALCO, CONPLA_ZORV.TITCO, CONPLA_ZORV.D_C,"
               " CAST('00' AS VARCHAR(2)) AS ESCRITURADA,"
               " CAST(SUBSTRING(COALESCE(CONPLA_ZORV.BALCO,'') FROM 1 FOR 1) AS VARCHAR(1)) AS \"CONTABIL\","
               " CONPLA_FUNCAO.FUNCAO, CONPLA_FUNCAO.FUNCIONAMENTO, CAST('0' AS INTEGER) AS \"EMPRESA\"")
        + juncoes + periodo
        + QStringLiteral(
               " UNION"
               " SELECT DISTINCT CONPLA.BALCO, CONPLA.TITCO, CONPLA.D_C,"
               " CAST(SUBSTRING(COALESCE(CONPLA.BALCO,'') FROM 5 FOR 2) AS VARCHAR(2)) AS \"ESCRITURADA\","
               " CAST(SUBSTRING(COALESCE(CONPLA.BALCO,'') FROM 1 FOR 1) AS VARCHAR(1)) AS \"CONTABIL\","
               " CONPLA_FUNCAO.FUNCAO, CONPLA_FUNCAO.FUNCIONAMENTO, CAST('0' AS INTEGER) AS \"EMPRESA\""
               " FROM  CONPLA"
               " LEFT JOIN CONPLA_FUNCAO ON CONPLA_FUNCAO.BALCO = CONPLA.BALCO"
               " WHERE CONPLA.BALCO LIKE '%00'");
}

void geraElenco(Arquivo& a)
{
    // Without the chart-of-accounts tick no statement runs and the file is recorded as without
    // information.
    if (!a.ctx().opcoes.comElencoDeContas) {
        a.semInformacao();
        return;
    }
    db::Consulta q = a.prepara(sqlElenco(a.ctx()));
    // Binds the first select's copy of the period; the next call binds the second select's copy
    // from position 2. Changing the condition's parameters or the order of the selects shifts
    // these positions.
    definePeriodoCadastro(q, a.ctx());
    definePeriodoCadastro(q, a.ctx(), 2);
    q.abre();

    const QString tipo = QStringLiteral("ELENCO CONTA CONTABIL");
    const QString solucao = QStringLiteral("INFORME NO MODULO DIARIO/RAZAO MENU PLANO DE CONTAS");
    const QString& ug = a.ctx().unidadeGestora;
    const QString& mexer = a.ctx().mexer;

    // Pairs of account and entity already written: the union may return an account twice
    // (several functioning texts, the same account in both charts); the first one wins.
    QSet<QString> escritas;
    bool algumaLinha = false;
    while (a.proxima(q)) {
        algumaLinha = true;
        const QString balco = texto(q, "BALCO");
        const qint64 empresa = q.campo("EMPRESA").inteiro();
        // The key joins account and entity, e.g. "31110000|0", so an account may appear once per
        // entity. A later row with the same key is skipped before any check, so its errors are
        // never logged.
        const QString chave = balco + QLatin1Char('|') + QString::number(empresa);
        if (escritas.contains(chave))
            continue;

        const QString titco = q.campo("TITCO").texto();
        const QString dc = texto(q, "D_C");
        const QString contabil = texto(q, "CONTABIL");
        // A failed check logs an error and marks the file DadosIncorretos, but the line is still
        // written. The title fails when fewer than five characters remain after LimpaTexto.
        if (LimpaTexto(titco).size() < 5)
            a.erro(tipo, balco, QStringLiteral("TITULO DA CONTA CONTABIL INVALIDO"), solucao);
        // CONTABIL is the account's first character: "5" to "9" fail, while a non-digit gives
        // toInt 0 and passes. An empty D_C fails as well.
        if (dc.isEmpty() || contabil.toInt() > 4)
            a.erro(tipo, balco, QStringLiteral("NATUREZA DO SALDO INVALIDO"), solucao);

        const db::Valor funcionamento = q.campo("FUNCIONAMENTO");
        // When vazio reports the functioning text as empty, "NADA DEFINIDO" is sent in its place.
        const QString textoFuncionamento =
            vazio(funcionamento) ? QStringLiteral("NADA DEFINIDO") : funcionamento.texto();
        // ESCRITURADA "00" gives "N" and "01" gives "S". Rows of the second select are always "N".
        const QString escriturada =
            texto(q, "ESCRITURADA") == QLatin1String("00") ? QStringLiteral("N") : QStringLiteral("S");
        // The same contaEmpresa result fills both the 15-wide and the 9-wide field of the layout.
        const QString conta = contaEmpresa(balco, empresa);

        escritas.insert(chave);
        a.escreve({ug, mexer, conta, titco, conta, contaSuperior(balco, empresa), codigoNatureza(dc),
                   textoFuncionamento, escriturada, classeConta(contabil), TipoContabil(balco), ug});
    }
    if (!algumaLinha) {
        // The chart was asked for but nothing came: the file stays empty, its code stays "1"
        // (the status list shows it as without information since it has no line).
        a.defineStatus(StatusArquivo::Gerado);
        return;
    }
    // The court's own cash account closes the chart.
    a.escreve({ug, mexer, QStringLiteral("000000031110199"), QStringLiteral("CAIXA SAGRES"),
               QStringLiteral("31110199"), QStringLiteral("31110100"), QStringLiteral("0"),
               QStringLiteral("CAIXA SAGRES"), QStringLiteral("S"), QStringLiteral("3"), QStringLiteral("1"), ug});
}

// ---- Files 7 and 8: bank accounts ----------------------------------------------------------

// Cash accounts (chart account 3111...) are never sent; outside January only the accounts
// whose reference date falls in the month.
QString condicaoContas(const Arquivo& a)
{
    // The text starts with WHERE, so the " AND ..." of filtroEmpresa appended by files 7 and 8
    // joins onto it. Both files then bind the period with definePeriodoCadastro.
    return QStringLiteral(" WHERE DESCON.BALCO NOT LIKE '3111%' ")
           + condicaoCadastro(a.ctx(), QStringLiteral("DESCON"), QStringLiteral(" AND "));
}

Layout layoutCadastroContas()
{
    // 109 = 6 + 12 + 1 + 3 + 6 + 60 + 15 + 6.
    return Layout(109, {
        digitos("UnidadeGestora", 6),
        {"CONTA", 12, Formato::Codigo},
        codigos("encerrada", 1, "0 1"),
        {"BANCO", 3, Formato::Codigo},
        {"AGENCIA", 6, Formato::Codigo},
        {"RECUR", 60, Formato::Limpo},
        {"conta e empresa", 15, Formato::Codigo},
        digitos("UnidadeGestora", 6),
    }, Registro{"CADASTRO DE CONTA BANCARIA", "{#CONTA}", "MODULO CONTAS MENU CONTAS CORRENTES, MANUTENCAO"});
}

void geraCadastroContas(Arquivo& a)
{
    // Each DESCON row in the period gives one line; unlike files 6 and 9, no repeated account is
    // skipped.
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT  DESCON.CONTA, DESCON.BANCO, DESCON.AGENCIA, DESCON.RECUR, DESCON.BALCO, "
                       "DESCON.EMPRESA, DESCON.CONTAC, DESCON.DATA_ENCERRA FROM DESCON")
        + condicaoContas(a) + a.ctx().filtroEmpresa(QStringLiteral("DESCON")));
    definePeriodoCadastro(q, a.ctx());
    q.abre();

    const QString tipo = QStringLiteral("CADASTRO DE CONTA BANCARIA");
    const QString solucao = QStringLiteral("INFORME NO MODULO CONTAS MENU CONTAS CORRENTES, MANUTENCAO");
    const QString& ug = a.ctx().unidadeGestora;
    while (a.proxima(q)) {
        const QString conta = texto(q, "CONTA");
        const QString banco = texto(q, "BANCO");
        const QString agencia = texto(q, "AGENCIA");
        const QString recur = texto(q, "RECUR");
        const QString balco = texto(q, "BALCO");

        // The log keeps the first message of an account; the later checks only add nothing.
        const QString digitosBanco = SoNumeros(banco);
        // bancoZero holds only when SoNumeros leaves a non-empty text made wholly of '0'. An empty
        // result is not flagged by this check.
        const bool bancoZero = !digitosBanco.isEmpty() && digitosBanco.count(QLatin1Char('0')) == digitosBanco.size();
        if (bancoZero && balco.left(4) != QLatin1String("3111"))
            a.erro(tipo, conta, QStringLiteral("NUMERO DO BANCO INVALIDO"), solucao);
        if (conta.size() < 5)
            a.erro(tipo, conta, QStringLiteral("CÓDIGO DA CONTA INVALIDO"), solucao);
        // An empty agency is an error; the field is still written as it came.
        if (agencia.isEmpty())
            a.erro(tipo, conta, QStringLiteral("NUMERO DA AGENCIA INVALIDO"), solucao);
        if (recur.size() < 5)
            a.erro(tipo, conta, QStringLiteral("TITULO DA CONTA INVALIDO"), solucao);

        // indicadorEncerramento derives the indicator from the period's start and DATA_ENCERRA.
        // The layout lists "0" and "1" as the field's codes.
        const QString encerrada =
            indicadorEncerramento(a.ctx().inicio, q.campo("DATA_ENCERRA").data());
        a.escreve({ug, conta, encerrada, banco, agencia, recur,
                   contaEmpresa(balco, q.campo("EMPRESA").inteiro()), ug});
    }
}

Layout layoutContaFonte()
{
    // 26 = 6 + 12 + 2 + 6.
    return Layout(26, {
        digitos("UnidadeGestora", 6),
        {"CONTA", 12, Formato::Codigo},
        digitosAEsquerda("FONCODIGO", 2),
        digitos("UnidadeGestora", 6),
    }, Registro{"CADASTRO DE CONTA BANCARIA", "{#CONTA}", "MODULO CONTAS MENU CONTAS CORRENTES, MANUTENCAO"});
}

void geraContaFonte(Arquivo& a)
{
    // A null FONCODIGO becomes 0 in the statement, so every account gets a source. The rows use
    // the same cash-account, period and entity filters as file 7, and the source is sent without
    // checks.
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT DESCON.CONTA, CAST(COALESCE(DESCON.FONCODIGO, 0) AS INTEGER) AS FONCODIGO FROM DESCON")
        + condicaoContas(a) + a.ctx().filtroEmpresa(QStringLiteral("DESCON")));
    definePeriodoCadastro(q, a.ctx());
    q.abre();
    const QString& ug = a.ctx().unidadeGestora;
    while (a.proxima(q))
        a.escreve({ug, texto(q, "CONTA"), QString::number(q.campo("FONCODIGO").inteiro()), ug});
}

// ---- Files 9 to 11: relationships ----------------------------------------------------------

// Rows still without a court code abandon the whole run before the file gets a line.
void verificaRelacionamento(Arquivo& a, const QString& sql, const std::vector<QVariant>& parametros,
                            const QString& assunto, const QString& itemMenu)
{
    // Parameters are bound in list order, so their order must follow the ? marks in sql.
    db::Consulta q = a.prepara(sql);
    for (std::size_t i = 0; i < parametros.size(); ++i)
        q.define(static_cast<int>(i), parametros[i]);
    q.abre();
    // A statement with no row counts as 0. The statement is closed before the decision, whatever
    // the count.
    const qint64 total = q.proxima() ? q.campo("TOT").inteiro() : 0;
    q.fecha();
    // AbandonoGeracao leaves this file's code at once and ends the whole run with the message, not
    // only this file.
    if (total > 0)
        throw AbandonoGeracao(mensagemSemRelacionamento(assunto, itemMenu), QStringLiteral("ATENÇÃO"));
}

// The court's code list of a relationship file; absent (no list check) when its file is missing.
std::optional<ListaCodigos> carregaLista(const Arquivo& a, const QString& lista)
{
    // An empty folder setting skips loading, and every court code then passes the list check.
    if (a.ctx().pastaTabelas.isEmpty())
        return std::nullopt;
    return ListaCodigos::carrega(a.ctx().pastaTabelas, lista);
}

// The chart accounts of the transfer to the municipal chamber are left out of files 10 and 11.
// The prefix is a parameter; the cast keeps a long prefix from being cut to the column's size.
QString excluiTransferencia(const char* coluna)
{
    // Coluna "RECDIS.BALCO" gives " AND (RECDIS.BALCO NOT LIKE CAST(? AS VARCHAR(255)) || '%') ",
    // which adds one parameter that callers bind at position 0. With prefix "4512", every account
    // starting "4512" is dropped.
    return QStringLiteral(" AND (%1 NOT LIKE CAST(? AS VARCHAR(255)) || '%') ").arg(QLatin1String(coluna));
}

Layout layoutReceitaOrcamentaria()
{
    // 125 = 6 + 9 + 80 + 9 + 15 + 6.
    return Layout(125, {
        digitos("UnidadeGestora", 6),
        digitosAEsquerda("N6", 9),
        {"NOME6", 80, Formato::Limpo},
        digitosAEsquerda("COD_TCE", 9),
        digitos("conta e empresa", 15),
        digitos("UnidadeGestora", 6),
    }, Registro{"RELACIONAMENTO RECEITA ORÇAMENTÁRIA", "{N6}",
                "MODULO ATUAL MENU CADASTRO AUXILIARES, 11. RELACIONAMENTO RECEITA ORÇAMENTÁRIA"});
}

void geraReceitaOrcamentaria(Arquivo& a)
{
    // The same entity filter goes into the count and the main statement, so both look at the same
    // RECDIS rows.
    const QString empresa = a.ctx().filtroEmpresa(QStringLiteral("R"));
    // This runs before the main statement. A row in the period without COD_TCE ends the run before
    // this file writes, and the period fills RECEITA_NIVEL's two parameters.
    verificaRelacionamento(
        a,
        QStringLiteral("SELECT COUNT(*) AS TOT FROM RECEITA_NIVEL(?,?) A INNER JOIN RECDIS R ON R.FICHA = A.FICHA"
                       " WHERE A.N6 <> '' ")
            + empresa + QStringLiteral(" AND R.COD_TCE IS NULL"),
        {a.ctx().inicio, a.ctx().fim}, QStringLiteral("Receita Orçamentária"), QStringLiteral("11. Relacionamento Receita Orçamentária"));

    // CONTAB is built from N6's first two characters: N6 starting "17" gives "111" + "1" + "0" +
    // "7" = "111107". Rows group by code, court code, account, flag and entity, so one N6 can
    // return once per combination.
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT   SUBSTRING(A.N6 FROM 1 FOR 10) AS N6,   SUBSTRING(R.COD_TCE FROM 1 FOR 10) AS COD_TCE,"
                       " ('111'||SUBSTRING(A.N6 FROM 1 FOR 1)||'0'||SUBSTRING(A.N6 FROM 2 FOR 1)) AS CONTAB,"
                       " R.EXP_TCE,   R.EMPRESA,   SUM(A.ORCADA_INICIAL) FROM RECEITA_NIVEL(?,?) A"
                       " INNER JOIN RECDIS R ON R.FICHA = A.FICHA WHERE A.N6 <> '' ")
        + empresa + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5"));
    definePeriodo(q, a.ctx());
    // The revenue's name, read for each line written.
    db::Consulta nome = a.prepara(QStringLiteral(
        "SELECT DISTINCT N6.NOMRE AS NOME6 FROM RECDIS R LEFT JOIN RECTAB N6 ON N6.CODRE=SUBSTRING(R.CODRE FROM 1 FOR 10)||'.00'"
        "  WHERE SUBSTRING(R.CODRE FROM 1 FOR 10) = ?"));
    q.abre();

    const QString tipo = QStringLiteral("RELACIONAMENTO RECEITA ORÇAMENTÁRIA");
    const QString& ug = a.ctx().unidadeGestora;
    // The list is read on the first row even if that row is skipped. A statement without rows
    // never reads the list file.
    std::optional<ListaCodigos> lista;  // read once rows came; absent file: no list check
    bool listaLida = false;
    QSet<QString> escritos;  // revenue codes already written: one line per code
    while (a.proxima(q)) {
        if (!listaLida) {
            lista = carregaLista(a, QStringLiteral("11"));
            listaLida = true;
        }
        const QString n6 = texto(q, "N6");
        // Rows not flagged "S" are skipped without being recorded, so a later row of the same N6
        // flagged "S" is still written. After a write, further rows of that N6 are skipped, and so
        // are their errors.
        if (texto(q, "EXP_TCE") != QLatin1String("S") || escritos.contains(n6))
            continue;
        const QString codTce = texto(q, "COD_TCE");
        // This file's errors are logged under SEQ 8 while its number is 9. Files 10 and 11
        // likewise log under 9 and 10.
        if (codTce.isEmpty())
            a.erro(8, tipo, n6, QStringLiteral("CODIGO DA RECEITA INVALIDO"),
                   QStringLiteral("INFORME NO MODULO ATUAL MENU CADASTRO AUXILIARES, 11. RELACIONAMENTO RECEITA ORÇAMENTÁRIA"));
        else if (lista && !lista->contem(codTce))
            a.erro(8, tipo, n6, QStringLiteral("CODIGO RELACIONADO DA RECEITA INVALIDO"),
                   QStringLiteral("INFORME NO MODULO ATUAL MENU CADASTRO AUXILIARES, 11. RELACIONAMENTO DE RECEITA EXTRA"));

        nome.define(0, n6);
        nome.abre();
        const QString nome6 = nome.proxima() ? nome.campo("NOME6").texto() : QString();
        nome.fecha();

        // CONTAB and the row's entity go through contaEmpresa, then through ZerosEsquerda with
        // width 15 for the layout's 15-digit field.
        const QString contab = contaEmpresa(texto(q, "CONTAB"), q.campo("EMPRESA").inteiro());
        a.escreve({ug, SoNumeros(n6), nome6, SoNumeros(codTce), ZerosEsquerda(contab, 15), ug});
        escritos.insert(n6);
    }
}

Layout layoutRelacionamentoExtra(Registro registro)
{
    // 35 = 6 + 15 + 8 + 6. Files 10 and 11 share this layout and differ only in their record
    // texts.
    return Layout(35, {
        digitos("UnidadeGestora", 6),
        {"conta e empresa", 15, Formato::Codigo},
        {"COD_TCE", 8, Formato::Codigo},
        digitos("UnidadeGestora", 6),
    }, registro);
}

// These are the texts that differ between files 10 and 11: seq is the SEQ of their errors, and
// lista names the court code list loaded for the check.
struct TextosExtra {
    int seq;
    QString tipo;
    QString solucao;
    QString erroSemCodigo;
    QString erroForaDaLista;
    QString lista;
};

// Files 10 and 11 share their checks and their line.
void escreveGrupoExtra(Arquivo& a, const QString& balco, const QString& codTce, qint64 empresa,
                       const std::optional<ListaCodigos>& lista, const TextosExtra& t)
{
    const QString& ug = a.ctx().unidadeGestora;
    // An empty account logs an error with an empty id. The court code checks still run, and the
    // line is written in every case.
    if (balco.isEmpty())
        a.erro(t.seq, t.tipo, QString(), QStringLiteral("CODIGO DA CONTA CONTABIL INVALIDO"), t.solucao);
    if (codTce.isEmpty())
        a.erro(t.seq, t.tipo, balco, t.erroSemCodigo, t.solucao);
    else if (lista && !lista->contem(codTce))
        a.erro(t.seq, t.tipo, balco, t.erroForaDaLista, t.solucao);
    a.escreve({ug, contaEmpresa(balco, empresa), codTce, ug});
}

void escreveRelacionamentoExtra(Arquivo& a, db::Consulta& q, const TextosExtra& t)
{
    std::optional<ListaCodigos> lista;
    // listaLida keeps an absent list from being looked up again on each row.
    bool listaLida = false;
    while (a.proxima(q)) {
        if (!listaLida) {
            lista = carregaLista(a, t.lista);
            listaLida = true;
        }
        // Groups flagged other than "S" are still fetched and counted by proxima but get no line.
        if (texto(q, "EXP_TCE") != QLatin1String("S"))
            continue;
        escreveGrupoExtra(a, texto(q, "BALCO"), texto(q, "COD_TCE"), q.campo("EMPRESA").inteiro(), lista, t);
    }
}

// The run's form of files 10 and 11: every group of the accounts in one statement, where the
// statements as first written count the rows without a court code and then read the groups
// sent. A group without a court code, sent or not, abandons the run before the file gets a
// line; the groups sent keep the order they have among all.
void relacionamentoExtra(Arquivo& a, void (*comoEscrita)(Arquivo&), const QString& colunas, const QString& origem,
                         const QVariant& transferencia, const QString& assunto, const QString& itemMenu,
                         const TextosExtra& t)
{
    // The form used by the benchmark floor and the comparison tests: comoEscrita runs its count
    // and its own filtered statement.
    if (a.ctx().consultasPorLinha) {
        comoEscrita(a);
        return;
    }
    // There is one statement without the EXP_TCE filter. For example, colunas "A, B" and origem
    // "FROM T WHERE ..." give "SELECT A, B FROM T WHERE ... GROUP BY A, B".
    db::Consulta q = a.prepara(QStringLiteral("SELECT ") + colunas + QLatin1Char(' ') + origem
                               + QStringLiteral(" GROUP BY ") + colunas);
    // Position 0 is the ? of excluiTransferencia, the only parameter in origem; the entity filter
    // is spliced as text.
    q.define(0, transferencia);
    q.abre();
    struct Grupo {
        QString balco;
        QString codTce;
        qint64 empresa;
    };
    // All rows are read before any line is written, so a group found late still abandons the run
    // with nothing written. Columns are read by position, so colunas must keep the order COD_TCE,
    // BALCO, EXP_TCE, EMPRESA.
    std::vector<Grupo> enviados;
    // Columns: COD_TCE, BALCO, EXP_TCE, EMPRESA.
    while (q.proxima()) {
        // A null court code in any group, flagged or not, abandons the run, as the first form's
        // count does, since that count ignores EXP_TCE.
        if (q.campo(0).nulo())
            throw AbandonoGeracao(mensagemSemRelacionamento(assunto, itemMenu), QStringLiteral("ATENÇÃO"));
        // Only groups flagged "S" are kept, in the order the statement returned them.
        if (q.campo(2).texto() == u"S")
            enviados.push_back({q.campo(1).texto().trimmed(), q.campo(0).texto().trimmed(), q.campo(3).inteiro()});
    }
    q.fecha();
    // The list is loaded only when some group will be written, so an empty result never reads the
    // list file.
    const std::optional<ListaCodigos> lista = enviados.empty() ? std::nullopt : carregaLista(a, t.lista);
    for (const Grupo& g : enviados) {
        // q.proxima does not count rows, so each written group is counted here by hand, and
        // conta(false) then closes the count.
        a.conta(true);
        escreveGrupoExtra(a, g.balco, g.codTce, g.empresa, lista, t);
    }
    a.conta(false);
}

// File 10 logs its errors under SEQ 9 and checks codes against list "09".
const TextosExtra kReceitaExtra{
    9, QStringLiteral("RELACIONAMENTO RECEITA EXTRA"),
    QStringLiteral("INFORME NO MODULO ATUAL MENU CADASTRO AUXILIARES, 09. RELACIONAMENTO DE RECEITA EXTRA"),
    QStringLiteral("CODIGO DA RECEITA EXTRA INVALIDO"), QStringLiteral("CODIGO RELACIONADO DA RECEITA INVALIDO"),
    QStringLiteral("09")};

// File 11 logs its errors under SEQ 10 and checks codes against list "10".
const TextosExtra kDespesaExtra{
    10, QStringLiteral("RELACIONAMENTO DESPESA EXTRA"),
    QStringLiteral("INFORME NO MODULO ATUAL MENU CADASTRO AUXILIARES, 10. RELACIONAMENTO DE DESPESA EXTRA"),
    QStringLiteral("CODIGO DA DESPESA EXTRA INVALIDO"), QStringLiteral("CODIGO RELACIONADO DA DESPESA INVALIDO"),
    QStringLiteral("10")};

void receitaExtraComoEscrita(Arquivo& a)
{
    const QString empresa = a.ctx().filtroEmpresa(QStringLiteral("RECDIS"));
    const QVariant transferencia(a.ctx().camRecExtra);
    const QString excluiTransf = excluiTransferencia("RECDIS.BALCO");
    // The count's only parameter is the transfer prefix of the exclusion.
    verificaRelacionamento(
        a,
        QStringLiteral("SELECT COUNT(*) AS TOT FROM RECDIS INNER JOIN RECTAB ON RECTAB.CODRE=RECDIS.CODRE"
                       " WHERE RECDIS.EXTRA='S' ")
            + empresa + QStringLiteral(" AND RECDIS.COD_TCE IS NULL") + excluiTransf,
        {transferencia}, QStringLiteral("Receita Extra"), QStringLiteral("09. Relacionamento Receita Extra"));

    // Because EXP_TCE = 'S' is in this statement, the flag test in escreveRelacionamentoExtra
    // passes for every row.
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT RECDIS.COD_TCE, RECDIS.BALCO, RECDIS.EXP_TCE, RECDIS.EMPRESA  FROM RECDIS"
                       " INNER JOIN RECTAB ON RECTAB.CODRE=RECDIS.CODRE WHERE  RECDIS.EXTRA='S' ")
        + empresa + QStringLiteral(" AND RECDIS.EXP_TCE = 'S' ") + excluiTransf
        + QStringLiteral(" GROUP BY  RECDIS.COD_TCE, RECDIS.BALCO, RECDIS.EXP_TCE, RECDIS.EMPRESA"));
    q.define(0, transferencia);
    q.abre();
    escreveRelacionamentoExtra(a, q, kReceitaExtra);
}

void geraReceitaExtra(Arquivo& a)
{
    // The origem repeats the first form's join, entity filter and exclusion, so both forms cover
    // the same rows.
    relacionamentoExtra(a, receitaExtraComoEscrita,
                        QStringLiteral("RECDIS.COD_TCE, RECDIS.BALCO, RECDIS.EXP_TCE, RECDIS.EMPRESA"),
                        QStringLiteral("FROM RECDIS INNER JOIN RECTAB ON RECTAB.CODRE=RECDIS.CODRE WHERE RECDIS.EXTRA='S'")
                            + a.ctx().filtroEmpresa(QStringLiteral("RECDIS")) + excluiTransferencia("RECDIS.BALCO"),
                        QVariant(a.ctx().camRecExtra), QStringLiteral("Receita Extra"),
                        QStringLiteral("09. Relacionamento Receita Extra"), kReceitaExtra);
}

void despesaExtraComoEscrita(Arquivo& a)
{
    const QString empresa = a.ctx().filtroEmpresa(QStringLiteral("DESDIS"));
    const QVariant transferencia(a.ctx().camDepExtra);
    const QString excluiTransf = excluiTransferencia("DESDIS.BALCO");
    verificaRelacionamento(
        a,
        QStringLiteral("SELECT COUNT(*)  AS TOT FROM DESDIS INNER JOIN TABUNIDADE ON TABUNIDADE.CODLO=DESDIS.CODLO"
                       " WHERE DESDIS.EXTRA='S' ")
            + empresa + excluiTransf + QStringLiteral(" AND DESDIS.COD_TCE IS NULL"),
        {transferencia}, QStringLiteral("Despesa Extra"), QStringLiteral("10. Relacionamento Despesa Extra"));

    // Unlike file 10, this statement has no EXP_TCE filter: rows flagged otherwise are counted by
    // proxima and skipped when writing. The INNER JOIN keeps only rows whose CODLO exists in
    // TABUNIDADE.
    db::Consulta q = a.prepara(
        QStringLiteral("SELECT DESDIS.COD_TCE, DESDIS.BALCO, DESDIS.EXP_TCE, DESDIS.EMPRESA FROM DESDIS"
                       " INNER JOIN TABUNIDADE ON TABUNIDADE.CODLO=DESDIS.CODLO WHERE DESDIS.EXTRA='S' ")
        + excluiTransf + empresa
        + QStringLiteral(" GROUP BY DESDIS.COD_TCE, DESDIS.BALCO, DESDIS.EXP_TCE, DESDIS.EMPRESA"));
    q.define(0, transferencia);
    q.abre();
    escreveRelacionamentoExtra(a, q, kDespesaExtra);
}

void geraDespesaExtra(Arquivo& a)
{
    relacionamentoExtra(a, despesaExtraComoEscrita,
                        QStringLiteral("DESDIS.COD_TCE, DESDIS.BALCO, DESDIS.EXP_TCE, DESDIS.EMPRESA"),
                        QStringLiteral("FROM DESDIS INNER JOIN TABUNIDADE ON TABUNIDADE.CODLO=DESDIS.CODLO"
                                       " WHERE DESDIS.EXTRA='S'")
                            + a.ctx().filtroEmpresa(QStringLiteral("DESDIS")) + excluiTransferencia("DESDIS.BALCO"),
                        QVariant(a.ctx().camDepExtra), QStringLiteral("Despesa Extra"),
                        QStringLiteral("10. Relacionamento Despesa Extra"), kDespesaExtra);
}

}  // namespace

// The layouts are built on each call. Files 10 and 11 take layoutRelacionamentoExtra with their
// own record texts.
std::vector<ParteArquivo> arquivosContas()
{
    return {
        {6, layoutElenco(), geraElenco},
        {7, layoutCadastroContas(), geraCadastroContas},
        {8, layoutContaFonte(), geraContaFonte},
        {9, layoutReceitaOrcamentaria(), geraReceitaOrcamentaria},
        {10,
         layoutRelacionamentoExtra({"RELACIONAMENTO RECEITA EXTRA", "{#conta e empresa}",
                                    "MODULO ATUAL MENU CADASTRO AUXILIARES, 09. RELACIONAMENTO DE RECEITA EXTRA"}),
         geraReceitaExtra},
        {11,
         layoutRelacionamentoExtra({"RELACIONAMENTO DESPESA EXTRA", "{#conta e empresa}",
                                    "MODULO ATUAL MENU CADASTRO AUXILIARES, 10. RELACIONAMENTO DE DESPESA EXTRA"}),
         geraDespesaExtra},
    };
}

}  // namespace virer::exporta

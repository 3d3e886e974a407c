// Annexes I to VII: each one's statement right above the description that prints it.

#include "reports/Anexos.h"
#include "reports/FonteLinhas.h"
#include "reports/Itens.h"

#include <QRegularExpression>

namespace virer::relatorios {

namespace {

// A column of the grid: its caption (one or two lines), where it stands, how it aligns.
struct Coluna {
    // cima is the first caption line and baixo the second; an empty baixo makes a single line set
    // lower in the frame.
    QString cima, baixo;
    // In the same units as d.larguraUtil(). Columns leave a 0.5 gap after the previous one for the
    // rule that titulos draws there.
    double x, largura;
    // Marks an amount column: its caption is right-aligned, and valores fills these columns.
    bool direita = false;
};

// The caption frame's height. The band is one unit taller so the first row does not touch the
// frame.
constexpr double kAlturaTitulos = 8.5;

Descricao base(const ReferenciaAnexo& r, int numero, const QString& linhaReferencia)
{
    Descricao d;
    d.titulo = anexo(numero)->titulo;
    d.papel = QPageSize::A4;
    d.paisagem = true;
    d.parametros.insert(QStringLiteral("CLNT1"), r.CLNT1.trimmed());
    d.parametros.insert(QStringLiteral("LINHA_EXERCICIO"),
                        QStringLiteral("PRESTAÇÃO DE CONTAS DO EXERCÍCIO DE ") + r.MEXER.trimmed());
    d.parametros.insert(QStringLiteral("LINHA_ENTIDADE"), linhaEntidade(r));
    // Built only after paper and orientation are set, because cabecalhoAnexo sizes every item from
    // d.larguraUtil().
    d.cabecalhoPagina = cabecalhoAnexo(d, d.titulo, linhaReferencia);
    d.semDados = QStringLiteral("Não há dados para imprimir.");
    return d;
}

QString linhaExercicio(const ReferenciaAnexo& r)
{
    return QStringLiteral("EXERCÍCIO : ") + r.MEXER.trimmed();
}

// The captions in a frame, a rule between the columns.
void titulos(Descricao& d, const std::vector<Coluna>& colunas)
{
    // Draws one frame across the full useful width and a vertical rule 0.5 before every column
    // except the first. These rules fall in the gaps left between column definitions, for example
    // between Annex I's column at 0 (width 20) and the next one at 20.5.
    const double w = d.larguraUtil();
    Banda& b = d.titulosColunas;
    b.altura = kAlturaTitulos + 1;
    b.itens.push_back(retangulo(0, 0, w, kAlturaTitulos));
    for (std::size_t k = 0; k < colunas.size(); ++k) {
        const Coluna& c = colunas[k];
        if (k > 0)
            b.itens.push_back(regua(c.x - 0.5, 0, kAlturaTitulos));
        const bool duas = !c.baixo.isEmpty();
        // Right-aligned captions keep clear of the rule that closes their column.
        const double largura = c.direita ? c.largura - 1.0 : c.largura;
        // A two-line caption starts its first line at 0.4 and its second at 4.2; a single line
        // sits at 2.2, near the middle of the 8.5 frame.
        Item cima = texto(c.x, duas ? 0.4 : 2.2, largura, c.cima, 7, true);
        cima.alinhamento = c.direita ? Alinhamento::Direita : Alinhamento::Centro;
        b.itens.push_back(cima);
        if (duas) {
            Item baixo = texto(c.x, 4.2, largura, c.baixo, 7, true);
            // The lower line copies the upper line's alignment, so both lines of a right-aligned
            // amount caption line up on the same edge.
            baixo.alinhamento = cima.alinhamento;
            b.itens.push_back(baixo);
        }
    }
}

// Amounts of a band: the sum of each field over `grupo` (or the field itself when grupo < -1).
void valores(Banda& b, double y, const std::vector<Coluna>& colunas, const QStringList& campos, std::size_t primeira,
             int grupo, bool negrito, bool brancoSeZero, bool somas = true)
{
    // Field k goes to column primeira + k, so the list must fit the columns from primeira onward.
    // Annex I's five amounts at primeira 5 fill columns 5 to 9. The width is cut by 0.8 to keep
    // digits off the closing rule. The calls pass a group's index in d.grupos for that group's
    // bands and -1 for the detail and the summary.
    for (qsizetype k = 0; k < campos.size(); ++k) {
        const Coluna& c = colunas[primeira + static_cast<std::size_t>(k)];
        Item i = somas ? soma(c.x, y, c.largura - 0.8, campos[k], grupo, 7, negrito)
                       : valor(c.x, y, c.largura - 0.8, campos[k], 7, negrito, brancoSeZero);
        // Set after construction because soma() takes no blank-if-zero argument; valor() receives
        // it as well.
        i.brancoSeZero = brancoSeZero;
        b.itens.push_back(i);
    }
}

Item t7(double x, double y, double largura, const QString& t, bool negrito = false)
{
    return texto(x, y, largura, t, 7, negrito);
}

Item c7(double x, double y, double largura, const QString& nome, bool negrito = false)
{
    return campo(x, y, largura, nome, 7, negrito);
}

// The five amount fields in the order of the amount columns. EMPENHADO comes from each statement's
// own select list; the other four come from kValoresCalculados.
const QStringList kCincoValores{QStringLiteral("EMPENHADO"), QStringLiteral("ANULADO"), QStringLiteral("LIQUIDADO"),
                                QStringLiteral("PAGO"), QStringLiteral("APAGAR")};

// The four amounts computed per commitment, up to month :MM, shared by Annexes I to III.
// The liquidations of the commitment's reinforcements start from the commitment's children
// (the LEFT JOIN keeps that order; the condition on Z.DATAE drops the children without any):
// joined the other way the engine read the whole view once per commitment.
const char* const kValoresCalculados = R"(
(SELECT COALESCE(SUM(Z.VADEM),0) * -1 FROM DESPES Z WHERE Z.PKEMPA = A.PKEMP AND Z.VADEM < 0 AND EXTRACT(MONTH FROM Z.DATAE) <= :MM) AS ANULADO,
CAST(((SELECT COALESCE(SUM(Z.VADEM),0) FROM VIEWLIQ Z INNER JOIN DESPES Y ON Y.PKEMP = Z.PKEMP WHERE (Y.PKEMP = A.PKEMP) AND (EXTRACT(MONTH FROM Z.DATAE) <= :MM))+
(SELECT COALESCE(SUM(Z.VADEM),0) FROM DESPES Y LEFT JOIN VIEWLIQ Z ON Z.PKEMP = Y.PKEMP WHERE (Y.PKEMPA = A.PKEMP) AND EXTRACT(MONTH FROM Z.DATAE) <= :MM)) AS NUMERIC(18,2)) AS  LIQUIDADO,
CAST(((SELECT COALESCE(SUM(Z.VALOR),0) FROM RATEIO_PAGAMENTO Z INNER JOIN DESPES Y ON Y.PKEMP = Z.PKEMP WHERE (Y.PKEMP = A.PKEMP) AND EXTRACT(MONTH FROM Z.DTLAN) <= :MM) +
(SELECT COALESCE(SUM(Z.VALOR),0) FROM RATEIO_PAGAMENTO Z INNER JOIN DESPES Y ON Y.PKEMP = Z.PKEMP WHERE (Y.PKEMPA = A.PKEMP) AND EXTRACT(MONTH FROM Z.DTLAN) <= :MM)) AS NUMERIC(18,2)) AS PAGO,
CAST(((COALESCE(A.VADEM,0) +
(SELECT COALESCE(SUM(Z.VADEM),0) FROM DESPES Z WHERE Z.PKEMPA = A.PKEMP AND Z.REFORCO ='S' AND EXTRACT(MONTH FROM Z.DATAE) <= :MM)) -
(SELECT COALESCE(SUM(Z.VADEM),0) * -1 FROM DESPES Z WHERE Z.PKEMPA = A.PKEMP AND Z.VADEM < 0 AND EXTRACT(MONTH FROM Z.DATAE) <= :MM)) -
((SELECT COALESCE(SUM(Z.VALOR),0) FROM RATEIO_PAGAMENTO Z INNER JOIN DESPES Y ON Y.PKEMP = Z.PKEMP WHERE (Y.PKEMP = A.PKEMP) AND EXTRACT(MONTH FROM Z.DTLAN) <= :MM) +
(SELECT COALESCE(SUM(Z.VALOR),0) FROM RATEIO_PAGAMENTO Z INNER JOIN DESPES Y ON Y.PKEMP = Z.PKEMP WHERE (Y.PKEMPA = A.PKEMP) AND EXTRACT(MONTH FROM Z.DTLAN) <= :MM)) AS NUMERIC(18,2)) AS APAGAR
)";

// The values every statement may name.
QHash<QString, QVariant> valoresDe(const ReferenciaAnexo& r)
{
    // Holds every name any statement here may use. consultaNomeada binds only the markers a
    // statement contains, so unused entries do no harm. An empty mes gives MM = 0, but the
    // statements using :MM all belong to accumulating annexes, which compoeAnexo refuses without a
    // month.
    QHash<QString, QVariant> v;
    v.insert(QStringLiteral("MM"), r.mes.toInt());
    v.insert(QStringLiteral("DTINI"), r.DtIni);
    v.insert(QStringLiteral("DTFIM"), r.DtFim);
    // Bound only when entidade() adds its condition, because a consolidated reference adds no
    // :EMPRESA marker.
    v.insert(QStringLiteral("EMPRESA"), r.empresa());
    // The source box's group, digits only; blank lists every group.
    QString grupo = r.vinGrupo.trimmed();
    // Everything but digits is dropped before the trailing '%' for LIKE: "02-1" becomes "021%" and
    // a blank box becomes "%", which matches every group.
    grupo.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    v.insert(QStringLiteral("VINGRUPO"), grupo + QLatin1Char('%'));
    return v;
}

QString entidade(const ReferenciaAnexo& r, const char* coluna)
{
    // The leading and trailing spaces let the fragment be pasted between other SQL texts, giving "
    // AND (B.EMPRESA = :EMPRESA) ". A consolidated reference adds no entity filter at all.
    return r.consolidado() ? QString() : QStringLiteral(" AND (%1 = :EMPRESA) ").arg(QString::fromLatin1(coluna));
}

}  // namespace

// The one change made for speed to the amounts, and the text it replaces (tests run both).
QString trechoLiquidacoesReforcos(bool original)
{
    // The non-original text appears character for character in kValoresCalculados's LIQUIDADO.
    // Replacing it there with the original text gives the other join, so the two texts and the
    // constant must stay identical.
    return original
        ? QStringLiteral("FROM VIEWLIQ Z INNER JOIN DESPES Y ON Y.PKEMP = Z.PKEMP WHERE (Y.PKEMPA = A.PKEMP)")
        : QStringLiteral("FROM DESPES Y LEFT JOIN VIEWLIQ Z ON Z.PKEMP = Y.PKEMP WHERE (Y.PKEMPA = A.PKEMP)");
}

// --- Annex I -------------------------------------------------------------------------------

ConsultaAnexo consultaEmpenhos(const ReferenciaAnexo& r)
{
    // COALESCE prefers the *_ANT classification columns whenever they are not null. Only rows with
    // VADEM > 0 are listed; the negative rows reach the report only through the ANULADO sums. The
    // first three ORDER BY keys are the three break fields of descricaoEmpenhos in the same order;
    // changing one side alone would split groups.
    const QString sql = QStringLiteral(
        "SELECT A.PKEMP, A.NEMPG, A.DATAE, COALESCE(A.CFPRO_ANT, B.CFPRO) AS CFPRO, COALESCE(A.CODLO_ANT, B.CODLO) AS CODLO, "
        "D.NOME AS NOME_UNIDADE, COALESCE(A.CATEC_ANT, A.CATEC) AS CATEC, B.PROJATIV, E.NOME AS NOME_PROJETO, "
        "C.NOME AS FORNECEDOR, COALESCE(A.VADEM,0) AS EMPENHADO, ") + QString::fromLatin1(kValoresCalculados) + QStringLiteral(
        " FROM DESPES A"
        " INNER JOIN DESDIS B ON B.FICHA = A.FICHA"
        " INNER JOIN DESFOR C ON C.CODIF = A.CODIF"
        " INNER JOIN TABUNIDADE D ON D.PODER = B.PODER AND D.ORGAO = B.ORGAO AND D.UNIDADE = B.UNIDADE"
        " INNER JOIN TABPROJATIV E ON E.PROJATIV = B.PROJATIV"
        " WHERE (EXTRACT(MONTH FROM A.DATAE) <= :MM) AND (A.VADEM > 0) AND (A.VINGRUPO LIKE CAST(:VINGRUPO AS VARCHAR(10)))")
        + entidade(r, "B.EMPRESA") + QStringLiteral(
        " ORDER BY COALESCE(A.CODLO_ANT, B.CODLO), B.PROJATIV, COALESCE(A.CATEC_ANT, A.CATEC), A.DATAE, A.NEMPG");
    return consultaNomeada(sql, valoresDe(r));
}

Descricao descricaoEmpenhos(const ReferenciaAnexo& r)
{
    // The month replaces the exercise line, giving for example "REFERÊNCIA : MARÇO DE 2012".
    Descricao d = base(r, 1, QStringLiteral("REFERÊNCIA : ") + r.nomeMes.toUpper() + QStringLiteral(" DE ") + r.MEXER.trimmed());
    // Indexes 5 to 9 are the amount columns that the calls to valores below reach with primeira 5.
    const std::vector<Coluna> cs{
        {QStringLiteral("Unidade"), QStringLiteral("Porj.Ativ"), 0, 20},
        {QStringLiteral("Nome do Credor"), {}, 20.5, 86},
        {QStringLiteral("Nº Emp."), {}, 107, 15},
        {QStringLiteral("Data do"), QStringLiteral("Empenho"), 122.5, 17},
        {QStringLiteral("Nat. Despesa"), {}, 140, 24},
        {QStringLiteral("Valor"), QStringLiteral("Empenhado"), 164.5, 23.9, true},
        {QStringLiteral("Valor"), QStringLiteral("Anulado"), 188.5, 23.9, true},
        {QStringLiteral("Valor"), QStringLiteral("Liquidado"), 212.5, 23.9, true},
        {QStringLiteral("Valor"), QStringLiteral("Pago"), 236.5, 23.9, true},
        {QStringLiteral("Saldo"), QStringLiteral("à Pagar"), 260.5, 23.8, true},
    };
    titulos(d, cs);
    const double w = d.larguraUtil();

    Grupo unidade;
    unidade.campo = QStringLiteral("CODLO");
    unidade.cabecalho.altura = 4.5;
    unidade.cabecalho.itens = {c7(0, 0.5, 20, QStringLiteral("CODLO"), true), c7(20.5, 0.5, 140, QStringLiteral("NOME_UNIDADE"), true)};
    Grupo projeto;
    projeto.campo = QStringLiteral("PROJATIV");
    projeto.cabecalho.altura = 4.5;
    projeto.cabecalho.itens = {c7(3, 0.5, 17, QStringLiteral("PROJATIV"), true), c7(20.5, 0.5, 140, QStringLiteral("NOME_PROJETO"), true)};
    Grupo elemento;
    elemento.campo = QStringLiteral("CATEC");

    auto rodape = [&](Grupo& g, const QString& rotulo, int indice) {
        g.rodape.altura = 5;
        // The rule spans only the amount columns, from x = 164.5 (the first amount column) to the
        // right edge, so it marks the subtotals alone.
        g.rodape.itens.push_back(linha(0.3, w - 164.5, 164.5, 0.1));
        g.rodape.itens.push_back(t7(20.5, 0.8, 140, rotulo, true));
        valores(g.rodape, 0.8, cs, kCincoValores, 5, indice, true, false);
    };
    // Each index is the group's position in d.grupos as set below: unidade 0, projeto 1, elemento
    // 2.
    rodape(elemento, QStringLiteral("TOTAL DO ELEMENTO"), 2);
    rodape(projeto, QStringLiteral("TOTAL DO PROJETO ATIVIDADE"), 1);
    rodape(unidade, QStringLiteral("TOTAL DA UNIDADE ORÇAMENTÁRIA"), 0);
    // Outermost group first, matching the statement's ORDER BY.
    d.grupos = {unidade, projeto, elemento};

    d.detalhe.altura = 3.8;
    d.detalhe.itens = {c7(20.5, 0.2, 86, QStringLiteral("FORNECEDOR")), c7(107, 0.2, 15, QStringLiteral("NEMPG")),
                       comFormato(c7(122.5, 0.2, 17, QStringLiteral("DATAE")), QStringLiteral("dd/mm/yyyy")),
                       c7(140, 0.2, 24, QStringLiteral("CATEC"))};
    // somas is false, so the detail prints the row's own amounts; zeros stay printed here.
    valores(d.detalhe, 0.2, cs, kCincoValores, 5, -1, false, false, false);

    d.sumario.altura = 7;
    d.sumario.itens.push_back(linha(0.5, w));
    d.sumario.itens.push_back(t7(20.5, 1.5, 140, QStringLiteral("TOTAL GERAL"), true));
    valores(d.sumario, 1.5, cs, kCincoValores, 5, -1, true, false);
    return d;
}

// --- Annexes II and III --------------------------------------------------------------------

namespace {

QString restos(const ReferenciaAnexo& r, const QString& lista, const QString& extra, const QString& ordem)
{
    // Shared by Annexes II and III. `lista` must end with ", " so the computed amounts follow it,
    // and `extra` is placed just before the group filter. :DTFIM feeds CALCULA_APAGAR while :MM
    // limits the amounts, so both a month and an end date are needed.
    return lista + QString::fromLatin1(kValoresCalculados) + QStringLiteral(
        " FROM CALCULA_APAGAR(:DTFIM) R"
        " INNER JOIN DESPES A ON A.PKEMP = R.PKEMP"
        " INNER JOIN DESDIS B ON B.FICHA = A.FICHA"
        " INNER JOIN DESFOR C ON C.CODIF = A.CODIF"
        " INNER JOIN TABUNIDADE D ON D.PODER = B.PODER AND D.ORGAO = B.ORGAO AND D.UNIDADE = B.UNIDADE"
        " INNER JOIN TABPROJATIV E ON E.PROJATIV = B.PROJATIV"
        " WHERE (EXTRACT(MONTH FROM A.DATAE) <= :MM) AND (A.VADEM > 0) ")
        + extra + QStringLiteral(" AND (A.VINGRUPO LIKE CAST(:VINGRUPO AS VARCHAR(10)))") + entidade(r, "B.EMPRESA") + ordem;
}

}  // namespace

ConsultaAnexo consultaRestos(const ReferenciaAnexo& r)
{
    return consultaNomeada(
        restos(r,
               QStringLiteral("SELECT R.PKEMP, R.NEMPG, A.DATAE, COALESCE(A.CFPRO_ANT, B.CFPRO) AS CFPRO, "
                              "COALESCE(A.CATEC_ANT, A.CATEC) AS CATEC, C.NOME AS FORNECEDOR, A.NUMLIC AS LICITACAO, "
                              "COALESCE(R.VADEM,0) AS EMPENHADO, "),
               QStringLiteral(" AND (B.EXTRA = 'N')"),
               QStringLiteral(" ORDER BY COALESCE(A.CODLO_ANT, B.CODLO), B.PROJATIV, COALESCE(A.CATEC_ANT, A.CATEC), A.DATAE, A.NEMPG")),
        valoresDe(r));
}

Descricao descricaoRestos(const ReferenciaAnexo& r)
{
    Descricao d = base(r, 2, linhaExercicio(r));
    const std::vector<Coluna> cs{
        {QStringLiteral("Nº Emp."), {}, 0, 14},
        {QStringLiteral("Data do"), QStringLiteral("Empenho"), 14.5, 16},
        {QStringLiteral("Função"), {}, 31, 27},
        {QStringLiteral("Nat. Despesa"), {}, 58.5, 21},
        {QStringLiteral("Nome do Credor"), {}, 80, 70},
        {QStringLiteral("Nº Licit."), {}, 150.5, 18},
        {QStringLiteral("Valor"), QStringLiteral("Empenhado"), 169, 23, true},
        {QStringLiteral("Valor"), QStringLiteral("Anulado"), 192, 23, true},
        {QStringLiteral("Valor"), QStringLiteral("Liquidado"), 215, 23, true},
        {QStringLiteral("Valor"), QStringLiteral("Pago"), 238, 23, true},
        {QStringLiteral("Saldo"), QStringLiteral("à Pagar"), 261, 23.3, true},
    };
    titulos(d, cs);
    d.detalhe.altura = 3.8;
    d.detalhe.itens = {c7(0, 0.2, 14, QStringLiteral("NEMPG")),
                       comFormato(c7(14.5, 0.2, 16, QStringLiteral("DATAE")), QStringLiteral("dd/mm/yyyy")),
                       c7(31, 0.2, 27, QStringLiteral("CFPRO")), c7(58.5, 0.2, 21, QStringLiteral("CATEC")),
                       c7(80, 0.2, 70, QStringLiteral("FORNECEDOR")), c7(150.5, 0.2, 18, QStringLiteral("LICITACAO"))};
    // Six text columns come before the amounts, hence primeira 6. Detail amounts of zero print
    // blank, while the summary keeps its zeros.
    valores(d.detalhe, 0.2, cs, kCincoValores, 6, -1, false, true, false);
    d.sumario.altura = 7;
    d.sumario.itens.push_back(linha(0.5, d.larguraUtil()));
    d.sumario.itens.push_back(t7(80, 1.5, 70, QStringLiteral("Total Geral"), true));
    valores(d.sumario, 1.5, cs, kCincoValores, 6, -1, true, false);
    return d;
}

ConsultaAnexo consultaRestosFornecedor(const ReferenciaAnexo& r)
{
    // Unlike Annex II, this also admits EXTRA = 'S' rows whose BALCO starts with "3211", and it
    // sorts by the creditor's name alone.
    return consultaNomeada(
        restos(r,
               QStringLiteral("SELECT R.PKEMP, C.NOME AS FORNECEDOR, R.NEMPG, A.DATAE, COALESCE(R.VADEM,0) AS EMPENHADO, "),
               QStringLiteral(" AND ((B.EXTRA = 'N') OR (B.EXTRA = 'S' AND B.BALCO LIKE '3211%'))"),
               QStringLiteral(" ORDER BY C.NOME")),
        valoresDe(r));
}

Descricao descricaoRestosFornecedor(const ReferenciaAnexo& r)
{
    Descricao d = base(r, 3, linhaExercicio(r));
    const std::vector<Coluna> cs{
        {QStringLiteral("Nome do Credor"), {}, 0, 105},
        {QStringLiteral("Nº Emp."), {}, 105.5, 16},
        {QStringLiteral("Data do"), QStringLiteral("Empenho"), 122, 18},
        {QStringLiteral("Valor"), QStringLiteral("Empenhado"), 140.5, 28.7, true},
        {QStringLiteral("Valor"), QStringLiteral("Anulado"), 169.5, 28.7, true},
        {QStringLiteral("Valor"), QStringLiteral("Liquidado"), 198.5, 28.7, true},
        {QStringLiteral("Valor"), QStringLiteral("Pago"), 227.5, 28.3, true},
        {QStringLiteral("Saldo"), QStringLiteral("à Pagar"), 256, 28.3, true},
    };
    titulos(d, cs);
    d.detalhe.altura = 3.8;
    d.detalhe.itens = {c7(0, 0.2, 105, QStringLiteral("FORNECEDOR")), c7(105.5, 0.2, 16, QStringLiteral("NEMPG")),
                       comFormato(c7(122, 0.2, 18, QStringLiteral("DATAE")), QStringLiteral("dd/mm/yyyy"))};
    // Only three text columns come before the amounts here, so the five amounts start at column 3.
    valores(d.detalhe, 0.2, cs, kCincoValores, 3, -1, false, true, false);
    d.sumario.altura = 7;
    d.sumario.itens.push_back(linha(0.5, d.larguraUtil()));
    d.sumario.itens.push_back(t7(0, 1.5, 105, QStringLiteral("Total Geral"), true));
    valores(d.sumario, 1.5, cs, kCincoValores, 3, -1, true, false);
    return d;
}

// --- Annex IV ------------------------------------------------------------------------------

ConsultaAnexo consultaBens(const ReferenciaAnexo& r)
{
    // TIPO is decided by the first four characters of BALCO_PAT: "3312" gives the first label,
    // anything else the second. Only TIPO_MOV 'A' movements inside the period count, and only for
    // assets with no TIPO_MOV 'B' movement in the same period. VALOR sums all movements of the
    // asset up to DTFIM, not just those in the period. ORDER BY 1, 2 puts TIPO first, which the
    // TIPO group below needs.
    const QString sql = QStringLiteral(
        "SELECT DISTINCT CASE SUBSTRING(P.BALCO_PAT FROM 1 FOR 4) WHEN '3312' THEN 'BENS IMÓVEIS' ELSE 'BENS MÓVEIS' END AS TIPO, "
        "M.DATA_MOV, P.BALCO_PAT, M.CODIGO_PAT_MOV, P.DISCR_PAT, P.CHAPA_PAT, "
        "COALESCE((SELECT SUM(PT_MOVBEM.VALOR_MOV) FROM PT_MOVBEM WHERE ((PT_MOVBEM.DATA_MOV <= :DTFIM) AND (PT_MOVBEM.CODIGO_PAT_MOV = M.CODIGO_PAT_MOV))),0) AS VALOR"
        " FROM PT_MOVBEM M"
        " INNER JOIN PT_CADPAT  P  ON P.CODIGO_PAT  = M.CODIGO_PAT_MOV"
        " LEFT  JOIN PT_CADPATS SP ON SP.CODIGO_SET = P.CODIGO_SET_ATU_PAT"
        " LEFT  JOIN PT_CADPATD SD ON SD.CODIGO_DES = SP.CODIGO_DES_SET"
        " WHERE (M.TIPO_MOV = 'A')"
        " AND ((M.DATA_MOV >= :DTINI) AND (M.DATA_MOV <= :DTFIM))"
        " AND (NOT EXISTS (SELECT B.CODIGO_PAT_MOV FROM PT_MOVBEM B WHERE (B.CODIGO_PAT_MOV = M.CODIGO_PAT_MOV) AND (B.TIPO_MOV = 'B')"
        " AND ((B.DATA_MOV >= :DTINI) AND (B.DATA_MOV <= :DTFIM)))) ")
        + entidade(r, "SD.EMPRESA_DES") + QStringLiteral(" ORDER BY 1 , 2");
    return consultaNomeada(sql, valoresDe(r));
}

Descricao descricaoBens(const ReferenciaAnexo& r)
{
    Descricao d = base(r, 4, linhaExercicio(r));
    const std::vector<Coluna> cs{
        {QStringLiteral("ESPECIFICAÇÃO DO BEM"), {}, 0, 200},
        {QStringLiteral("Data de Aquisição"), {}, 200.5, 35},
        {QStringLiteral("Valor"), {}, 236, 48.3, true},
    };
    titulos(d, cs);
    Grupo tipo;
    tipo.campo = QStringLiteral("TIPO");
    tipo.mantemJunto = true;
    tipo.cabecalho.altura = 5;
    tipo.cabecalho.itens = {c7(0, 0.8, 200, QStringLiteral("TIPO"), true)};
    tipo.rodape.altura = 6;
    // The footer repeats the group's TIPO after its label, and its rule covers only the 48.3-wide
    // value column starting at x = 236.
    tipo.rodape.itens = {linha(0.3, 48.3, 236, 0.1), t7(140, 1, 30, QStringLiteral("TOTAL DO GRUPO:"), true),
                         c7(170, 1, 60, QStringLiteral("TIPO"), true)};
    // Group index 0 is the single TIPO group, so this is the subtotal of one kind of asset.
    Item total = soma(236, 1, 47.5, QStringLiteral("VALOR"), 0, 7, true);
    tipo.rodape.itens.push_back(total);
    d.grupos = {tipo};
    d.detalhe.altura = 3.8;
    d.detalhe.itens = {c7(3, 0.2, 197, QStringLiteral("DISCR_PAT")),
                       comFormato(c7(200.5, 0.2, 35, QStringLiteral("DATA_MOV")), QStringLiteral("dd/mm/yyyy")),
                       valor(236, 0.2, 47.5, QStringLiteral("VALOR"), 7, false, true)};
    // Only the date is centred; the description keeps its default alignment and the value comes
    // from valor().
    d.detalhe.itens[1].alinhamento = Alinhamento::Centro;
    d.sumario.altura = 7;
    d.sumario.itens = {linha(0.5, d.larguraUtil()), t7(140, 1.5, 60, QStringLiteral("TOTAL GERAL"), true),
                       soma(236, 1.5, 47.5, QStringLiteral("VALOR"), -1, 7, true)};
    return d;
}

// --- Annex V -------------------------------------------------------------------------------

ConsultaAnexo consultaQdd(const ReferenciaAnexo& r)
{
    // Sums VADEM per allocation and category with no sign filter, so negative rows reduce the
    // amount. Rows flagged EXTRA = 'S' are left out. TP.TIPO is selected for FonteQdd. The first
    // three ORDER BY keys match the PODER, CODLO and CFPRO groups of descricaoQdd.
    const QString sql = QStringLiteral(
        "SELECT DD.FICHA, DD.PODER, PD.NOME NPODER, DD.CODLO, TU.NOME LOCAL, DD.CFPRO, TP.NOME, TP.PROJATIV, DP.CATEC, "
        "CT.NOME CATEGORIA, TP.TIPO, SUM(DP.VADEM) VADEM"
        " FROM DESPES DP"
        " INNER JOIN DESDIS DD ON DP.FICHA = DD.FICHA"
        " INNER JOIN TABUNIDADE TU ON TU.PODER = DD.PODER AND TU.ORGAO = DD.ORGAO AND TU.UNIDADE = DD.UNIDADE"
        " INNER JOIN TABPROJATIV TP ON TP.PROJATIV = DD.PROJATIV"
        " INNER JOIN TABCATEC CT ON CT.CATEC = DP.CATEC"
        " INNER JOIN TABPODER PD ON PD.PODER = DD.PODER"
        " WHERE (EXTRACT(MONTH FROM DP.DATAE) <= :MM) AND (DD.EXTRA <> 'S') ")
        + entidade(r, "DD.EMPRESA") + QStringLiteral(
        " GROUP BY DD.FICHA, DD.PODER, PD.NOME, DD.CODLO, TU.NOME, DD.CFPRO, TP.NOME, TP.PROJATIV, DP.CATEC, CT.NOME, TP.TIPO"
        " ORDER BY DD.PODER,  DD.CODLO, DD.CFPRO, DP.CATEC, DD.FICHA");
    return consultaNomeada(sql, valoresDe(r));
}

namespace {

// Annex V's rows with the amount put in the column of its project type: "1" project,
// "2" activity, "3" or "4" special operation, anything else none.
class FonteQdd : public FonteLinhas {
public:
    // Looks up the TIPO and VADEM column indexes once. `base` is kept by reference and must
    // outlive this object.
    explicit FonteQdd(FonteLinhas& base)
        : base_(base), tipo_(base.coluna(QStringLiteral("TIPO"))), vadem_(base.coluna(QStringLiteral("VADEM")))
    {
    }
    int coluna(const QString& nome) const override
    {
        // The three computed names are matched without regard to case and map to kPrimeira,
        // kPrimeira + 1 and kPrimeira + 2; every other name is resolved by the wrapped source.
        for (int k = 0; k < 3; ++k)
            if (nome.compare(QString::fromLatin1(kCalculadas[k]), Qt::CaseInsensitive) == 0)
                return kPrimeira + k;
        return base_.coluna(nome);
    }
    bool proxima() override { return base_.proxima(); }
    QVariant valor(int coluna) const override
    {
        if (coluna < kPrimeira)
            return base_.valor(coluna);
        const QString tipo = base_.valor(tipo_).toString().trimmed();
        // For example, a row with TIPO "2" and VADEM 150 gives ATIVIDADE 150, with PROJETO and
        // OPESPECIAL null. With TIPO "5" all three are null, while the TOTAL column still shows
        // VADEM.
        const int destino = tipo == QLatin1String("1") ? 0
            : tipo == QLatin1String("2")                 ? 1
            : tipo == QLatin1String("3") || tipo == QLatin1String("4") ? 2
                                                                        : -1;
        return destino == coluna - kPrimeira ? base_.valor(vadem_) : QVariant();
    }

    static constexpr const char* kCalculadas[3] = {"PROJETO", "ATIVIDADE", "OPESPECIAL"};

private:
    // 1 << 20 is 1048576, far above any real column index, so the computed indexes cannot collide
    // with the wrapped source's own.
    static constexpr int kPrimeira = 1 << 20;
    FonteLinhas& base_;
    int tipo_, vadem_;
};

}  // namespace

std::unique_ptr<FonteLinhas> fonteQdd(FonteLinhas& linhas)
{
    return std::make_unique<FonteQdd>(linhas);
}

Descricao descricaoQdd(const ReferenciaAnexo& r)
{
    Descricao d = base(r, 5, linhaExercicio(r));
    const std::vector<Coluna> cs{
        {QStringLiteral("Ficha"), {}, 0, 12},
        {QStringLiteral("Código"), {}, 12.5, 26},
        {QStringLiteral("ESPECIFICAÇÃO"), {}, 39, 125},
        {QStringLiteral("Projeto"), {}, 164.5, 29.8, true},
        {QStringLiteral("Atividade"), {}, 194.5, 29.8, true},
        {QStringLiteral("Op. Especial"), {}, 224.5, 29.8, true},
        {QStringLiteral("TOTAL"), {}, 254.5, 29.8, true},
    };
    titulos(d, cs);
    const QStringList quatro{QStringLiteral("PROJETO"), QStringLiteral("ATIVIDADE"), QStringLiteral("OPESPECIAL"),
                             QStringLiteral("VADEM")};
    // Each group shows its totals in its header, so totaisAntecipados is set. `recuo` indents the
    // code and shortens it so that it always ends at 38: a recuo of 2 gives x = 2 and width 36.
    auto grupo = [&](const char* campo, const char* nome, double recuo, int indice) {
        Grupo g;
        g.campo = QString::fromLatin1(campo);
        g.totaisAntecipados = true;
        g.cabecalho.altura = 4.5;
        g.cabecalho.itens = {c7(recuo, 0.5, 38 - recuo, g.campo, true), c7(39, 0.5, 125, QString::fromLatin1(nome), true)};
        // The four amounts start at column 3 (Projeto) and end at column 6 (TOTAL, from VADEM),
        // summed over group `indice`.
        valores(g.cabecalho, 0.5, cs, quatro, 3, indice, true, true);
        return g;
    };
    // Indexes 0, 1 and 2 follow the positions in this list and the statement's ORDER BY.
    d.grupos = {grupo("PODER", "NPODER", 0, 0), grupo("CODLO", "LOCAL", 2, 1), grupo("CFPRO", "NOME", 4, 2)};
    // Only the innermost group gets a short footer, which spaces each CFPRO block from the next.
    d.grupos.back().rodape.altura = 1;
    d.detalhe.altura = 3.8;
    d.detalhe.itens = {comFormato(c7(0, 0.2, 11, QStringLiteral("FICHA")), QStringLiteral("0000")),
                       c7(12.5, 0.2, 26, QStringLiteral("CATEC")), c7(39, 0.2, 125, QStringLiteral("CATEGORIA"))};
    valores(d.detalhe, 0.2, cs, quatro, 3, -1, false, true, false);
    d.sumario.altura = 7;
    d.sumario.itens = {linha(0.5, d.larguraUtil()), t7(39, 1.5, 60, QStringLiteral("TOTAL"), true)};
    valores(d.sumario, 1.5, cs, quatro, 3, -1, true, false);
    return d;
}

// --- Annexes VI and VII --------------------------------------------------------------------

ConsultaAnexo consultaExtra(const ReferenciaAnexo& r)
{
    // RAZAO_EXTRA is called with '%' in its first two arguments and the period's dates in the last
    // two, and the results are totalled per entity and extra account. CREDI is renamed CREDIT
    // here, while Annex VII keeps CREDI, so each layout must use its own statement's name.
    const QString sql = QStringLiteral(
        "SELECT A.EMPRESA, E.NOME, A.EXTRA, A.TITCO AS DESCRICAO, SUM(A.SALDO_INICIAL) AS SALDO_INICIAL, "
        "SUM(A.CREDI) AS CREDIT, SUM(A.DEBIT) AS DEBIT, SUM(A.SALDO) AS SALDO"
        " FROM RAZAO_EXTRA('%','%', :DTINI, :DTFIM) A"
        " INNER JOIN TABEMPRESA E ON A.EMPRESA = E.EMPRESA"
        " WHERE (NOT A.EXTRA IS NULL) ")
        + entidade(r, "E.EMPRESA") + QStringLiteral(
        " GROUP BY A.EMPRESA, E.NOME, A.EXTRA, A.TITCO"
        " ORDER BY A.EMPRESA, A.TITCO");
    return consultaNomeada(sql, valoresDe(r));
}

namespace {

std::vector<Coluna> colunasExtra(bool detalhado)
{
    // The detailed layout adds a date column and narrows the description, moving the first amount
    // from index 2 to index 3. The amount columns themselves keep the same x positions.
    if (!detalhado)
        return {{QStringLiteral("Ficha"), {}, 0, 14},
                {QStringLiteral("Descrição"), {}, 14.5, 133},
                {QStringLiteral("Saldo Balanço"), {}, 148, 34, true},
                {QStringLiteral("Receitas"), {}, 182.5, 34, true},
                {QStringLiteral("Pagamentos"), {}, 217, 34, true},
                {QStringLiteral("Saldo Final"), {}, 251.5, 32.8, true}};
    return {{QStringLiteral("Ficha"), {}, 0, 14},
            {QStringLiteral("Data Lanç"), {}, 14.5, 18},
            {QStringLiteral("Descrição"), {}, 33, 114.5},
            {QStringLiteral("Saldo Balanço"), {}, 148, 34, true},
            {QStringLiteral("Receitas"), {}, 182.5, 34, true},
            {QStringLiteral("Pagamentos"), {}, 217, 34, true},
            {QStringLiteral("Saldo Final"), {}, 251.5, 32.8, true}};
}

}  // namespace

Descricao descricaoExtra(const ReferenciaAnexo& r)
{
    Descricao d = base(r, 6, linhaExercicio(r));
    const std::vector<Coluna> cs = colunasExtra(false);
    titulos(d, cs);
    // CREDIT matches this annex's alias. Writing CREDI here would name a column this statement
    // does not return.
    const QStringList quatro{QStringLiteral("SALDO_INICIAL"), QStringLiteral("CREDIT"), QStringLiteral("DEBIT"),
                             QStringLiteral("SALDO")};
    Grupo empresa;
    empresa.campo = QStringLiteral("EMPRESA");
    empresa.totaisAntecipados = true;
    empresa.cabecalho.altura = 5;
    empresa.cabecalho.itens = {comFormato(c7(0, 0.8, 14, QStringLiteral("EMPRESA"), true), QStringLiteral("0000")),
                               c7(14.5, 0.8, 133, QStringLiteral("NOME"), true)};
    // Totals in the entity header, over group 0, for the four amounts starting at column 2.
    valores(empresa.cabecalho, 0.8, cs, quatro, 2, 0, true, false);
    empresa.rodape.altura = 1.5;
    d.grupos = {empresa};
    d.detalhe.altura = 3.8;
    d.detalhe.itens = {comFormato(c7(0, 0.2, 14, QStringLiteral("EXTRA")), QStringLiteral("0000")),
                       c7(14.5, 0.2, 133, QStringLiteral("DESCRICAO"))};
    valores(d.detalhe, 0.2, cs, quatro, 2, -1, false, false, false);
    d.sumario.altura = 7;
    d.sumario.itens = {linha(0.5, d.larguraUtil()), t7(14.5, 1.5, 60, QStringLiteral("TOTAL"), true)};
    valores(d.sumario, 1.5, cs, quatro, 2, -1, true, false);
    return d;
}

ConsultaAnexo consultaExtraDetalhes(const ReferenciaAnexo& r)
{
    // Rows are not grouped: each ledger line keeps its own date, name and amounts.
    const QString sql = QStringLiteral(
        "SELECT A.EMPRESA, E.NOME AS NEMPRESA, A.EXTRA, A.BALCO, A.TITCO, A.DTLAN, A.NOME, A.SALDO_INICIAL, A.CREDI, A.DEBIT, A.SALDO"
        " FROM RAZAO_EXTRA('%','%', :DTINI, :DTFIM) A"
        " INNER JOIN TABEMPRESA E ON A.EMPRESA = E.EMPRESA"
        " WHERE (NOT A.EXTRA IS NULL) ")
        // By entity first: the report breaks on the entity, then on the account.
        + entidade(r, "A.EMPRESA") + QStringLiteral(" ORDER BY A.EMPRESA, A.BALCO, A.DTLAN");
    return consultaNomeada(sql, valoresDe(r));
}

Descricao descricaoExtraDetalhes(const ReferenciaAnexo& r)
{
    Descricao d = base(r, 7, linhaExercicio(r));
    const std::vector<Coluna> cs = colunasExtra(true);
    titulos(d, cs);
    // CREDI here, unlike Annex VI, because this statement selects the column without renaming it.
    const QStringList quatro{QStringLiteral("SALDO_INICIAL"), QStringLiteral("CREDI"), QStringLiteral("DEBIT"),
                             QStringLiteral("SALDO")};
    Grupo empresa;
    empresa.campo = QStringLiteral("EMPRESA");
    empresa.totaisAntecipados = true;
    empresa.cabecalho.altura = 5;
    empresa.cabecalho.itens = {comFormato(c7(0, 0.8, 14, QStringLiteral("EMPRESA"), true), QStringLiteral("0000")),
                               c7(14.5, 0.8, 133, QStringLiteral("NEMPRESA"), true)};
    // Primeira is 3 because the date column comes before the amounts in the detailed layout.
    valores(empresa.cabecalho, 0.8, cs, quatro, 3, 0, true, false);
    Grupo conta;
    conta.campo = QStringLiteral("BALCO");
    conta.mantemJunto = true;
    conta.totaisAntecipados = true;
    conta.cabecalho.altura = 4.5;
    conta.cabecalho.itens = {c7(3, 0.5, 11, QStringLiteral("BALCO"), true), c7(14.5, 0.5, 133, QStringLiteral("TITCO"), true)};
    // Group index 1 is the account inside the entity, matching the order of d.grupos below and the
    // statement's ORDER BY.
    valores(conta.cabecalho, 0.5, cs, quatro, 3, 1, true, false);
    conta.rodape.altura = 1.5;
    d.grupos = {empresa, conta};
    d.detalhe.altura = 3.8;
    d.detalhe.itens = {comFormato(c7(0, 0.2, 14, QStringLiteral("EXTRA")), QStringLiteral("0000")),
                       comFormato(c7(14.5, 0.2, 18, QStringLiteral("DTLAN")), QStringLiteral("dd/mm/yyyy")),
                       c7(33, 0.2, 114.5, QStringLiteral("NOME"))};
    valores(d.detalhe, 0.2, cs, quatro, 3, -1, false, false, false);
    d.sumario.altura = 7;
    d.sumario.itens = {linha(0.5, d.larguraUtil()), t7(33, 1.5, 60, QStringLiteral("TOTAL"), true)};
    valores(d.sumario, 1.5, cs, quatro, 3, -1, true, false);
    return d;
}

}  // namespace virer::relatorios

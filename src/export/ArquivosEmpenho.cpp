// Files 15 to 17: commitments, commitment reversals, liquidations.

#include "export/Arquivos.h"

#include "export/ConsultaComum.h"
#include "export/Primitivas.h"
#include "export/RegrasDespesa.h"
#include "export/RegrasLicitacao.h"

namespace virer::exporta {

namespace {

// The four-digit field "ano de DATAE" takes the last four characters of the text DataTxt gives for
// the commitment date.
QString anoDe(const QDate& data)
{
    return DataTxt(data).right(4);
}

// The field widths add up to 624, the record length passed first: 6+4+5+2+3+4+4+6 for the budget
// part, then 1+1+2+2+2 for the expense class, 2+9 for the procurement, and so on through the two
// 255-character descriptions. A changed width has to keep that total.
Layout layoutEmpenhos()
{
    return Layout(624, {
        digitos("UnidadeGestora", 6),
        digitos("ano de DATAE", 4),
        {"UNIDADE", 5, Formato::Codigo},
        {"FUNCAO", 2, Formato::Codigo},
        {"SUBFUNCAO", 3, Formato::Codigo},
        {"PROGRAMA", 4, Formato::Codigo},
        {"PROJATIV", 4, Formato::Codigo},
        digitos("UnidadeGestora", 6),
        {"CATEGORIA", 1, Formato::Codigo},
        {"GRUPO", 1, Formato::Codigo},
        {"MODALIDADE", 2, Formato::Codigo},
        {"ELEMENTO", 2, Formato::Codigo},
        digitos("subelemento", 2),
        codigos("modalidade da licitacao", 2, kModalidades),
        digitos("numero da licitacao", 9),
        {"NEMPG", 7, Formato::Codigo},
        codigos("tipo de empenho", 1, "1 2 3"),
        {"DATAE", 8, Formato::Data},
        {"VADEM", 16, Formato::Valor},
        {"descricao 1", 255, Formato::Texto},
        {"descricao 2", 255, Formato::Texto},
        digitos("documento do credor", 14),
        codigos("tipo de objeto", 1, "1 3 4 6 7"),
        digitos("zeros", 8),
        digitos("UnidadeGestora", 6),
    }, Registro{"EMPENHOS", "EMPENHO: {#NEMPG}", "MODULO CONTAS, NO EMPENHO"});
}

// Only commitments with a positive VADEM from allotments with EXTRA = 'N' are written, sorted by
// NEMPG. The LEFT JOINs keep a commitment that has no work or no unit. Such a commitment gets a
// null UNIDADE rather than being dropped.
void geraEmpenhos(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara(
        "SELECT T.CODAUDESP AS UNIDADE, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA, B.PROJATIV, "
        "A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, A.DESDOBRO, "
        "A.LICIT, A.NUMLIC, A.NEMPG, A.TPEM, A.DATAE, A.VADEM, "
        "C.INSMF, A.PRODU, O.NUMERO, O.ANO, C.CODIF "
        "FROM DESPES A "
        "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
        "INNER JOIN DESFOR C ON C.CODIF = A.CODIF "
        "LEFT JOIN CADOBRA O ON O.SEQUENCIAL = A.CODOBRA "
        "LEFT JOIN TABUNIDADE T ON T.CODLO = B.CODLO "
        "WHERE A.VADEM > 0 AND B.EXTRA = 'N'" + ctx.filtroEmpresa("B") + " "
        "AND (A.DATAE >= ? AND A.DATAE <= ?) "
        "ORDER BY A.NEMPG");
    // Binds the period to the two placeholders of the DATAE range.
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        const QString codif = q.campo("CODIF").texto().trimmed();
        const QString insmf = q.campo("INSMF").texto();
        const QString grupo = q.campo("GRUPO").texto();
        const QString elemento = q.campo("ELEMENTO").texto();
        const QString numlic = q.campo("NUMLIC").texto();
        const QDate datae = q.campo("DATAE").data();

        // Logging a creditor with no document does not skip the commitment. The line is still
        // written below with whatever documentoCredor makes of INSMF and CODIF.
        if (credorSemDocumento(insmf))
            a.erro(QStringLiteral("EMPENHOS"), codif, QStringLiteral("CPF/CNPJ DO CREDOR INVALIDO"),
                   QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES"));

        // A procurement number without its year is completed with the exercise year and
        // logged once per number, so the clerk corrects the commitments that carry it.
        const NumeroLicitacao licitacao = numeroLicitacao(numlic, ctx.mexer);
        if (!licitacao.completo())
            a.erro(QStringLiteral("EMPENHOS"), QStringLiteral("LICITACAO: ") + numlic.trimmed(), licitacao.problema,
                   QStringLiteral("CORRIJA NO MODULO CONTAS O NUMERO DA LICITACAO DOS EMPENHOS, "
                                  "NO FORMATO NUMERO/ANO (EX.: 12/2012)"));

        // PRODU is split by descricaoEmpenho into the two 255-character description fields of the
        // layout.
        const DescricaoEmpenho descricao = descricaoEmpenho(q.campo("PRODU").texto());
        // The values follow the layout's field order one for one. The sub-element is derived from
        // ELEMENTO and DESDOBRO, and the object type from GRUPO and ELEMENTO. The literal eight
        // zeros fill the 8-digit "zeros" field.
        a.escreve({ctx.unidadeGestora, anoDe(datae), q.campo("UNIDADE").texto(), q.campo("FUNCAO").texto(),
                   q.campo("SUBFUNCAO").texto(), q.campo("PROGRAMA").texto(), q.campo("PROJATIV").texto(),
                   ctx.unidadeGestora, q.campo("CATEGORIA").texto(), grupo, q.campo("MODALIDADE").texto(),
                   elemento, subElemento(elemento, q.campo("DESDOBRO").texto()),
                   modalidadeLicitacao(q.campo("LICIT").texto()), licitacao.texto, q.campo("NEMPG").texto(),
                   tipoEmpenho(q.campo("TPEM").texto()), datae, quantia(q.campo("VADEM")), descricao.parte1,
                   descricao.parte2, documentoCredor(insmf, codif), tipoObjeto(grupo, elemento),
                   QStringLiteral("00000000"), ctx.unidadeGestora});
    }
}

// The widths 6+4+5+7+7+8+16+120+1+6 make up the record length of 180.
Layout layoutEstornos()
{
    return Layout(180, {
        digitos("UnidadeGestora", 6),
        digitos("mexer", 4),
        {"UNIDADE", 5, Formato::Codigo},
        {"NUMEST", 7, Formato::Codigo},
        {"NEMPG", 7, Formato::Codigo},
        {"DATAE", 8, Formato::Data},
        {"VADEM", 16, Formato::Valor},
        {"descricao", 120, Formato::Texto},
        codigos("liquidado", 1, "S N"),
        digitos("UnidadeGestora", 6),
    }, Registro{"ESTORNO", "EMPENHO: {#NEMPG}", "MODULO CONTAS, NO ESTORNO DO EMPENHO"});
}

// Reversals are DESPES rows with a negative VADEM. NUMEST comes from a subquery: it is the NEMPG
// of the row whose PKEMP equals this row's PKEMPA, or null when no row matches.
void geraEstornos(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // With soCredoresComCpfCnpj set, reversals whose creditor has a null or empty INSMF are left
    // out of the file. No error is logged for them.
    const QString validar = ctx.opcoes.soCredoresComCpfCnpj
        ? QStringLiteral(" AND ((NOT C.INSMF IS NULL) AND (C.INSMF <> ''))") : QString();
    db::Consulta q = a.prepara(
        "SELECT T.CODAUDESP AS UNIDADE, "
        "(SELECT D.NEMPG FROM DESPES D WHERE D.PKEMP = A.PKEMPA) AS NUMEST, "
        "A.NEMPG, A.DATAE, A.VADEM, A.PRODU, A.DTLIQ "
        "FROM DESPES A "
        "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
        "INNER JOIN DESFOR C ON C.CODIF = A.CODIF "
        "LEFT JOIN TABUNIDADE T ON T.CODLO = B.CODLO "
        "WHERE A.VADEM < 0 AND B.EXTRA = 'N'" + ctx.filtroEmpresa("B") + " "
        "AND (A.DATAE >= ? AND A.DATAE <= ?)" + validar);
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        // Line breaks are removed before LimpaTexto. The result is cut to 120 characters, the
        // width of the description field.
        QString descricao = LimpaTexto(TiraEnter(q.campo("PRODU").texto())).left(120);
        if (descricao.isEmpty())
            descricao = QStringLiteral("NAO INFORMADO");
        // The one-character "liquidado" field is "S" only when DTLIQ holds a valid date, and "N"
        // otherwise, including when it is null.
        a.escreve({ctx.unidadeGestora, ctx.mexer, q.campo("UNIDADE").texto(), q.campo("NUMEST").texto(),
                   q.campo("NEMPG").texto(), q.campo("DATAE").data(), quantia(q.campo("VADEM")), descricao,
                   DataValida(q.campo("DTLIQ").data()) ? QStringLiteral("S") : QStringLiteral("N"),
                   ctx.unidadeGestora});
    }
}

// The fixed fields 6+4+5+7+7+8+15+12+16+6 take 86 of the 94 characters. That leaves 8 for the
// invoice date.
Layout layoutLiquidacoes()
{
    return Layout(94, {
        digitos("UnidadeGestora", 6),
        digitos("mexer", 4),
        {"UNIDADE", 5, Formato::Codigo},
        {"NEMPG", 7, Formato::Codigo},
        {"NUMSUB", 7, Formato::Codigo},
        {"DATAE", 8, Formato::Data},
        opcional(digitos("numero da nota", 15)),
        {"serie da nota", 12, Formato::Texto},
        opcional(dataTexto("data da nota")),
        {"VADEM", 16, Formato::Valor},
        digitos("UnidadeGestora", 6),
    }, Registro{"LIQUIDACAO", "EMPENHO: {#NEMPG} SUB: {#NUMSUB}",
                "MODULO CONTAS, NA LIQUIDACAO DO EMPENHO (NOTA FISCAL)"});
}

// Liquidation rows are summed per unit, commitment, NUMSUB, date and invoice, so several VIEWLIQ
// rows can become one line. "OR B.BALCO IS NULL" is needed because NOT LIKE on a null BALCO is
// unknown in SQL and would drop the row. The LEFT JOIN on NOTA keeps liquidations that have no
// invoice; their NOTA, SERIE and DTLAN are null.
void geraLiquidacoes(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara(
        "SELECT DISTINCT T.CODAUDESP AS UNIDADE, "
        "P.NEMPG, A.NUMSUB, A.DATAE, N.NOTA, N.SERIE, N.DTLAN, "
        "SUM(A.VADEM) AS VADEM FROM VIEWLIQ A "
        "INNER JOIN DESPES P ON P.PKEMP = A.PKEMP "
        "INNER JOIN DESDIS B ON B.FICHA = P.FICHA "
        "INNER JOIN DESFOR C ON C.CODIF = P.CODIF "
        "LEFT JOIN TABUNIDADE T ON T.CODLO = B.CODLO "
        "LEFT JOIN NOTA N ON N.PKEMP = A.PKEMP AND N.NUMSUB = A.NUMSUB "
        "WHERE (A.DATAE >= ? AND A.DATAE <= ?) "
        "AND (B.EXTRA = 'N') "
        "AND (NOT B.BALCO LIKE '3211%' OR B.BALCO IS NULL) "
        "AND (A.VADEM > 0)" + ctx.filtroEmpresa("B") + " "
        "GROUP BY T.CODAUDESP, P.NEMPG, A.NUMSUB, A.DATAE, N.NOTA, N.SERIE, N.DTLAN");
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        // notaFiscal turns the invoice number, series and date into the three values for the
        // number, series and date fields.
        const NotaFiscal nota = notaFiscal(q.campo("NOTA").texto(), q.campo("SERIE").texto(), q.campo("DTLAN").data());
        a.escreve({ctx.unidadeGestora, ctx.mexer, q.campo("UNIDADE").texto(), q.campo("NEMPG").texto(),
                   q.campo("NUMSUB").texto(), q.campo("DATAE").data(), nota.numero, nota.serie, nota.data,
                   quantia(q.campo("VADEM")), ctx.unidadeGestora});
    }
}

}  // namespace

// Each entry pairs a file number with its layout and its generator.
std::vector<ParteArquivo> arquivosEmpenho()
{
    return {
        {15, layoutEmpenhos(), geraEmpenhos},
        {16, layoutEstornos(), geraEstornos},
        {17, layoutLiquidacoes(), geraLiquidacoes},
    };
}

}  // namespace virer::exporta

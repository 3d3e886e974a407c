// Files 15 to 17: commitments, commitment reversals, liquidations.

#include "export/Arquivos.h"

#include "export/ConsultaComum.h"
#include "export/Primitivas.h"
#include "export/RegrasDespesa.h"
#include "export/RegrasLicitacao.h"

namespace virer::exporta {

namespace {

using F = Formato;

QString anoDe(const QDate& data)
{
    return DataTxt(data).right(4);
}

void empenhos(Arquivo& a)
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
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        const QString codif = q.campo("CODIF").texto().trimmed();
        const QString insmf = q.campo("INSMF").texto();
        const QString grupo = q.campo("GRUPO").texto();
        const QString elemento = q.campo("ELEMENTO").texto();
        const QString numlic = q.campo("NUMLIC").texto();
        const QDate datae = q.campo("DATAE").data();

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

        const DescricaoEmpenho descricao = descricaoEmpenho(q.campo("PRODU").texto());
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

void estornos(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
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
        QString descricao = LimpaTexto(TiraEnter(q.campo("PRODU").texto())).left(120);
        if (descricao.isEmpty())
            descricao = QStringLiteral("NAO INFORMADO");
        a.escreve({ctx.unidadeGestora, ctx.mexer, q.campo("UNIDADE").texto(), q.campo("NUMEST").texto(),
                   q.campo("NEMPG").texto(), q.campo("DATAE").data(), quantia(q.campo("VADEM")), descricao,
                   DataValida(q.campo("DTLIQ").data()) ? QStringLiteral("S") : QStringLiteral("N"),
                   ctx.unidadeGestora});
    }
}

void liquidacoes(Arquivo& a)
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
        const NotaFiscal nota = notaFiscal(q.campo("NOTA").texto(), q.campo("SERIE").texto(), q.campo("DTLAN").data());
        a.escreve({ctx.unidadeGestora, ctx.mexer, q.campo("UNIDADE").texto(), q.campo("NEMPG").texto(),
                   q.campo("NUMSUB").texto(), q.campo("DATAE").data(), nota.numero, nota.serie, nota.data,
                   quantia(q.campo("VADEM")), ctx.unidadeGestora});
    }
}

}  // namespace

std::vector<ParteArquivo> arquivosEmpenho()
{
    return {
        {15,
         Layout(624, {{"UnidadeGestora", 6, F::Texto},
                      {"ano de DATAE", 4, F::Texto},
                      {"UNIDADE", 5, F::Codigo},
                      {"FUNCAO", 2, F::Codigo},
                      {"SUBFUNCAO", 3, F::Codigo},
                      {"PROGRAMA", 4, F::Codigo},
                      {"PROJATIV", 4, F::Codigo},
                      {"UnidadeGestora", 6, F::Texto},
                      {"CATEGORIA", 1, F::Codigo},
                      {"GRUPO", 1, F::Codigo},
                      {"MODALIDADE", 2, F::Codigo},
                      {"ELEMENTO", 2, F::Codigo},
                      {"subelemento", 2, F::Texto},
                      {"modalidade da licitacao", 2, F::Texto},
                      {"numero da licitacao", 9, F::Texto},
                      {"NEMPG", 7, F::Codigo},
                      {"tipo de empenho", 1, F::Texto},
                      {"DATAE", 8, F::Data},
                      {"VADEM", 16, F::Valor},
                      {"descricao 1", 255, F::Texto},
                      {"descricao 2", 255, F::Texto},
                      {"documento do credor", 14, F::Texto},
                      {"tipo de objeto", 1, F::Texto},
                      {"zeros", 8, F::Texto},
                      {"UnidadeGestora", 6, F::Texto}}),
         empenhos},
        {16,
         Layout(180, {{"UnidadeGestora", 6, F::Texto},
                      {"mexer", 4, F::Texto},
                      {"UNIDADE", 5, F::Codigo},
                      {"NUMEST", 7, F::Codigo},
                      {"NEMPG", 7, F::Codigo},
                      {"DATAE", 8, F::Data},
                      {"VADEM", 16, F::Valor},
                      {"descricao", 120, F::Texto},
                      {"liquidado", 1, F::Texto},
                      {"UnidadeGestora", 6, F::Texto}}),
         estornos},
        {17,
         Layout(94, {{"UnidadeGestora", 6, F::Texto},
                     {"mexer", 4, F::Texto},
                     {"UNIDADE", 5, F::Codigo},
                     {"NEMPG", 7, F::Codigo},
                     {"NUMSUB", 7, F::Codigo},
                     {"DATAE", 8, F::Data},
                     {"numero da nota", 15, F::Texto},
                     {"serie da nota", 12, F::Texto},
                     {"data da nota", 8, F::Texto},
                     {"VADEM", 16, F::Valor},
                     {"UnidadeGestora", 6, F::Texto}}),
         liquidacoes},
    };
}

}  // namespace virer::exporta

// Files 42 to 44: contracts, contract amendments and suppliers.

#include "export/Arquivos.h"

#include "export/ConsultaComum.h"
#include "export/LicitacaoComum.h"
#include "export/Primitivas.h"
#include "export/RegrasDespesa.h"
#include "export/RegrasLicitacao.h"

namespace virer::exporta {

namespace {

using licitacao::numeroLicitacaoSuite;

// The court's contract number: the first four characters of CODIGO zero-filled to five,
// then the exercise year. Amendments build theirs differently (see aditivos), so a code of
// five or more characters reads differently in the two files.
QString numeroContrato(const QString& codigo, const QString& mexer)
{
    return NumeroZeros(codigo.left(4), 5) + mexer;
}

Layout layoutContratos()
{
    return Layout(278, {
        digitos("UnidadeGestora", 6),
        digitos("numero do contrato", 9),
        {"DTASSI", 8, Formato::Data},
        {"VIGENI", 8, Formato::Data},
        {"INSMF", 14, Formato::Codigo},
        digitos("numero da licitacao", 9),
        codigos("modalidade", 2, kModalidades),
        {"VALCON", 16, Formato::Valor},
        {"OBJETO", 200, Formato::Limpo},
        digitos("UnidadeGestora", 6),
    }, Registro{"CONTRATOS", "CONTRATO: {numero do contrato}",
                "MODULO DE COMPRAS E LICITACOES, CADASTRO DE CONTRATOS"});
}

void geraContratos(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // The contract's procurement always comes from the suite's CADLIC, whatever LICITACAO says.
    // As first written the statement also joined each contract's commitments, which no column
    // reads and DISTINCT folds away again; without an index on DESPES.CONTRATO that join read
    // every commitment once per contract (25 s of the year at the capital's size, for 198 lines).
    db::Consulta q = a.prepara(
        ctx.consultasPorLinha
            ? QStringLiteral("SELECT DISTINCT  A.CODIGO, A.DTASSI, A.VIGENI, B.INSMF, D.NUMLIC, D.LICIT,  A.VALCON, A.OBJETO  "
                             "FROM CONTRATOS A  INNER JOIN DESFOR B ON B.CODIF = A.CODIF  "
                             "LEFT JOIN DESPES C ON C.CONTRATO = A.CODIGO  LEFT JOIN CADLIC D ON D.NUMLIC = A.NPROLI  "
                             "WHERE  A.DTASSI >= ? AND A.DTASSI <= ?")
            : QStringLiteral("SELECT DISTINCT A.CODIGO, A.DTASSI, A.VIGENI, B.INSMF, D.NUMLIC, D.LICIT, A.VALCON, A.OBJETO "
                             "FROM CONTRATOS A INNER JOIN DESFOR B ON B.CODIF = A.CODIF "
                             "LEFT JOIN CADLIC D ON D.NUMLIC = A.NPROLI "
                             "WHERE A.DTASSI >= ? AND A.DTASSI <= ?"));
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        const QString codigo = q.campo("CODIGO").texto();
        const db::Valor valcon = q.campo("VALCON");
        if (valcon.nulo())
            a.erro(QStringLiteral("VALOR DO CONTRATO"), QStringLiteral("CONTRATO: ") + codigo.trimmed(),
                   QStringLiteral("VALOR DO CONTRATO NAO INFORMADO"),
                   QStringLiteral("INFORME O VALOR DO CONTRATO NO MODULO DE COMPRAS E LICITACOES, CADASTRO DE CONTRATOS"));
        // A contract without procurement has no NUMLIC: "000000000" and the modality "09".
        a.escreve({ctx.unidadeGestora, numeroContrato(codigo, ctx.mexer), q.campo("DTASSI").data(),
                   q.campo("VIGENI").data(), q.campo("INSMF").texto(),
                   numeroLicitacaoSuite(a, q.campo("NUMLIC").texto()), modalidadeLicitacao(q.campo("LICIT").texto()),
                   quantia(valcon), q.campo("OBJETO").texto(), ctx.unidadeGestora});
    }
}

Layout layoutAditivos()
{
    return Layout(261, {
        digitos("UnidadeGestora", 6),
        {"CONTRATO e exercicio", 9, Formato::Codigo},
        {"TERMO e exercicio", 8, Formato::Codigo},
        {"DTLAN", 8, Formato::Data},
        {"DESCRICAO", 200, Formato::Limpo},
        {"VALOR", 16, Formato::Valor},
        {"DATAENCERRAMENTO", 8, Formato::Data},
        digitos("UnidadeGestora", 6),
    }, Registro{"ADITIVOS", "CONTRATO: {#CONTRATO e exercicio} TERMO: {#TERMO e exercicio}",
                "MODULO DE COMPRAS E LICITACOES, CADASTRO DE CONTRATOS"});
}

void geraAditivos(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara(
        "SELECT DISTINCT  AD.CONTRATO, AD.TERMO, AD.DTLAN, AD.DATAENCERRAMENTO,  AD.DESCRICAO, AD.VALOR  "
        "FROM CONTRATOSADITAMENTO AD  INNER JOIN CONTRATOS CO ON CO.CODIGO = AD.CONTRATO  "
        "WHERE  AD.DTLAN >= ? AND AD.DTLAN <= ?");
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        // An amendment of term only carries no amount: zero, which is what it changes.
        a.escreve({ctx.unidadeGestora, q.campo("CONTRATO").texto() + ctx.mexer, q.campo("TERMO").texto() + ctx.mexer,
                   q.campo("DTLAN").data(), q.campo("DESCRICAO").texto(), quantia(q.campo("VALOR")),
                   q.campo("DATAENCERRAMENTO").data(), ctx.unidadeGestora});
    }
}

// Person type by the length of INSMF as stored: a formatted CPF has 14 characters,
// a formatted CNPJ 18; anything else is "4".
QString tipoPessoa(const QString& insmf)
{
    if (insmf.size() == 14)
        return QStringLiteral("1");
    if (insmf.size() == 18)
        return QStringLiteral("2");
    return QStringLiteral("4");
}

Layout layoutFornecedores()
{
    return Layout(107, {
        digitos("UnidadeGestora", 6),
        digitos("documento do credor", 14),
        {"NOME", 80, Formato::Limpo},
        codigos("tipo de pessoa", 1, "1 2 4"),
        digitos("UnidadeGestora", 6),
    }, Registro{"FORNECEDORES", "{documento do credor}", "MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES"});
}

void geraFornecedores(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // "Não Exportar Fornecedor": the file stays empty with its status "1".
    if (ctx.opcoes.semFornecedores)
        return;

    // Suppliers with commitments up to the end of the period, and the participants of the
    // register's procurements homologated in it (matched by the exact CPF/CNPJ text).
    db::Consulta q = a.prepara(
        "SELECT DISTINCT A.INSMF, A.NOME, A.CODIF   FROM DESFOR A  INNER JOIN DESPES E ON E.CODIF = A.CODIF  "
        "INNER JOIN DESDIS D ON D.FICHA = E.FICHA  WHERE     E.DATAE <= ? "
        + ctx.filtroEmpresa("D")
        + " UNION "
          "SELECT DISTINCT A.INSMF, A.NOME, A.CODIF        FROM DESFOR A        "
          "INNER JOIN TCEPI_PARTICIPANTES P ON P.DOCUMENTO = A.INSMF        "
          "INNER JOIN TCEPI_LICIT L ON P.EMPRESA = L.EMPRESA AND P.NUMERO = L.NUMERO AND P.MODALIDADE = L.MODALIDADE"
          "        WHERE           (L.DATAHOMO >= ? AND L.DATAHOMO <= ?) "
        + ctx.filtroEmpresa("P") + " GROUP BY 1,2,3");
    q.define(0, ctx.fim);
    definePeriodo(q, ctx, 1);
    q.abre();

    const QString solucao = QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES");
    const QString tipo = QStringLiteral("FORNECEDORES");
    while (a.proxima(q)) {
        const QString insmf = q.campo("INSMF").texto();
        const QString nome = q.campo("NOME").texto();
        const QString codif = q.campo("CODIF").texto();

        // The first check that applies is logged; the supplier is written all the same.
        if (SoNumeros(insmf).isEmpty())
            a.erro(42, tipo, codif, QStringLiteral("CPF/CNPJ DO FORNECEDOR INVALIDO"), solucao);
        else if (nome.trimmed().isEmpty())
            a.erro(42, tipo, codif, QStringLiteral("NOME DO FORNECEDOR INVALIDO"), solucao);
        else if (insmf.size() < 14)
            a.erro(42, tipo, codif, QStringLiteral("CPF/CNPJ DO FORNECEDOR INVALIDO"), solucao);

        a.escreve({ctx.unidadeGestora, documentoCredor(insmf, codif), nome, tipoPessoa(insmf), ctx.unidadeGestora});
    }
}

}  // namespace

std::vector<ParteArquivo> arquivosContratos()
{
    return {
        {42, layoutContratos(), geraContratos},
        {43, layoutAditivos(), geraAditivos},
        {44, layoutFornecedores(), geraFornecedores},
    };
}

}  // namespace virer::exporta

// Files 39 to 41: procurements homologated in the period, their participants and proposals.
// Two sources: this module's procurement register when LICITACAO is "1", otherwise the
// suite's own procurement tables. The lines are the same either way.

#include "export/Arquivos.h"

#include "export/ConsultaComum.h"
#include "export/LicitacaoComum.h"
#include "export/Primitivas.h"
#include "export/RegrasLicitacao.h"

namespace virer::exporta {

namespace {

using licitacao::numeroLicitacaoSuite;

// Exactly 29 characters, the width of the "zeros" field in the proposals layout. Both proposal
// sources write it.
const QString kVinteENoveZeros = QStringLiteral("00000000000000000000000000000");

// Only the exact text "1" selects the register. Any other value, empty included, sends generation
// to the suite's tables.
bool usaCadastro(const ContextoGeracao& ctx)
{
    return ctx.licitacao == QLatin1String("1");
}

// The fix shown to the clerk for errors found in the register source.
const QString kSolucaoCadastro =
    QStringLiteral("INFORME NESSE MÓDULO NO MENU \"CASDASTRO DE LICITAÇÕES PARA PRESTAÇÃO DE CONTAS VIR-ER\"");
// The fix shown for a missing procurement amount in the suite source.
const QString kSolucaoSuite = QStringLiteral("INFORME O VALOR DA LICITACAO NO MODULO DE COMPRAS E LICITACOES");
// One layout serves both sources, so the self-check names both places.
constexpr const char* kLugarLicitacao =
    "MODULO DE COMPRAS E LICITACOES, OU NESSE MÓDULO NO MENU \"CASDASTRO DE LICITAÇÕES PARA PRESTAÇÃO DE CONTAS "
    "VIR-ER\" QUANDO O PARAMETRO LICITACAO FOR 1";

// ---- register source ----
// Each layout sits above the register's code; the suite's code below fills the same one.

Layout layoutLicitacoes()
{
    // 6+9+2+8+3+1+16+120+6 = 171, the record length.
    return Layout(171, {
        digitos("UnidadeGestora", 6),
        digitos("numero da licitacao", 9),
        {"modalidade", 2, Formato::Texto},
        {"data de homologacao", 8, Formato::Data},
        {"propostas", 3, Formato::Codigo},
        {"tipo de objeto", 1, Formato::Texto},
        {"valor", 16, Formato::Valor},
        {"descricao", 120, Formato::Limpo},
        digitos("UnidadeGestora", 6),
    }, Registro{"LICITACAO", "LICITACAO: {numero da licitacao}", kLugarLicitacao});
}

// The register's procurements are selected by homologation date DATAHOMO. NUMERO is reduced to its
// digits by SoNumeros before being written.
void licitacoesCadastro(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara("SELECT * FROM TCEPI_LICIT  WHERE  (DATAHOMO >= ? AND DATAHOMO <= ?) "
                               + ctx.filtroEmpresa(QString()));
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        const QString numero = q.campo("NUMERO").texto();
        const db::Valor valor = q.campo("VALOR");
        // Nothing in the register requires the amount: sent as zero, and the clerk is told.
        if (valor.nulo())
            a.erro(QStringLiteral("VALOR DA LICITACAO"), QStringLiteral("LICITACAO: ") + numero,
                   QStringLiteral("VALOR DA LICITACAO NAO INFORMADO"), kSolucaoCadastro);
        a.escreve({ctx.unidadeGestora, SoNumeros(numero), q.campo("MODALIDADE").texto(), q.campo("DATAHOMO").data(),
                   q.campo("PROPOSTA").texto(), q.campo("TIPO").texto(), quantia(valor), q.campo("DESCRICAO").texto(),
                   ctx.unidadeGestora});
    }
}

// 6+9+2+14+6 = 37, the record length.
Layout layoutParticipantes()
{
    return Layout(37, {
        digitos("UnidadeGestora", 6),
        digitos("numero da licitacao", 9),
        {"modalidade", 2, Formato::Texto},
        {"documento", 14, Formato::Codigo},
        digitos("UnidadeGestora", 6),
    }, Registro{"PARTICIPANTES", "LICITACAO: {numero da licitacao} DOCUMENTO: {documento}", kLugarLicitacao});
}

// Participants are tied to their procurement by company, number and modality. Only participants of
// procurements homologated in the period are read.
void participantesCadastro(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara(
        "SELECT P.* FROM TCEPI_PARTICIPANTES P  INNER JOIN TCEPI_LICIT L ON P.EMPRESA = L.EMPRESA AND "
        "P.NUMERO = L.NUMERO AND P.MODALIDADE = L.MODALIDADE  WHERE  (L.DATAHOMO >= ? AND L.DATAHOMO <= ?) "
        + ctx.filtroEmpresa(QStringLiteral("P")));
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        a.escreve({ctx.unidadeGestora, SoNumeros(q.campo("NUMERO").texto()), q.campo("MODALIDADE").texto(),
                   q.campo("DOCUMENTO").texto(), ctx.unidadeGestora});
    }
}

// 6+9+2+14+29+16+1+6 = 83, the record length.
Layout layoutPropostas()
{
    return Layout(83, {
        digitos("UnidadeGestora", 6),
        digitos("numero da licitacao", 9),
        {"modalidade", 2, Formato::Texto},
        {"documento", 14, Formato::Codigo},
        digitos("zeros", 29),
        {"valor", 16, Formato::Valor},
        {"situacao", 1, Formato::Texto},
        digitos("UnidadeGestora", 6),
    }, Registro{"PROPOSTAS", "LICITACAO: {numero da licitacao} DOCUMENTO: {documento}", kLugarLicitacao});
}

// Proposals are tied to their procurement by the same three-column join as the participants and
// filtered by the same homologation dates. This keeps files 40 and 41 consistent with file 39.
void propostasCadastro(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara(
        "SELECT P.* FROM TCEPI_PROPOSTA P  INNER JOIN TCEPI_LICIT L ON P.EMPRESA = L.EMPRESA AND "
        "P.NUMERO = L.NUMERO AND P.MODALIDADE = L.MODALIDADE  WHERE  (L.DATAHOMO >= ? AND L.DATAHOMO <= ?) "
        + ctx.filtroEmpresa(QStringLiteral("P")));
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        const QString numero = q.campo("NUMERO").texto();
        const QString documento = q.campo("DOCUMENTO").texto();
        const db::Valor valor = q.campo("VALOR");
        // The proposals window opens a row for every participant with the amount still empty;
        // one left so is sent as zero and reported.
        if (valor.nulo())
            a.erro(QStringLiteral("VALOR DA PROPOSTA"),
                   QStringLiteral("LICITACAO: ") + numero + QStringLiteral(" DOCUMENTO: ") + documento,
                   QStringLiteral("VALOR DA PROPOSTA NAO INFORMADO"), kSolucaoCadastro);
        // kVinteENoveZeros fills the 29-digit zeros field between the document and the amount.
        a.escreve({ctx.unidadeGestora, SoNumeros(numero), q.campo("MODALIDADE").texto(), documento, kVinteENoveZeros,
                   quantia(valor), q.campo("SITUACAO").texto(), ctx.unidadeGestora});
    }
}

// ---- suite source ----

void licitacoesSuite(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // The suite source filters CADLIC on DATAE, not on the homologation date DTHOM that it writes.
    // PROPOSTAS counts the PROLIC rows that share the NUMLIC, and is 0 when there are none.
    db::Consulta q = a.prepara(
        "SELECT A.NUMLIC, A.LICIT, A.DTHOM, A.VALOR, A.DISCR, "
        "(SELECT COUNT(*) FROM PROLIC B WHERE B.NUMLIC = A.NUMLIC) AS PROPOSTAS  "
        "FROM CADLIC A  WHERE A.DATAE >= ? AND A.DATAE <= ?");
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        const QString numlic = q.campo("NUMLIC").texto();
        const QString licit = q.campo("LICIT").texto();
        const QString numero = numeroLicitacaoSuite(a, numlic);
        const QString modalidade = modalidadeLicitacao(licit);
        // The substring test is case-sensitive. A LICIT containing "Obra" gives object type "0",
        // while "OBRA" in capitals gives "1".
        const QString tipoObjeto = licit.contains(QLatin1String("Obra"), Qt::CaseSensitive) ? QStringLiteral("0")
                                                                                             : QStringLiteral("1");
        const db::Valor valor = q.campo("VALOR");
        if (valor.nulo())
            a.erro(QStringLiteral("VALOR DA LICITACAO"), QStringLiteral("LICITACAO: ") + numlic.trimmed(),
                   QStringLiteral("VALOR DA LICITACAO NAO INFORMADO"), kSolucaoSuite);
        a.escreve({ctx.unidadeGestora, numero, modalidade, q.campo("DTHOM").data(), q.campo("PROPOSTAS").texto(),
                   tipoObjeto, quantia(valor), q.campo("DISCR").texto(), ctx.unidadeGestora});
    }
}

// One line is written per PROLIC row of the procurements in the period. Because of the LEFT JOIN,
// a participant with no matching DESFOR row is still written, with a null INSMF.
void participantesSuite(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara(
        "SELECT A.NUMLIC, B.LICIT, C.INSMF  FROM PROLIC A  INNER JOIN CADLIC B ON B.NUMLIC = A.NUMLIC  "
        "LEFT JOIN DESFOR C ON C.CODIF = A.CODIF  WHERE B.DATAE >= ? AND B.DATAE <= ?");
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        a.escreve({ctx.unidadeGestora, numeroLicitacaoSuite(a, q.campo("NUMLIC").texto()),
                   modalidadeLicitacao(q.campo("LICIT").texto()), q.campo("INSMF").texto(), ctx.unidadeGestora});
    }
}

void propostasSuite(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // Item unit values are summed per procurement, modality and supplier document, and COALESCE
    // counts a null VAUN1 as zero. Items whose CODIF has no DESFOR row are dropped by the inner
    // join. The situation field is always written as "0".
    db::Consulta q = a.prepara(
        "SELECT  CADPRO.NUMLIC, CADLIC.LICIT, DESFOR.INSMF,  sum(COALESCE(CADPRO.VAUN1,0)) AS VAUN1  "
        "FROM CADPRO  INNER JOIN CADLIC ON CADLIC.NUMLIC = CADPRO.NUMLIC  "
        "INNER JOIN DESFOR ON DESFOR.CODIF=CADPRO.CODIF  "
        "WHERE    CADLIC.DATAE >= ? AND CADLIC.DATAE <= ? GROUP BY  CADPRO.NUMLIC,CADLIC.LICIT, DESFOR.INSMF ");
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        a.escreve({ctx.unidadeGestora, numeroLicitacaoSuite(a, q.campo("NUMLIC").texto()),
                   modalidadeLicitacao(q.campo("LICIT").texto()), q.campo("INSMF").texto(), kVinteENoveZeros,
                   quantia(q.campo("VAUN1")), QStringLiteral("0"), ctx.unidadeGestora});
    }
}

// The register or the suite, as LICITACAO says.
GeradorArquivo conformeFonte(void (*cadastro)(Arquivo&), void (*suite)(Arquivo&))
{
    // The two function pointers are captured by value. The source is chosen on each run from the
    // context, not when the file list is built.
    return [cadastro, suite](Arquivo& a) {
        if (usaCadastro(a.ctx()))
            cadastro(a);
        else
            suite(a);
    };
}

}  // namespace

std::vector<ParteArquivo> arquivosLicitacao()
{
    // Each of files 39 to 41 keeps a single layout. Only the generator switches between the
    // register and the suite.
    return {
        {39, layoutLicitacoes(), conformeFonte(licitacoesCadastro, licitacoesSuite)},
        {40, layoutParticipantes(), conformeFonte(participantesCadastro, participantesSuite)},
        {41, layoutPropostas(), conformeFonte(propostasCadastro, propostasSuite)},
    };
}

}  // namespace virer::exporta

// Files 35 to 38: public works (register, start, conclusion, situation).

#include "export/Arquivos.h"

#include "export/ConsultaComum.h"
#include "export/Primitivas.h"

#include <memory>
#include <vector>

namespace virer::exporta {

namespace {

// A work is known to the court by NUMERO and ANO, four digits each. A five-digit number is
// not shortened, so the field (eight characters) then loses the year's last digit.
QString identificacaoObra(const db::Consulta& q)
{
    // Both parts are zero-filled to four. For example, NUMERO "12" and ANO "2023" give "00122023".
    return NumeroZeros(q.campo("NUMERO").texto(), 4) + NumeroZeros(q.campo("ANO").texto(), 4);
}

Layout layoutObraCadastro()
{
    // 6+8+8+1+150+255+2+1+1+6 = 438, the record length.
    return Layout(438, {
        digitos("UnidadeGestora", 6),
        digitos("obra (NUMERO e ANO)", 8),
        {"DATA", 8, Formato::Data},
        {"INCORPORAVEL", 1, Formato::Texto},
        {"LOCALIZACAO", 150, Formato::Limpo},
        {"DESCRICAO", 255, Formato::Limpo},
        {"TIPO", 2, Formato::Texto},
        {"CATEGORIA", 1, Formato::Texto},
        {"FONTE", 1, Formato::Texto},
        digitos("UnidadeGestora", 6),
    }, Registro{"OBRAS", "OBRA: {obra (NUMERO e ANO)}", "CADASTRO DE OBRAS DA SUITE"});
}

void geraObraCadastro(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // The works are selected by start date DATAINI within the period, but the line's date field is
    // filled from the DATA column.
    db::Consulta q = a.prepara("SELECT * FROM CADOBRA A  WHERE (A.DATAINI >= ? AND A.DATAINI <= ?)"
                               + ctx.filtroEmpresa("A"));
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        a.escreve({ctx.unidadeGestora, identificacaoObra(q), q.campo("DATA").data(), q.campo("INCORPORAVEL").texto(),
                   q.campo("LOCALIZACAO").texto(), q.campo("DESCRICAO").texto(), q.campo("TIPO").texto(),
                   q.campo("CATEGORIA").texto(), q.campo("FONTE").texto(), ctx.unidadeGestora});
    }
}

// Works begun up to the end of the period, as first written: files 36 and 38 each read them.
db::Consulta obrasIniciadasComoEscritas(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // Only an upper bound is applied, so every work begun on or before the period's end is read
    // again in each later period.
    db::Consulta q = a.prepara("SELECT * FROM  CADOBRA A  WHERE A.DATAINI <= ?" + ctx.filtroEmpresa("A"));
    q.define(0, ctx.fim);
    q.abre();
    return q;
}

// The same works read once for both files, only the columns they write.
struct ObraIniciada {
    // Already built by identificacaoObra, so the writers do not need NUMERO and ANO.
    QString obra;  // identificacaoObra
    QString estimativa;
    QDate dataIni;
    QString situacao;
};
using ObrasIniciadas = std::vector<ObraIniciada>;

std::shared_ptr<const ObrasIniciadas> obrasIniciadas(Arquivo& a)
{
    // The lambda reads the works into a plain vector and returns it. Callers get it as a shared
    // pointer to const, so files 36 and 38 read the same rows without copying or changing them.
    return a.partilhado<ObrasIniciadas>(36, 2, [&a] {
        const ContextoGeracao& ctx = a.ctx();
        db::Consulta q = a.prepara("SELECT A.NUMERO, A.ANO, A.ESTIMATIVA, A.DATAINI, A.SITUACAO FROM CADOBRA A"
                                   " WHERE A.DATAINI <= ?" + ctx.filtroEmpresa("A"));
        q.define(0, ctx.fim);
        q.abre();
        ObrasIniciadas obras;
        // The loop advances with q.proxima() rather than a.proxima(q). The writers call a.conta
        // for each row instead.
        while (q.proxima())
            obras.push_back({identificacaoObra(q), q.campo("ESTIMATIVA").texto(), q.campo("DATAINI").data(),
                             q.campo("SITUACAO").texto()});
        return obras;
    });
}

Layout layoutObraInicio()
{
    // 6+8+6+8+6 = 34, the record length.
    return Layout(34, {
        digitos("UnidadeGestora", 6),
        digitos("obra (NUMERO e ANO)", 8),
        {"ESTIMATIVA", 6, Formato::Codigo},
        {"DATAINI", 8, Formato::Data},
        digitos("UnidadeGestora", 6),
    }, Registro{"OBRAS", "OBRA: {obra (NUMERO e ANO)}", "CADASTRO DE OBRAS DA SUITE"});
}

void geraObraInicio(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    // consultasPorLinha runs the wider SELECT * query for this file alone. Otherwise the shared
    // list is used.
    if (ctx.consultasPorLinha) {
        db::Consulta q = obrasIniciadasComoEscritas(a);
        while (a.proxima(q)) {
            a.escreve({ctx.unidadeGestora, identificacaoObra(q), LimpaTexto(q.campo("ESTIMATIVA").texto()),
                       q.campo("DATAINI").data(), ctx.unidadeGestora});
        }
        return;
    }
    const std::shared_ptr<const ObrasIniciadas> obras = obrasIniciadas(a);
    for (const ObraIniciada& o : *obras) {
        // Called once per work before its line is written, where a.proxima stands in the query
        // path. After the last work, conta(false) follows.
        a.conta(true);
        a.escreve({ctx.unidadeGestora, o.obra, LimpaTexto(o.estimativa), o.dataIni, ctx.unidadeGestora});
    }
    a.conta(false);
}

Layout layoutObraConclusao()
{
    // 6+8+8+8+6 = 36, the record length.
    return Layout(36, {
        digitos("UnidadeGestora", 6),
        digitos("obra (NUMERO e ANO)", 8),
        {"DATACON", 8, Formato::Data},
        {"DATAREC", 8, Formato::Data},
        digitos("UnidadeGestora", 6),
    }, Registro{"OBRAS", "OBRA: {obra (NUMERO e ANO)}", "CADASTRO DE OBRAS DA SUITE"});
}

void geraObraConclusao(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    QString colunas = QStringLiteral("SELECT A.NUMERO, A.ANO, A.DATACON, A.DATAREC");
    if (ctx.consultasPorLinha)
        colunas = QStringLiteral("SELECT *");  // as first written: every column of the works
    // The company filter is placed inside the parentheses, between the lower and the upper DATACON
    // bound, ahead of the second placeholder.
    db::Consulta q = a.prepara(colunas + " FROM CADOBRA A  WHERE (A.DATACON >= ?" + ctx.filtroEmpresa("A")
                               + " AND A.DATACON <= ?)");
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        a.escreve({ctx.unidadeGestora, identificacaoObra(q), q.campo("DATACON").data(), q.campo("DATAREC").data(),
                   ctx.unidadeGestora});
    }
}

Layout layoutObraSituacao()
{
    // 6+8+1+6 = 21, the record length.
    return Layout(21, {
        digitos("UnidadeGestora", 6),
        digitos("obra (NUMERO e ANO)", 8),
        {"SITUACAO", 1, Formato::Texto},
        digitos("UnidadeGestora", 6),
    }, Registro{"OBRAS", "OBRA: {obra (NUMERO e ANO)}", "CADASTRO DE OBRAS DA SUITE"});
}

void geraObraSituacao(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    if (ctx.consultasPorLinha) {
        db::Consulta q = obrasIniciadasComoEscritas(a);
        while (a.proxima(q))
            a.escreve({ctx.unidadeGestora, identificacaoObra(q), q.campo("SITUACAO").texto(), ctx.unidadeGestora});
        return;
    }
    // The same list as file 36 is used, so both files cover the same set of works, each written
    // with its SITUACAO.
    const std::shared_ptr<const ObrasIniciadas> obras = obrasIniciadas(a);
    for (const ObraIniciada& o : *obras) {
        a.conta(true);
        a.escreve({ctx.unidadeGestora, o.obra, o.situacao, ctx.unidadeGestora});
    }
    a.conta(false);
}

}  // namespace

std::vector<ParteArquivo> arquivosObras()
{
    // Files 36 and 38 can share the works read by obrasIniciadas. Files 35 and 37 each run their
    // own query.
    return {
        {35, layoutObraCadastro(), geraObraCadastro},
        {36, layoutObraInicio(), geraObraInicio},
        {37, layoutObraConclusao(), geraObraConclusao},
        {38, layoutObraSituacao(), geraObraSituacao},
    };
}

}  // namespace virer::exporta

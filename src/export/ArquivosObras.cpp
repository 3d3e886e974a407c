// Files 35 to 38: public works (register, start, conclusion, situation).

#include "export/Arquivos.h"

#include "export/ConsultaComum.h"
#include "export/Primitivas.h"

namespace virer::exporta {

namespace {

using F = Formato;

// A work is known to the court by NUMERO and ANO, four digits each. A five-digit number is
// not shortened, so the field (eight characters) then loses the year's last digit.
QString identificacaoObra(const db::Consulta& q)
{
    return NumeroZeros(q.campo("NUMERO").texto(), 4) + NumeroZeros(q.campo("ANO").texto(), 4);
}

void obraCadastro(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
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

// Works begun up to the end of the period: files 36 and 38 read the same rows.
db::Consulta obrasIniciadas(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara("SELECT * FROM  CADOBRA A  WHERE A.DATAINI <= ?" + ctx.filtroEmpresa("A"));
    q.define(0, ctx.fim);
    q.abre();
    return q;
}

void obraInicio(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = obrasIniciadas(a);
    while (a.proxima(q)) {
        a.escreve({ctx.unidadeGestora, identificacaoObra(q), LimpaTexto(q.campo("ESTIMATIVA").texto()),
                   q.campo("DATAINI").data(), ctx.unidadeGestora});
    }
}

void obraConclusao(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = a.prepara("SELECT * FROM CADOBRA A  WHERE (A.DATACON >= ?" + ctx.filtroEmpresa("A")
                               + " AND A.DATACON <= ?)");
    definePeriodo(q, ctx);
    q.abre();
    while (a.proxima(q)) {
        a.escreve({ctx.unidadeGestora, identificacaoObra(q), q.campo("DATACON").data(), q.campo("DATAREC").data(),
                   ctx.unidadeGestora});
    }
}

void obraSituacao(Arquivo& a)
{
    const ContextoGeracao& ctx = a.ctx();
    db::Consulta q = obrasIniciadas(a);
    while (a.proxima(q))
        a.escreve({ctx.unidadeGestora, identificacaoObra(q), q.campo("SITUACAO").texto(), ctx.unidadeGestora});
}

}  // namespace

std::vector<ParteArquivo> arquivosObras()
{
    return {
        {35,
         Layout(438, {{"UnidadeGestora", 6, F::Texto},
                      {"obra (NUMERO e ANO)", 8, F::Texto},
                      {"DATA", 8, F::Data},
                      {"INCORPORAVEL", 1, F::Texto},
                      {"LOCALIZACAO", 150, F::Limpo},
                      {"DESCRICAO", 255, F::Limpo},
                      {"TIPO", 2, F::Texto},
                      {"CATEGORIA", 1, F::Texto},
                      {"FONTE", 1, F::Texto},
                      {"UnidadeGestora", 6, F::Texto}}),
         obraCadastro},
        {36,
         Layout(34, {{"UnidadeGestora", 6, F::Texto},
                     {"obra (NUMERO e ANO)", 8, F::Texto},
                     {"ESTIMATIVA", 6, F::Codigo},
                     {"DATAINI", 8, F::Data},
                     {"UnidadeGestora", 6, F::Texto}}),
         obraInicio},
        {37,
         Layout(36, {{"UnidadeGestora", 6, F::Texto},
                     {"obra (NUMERO e ANO)", 8, F::Texto},
                     {"DATACON", 8, F::Data},
                     {"DATAREC", 8, F::Data},
                     {"UnidadeGestora", 6, F::Texto}}),
         obraConclusao},
        {38,
         Layout(21, {{"UnidadeGestora", 6, F::Texto},
                     {"obra (NUMERO e ANO)", 8, F::Texto},
                     {"SITUACAO", 1, F::Texto},
                     {"UnidadeGestora", 6, F::Texto}}),
         obraSituacao},
    };
}

}  // namespace virer::exporta

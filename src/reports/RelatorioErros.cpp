/*
 * Lays out the export error report. descricaoErros builds the description: a page header from
 * trimmed parameters, a group on TIPO with a nested group on ID, and a two-line detail of ERRO and
 * SOLUCAO. compoeErros reorders the log's records, turns them into rows of SEQ, TIPO, ID, ERRO and
 * SOLUCAO, and passes both to compoe.
 */
#include "reports/RelatorioErros.h"

#include "export/LogErros.h"
#include "reports/Composicao.h"
#include "reports/FonteLinhas.h"
#include "reports/Itens.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace virer::relatorios {

Descricao descricaoErros(const CabecalhoErros& c)
{
    Descricao d;
    d.titulo = QStringLiteral("RELATORIO DE ERROS EXPORTAÇÃO SAGRES");
    d.papel = QPageSize::A4;
    // w is the usable width; header items split it, e.g. the name gets w - 45 and the page number
    // the last 45 mm.
    const double w = d.larguraUtil();
    d.parametros.insert(QStringLiteral("CLNT1"), c.CLNT1.trimmed());
    d.parametros.insert(QStringLiteral("ENDERE"), c.ENDERE.trimmed());
    d.parametros.insert(QStringLiteral("CGC"), c.CGC.trimmed());
    d.parametros.insert(QStringLiteral("MEXER"), c.mexer.trimmed());

    Banda& cab = d.cabecalhoPagina;
    cab.altura = 27;
    cab.itens.push_back(campo(0, 0, w - 45, QStringLiteral("CLNT1"), 12, true));
    cab.itens.push_back(pagina(w - 45, 0.8, 45));
    cab.itens.push_back(campo(0, 6, w, QStringLiteral("ENDERE")));
    Item cgc = campo(0, 10, w / 2, QStringLiteral("CGC"));
    // campo leaves texto empty; this label is kept in the same item as the CGC field.
    cgc.texto = QStringLiteral("CNPJ: ");
    cab.itens.push_back(cgc);
    Item exercicio = campo(0, 14, w / 2, QStringLiteral("MEXER"));
    exercicio.texto = QStringLiteral("Exercício: ");
    cab.itens.push_back(exercicio);
    cab.itens.push_back(centrado(texto(0, 19.5, w, d.titulo, 11, true)));
    cab.itens.push_back(linha(25.5, w));

    Grupo tipo;
    tipo.campo = QStringLiteral("TIPO");
    tipo.repeteCabecalho = true;
    tipo.cabecalho.altura = 7.5;
    tipo.cabecalho.itens.push_back(texto(0, 2, 12, QStringLiteral("Tipo:"), 9, true));
    tipo.cabecalho.itens.push_back(esticavel(campo(12, 2, w - 12, QStringLiteral("TIPO"), 9, true)));
    tipo.cabecalho.itens.push_back(linha(6.6, w));
    tipo.rodape.altura = 2;
    d.grupos.push_back(tipo);

    Grupo id;
    id.campo = QStringLiteral("ID");
    id.repeteCabecalho = true;
    id.cabecalho.altura = 5;
    id.cabecalho.itens.push_back(texto(4, 0.8, 8, QStringLiteral("ID:"), 8, true));
    id.cabecalho.itens.push_back(esticavel(campo(12, 0.8, w - 12, QStringLiteral("ID"), 8, true)));
    d.grupos.push_back(id);

    Banda& det = d.detalhe;
    det.altura = 9.5;
    det.itens.push_back(texto(8, 0, 16, QStringLiteral("Erro:"), 8, true));
    det.itens.push_back(esticavel(campo(24, 0, w - 24, QStringLiteral("ERRO"))));
    det.itens.push_back(texto(8, 4.3, 16, QStringLiteral("Solução:"), 8, true));
    det.itens.push_back(esticavel(campo(24, 4.3, w - 24, QStringLiteral("SOLUCAO"))));

    d.semDados = QStringLiteral("Nenhum erro registrado na última geração.");
    return d;
}

ModeloPaginas compoeErros(const exporta::LogErros& log, const CabecalhoErros& cabecalho)
{
    const std::vector<exporta::RegistroErro>& registros = log.registros();
    // Kinds in the order of their first error; the log's own order inside a kind.
    QHash<QString, std::size_t> primeiro;
    // Keys are upper-cased, so kinds differing only in case group together; value(key, i) keeps a
    // stored index, so each kind keeps its first record's index.
    for (std::size_t i = 0; i < registros.size(); ++i)
        primeiro.insert(registros[i].tipo.toUpper(), primeiro.value(registros[i].tipo.toUpper(), i));
    std::vector<std::size_t> ordem(registros.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    // Stable, so log order survives inside a kind. Records "A", "B", "a" give first indices 0, 1,
    // 0 and the order 0, 2, 1.
    std::stable_sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) {
        return primeiro.value(registros[a].tipo.toUpper()) < primeiro.value(registros[b].tipo.toUpper());
    });
    std::vector<std::vector<QVariant>> linhas;
    linhas.reserve(registros.size());
    for (std::size_t i : ordem) {
        const exporta::RegistroErro& r = registros[i];
        // Values in the column order given to FonteTabela below.
        linhas.push_back({r.seq, r.tipo, r.id, r.erro, r.solucao});
    }
    FonteTabela fonte({QStringLiteral("SEQ"), QStringLiteral("TIPO"), QStringLiteral("ID"), QStringLiteral("ERRO"),
                       QStringLiteral("SOLUCAO")},
                      linhas);
    return compoe(descricaoErros(cabecalho), fonte);
}

}  // namespace virer::relatorios

/*
 * Builds, once per process, the table of the 44 court files by joining the court's fixed list of
 * numbers, names and labels with the layout and generator that eleven group functions supply for
 * their file numbers. The fixed list sets the table's order and which numbers exist; the groups'
 * parts are matched to it by number only. A number no group supplies keeps an empty layout and
 * generator, and a part whose number is not in the list is dropped. prefixoArquivos gives the
 * prefix that every file name is written and looked for under.
 */
#include "export/TabelaArquivos.h"

#include "export/Arquivos.h"

#include <map>

namespace virer::exporta {

namespace {

// The number is the only key joining this entry to a group's part; the name and label are copied
// into the table unchanged.
struct NomeArquivo {
    int numero;
    QString nome;
    QString rotulo;
};

// The court's order. Several labels end with a blank, and file 18's begins with "17.":
// they are shown as the court's own program shows them.
std::vector<NomeArquivo> nomes()
{
    // The vector's order becomes the table's order, so entries must stay sorted by the court's
    // numbering.
    return {
        {1, QStringLiteral("Orcamento.txt"), QStringLiteral("1. ORCAMENTO")},
        {2, QStringLiteral("UnidadeOrcamentaria.txt"), QStringLiteral("2. UNIDADE ORCAMENTARIA")},
        {3, QStringLiteral("Programas.txt"), QStringLiteral("3. PROGRAMAS")},
        {4, QStringLiteral("Acao.txt"), QStringLiteral("4. AÇÃO")},
        {5, QStringLiteral("Dotacao.txt"), QStringLiteral("5. DOTAÇÃO")},
        {6, QStringLiteral("ElencoContaContabil.txt"), QStringLiteral("6. ELENCO CONTA CONTABIL")},
        {7, QStringLiteral("CadastroContas.txt"), QStringLiteral("7. CADASTRO DE CONTA BANCÁRIA")},
        {8, QStringLiteral("RelacionamentoCCorrenteFontePagadora.txt"), QStringLiteral("8. RELACIONAMENTO CONTA CORRENTE - FONTE PAGADORA")},
        {9, QStringLiteral("RelacionamentoReceitaOrcamentaria.txt"), QStringLiteral("9. RELACIONAMENTO RECEITA ORÇAMENTÁRIA")},
        {10, QStringLiteral("RelacionamentoReceitaExtra.txt"), QStringLiteral("10. RELACIONAMENTO RECEITA EXTRA")},
        {11, QStringLiteral("RelacionamentoDespesaExtra.txt"), QStringLiteral("11. RELACIONAMENTO DESPESA EXTRA")},
        {12, QStringLiteral("ReceitaPrevista.txt"), QStringLiteral("12. RECEITA PREVISTA ")},
        {13, QStringLiteral("AtualizacaoOrcamentaria.txt"), QStringLiteral("13. ATUALIZACAO ORCAMENTARIA ")},
        {14, QStringLiteral("Decretos.txt"), QStringLiteral("14. DECRETOS ")},
        {15, QStringLiteral("Empenhos.txt"), QStringLiteral("15. EMPENHOS ")},
        {16, QStringLiteral("Estorno.txt"), QStringLiteral("16. ESTORNO ")},
        {17, QStringLiteral("Liquidacao.txt"), QStringLiteral("17. LIQUIDACAO ")},
        {18, QStringLiteral("Pagamentos.txt"), QStringLiteral("17. PAGAMENTOS ")},
        {19, QStringLiteral("EstornoPagamento.txt"), QStringLiteral("19. ESTORNO DE PAGAMENTO")},
        {20, QStringLiteral("Retencao.txt"), QStringLiteral("20. RETENCAO ")},
        {21, QStringLiteral("ReceitaOrcamentaria.txt"), QStringLiteral("21. RECEITAORCAMENTARIA")},
        {22, QStringLiteral("ReceitaExtra.txt"), QStringLiteral("22. RECEITAEXTRA")},
        {23, QStringLiteral("DespesaExtra.txt"), QStringLiteral("23. DESPESAEXTRA")},
        {24, QStringLiteral("TransfRecebida.txt"), QStringLiteral("24. TRANSFRECEBIDA")},
        {25, QStringLiteral("TransfConcedida.txt"), QStringLiteral("25. TRANSFCONCEDIDA")},
        {26, QStringLiteral("CancelamentoRestos.txt"), QStringLiteral("26. CANCELAMENTORESTO")},
        {27, QStringLiteral("PagamentosRestos.txt"), QStringLiteral("27. PAGAMENTOSRESTOS")},
        {28, QStringLiteral("EstornoPagamentoRestos.txt"), QStringLiteral("28. ESTORNO PAGAMENTOS RESTO ")},
        {29, QStringLiteral("RetencaoRestos.txt"), QStringLiteral("29. RETENCAO RESTOS")},
        {30, QStringLiteral("ConciliacaoBancaria.txt"), QStringLiteral("30. CONCILIACAOBANCARIA")},
        {31, QStringLiteral("SaldoInicial.txt"), QStringLiteral("31. SALDOINICIAL")},
        {32, QStringLiteral("SaldoMensal.txt"), QStringLiteral("32. SALDOMENSAL")},
        {33, QStringLiteral("DiarioFinanceiro.txt"), QStringLiteral("33. DIARIOFINANCEIRO")},
        {34, QStringLiteral("LancamentoContabil.txt"), QStringLiteral("34. LANCAMENTO CONTABIL")},
        {35, QStringLiteral("ObraCadastro.txt"), QStringLiteral("35. OBRACADASTRO")},
        {36, QStringLiteral("ObraInicio.txt"), QStringLiteral("36. OBRAINICIO")},
        {37, QStringLiteral("ObraConclusao.txt"), QStringLiteral("37. OBRACONCLUSAO")},
        {38, QStringLiteral("ObraSituacao.txt"), QStringLiteral("38. OBRASITUACAO")},
        {39, QStringLiteral("Licitacao.txt"), QStringLiteral("39. LICITACAO ")},
        {40, QStringLiteral("Participantes.txt"), QStringLiteral("40. PARTICIPANTES")},
        {41, QStringLiteral("Propostas.txt"), QStringLiteral("41. PROPOSTAS")},
        {42, QStringLiteral("Contratos.txt"), QStringLiteral("42. CONTRATOS")},
        {43, QStringLiteral("Aditivos.txt"), QStringLiteral("43. ADITIVOS")},
        {44, QStringLiteral("Fornecedores.txt"), QStringLiteral("44. FORNECEDORES")},
    };
}

std::vector<DefinicaoArquivo> montaTabela()
{
    // Ordered by number for lookup; emplace keeps the first part seen for a number, so if two
    // groups returned the same number, the group listed earlier here would win.
    std::map<int, ParteArquivo> partes;
    for (auto grupo : {arquivosPlanejamento, arquivosContas, arquivosPrevisao, arquivosEmpenho,
                       arquivosPagamento, arquivosReceita, arquivosRestos, arquivosTesouraria,
                       arquivosObras, arquivosLicitacao, arquivosContratos}) {
        // The parts are moved out of the group's returned list, which is not used again after this
        // loop.
        for (ParteArquivo& p : grupo())
            partes.emplace(p.numero, std::move(p));
    }
    std::vector<DefinicaoArquivo> tabela;
    for (const NomeArquivo& n : nomes()) {
        DefinicaoArquivo d;
        d.numero = n.numero;
        d.nome = n.nome;
        d.rotulo = n.rotulo;
        // Without a matching part, layout and gerar stay default-constructed, the empty state the
        // header reads as a file not built yet.
        if (auto it = partes.find(n.numero); it != partes.end()) {
            d.layout = it->second.layout;
            d.gerar = it->second.gerar;
        }
        tabela.push_back(std::move(d));
    }
    return tabela;
}

}  // namespace

const std::vector<DefinicaoArquivo>& tabelaArquivos()
{
    // A function-local static is initialised once, on the first call, even with concurrent
    // callers; later calls return the same vector without calling the groups again.
    static const std::vector<DefinicaoArquivo> tabela = montaTabela();
    return tabela;
}

QString prefixoArquivos(const QString& unidade, const QDate& periodo)
{
    // Only month and year are used, so any day of a month gives the same prefix: a unit "X" with 5
    // January 2012 gives "X012012".
    return unidade + periodo.toString(QStringLiteral("MMyyyy"));
}

}  // namespace virer::exporta

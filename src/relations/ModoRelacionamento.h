#pragma once

// The three set-ups of the code relationship window TFM9, chosen by the menu item that opens it.

namespace virer::relacoes {

enum class ModoRelacionamento { ReceitaExtra09, DespesaExtra10, ReceitaOrcamentaria11 };

struct DescricaoModo {
    const char* titulo;  // the title band's text, leading blanks included
    const char* aba;     // the one tab page shown
};

constexpr DescricaoModo descricaoDoModo(ModoRelacionamento modo)
{
    switch (modo) {
    case ModoRelacionamento::ReceitaExtra09: return {"   09 - Relacionamento da Receita Extra", "tReceita"};
    case ModoRelacionamento::DespesaExtra10: return {"   10 - Relacionamento da Despesa Extra", "tDespesa"};
    case ModoRelacionamento::ReceitaOrcamentaria11:
        break;
    }
    return {"   11 - Relacionamento da Receita Orçamentária", "tabOrcamentaria"};
}

}  // namespace virer::relacoes

/*
 * Builds report Item values, each starting from a default Item or from a simpler builder: campo
 * starts from texto, valor from campo, soma from valor, and retangulo from regua. The modifiers at
 * the end take an Item by value and return the changed copy, so they can wrap a builder call in
 * the same expression.
 */
#include "reports/Itens.h"

namespace virer::relatorios {

Item texto(double x, double y, double largura, const QString& t, double pontos, bool negrito)
{
    Item i;
    i.x = x;
    i.y = y;
    i.largura = largura;
    i.altura = 4;
    i.texto = t;
    i.fonte.pontos = pontos;
    i.fonte.negrito = negrito;
    return i;
}

Item campo(double x, double y, double largura, const QString& nome, double pontos, bool negrito)
{
    // The text is left empty for the field's value; a caller may set `texto` afterwards to hold a
    // label in the same item.
    Item i = texto(x, y, largura, {}, pontos, negrito);
    i.tipo = TipoItem::Campo;
    i.campo = nome;
    return i;
}

Item valor(double x, double y, double largura, const QString& nome, double pontos, bool negrito, bool brancoSeZero)
{
    // Right-aligned first, so an amount lines up by the right edge of `largura`.
    Item i = aDireita(campo(x, y, largura, nome, pontos, negrito));
    i.formato = kMascaraValor;
    i.brancoSeZero = brancoSeZero;
    return i;
}

Item soma(double x, double y, double largura, const QString& nome, int grupo, double pontos, bool negrito)
{
    // No brancoSeZero is passed, so a sum keeps valor's default and shows its zero.
    Item i = valor(x, y, largura, nome, pontos, negrito);
    i.tipo = TipoItem::Soma;
    i.grupo = grupo;
    return i;
}

Item pagina(double x, double y, double largura, const QString& mascara, double pontos)
{
    Item i = aDireita(texto(x, y, largura, mascara, pontos));
    i.tipo = TipoItem::Pagina;
    return i;
}

Item linha(double y, double largura, double x, double espessura)
{
    Item i;
    i.tipo = TipoItem::Linha;
    i.x = x;
    i.y = y;
    i.largura = largura;
    i.altura = espessura;
    return i;
}

Item regua(double x, double y, double altura, double espessura)
{
    Item i;
    i.tipo = TipoItem::Regua;
    i.x = x;
    i.y = y;
    i.altura = altura;
    i.espessura = espessura;
    return i;
}

Item retangulo(double x, double y, double largura, double altura, double espessura)
{
    // A frame reuses regua's position, height and stroke and adds only a width; its stroke stays
    // in `espessura`, while linha keeps thickness in `altura`.
    Item i = regua(x, y, altura, espessura);
    i.tipo = TipoItem::Retangulo;
    i.largura = largura;
    return i;
}

Item imagem(double x, double y, double largura, double altura, const QImage& figura)
{
    Item i;
    i.tipo = TipoItem::Imagem;
    i.x = x;
    i.y = y;
    i.largura = largura;
    i.altura = altura;
    i.imagem = figura;
    return i;
}

Item centrado(Item i)
{
    i.alinhamento = Alinhamento::Centro;
    return i;
}

Item aDireita(Item i)
{
    i.alinhamento = Alinhamento::Direita;
    return i;
}

Item comFormato(Item i, const QString& formato)
{
    i.formato = formato;
    return i;
}

Item esticavel(Item i)
{
    i.ajuste = Ajuste::Estica;
    return i;
}

}  // namespace virer::relatorios

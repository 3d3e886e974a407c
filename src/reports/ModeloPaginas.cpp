/*
 * Builds and reads the page model. Pagina::acrescenta packs each item's text as UTF-8 into the
 * page's buffer and stores its offset and length in the item; ModeloPaginas::texto reads it back
 * and fills in what was pending. indiceFonte and indiceImagem store each font or picture once so
 * items carry small indices, and despejo writes every item as a plain-text line.
 */
#include "reports/ModeloPaginas.h"

#include <QTextStream>

namespace virer::relatorios {

void Pagina::acrescenta(ItemPagina item, const QString& texto)
{
    const QByteArray utf8 = texto.toUtf8();
    // The offset is the buffer size before appending, so texts lie end to end in the order the
    // items were added.
    item.inicio = static_cast<std::uint32_t>(textos.size());
    item.tamanho = static_cast<std::uint32_t>(utf8.size());
    textos += utf8;
    itens.push_back(item);
}

QString ModeloPaginas::texto(const Pagina& pagina, const ItemPagina& item) const
{
    const QString proprio = pagina.textoProprio(item);
    switch (item.pendencia) {
    case ItemPagina::Pendencia::Nenhuma:
        break;
    case ItemPagina::Pendencia::TotalPaginas:
        // Filled in when read, so a page laid out first still shows the final page count.
        return QString(proprio).replace(QLatin1String("%2"), QString::number(quantasPaginas()));
    case ItemPagina::Pendencia::Adiado:
        // A slot outside adiados leaves the item's own text alone.
        if (item.adiado >= 0 && item.adiado < static_cast<int>(adiados.size()))
            return proprio + adiados[static_cast<std::size_t>(item.adiado)];
        break;
    }
    return proprio;
}

int ModeloPaginas::indiceFonte(const Fonte& fonte)
{
    for (std::size_t i = 0; i < fontes.size(); ++i)
        if (fontes[i] == fonte)
            return static_cast<int>(i);
    fontes.push_back(fonte);
    return static_cast<int>(fontes.size() - 1);
}

int ModeloPaginas::indiceImagem(const QImage& imagem)
{
    // Pictures match by cacheKey, so the same QImage or a shared copy is stored once; a separately
    // built picture with equal pixels gets its own slot.
    for (std::size_t i = 0; i < imagens.size(); ++i)
        if (imagens[i].cacheKey() == imagem.cacheKey())
            return static_cast<int>(i);
    imagens.push_back(imagem);
    return static_cast<int>(imagens.size() - 1);
}

QString ModeloPaginas::despejo() const
{
    QString r;
    QTextStream out(&r);
    auto mm = [](double v) { return QString::number(v, 'f', 2); };
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        for (const ItemPagina& i : paginas[p].itens) {
            out << (p + 1) << ' ' << mm(i.x) << ' ' << mm(i.y) << ' ' << mm(i.largura) << ' ';
            switch (i.tipo) {
            case ItemPagina::Tipo::Linha:
                out << "----\n";
                continue;
            case ItemPagina::Tipo::Regua:
                out << "| " << mm(i.altura) << '\n';
                continue;
            case ItemPagina::Tipo::Retangulo:
                out << "[] " << mm(i.altura) << '\n';
                continue;
            case ItemPagina::Tipo::Imagem: {
                // Imagem items keep the picture index in `adiado`; an invalid index prints as "img
                // 0x0".
                const QImage& img = i.adiado >= 0 && i.adiado < static_cast<int>(imagens.size())
                    ? imagens[static_cast<std::size_t>(i.adiado)] : QImage();
                out << "img " << img.width() << 'x' << img.height() << " px " << mm(i.altura) << '\n';
                continue;
            }
            case ItemPagina::Tipo::Texto:
                break;
            }
            // Only text items get here. Marks are the point size, then B, I, and > for right or |
            // for centre: an 8-point bold right-aligned text gives "8B>".
            const Fonte& f = fontes[static_cast<std::size_t>(i.fonte)];
            QString marcas = QString::number(f.pontos);
            if (f.negrito)
                marcas += QLatin1Char('B');
            if (f.italico)
                marcas += QLatin1Char('I');
            if (i.alinhamento == Alinhamento::Direita)
                marcas += QLatin1Char('>');
            else if (i.alinhamento == Alinhamento::Centro)
                marcas += QLatin1Char('|');
            out << marcas << ' ' << texto(paginas[p], i) << '\n';
        }
    }
    return r;
}

}  // namespace virer::relatorios

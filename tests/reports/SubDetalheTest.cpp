// The engine's parts for documents: rows of other sources under each main row (a decree's
// reinforcements, its sources of funds), groups that start a page, rules, frames and pictures.

#include "reports/Composicao.h"
#include "reports/Itens.h"
#include "reports/Pintor.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <QImage>

#include <gtest/gtest.h>

#include <map>

using namespace virer::relatorios;

namespace {

// The texts of each page in order, "page: text".
QStringList textos(const ModeloPaginas& m)
{
    // Only text items are collected, each resolved by m.texto against its page; rules, frames and
    // pictures are skipped.
    QStringList r;
    for (int p = 0; p < m.quantasPaginas(); ++p)
        for (const ItemPagina& i : m.paginas[static_cast<std::size_t>(p)].itens)
            if (i.tipo == ItemPagina::Tipo::Texto)
                r << QStringLiteral("%1: %2").arg(p + 1).arg(m.texto(m.paginas[static_cast<std::size_t>(p)], i));
    return r;
}

// Two decrees; the first has two reinforcements and one source, the second none of either.
struct Documentos {
    // Each decree row is NUMDEC, TITULO.
    std::vector<std::vector<QVariant>> decretos{{1, QStringLiteral("DECRETO 1")}, {2, QStringLiteral("DECRETO 2")}};
    // Keyed by decree number; decree 2 maps to empty lists.
    std::map<int, std::vector<std::vector<QVariant>>> reforcos{
        {1, {{QStringLiteral("FICHA 10"), 100}, {QStringLiteral("FICHA 20"), 50}}}, {2, {}}};
    std::map<int, std::vector<std::vector<QVariant>>> fontes{{1, {{QStringLiteral("SUPERAVIT"), 150}}}, {2, {}}};
    QStringList pedidos;  // "fonte:NUMDEC", as the provider was asked

    ProvedorFontes provedor()
    {
        // Given a source name and the main row's fields, the provider reads NUMDEC, records the
        // request, and returns rows with columns NOME and VALOR. The lambda holds this, so the
        // Documentos must outlive the composition.
        return [this](const QString& nome, const CampoMestre& mestre) -> std::unique_ptr<FonteLinhas> {
            const int decreto = mestre(QStringLiteral("NUMDEC")).toInt();
            pedidos << QStringLiteral("%1:%2").arg(nome).arg(decreto);
            // Any name other than REFORCOS gets the sources. map::operator[] adds an empty list
            // for an unknown decree, which then yields no rows.
            const auto& linhas = nome == QLatin1String("REFORCOS") ? reforcos[decreto] : fontes[decreto];
            return std::make_unique<FonteTabela>(QStringList{QStringLiteral("NOME"), QStringLiteral("VALOR")}, linhas);
        };
    }
};

Descricao descricaoDecretos()
{
    Descricao d;
    Grupo decreto;
    decreto.campo = QStringLiteral("NUMDEC");
    // Each decree starts a page, which puts DECRETO 2 on page 2.
    decreto.novaPagina = true;
    decreto.cabecalho.altura = 5;
    decreto.cabecalho.itens = {campo(0, 0, 80, QStringLiteral("TITULO"), 10, true)};
    decreto.rodape.altura = 5;
    decreto.rodape.itens = {texto(0, 0, 80, QStringLiteral("DADOS DE ENCERRAMENTO"))};
    d.grupos = {decreto};
    // The main row prints nothing itself; all of its content comes from the sub-details.
    d.detalhe.altura = 0;

    SubDetalhe reforcos;
    reforcos.fonte = QStringLiteral("REFORCOS");
    reforcos.camposMestre = {QStringLiteral("NUMDEC")};
    reforcos.cabecalho.altura = 5;
    reforcos.cabecalho.itens = {texto(0, 0, 80, QStringLiteral("Reforços:"))};
    reforcos.detalhe.altura = 4;
    // The row's own field first, then the main row's (TITULO is only there).
    reforcos.detalhe.itens = {campo(0, 0, 40, QStringLiteral("NOME")), valor(40, 0, 30, QStringLiteral("VALOR")),
                              campo(80, 0, 40, QStringLiteral("TITULO"))};
    // Printed when a source has no rows. Sources have no such band, so decree 2 shows nothing for
    // them.
    reforcos.semLinhas.altura = 4;
    reforcos.semLinhas.itens = {texto(0, 0, 80, QStringLiteral("Nenhum reforço."))};
    SubDetalhe fontes;
    fontes.fonte = QStringLiteral("FONTES");
    fontes.camposMestre = {QStringLiteral("NUMDEC")};
    fontes.detalhe.altura = 4;
    // valor prints VALOR with two decimals, so 100 becomes "100,00".
    fontes.detalhe.itens = {campo(0, 0, 40, QStringLiteral("NOME")), valor(40, 0, 30, QStringLiteral("VALOR"))};
    d.subDetalhes = {reforcos, fontes};
    return d;
}

TEST(SubDetalhe, LinhasDeOutrasFontesSobCadaLinhaECadaGrupoNumaPagina)
{
    Documentos docs;
    const Descricao d = descricaoDecretos();
    FonteTabela decretos({QStringLiteral("NUMDEC"), QStringLiteral("TITULO")}, docs.decretos);
    // The provider is the fourth argument; the third is left empty.
    const ModeloPaginas m = compoe(d, decretos, {}, docs.provedor());
    // Per decree, in order: group header, sub-detail header, each row's items in their listed
    // order, the next sub-detail, then the group footer.
    const QStringList esperado{
        QStringLiteral("1: DECRETO 1"),    QStringLiteral("1: Reforços:"),   QStringLiteral("1: FICHA 10"),
        QStringLiteral("1: 100,00"),       QStringLiteral("1: DECRETO 1"),   QStringLiteral("1: FICHA 20"),
        QStringLiteral("1: 50,00"),        QStringLiteral("1: DECRETO 1"),   QStringLiteral("1: SUPERAVIT"),
        QStringLiteral("1: 150,00"),       QStringLiteral("1: DADOS DE ENCERRAMENTO"),
        QStringLiteral("2: DECRETO 2"),    QStringLiteral("2: Nenhum reforço."),
        QStringLiteral("2: DADOS DE ENCERRAMENTO"),
    };
    EXPECT_EQ(textos(m), esperado);
    // The provider is asked once per sub-detail for each main row, in sub-detail order, even where
    // the lists are empty.
    EXPECT_EQ(docs.pedidos, (QStringList{QStringLiteral("REFORCOS:1"), QStringLiteral("FONTES:1"),
                                         QStringLiteral("REFORCOS:2"), QStringLiteral("FONTES:2")}));
}

TEST(SubDetalhe, SemProvedorERecusadoAoComecar)
{
    Documentos docs;
    FonteTabela decretos({QStringLiteral("NUMDEC"), QStringLiteral("TITULO")}, docs.decretos);
    // Sub-details without a provider are refused with ErroRelatorio before anything is composed.
    EXPECT_THROW(compoe(descricaoDecretos(), decretos), ErroRelatorio);
}

TEST(ItensGraficos, ReguasMoldurasEFigurasNoModelo)
{
    QImage figura(40, 20, QImage::Format_RGB32);
    figura.fill(Qt::red);
    Descricao d;
    d.cabecalhoPagina.altura = 25;
    // A picture 30×15 at the origin, a frame 100×8 below it, and a rule 0.3 wide and 8 tall at x
    // 50.
    d.cabecalhoPagina.itens = {imagem(0, 0, 30, 15, figura), retangulo(0, 16, 100, 8), regua(50, 16, 8, 0.3)};
    d.detalhe.altura = 4;
    d.detalhe.itens = {campo(0, 0, 40, QStringLiteral("NOME"))};
    std::vector<std::vector<QVariant>> linhas{{QStringLiteral("A")}, {QStringLiteral("B")}};
    FonteTabela fonte({QStringLiteral("NOME")}, linhas);
    const ModeloPaginas m = compoe(d, fonte);
    // The picture is kept once for every page that shows it.
    ASSERT_EQ(m.imagens.size(), 1u);
    const QString dump = m.despejo();
    // Dump fields: page, x, y, width, kind, height. Each position appears shifted by 6.35 on both
    // axes.
    EXPECT_TRUE(dump.contains(QStringLiteral("1 6.35 6.35 30.00 img 40x20 px 15.00\n"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("1 6.35 22.35 100.00 [] 8.00\n"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("1 56.35 22.35 0.30 | 8.00\n"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral(" A\n")));
    // And they reach the PDF: the picture makes it larger than the same page without it.
    QTemporaryDir dir;
    salvaPdf(m, dir.filePath(QStringLiteral("com.pdf")));
    // The picture is removed, and the rest is composed from a new source over the same rows.
    d.cabecalhoPagina.itens.erase(d.cabecalhoPagina.itens.begin());
    FonteTabela outra({QStringLiteral("NOME")}, linhas);
    salvaPdf(compoe(d, outra), dir.filePath(QStringLiteral("sem.pdf")));
    // The same page with the picture must make the larger file.
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("com.pdf"))).size(), QFileInfo(dir.filePath(QStringLiteral("sem.pdf"))).size());
}

}  // namespace

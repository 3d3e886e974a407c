/*
 * Exercises the layout engine compoe. Each test builds a Descricao from small Item helpers, feeds
 * it an in-memory FonteTabela and inspects the resulting ModeloPaginas. The helpers flatten the
 * model into page, item and text triples in page order, find texts by exact string, and check
 * every item against the margins and its measured font width. The tests cover group and report
 * sums, totals printed in group headers, "page X of Y", groups kept together, stretching text that
 * spills onto the next page, the no-data page and a group header left alone at a page's foot.
 */
#include "reports/Composicao.h"

#include "core/db/Consulta.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace virer::relatorios;

namespace {

// Only position, width and literal text are set; every other field keeps Item's defaults.
Item texto(double x, double y, double largura, const QString& t)
{
    Item i;
    i.x = x;
    i.y = y;
    i.largura = largura;
    i.texto = t;
    return i;
}

// The "antes" text is printed before the field's value, which is why the tests search for strings
// like "Grupo: " followed by the value.
Item campo(double x, double y, double largura, const QString& nome, const QString& antes = {})
{
    Item i = texto(x, y, largura, antes);
    i.tipo = TipoItem::Campo;
    i.campo = nome;
    return i;
}

// Sums are 40 mm wide. A grupo of 0 sums within the first group, and -1 (used in the summary) sums
// over the whole report.
Item somaDe(double x, double y, const QString& nome, int grupo, const QString& antes = {})
{
    Item i = texto(x, y, 40, antes);
    i.tipo = TipoItem::Soma;
    i.campo = nome;
    i.grupo = grupo;
    i.formato = QStringLiteral("#,0.00;-#,0.00");
    return i;
}

// Every text of the model with its page, in order.
struct TextoColocado {
    int pagina;
    const ItemPagina* item;
    QString texto;
};

// Pages are numbered from 1 here. The stored item pointers point into m, so they are valid only
// while m lives unchanged. Non-text items are skipped.
std::vector<TextoColocado> textos(const ModeloPaginas& m)
{
    std::vector<TextoColocado> r;
    for (int p = 0; p < m.quantasPaginas(); ++p)
        for (const ItemPagina& i : m.paginas[static_cast<std::size_t>(p)].itens)
            if (i.tipo == ItemPagina::Tipo::Texto)
                r.push_back({p + 1, &i, m.texto(m.paginas[static_cast<std::size_t>(p)], i)});
    return r;
}

// Returns the first match in page order, or nullptr, which the tests use to assert that a text was
// printed.
const TextoColocado* procura(const std::vector<TextoColocado>& t, const QString& texto)
{
    for (const TextoColocado& c : t)
        if (c.texto == texto)
            return &c;
    return nullptr;
}

// Measures the resolved text in the item's font and converts the advance to millimetres by
// dividing by kUnidadesPorMm.
double larguraMedida(const ModeloPaginas& m, const Pagina& p, const ItemPagina& i)
{
    return QFontMetricsF(fonteQt(m.fontes[static_cast<std::size_t>(i.fonte)])).horizontalAdvance(m.texto(p, i)) / kUnidadesPorMm;
}

// Positions are doubles offset by the left margin, so columns are compared with a small tolerance
// instead of by equality.
bool naColuna(const ItemPagina& i, double x)
{
    return std::abs(i.x - x) < 1e-3;
}

// Nothing printed below the bottom margin nor beyond the right one; no text wider than its box.
void confereLimites(const Descricao& d, const ModeloPaginas& m)
{
    // The 1e-4 slack absorbs rounding. Width is checked only for texts whose pendencia is Nenhuma.
    for (int p = 0; p < m.quantasPaginas(); ++p) {
        const Pagina& pagina = m.paginas[static_cast<std::size_t>(p)];
        for (const ItemPagina& i : pagina.itens) {
            const std::string t = m.texto(pagina, i).toStdString();
            EXPECT_LE(i.y + i.altura, m.altura - d.margemInferior + 1e-4) << "page " << p + 1 << ": " << t;
            EXPECT_LE(i.x + i.largura, m.largura - d.margemDireita + 1e-4) << t;
            if (i.tipo == ItemPagina::Tipo::Texto && i.pendencia == ItemPagina::Pendencia::Nenhuma) {
                EXPECT_LE(larguraMedida(m, pagina, i), i.largura + 1e-4) << t;
            }
        }
    }
}

// Rows: GRUPO, VALOR.
struct Tabela {
    std::vector<std::vector<QVariant>> linhas;
    // Each row must hold its two values in this column order.
    FonteTabela fonte() const { return FonteTabela({QStringLiteral("GRUPO"), QStringLiteral("VALOR")}, linhas); }
};

// With antecipados the group header gets a sum too, which must already show the group total before
// its lines. The page header item ends at 150 + 47.3 = 197.3 mm, the usable width noted further
// down.
Descricao descricaoAgrupada(bool antecipados, bool mantemJunto)
{
    Descricao d;
    d.cabecalhoPagina.altura = 10;
    Item pagina = texto(150, 0, 47.3, QStringLiteral("Página %1 de %2"));
    pagina.tipo = TipoItem::Pagina;
    pagina.alinhamento = Alinhamento::Direita;
    d.cabecalhoPagina.itens.push_back(pagina);
    Grupo g;
    g.campo = QStringLiteral("GRUPO");
    g.mantemJunto = mantemJunto;
    g.totaisAntecipados = antecipados;
    g.cabecalho.altura = 6;
    g.cabecalho.itens.push_back(campo(0, 0, 60, QStringLiteral("GRUPO"), QStringLiteral("Grupo: ")));
    if (antecipados)
        g.cabecalho.itens.push_back(somaDe(100, 0, QStringLiteral("VALOR"), 0, QStringLiteral("Antes: ")));
    g.rodape.altura = 6;
    g.rodape.itens.push_back(campo(0, 0, 60, QStringLiteral("GRUPO"), QStringLiteral("Fim: ")));
    g.rodape.itens.push_back(somaDe(100, 0, QStringLiteral("VALOR"), 0, QStringLiteral("Total: ")));
    d.grupos.push_back(g);
    d.detalhe.altura = 5;
    Item valor = campo(100, 0, 40, QStringLiteral("VALOR"));
    valor.formato = QStringLiteral("#,0.00;-#,0.00");
    valor.alinhamento = Alinhamento::Direita;
    d.detalhe.itens.push_back(valor);
    d.sumario.altura = 6;
    d.sumario.itens.push_back(somaDe(100, 0, QStringLiteral("VALOR"), -1, QStringLiteral("Geral: ")));
    return d;
}

TEST(Composicao, SomasPorGrupoENoRelatorioTotaisAntecipadosEPaginaXdeY)
{
    Tabela t;
    // 150 rows over three groups, the middle one with a null group value: about three pages.
    for (int i = 0; i < 150; ++i) {
        // Rows 50 to 99 have a null QVariant as their group value.
        const QVariant grupo = i < 50 ? QVariant(QStringLiteral("A")) : i < 100 ? QVariant() : QVariant(QStringLiteral("C"));
        // Values are hundredths: i = 0 gives 5 (0,05), i = 1 gives -105 (-1,05), so each even/odd
        // pair adds -100.
        t.linhas.push_back({grupo, QVariant::fromValue(virer::Decimal{(i % 2 ? -1 : 1) * (100 * i + 5), 2})});
    }
    FonteTabela fonte = t.fonte();
    const Descricao d = descricaoAgrupada(true, false);
    const ModeloPaginas m = compoe(d, fonte);
    // 150 detail lines of 5 mm plus group bands and page headers cannot fit on fewer than three
    // pages.
    ASSERT_GE(m.quantasPaginas(), 3);
    const auto ts = textos(m);
    const QString n = QString::number(m.quantasPaginas());
    ASSERT_NE(procura(ts, QStringLiteral("Página 1 de ") + n), nullptr);
    // With n filled into both places, this is the last page's header, so the total is known on
    // every page.
    EXPECT_NE(procura(ts, QStringLiteral("Página %1 de %1").arg(n)), nullptr);

    // Group A: sum of (100 i + 5) with alternating signs, i = 0..49: -2500 cents... computed here.
    auto totalCentavos = [&](int de, int ate) {
        long long s = 0;
        for (int i = de; i < ate; ++i)
            s += (i % 2 ? -1 : 1) * (100 * i + 5);
        return s;
    };
    // Formats cents as the report does. For example, -7500 gives "-" + "75" + "," + "00" =
    // "-75,00", which is the grand total of the three groups of -2500.
    auto reais = [](long long c) {
        return QStringLiteral("%1%2,%3").arg(c < 0 ? "-" : "").arg(std::llabs(c) / 100).arg(std::llabs(c) % 100, 2, 10, QLatin1Char('0'));
    };
    for (auto [de, ate] : {std::pair{0, 50}, std::pair{50, 100}, std::pair{100, 150}}) {
        const QString total = reais(totalCentavos(de, ate));
        EXPECT_NE(procura(ts, QStringLiteral("Total: ") + total), nullptr) << total.toStdString();
        EXPECT_NE(procura(ts, QStringLiteral("Antes: ") + total), nullptr) << total.toStdString();
    }
    EXPECT_NE(procura(ts, QStringLiteral("Geral: ") + reais(totalCentavos(0, 150))), nullptr);
    // The null group is one group, printed as empty.
    int vazios = 0;
    for (const TextoColocado& c : ts)
        vazios += c.texto == QLatin1String("Grupo: ");
    // Exactly one empty "Grupo: " means the null rows form a single group instead of one per row.
    EXPECT_EQ(vazios, 1);
    // The header's total stands before the group's first line, the footer's after its last.
    const TextoColocado* antes = procura(ts, QStringLiteral("Antes: ") + reais(totalCentavos(100, 150)));
    const TextoColocado* fim = procura(ts, QStringLiteral("Total: ") + reais(totalCentavos(100, 150)));
    ASSERT_TRUE(antes && fim);
    // Pairs compare by page first, then by vertical position on the page.
    EXPECT_LT(std::pair(antes->pagina, antes->item->y), std::pair(fim->pagina, fim->item->y));
    confereLimites(d, m);
}

// Each group of 30 lines needs 6 + 150 + 6 = 162 mm. After G1 and the page header, G2 cannot also
// fit on page 1.
TEST(Composicao, GrupoMantidoJuntoVaiInteiroParaAProximaPaginaESoQuandoCabeNumaPagina)
{
    // Groups of 30 lines (162 mm each): the second does not fit below the first.
    Tabela t;
    for (int i = 0; i < 30; ++i)
        t.linhas.push_back({QStringLiteral("G1"), i});
    for (int i = 0; i < 30; ++i)
        t.linhas.push_back({QStringLiteral("G2"), i});
    for (int i = 0; i < 80; ++i)  // taller than a page: flows
        t.linhas.push_back({QStringLiteral("G3"), i});
    for (bool junto : {false, true}) {
        SCOPED_TRACE(junto ? "kept together" : "flowing");
        FonteTabela fonte = t.fonte();
        const Descricao d = descricaoAgrupada(false, junto);
        const ModeloPaginas m = compoe(d, fonte);
        const auto ts = textos(m);
        const TextoColocado* inicio2 = procura(ts, QStringLiteral("Grupo: G2"));
        const TextoColocado* fim2 = procura(ts, QStringLiteral("Fim: G2"));
        const TextoColocado* inicio3 = procura(ts, QStringLiteral("Grupo: G3"));
        const TextoColocado* fim3 = procura(ts, QStringLiteral("Fim: G3"));
        ASSERT_TRUE(inicio2 && fim2 && inicio3 && fim3);
        if (junto) {
            // Kept together, G2 moves whole to page 2 instead of starting at the foot of page 1.
            EXPECT_EQ(inicio2->pagina, 2);
            EXPECT_EQ(fim2->pagina, 2);
        } else {
            // Flowing, G2 starts under G1 and its footer spills onto page 2.
            EXPECT_EQ(inicio2->pagina, 1);
            EXPECT_EQ(fim2->pagina, 2);
        }
        // G3 is taller than a page, so it flows across pages even when kept together.
        EXPECT_GT(fim3->pagina, inicio3->pagina);
        confereLimites(d, m);
    }
}

TEST(Composicao, TextoQueEstica_ContinuaNaProximaPaginaSemPerderPalavras)
{
    Descricao d;
    d.cabecalhoPagina.altura = 8;
    d.cabecalhoPagina.itens.push_back(texto(0, 0, 100, QStringLiteral("CABEÇALHO")));
    d.detalhe.altura = 9;
    // The 9 mm detail band holds a label, the stretching field and a second field 4.5 mm down,
    // which must be pushed below wherever the stretched text ends.
    d.detalhe.itens.push_back(texto(0, 0, 20, QStringLiteral("Texto:")));
    Item longo = campo(20, 0, 120, QStringLiteral("TEXTO"));
    longo.ajuste = Ajuste::Estica;
    d.detalhe.itens.push_back(longo);
    d.detalhe.itens.push_back(campo(20, 4.5, 120, QStringLiteral("DEPOIS")));
    // A 20 mm box is too narrow for "linha de baixo 1", so this item is cut to a prefix.
    Item cortado = campo(150, 0, 20, QStringLiteral("DEPOIS"));
    Item alemDaMargem = campo(180, 0, 40, QStringLiteral("DEPOIS"));  // 197.3 mm usable: narrowed
    alemDaMargem.ajuste = Ajuste::Estica;
    d.detalhe.itens.push_back(alemDaMargem);
    d.detalhe.itens.push_back(cortado);

    QStringList palavras;
    // 1500 words force several pages, and the final unbroken word is wider than the 120 mm box, so
    // it has to be split mid-word.
    for (int i = 0; i < 1500; ++i)
        palavras << QStringLiteral("palavra%1").arg(i);
    palavras << QStringLiteral("Umapalavrasemespaçosmaislongaqueumalinhainteiradotextoqueprecisasercortadaemdoispedaços");
    const QString longoTexto = palavras.join(QLatin1Char(' '));
    std::vector<std::vector<QVariant>> linhas{
        {QStringLiteral("curto"), QStringLiteral("linha de baixo 1")},
        {longoTexto, QStringLiteral("linha de baixo 2")},
    };
    FonteTabela fonte({QStringLiteral("TEXTO"), QStringLiteral("DEPOIS")}, linhas);
    const ModeloPaginas m = compoe(d, fonte);
    ASSERT_GE(m.quantasPaginas(), 2);
    confereLimites(d, m);
    // Setting VIRER_DESPEJO prints the model's text dump for inspection.
    if (qEnvironmentVariableIsSet("VIRER_DESPEJO"))
        std::fprintf(stderr, "%s", qPrintable(m.despejo()));

    const auto ts = textos(m);
    QStringList lido;
    int cabecalhos = 0;
    double fundoDoLongo = 0;
    int paginaDoLongo = 0;
    for (const TextoColocado& c : ts) {
        cabecalhos += c.texto == QStringLiteral("CABEÇALHO");
        // Items are placed relative to the left margin, so the long field's column is
        // margemEsquerda + 20. The "curto" text and the "linha de baixo" lines share that column
        // and are excluded.
        const bool doLongo = naColuna(*c.item, d.margemEsquerda + 20) && c.texto != QLatin1String("curto")
                             && !c.texto.startsWith(QLatin1String("linha de baixo"));
        if (doLongo) {
            lido << c.texto;
            fundoDoLongo = c.item->y + c.item->altura;
            paginaDoLongo = c.pagina;
        }
    }
    // The page header must be repeated on every page.
    EXPECT_EQ(cabecalhos, m.quantasPaginas());
    QString junto = lido.join(QLatin1Char(' '));
    // The cut word comes back whole when its pieces are joined without the blank.
    QString esperado = longoTexto;
    // Dropping all blanks also ignores where lines were broken.
    EXPECT_EQ(junto.remove(QLatin1Char(' ')), esperado.remove(QLatin1Char(' ')));
    // The item below the stretching text follows it, on the page where it ends.
    const TextoColocado* baixo = procura(ts, QStringLiteral("linha de baixo 2"));
    ASSERT_NE(baixo, nullptr);
    EXPECT_EQ(baixo->pagina, paginaDoLongo);
    // The field below the stretching text lands on the page where that text ends, no higher than
    // its bottom.
    EXPECT_GE(baixo->item->y, fundoDoLongo - 1e-6);
    // A cut item keeps the start of its text.
    bool achouCortado = false;
    for (const TextoColocado& c : ts)
        if (naColuna(*c.item, d.margemEsquerda + 150)) {
            achouCortado = true;
            // The cut text must be a proper prefix of the value, shorter than its 16 characters.
            EXPECT_TRUE(QStringLiteral("linha de baixo 1").startsWith(c.texto) && c.texto.size() < 16) << c.texto.toStdString();
        }
    EXPECT_TRUE(achouCortado);
}

// With no rows, the page holds only the semDados text: no page header, group bands or summary.
TEST(Composicao, SemLinhasImprimeAPaginaDeSemDados)
{
    std::vector<std::vector<QVariant>> nenhuma;
    FonteTabela fonte({QStringLiteral("GRUPO")}, nenhuma);
    Descricao d = descricaoAgrupada(true, true);
    d.semDados = QStringLiteral("Nada a imprimir.");
    const ModeloPaginas m = compoe(d, fonte);
    ASSERT_EQ(m.quantasPaginas(), 1);
    const auto ts = textos(m);
    ASSERT_EQ(ts.size(), 1u);
    EXPECT_EQ(ts[0].texto, QStringLiteral("Nada a imprimir."));
}

TEST(Composicao, CabecalhoDeGrupoNaoFicaSozinhoNoPeDaPagina)
{
    // Lines of 5 mm fill the first page up to just above the foot; the next group's header
    // would fit there alone but its first line would not.
    Descricao d = descricaoAgrupada(false, false);
    // Without a footer, group A ends right after its last line.
    d.grupos[0].rodape = {};
    const double corpo = d.alturaPagina() - d.margemSuperior - d.margemInferior - d.cabecalhoPagina.altura;
    // For example, if corpo were 260: (260 − 12.5) / 5 = 49.5 gives 49 lines (245 mm). After A's 6
    // mm header, 9 mm remain, enough for B's 6 mm header but not for the header plus a 5 mm line.
    const int linhasA = static_cast<int>((corpo - 6 - 6.5) / 5);  // header 6, then room for 6.5 mm
    Tabela t;
    for (int i = 0; i < linhasA; ++i)
        t.linhas.push_back({QStringLiteral("A"), i});
    t.linhas.push_back({QStringLiteral("B"), 1});
    FonteTabela fonte = t.fonte();
    const ModeloPaginas m = compoe(d, fonte);
    const auto ts = textos(m);
    const TextoColocado* b = procura(ts, QStringLiteral("Grupo: B"));
    ASSERT_NE(b, nullptr);
    // B's header must move to page 2 together with its first line.
    EXPECT_EQ(b->pagina, 2);
}

}  // namespace

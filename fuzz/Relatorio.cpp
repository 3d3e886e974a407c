// The report engine's layout of random descriptions and texts: any bands, items, fonts, sizes,
// groups and rows are laid out into pages or refused with ErroRelatorio, never a crash or a
// layout that does not end.
#include "Apoio.h"

#include "reports/Composicao.h"

#include "core/db/Consulta.h"  // QVariant of a Decimal

#include <QGuiApplication>

using namespace virer::relatorios;

namespace {

// Every row of the table source has these columns. Groups always take their field from here, while
// items take it from here only half the time, so some references resolve and others do not.
const QStringList kColunas{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("V")};

// One size for a position, width, height or margin. Case 2 draws from maximo up to 20 times
// maximo, so an item or margin can exceed the page.
double medida(FuzzedDataProvider& d, double maximo)
{
    // Mostly sensible sizes, sometimes zero, negative or huge.
    switch (d.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: return 0;
    case 1: return -d.ConsumeFloatingPointInRange<double>(0, 50);
    case 2: return d.ConsumeFloatingPointInRange<double>(maximo, maximo * 20);
    default: return d.ConsumeFloatingPointInRange<double>(0, maximo);
    }
}

Item item(FuzzedDataProvider& d)
{
    Item i;
    // Any value from 0 to 4 is cast into TipoItem, and the alignment and fit values further down
    // are cast the same way from 0 to 2.
    i.tipo = static_cast<TipoItem>(d.ConsumeIntegralInRange<int>(0, 4));
    i.x = medida(d, 200);
    i.y = medida(d, 30);
    i.largura = medida(d, 200);
    i.altura = medida(d, 20);
    i.texto = fuzz::texto(d, 300);
    // Half the time a real column; otherwise up to 5 random characters, which rarely name a
    // column.
    i.campo = d.ConsumeBool() ? kColunas.at(d.ConsumeIntegralInRange<int>(0, 2)) : fuzz::texto(d, 5);
    static const QStringList formatos{{}, QStringLiteral("#,0.00;-#,0.00"), QStringLiteral("0000"), QStringLiteral("dd/mm/yyyy")};
    i.formato = d.ConsumeBool() ? formatos.at(d.ConsumeIntegralInRange<int>(0, 3)) : fuzz::texto(d, 20);
    i.brancoSeZero = d.ConsumeBool();
    // The range from -2 to 3 gives group indexes below zero and past the at most two groups the
    // description gets.
    i.grupo = d.ConsumeIntegralInRange<int>(-2, 3);
    // Half the time a usual point size; otherwise anything from -5 to 200, zero and negative sizes
    // included.
    i.fonte.pontos = d.ConsumeBool() ? d.ConsumeFloatingPointInRange<double>(4, 30) : d.ConsumeFloatingPointInRange<double>(-5, 200);
    i.fonte.negrito = d.ConsumeBool();
    i.fonte.italico = d.ConsumeBool();
    i.alinhamento = static_cast<Alinhamento>(d.ConsumeIntegralInRange<int>(0, 2));
    i.ajuste = static_cast<Ajuste>(d.ConsumeIntegralInRange<int>(0, 2));
    return i;
}

Banda banda(FuzzedDataProvider& d)
{
    Banda b;
    b.altura = medida(d, 40);
    // From zero to three items, so a band may be empty while its height is still drawn.
    const int n = d.ConsumeIntegralInRange<int>(0, 3);
    for (int k = 0; k < n; ++k)
        b.itens.push_back(item(d));
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The offscreen platform lets the QGuiApplication start without a display. It is created once,
    // before any input is laid out, and lives for the whole process.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    FuzzedDataProvider d(dados, tamanho);
    Descricao desc;
    desc.titulo = fuzz::texto(d, 30);
    desc.paisagem = d.ConsumeBool();
    desc.papel = d.ConsumeBool() ? QPageSize::A4 : QPageSize::Legal;
    desc.margemEsquerda = medida(d, 30);
    desc.margemDireita = medida(d, 30);
    desc.margemSuperior = medida(d, 30);
    desc.margemInferior = medida(d, 30);
    desc.cabecalhoPagina = banda(d);
    desc.titulosColunas = banda(d);
    const int grupos = d.ConsumeIntegralInRange<int>(0, 2);
    for (int g = 0; g < grupos; ++g) {
        Grupo grupo;
        grupo.campo = kColunas.at(d.ConsumeIntegralInRange<int>(0, 2));
        grupo.cabecalho = banda(d);
        grupo.rodape = banda(d);
        grupo.mantemJunto = d.ConsumeBool();
        grupo.repeteCabecalho = d.ConsumeBool();
        grupo.totaisAntecipados = d.ConsumeBool();
        desc.grupos.push_back(grupo);
    }
    desc.detalhe = banda(d);
    desc.sumario = banda(d);
    desc.rodapePagina = banda(d);
    desc.parametros.insert(QStringLiteral("B"), fuzz::texto(d, 50));

    std::vector<std::vector<QVariant>> linhas;
    // From zero to 60 rows, so a report with no detail rows is laid out too.
    const int quantas = d.ConsumeIntegralInRange<int>(0, 60);
    for (int k = 0; k < quantas; ++k) {
        QVariant valor;
        switch (d.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: break;
        case 1: valor = QVariant::fromValue(virer::Decimal{d.ConsumeIntegral<std::int64_t>(), d.ConsumeIntegralInRange<int>(0, 18)}); break;
        case 2: valor = d.ConsumeFloatingPoint<double>(); break;
        default: valor = fuzz::texto(d, 40); break;
        }
        // Column A gets a short text and B up to 400 characters. V holds null, a Decimal of any
        // scale, a double or a text, so every format meets values of every type.
        linhas.push_back({fuzz::texto(d, 4), fuzz::texto(d, 400), valor});
    }
    FonteTabela fonte(kColunas, linhas);
    try {
        // A description either lays out into at least one page or is refused with ErroRelatorio,
        // which is accepted. Any other exception, a crash or an empty model fails the input.
        const ModeloPaginas m = compoe(desc, fonte);
        FUZZ_EXIGE(m.quantasPaginas() >= 1, desc.titulo);
    } catch (const ErroRelatorio&) {
    }
    return 0;
}

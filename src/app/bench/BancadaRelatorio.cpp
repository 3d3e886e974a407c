// virer-bench --relatorio: the report engine's figure. A synthetic annex of some 10 000 pages
// (groups kept together, totals shown ahead, sums, amounts "#,0.00;-#,0.00") laid out from rows
// made on demand and written as PDF; prints pages a minute and the process's peak memory.

#include "app/bench/Bancada.h"
#include "reports/Composicao.h"
#include "reports/Itens.h"
#include "reports/Pintor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace virer::bancada {

namespace {

using namespace virer::relatorios;

// Every fixed text and field cell is built here: a 7-point text at y 0.5 that is then given the
// requested TipoItem, the campo to read (empty for plain texts) and a height of 3.5, so one helper
// serves both Texto and Campo items.
Item item(TipoItem tipo, double x, double largura, const QString& texto, const QString& campo = {}, bool negrito = false)
{
    Item i = relatorios::texto(x, 0.5, largura, texto, 7, negrito);
    i.tipo = tipo;
    i.campo = campo;
    i.altura = 3.5;
    return i;
}

// Amount cells are 25 wide, matching the 26-unit column step, which leaves a gap of 1. Soma items
// total the field over group index grupo, where -1 means the whole report as the summary uses it.
// Any other tipo gives a field value item.
Item valor(TipoItem tipo, double x, const QString& campo, int grupo = -1, bool negrito = false)
{
    Item i = tipo == TipoItem::Soma ? relatorios::soma(x, 0.5, 25, campo, grupo, 7, negrito)
                                    : relatorios::valor(x, 0.5, 25, campo, 7, negrito, true);
    i.altura = 3.5;
    return i;
}

// The order of these five names fixes the x position of each amount column and also their row
// indices 6 to 10 in the generator below, so the three must stay in step.
const QStringList kValores{QStringLiteral("EMPENHADO"), QStringLiteral("ANULADO"), QStringLiteral("LIQUIDADO"),
                           QStringLiteral("PAGO"), QStringLiteral("APAGAR")};
// The first amount column's x; column k sits at 153 + 26k, so the five columns start at 153, 179,
// 205, 231 and 257.
constexpr double kXValores = 153;

// Page header, column titles, two nested groups (the unit on CODLO outside, the element on CATEC
// inside), the detail band and a closing summary, all sized for landscape.
Descricao anexoSintetico()
{
    Descricao d;
    d.titulo = QStringLiteral("RELAÇÃO DE EMPENHOS EMITIDOS");
    d.paisagem = true;
    // w is read once paisagem is set; the page counter sits flush with its right edge (x = w - 50,
    // 50 wide) and the header rule spans all of it.
    const double w = d.larguraUtil();
    d.cabecalhoPagina.altura = 22;
    d.cabecalhoPagina.itens.push_back(item(TipoItem::Texto, 0, 200, QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ DO VIRER"), {}, true));
    // The item is styled through back() right after it is pushed, so the 14-point font applies to
    // the copy held in the band.
    d.cabecalhoPagina.itens.back().fonte.pontos = 14;
    d.cabecalhoPagina.itens.push_back(relatorios::pagina(w - 50, 0.5, 50, QStringLiteral("Página %1 de %2"), 7));
    d.cabecalhoPagina.itens.back().altura = 3.5;
    // y offsets 7 and 12 stack the second and third header lines under the first, and the rule
    // drawn at 20 falls inside the band height of 22.
    Item exercicio = item(TipoItem::Texto, 0, 200, QStringLiteral("PRESTAÇÃO DE CONTAS DO EXERCÍCIO DE 2011"), {}, true);
    exercicio.y = 7;
    d.cabecalhoPagina.itens.push_back(exercicio);
    Item titulo = item(TipoItem::Texto, 0, 200, d.titulo, {}, true);
    titulo.y = 12;
    d.cabecalhoPagina.itens.push_back(titulo);
    d.cabecalhoPagina.itens.push_back(relatorios::linha(20, w));

    d.titulosColunas.altura = 5;
    d.titulosColunas.itens.push_back(item(TipoItem::Texto, 0, 80, QStringLiteral("Nome do Credor"), {}, true));
    d.titulosColunas.itens.push_back(item(TipoItem::Texto, 82, 18, QStringLiteral("Nº Emp."), {}, true));
    d.titulosColunas.itens.push_back(item(TipoItem::Texto, 102, 20, QStringLiteral("Data"), {}, true));
    d.titulosColunas.itens.push_back(item(TipoItem::Texto, 124, 25, QStringLiteral("Nat. Despesa"), {}, true));
    // The amount titles use the same x as the amount cells and are right-aligned over them.
    for (int k = 0; k < kValores.size(); ++k) {
        Item c = item(TipoItem::Texto, kXValores + 26 * k, 25, QStringLiteral("Valor"), {}, true);
        c.alinhamento = Alinhamento::Direita;
        d.titulosColunas.itens.push_back(c);
    }

    // The unit's header carries Soma items over group 0 (added in the loop below), so it shows
    // totals that are only known once the whole unit has been read; it is repeated on the pages
    // the unit continues on.
    Grupo unidade;
    unidade.campo = QStringLiteral("CODLO");
    unidade.totaisAntecipados = true;
    unidade.repeteCabecalho = true;
    unidade.cabecalho.altura = 5;
    unidade.cabecalho.itens.push_back(item(TipoItem::Campo, 0, 20, {}, QStringLiteral("CODLO"), true));
    unidade.cabecalho.itens.push_back(item(TipoItem::Campo, 22, 120, {}, QStringLiteral("NOME_UNIDADE"), true));
    // Eight detail rows plus the element footer stay on one page.
    Grupo elemento;
    elemento.campo = QStringLiteral("CATEC");
    elemento.mantemJunto = true;
    elemento.rodape.altura = 5;
    elemento.rodape.itens.push_back(item(TipoItem::Texto, 60, 60, QStringLiteral("TOTAL DO ELEMENTO"), {}, true));
    unidade.rodape.altura = 6;
    unidade.rodape.itens.push_back(item(TipoItem::Texto, 60, 80, QStringLiteral("TOTAL DA UNIDADE ORÇAMENTÁRIA"), {}, true));
    d.sumario.altura = 6;
    d.sumario.itens.push_back(item(TipoItem::Texto, 60, 60, QStringLiteral("TOTAL GERAL"), {}, true));
    // Each amount column gets four sums: the unit header and footer over group 0, the element
    // footer over group 1, and the summary over the whole report (-1).
    for (int k = 0; k < kValores.size(); ++k) {
        const double x = kXValores + 26 * k;
        unidade.cabecalho.itens.push_back(valor(TipoItem::Soma, x, kValores[k], 0, true));
        elemento.rodape.itens.push_back(valor(TipoItem::Soma, x, kValores[k], 1));
        unidade.rodape.itens.push_back(valor(TipoItem::Soma, x, kValores[k], 0, true));
        d.sumario.itens.push_back(valor(TipoItem::Soma, x, kValores[k], -1, true));
    }
    // The group indices used in the sums are positions in this list: 0 is the unit and 1 is the
    // element, so changing the order would make the sums count the wrong group.
    d.grupos = {unidade, elemento};

    d.detalhe.altura = 4;
    d.detalhe.itens.push_back(item(TipoItem::Campo, 0, 80, {}, QStringLiteral("FORNECEDOR")));
    d.detalhe.itens.push_back(item(TipoItem::Campo, 82, 18, {}, QStringLiteral("NEMPG")));
    Item data = item(TipoItem::Campo, 102, 20, {}, QStringLiteral("DATAE"));
    // The pattern is the engine's date format for DATAE, which the generator fills with a QDate.
    data.formato = QStringLiteral("dd/mm/yyyy");
    d.detalhe.itens.push_back(data);
    d.detalhe.itens.push_back(item(TipoItem::Campo, 124, 25, {}, QStringLiteral("CATEC")));
    for (int k = 0; k < kValores.size(); ++k)
        d.detalhe.itens.push_back(valor(TipoItem::Campo, kXValores + 26 * k, kValores[k]));
    return d;
}

// Row n of the synthetic annex: units of 400 commitments, elements of 8.
FonteGerada linhas(long long total)
{
    // The position of each name here is the index the generator writes to, so the two lists must
    // change together; the amount names follow as columns 6 to 10.
    QStringList colunas{QStringLiteral("CODLO"), QStringLiteral("NOME_UNIDADE"), QStringLiteral("CATEC"),
                        QStringLiteral("FORNECEDOR"), QStringLiteral("NEMPG"), QStringLiteral("DATAE")};
    colunas += kValores;
    // Rows are made one at a time as the layout asks for them, so no table of rows is held in
    // memory. Returning false at n == total ends the source, and each call overwrites v in place.
    return FonteGerada(colunas, [total](long long n, std::vector<QVariant>& v) {
        if (n >= total)
            return false;
        const long long unidade = n / 400;
        // Each block of 400 consecutive rows shares one unit code. For example, n = 1 000 000
        // gives unidade 2500, then 2500/100 + 2 = 27 and 2500%100 + 1 = 1, so the code is
        // "27.001".
        v[0] = QStringLiteral("%1.%2").arg(unidade / 100 + 2, 2, 10, QLatin1Char('0')).arg(unidade % 100 + 1, 3, 10, QLatin1Char('0'));
        v[1] = QStringLiteral("SECRETARIA MUNICIPAL NÚMERO %1").arg(unidade + 1);
        // Eight consecutive rows share an element, and the element number repeats every 100.
        // Because 400 divides evenly by 8, each unit holds exactly 50 whole elements; for example,
        // n = 17 gives 17/8 = 2 and the element "3.3.90.02.00".
        v[2] = QStringLiteral("3.3.90.%1.00").arg(n / 8 % 100, 2, 10, QLatin1Char('0'));
        v[3] = QStringLiteral("FORNECEDOR DE MATERIAIS E SERVIÇOS LTDA %1").arg(n % 997);
        v[4] = n + 1;
        v[5] = QDate(2011, 1, 1).addDays(n % 365);
        // centavos lies between 1 and 10 000 000. For example, n = 3 gives 3*7919 = 23757, plus 1
        // is 23758, which is 237.58 at scale 2.
        const long long centavos = (n * 7919) % 10000000 + 1;
        v[6] = QVariant::fromValue(Decimal{centavos, 2});
        // Only rows whose n is a multiple of 5 carry an ANULADO amount, a tenth of the committed
        // one; every other row has 0.
        v[7] = QVariant::fromValue(Decimal{n % 5 == 0 ? centavos / 10 : 0, 2});
        v[8] = QVariant::fromValue(Decimal{centavos / 2, 2});
        v[9] = QVariant::fromValue(Decimal{centavos / 3, 2});
        // APAGAR is the committed amount minus PAGO minus ANULADO. For n = 3 that is 23758 - 7919
        // - 0 = 15839.
        v[10] = QVariant::fromValue(Decimal{centavos - centavos / 3 - (n % 5 == 0 ? centavos / 10 : 0), 2});
        return true;
    });
}

}  // namespace

// Returns 0 after printing the figures, 2 on a bad option, page count or folder, and 3 when
// writing the PDF throws ErroRelatorio.
int bancadaRelatorio(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    int paginas = 10000;
    bool manter = false;
    QString saida = QDir::temp().filePath(QStringLiteral("virer-bench-relatorio"));
    // main only sends argv[1] == --relatorio here, so mid(2) leaves only this mode's options.
    const QStringList args = app.arguments().mid(2);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--paginas") && i + 1 < args.size())
            paginas = args[++i].toInt();
        else if (args[i] == QLatin1String("--saida") && i + 1 < args.size())
            saida = args[++i];
        else if (args[i] == QLatin1String("--manter"))
            manter = true;
        else {
            err << "Usage: virer-bench --relatorio [--paginas N] [--saida DIR] [--manter]\n";
            return 2;
        }
    }
    // A page count that is not a number reads as 0 and is refused along with any value below 1.
    if (paginas < 1 || !QDir().mkpath(saida)) {
        err << "bad --paginas or --saida\n";
        return 2;
    }
    const Descricao d = anexoSintetico();
    // Rows for the pages asked for, from the pages a sample of 20 000 rows takes.
    long long porAmostra = 0;
    {
        // The sample is laid out in its own scope, so its model and source are freed before the
        // peak is reset and are not counted in the timed run.
        FonteGerada amostra = linhas(20000);
        porAmostra = compoe(d, amostra).quantasPaginas();
    }
    // Rows scale linearly from the sample. If 20 000 rows take 400 pages, then asking for 10 000
    // pages gives 20000*10000/400 = 500 000 rows. Both max calls keep a sample with zero pages
    // from dividing by zero and the total from reaching 0.
    const long long total = std::max<long long>(1, 20000LL * paginas / std::max<long long>(1, porAmostra));
    zeraPicoMemoria();

    QElapsedTimer relogio;
    relogio.start();
    FonteGerada fonte = linhas(total);
    const ModeloPaginas modelo = compoe(d, fonte);
    // Rows are generated on demand during compoe, so the layout time includes making them.
    const qint64 composicaoNs = relogio.nsecsElapsed();
    // The peak is read before the PDF is written, so the peak after layout can be told apart from
    // the final peak printed at the end.
    const qint64 picoComposicaoKb = picoMemoriaKb();
    const QString pdf = QDir(saida).filePath(QStringLiteral("anexo.pdf"));
    relogio.restart();
    try {
        salvaPdf(modelo, pdf);
    } catch (const ErroRelatorio& e) {
        err << e.what() << '\n';
        return 3;
    }
    const qint64 pdfNs = relogio.nsecsElapsed();
    // Pages a minute count both layout and PDF time: 10 000 pages in 120 s in all give 2 minutes,
    // which is 5000 pages a minute.
    const double minutos = double(composicaoNs + pdfNs) / 60e9;
    const int n = modelo.quantasPaginas();
    out << "report engine: " << total << " rows, " << n << " pages (A4 landscape), PDF "
        << QString::number(double(QFileInfo(pdf).size()) / 1048576.0, 'f', 1) << " MiB\n";
    out << "  layout " << QString::number(double(composicaoNs) / 1e9, 'f', 2) << " s, PDF "
        << QString::number(double(pdfNs) / 1e9, 'f', 2) << " s, peak after layout "
        << QString::number(double(picoComposicaoKb) / 1024.0, 'f', 0) << " MiB\n";
    out << "pages/minute " << QString::number(double(n) / minutos, 'f', 0) << ", peak MiB "
        << QString::number(double(picoMemoriaKb()) / 1024.0, 'f', 0) << '\n';
    if (manter)
        out << "kept " << pdf << '\n';
    else
        QFile::remove(pdf);
    return 0;
}

}  // namespace virer::bancada

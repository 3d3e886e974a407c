// The annexes on a small year with known amounts: each annex's pages read line by line as a
// clerk reads them, compared with files written by hand; the month reference; the entity
// filter; the page with no rows; the PDF read back; the command line.

#include "reports/Anexos.h"
#include "reports/AnexoDecretos.h"

#include "support/BaseTeste.h"
#include "support/CliTeste.h"

#include "core/db/Consulta.h"
#include "core/db/Sessao.h"
#include "reports/Formato.h"
#include "reports/Itens.h"
#include "reports/Pintor.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace virer::relatorios;
using virer::teste::BaseTemporaria;
using virer::teste::caminhoFonte;
using virer::Decimal;

namespace {

// Reads the whole file as UTF-8. If it cannot be opened, it records a non-fatal test failure and
// returns an empty string, so the comparison that uses the result also fails instead of stopping
// the run.
QString leArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << caminho.toStdString();
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

// The expected texts and base.sql are resolved inside the source tree, so the tests do not depend
// on the working directory.
QString pasta()
{
    return caminhoFonte(QStringLiteral("tests/reports/anexos/"));
}

// The page's texts as printed lines: texts whose tops are less than 1.9 mm apart share a
// line, read left to right, joined by " | ". One line per printed line, "page: texts".
QString linhasImpressas(const ModeloPaginas& m)
{
    QString r;
    for (int p = 0; p < m.quantasPaginas(); ++p) {
        const Pagina& pagina = m.paginas[static_cast<std::size_t>(p)];
        // Only text items are read. Every other item kind on the page is ignored when lines are
        // rebuilt.
        std::vector<const ItemPagina*> textos;
        for (const ItemPagina& i : pagina.itens)
            if (i.tipo == ItemPagina::Tipo::Texto)
                textos.push_back(&i);
        // A stable sort by top keeps texts with equal y in their page order. Ties therefore come
        // out the same way on every run.
        std::stable_sort(textos.begin(), textos.end(), [](const ItemPagina* a, const ItemPagina* b) { return a->y < b->y; });
        std::size_t k = 0;
        while (k < textos.size()) {
            // The threshold is measured from the first text of the line, not from the previous
            // one. For example, tops 0, 1.0 and 2.0 give a line made of 0 and 1.0, and 2.0 starts
            // a new line, because 2.0 - 0 is not below 1.9.
            const float topo = textos[k]->y;
            std::vector<const ItemPagina*> linha;
            while (k < textos.size() && textos[k]->y - topo < 1.9f)
                linha.push_back(textos[k++]);
            // Within one printed line the texts are read left to right. The stable sort keeps
            // texts that share an x in their order by top.
            std::stable_sort(linha.begin(), linha.end(), [](const ItemPagina* a, const ItemPagina* b) { return a->x < b->x; });
            QStringList partes;
            for (const ItemPagina* i : linha) {
                const QString t = m.texto(pagina, *i);
                // Texts that render empty are dropped. A line whose texts are all empty prints
                // nothing, so blank-when-zero cells do not add spurious lines.
                if (!t.isEmpty())
                    partes << t;
            }
            if (!partes.isEmpty())
                r += QStringLiteral("%1: %2\n").arg(p + 1).arg(partes.join(QStringLiteral(" | ")));
        }
    }
    return r;
}

// One temporary database, built from base.sql, is shared by every TEST_F and parameterized test of
// the suite. It is created once before the first test and deleted after the last.
class Anexos : public testing::Test {
protected:
    // release() hands ownership from the unique_ptr to the raw static pointer. TearDownTestSuite
    // is the only place that deletes it.
    static void SetUpTestSuite() { base_ = BaseTemporaria::comEsquema(leArquivo(pasta() + QStringLiteral("base.sql"))).release(); }
    static void TearDownTestSuite()
    {
        delete base_;
        base_ = nullptr;
    }

    // Builds a March 2012 reference with no period dates, then fills in the client heading and the
    // year. A non-zero entity becomes a two-digit CodEmp (3 gives "03") plus the entity entry.
    // Zero leaves the entity as escolheReferencia set it.
    static ReferenciaAnexo marco(int empresa = 0, const QString& nome = {})
    {
        const EscolhaReferencia e = escolheReferencia(3, {}, {}, 2012);
        // MesPeriodoEUmaDataSo shows that a month with empty dates is accepted, which is why the
        // optional is dereferenced directly here.
        ReferenciaAnexo r = *e.referencia;
        r.CLNT1 = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
        r.MEXER = QStringLiteral("2012");
        if (empresa != 0) {
            r.CodEmp = QStringLiteral("%1").arg(empresa, 2, 10, QLatin1Char('0'));
            r.entidade = entradaEntidade(empresa, nome);
        }
        return r;
    }

    // Looks up the annex definition by its number and lays it out against the shared suite
    // database.
    static ModeloPaginas compoeNaBase(int numero, const ReferenciaAnexo& r)
    {
        return compoeAnexo(base_->sessao(), *anexo(numero), r);
    }

    static BaseTemporaria* base_;
};

BaseTemporaria* Anexos::base_ = nullptr;

// One row of the parameterized table. It holds the annex number, the entity (0 for the
// consolidated reference) and the hand-written file under pasta() that it must match.
struct CasoAnexo {
    int numero;
    int empresa;
    const char* esperado;
};

class AnexoPorAnexo : public Anexos, public testing::WithParamInterface<CasoAnexo> {};

// Captions, group headers and footers, totals, blank-when-zero, the entity and reference lines.
TEST_P(AnexoPorAnexo, LinhasIguaisAsEscritasAMao)
{
    const CasoAnexo c = GetParam();
    // Only entity 3 is given a name. Every other case uses the consolidated reference.
    const ReferenciaAnexo r = c.empresa == 3 ? marco(3, QStringLiteral("FUNDO MUNICIPAL DE SAÚDE")) : marco();
    const QString obtido = linhasImpressas(compoeNaBase(c.numero, r));
    EXPECT_EQ(obtido.toStdString(), leArquivo(pasta() + QString::fromLatin1(c.esperado)).toStdString());
}

// The name generator gives each case a unique test name, such as "Anexo1_Entidade3", built from
// the annex and the entity.
INSTANTIATE_TEST_SUITE_P(Marco2012, AnexoPorAnexo,
                         testing::Values(CasoAnexo{1, 0, "anexo1.txt"}, CasoAnexo{1, 3, "anexo1_entidade3.txt"},
                                         CasoAnexo{2, 0, "anexo2.txt"}, CasoAnexo{3, 0, "anexo3.txt"},
                                         CasoAnexo{4, 0, "anexo4.txt"}, CasoAnexo{5, 0, "anexo5.txt"},
                                         CasoAnexo{6, 0, "anexo6.txt"}, CasoAnexo{7, 0, "anexo7.txt"}),
                         [](const testing::TestParamInfo<CasoAnexo>& i) {
                             return "Anexo" + std::to_string(i.param.numero) + "_Entidade" + std::to_string(i.param.empresa);
                         });

// The grand totals printed agree with sums taken directly in SQL over the same rows.
TEST_F(Anexos, TotalGeralDoAnexoIConfereComSomaDireta)
{
    // Sums the positive commitment amounts dated up to March. LIKE '%' matches any non-null group,
    // so rows with a NULL VINGRUPO are left out of the sum, as in SQL.
    virer::db::Consulta soma = base_->sessao().prepara(QStringLiteral(
        "SELECT SUM(A.VADEM) FROM DESPES A WHERE A.VADEM > 0 AND EXTRACT(MONTH FROM A.DATAE) <= 3 AND A.VINGRUPO LIKE '%'"));
    soma.abre();
    ASSERT_TRUE(soma.proxima());
    // The sum is formatted with the same mask the report uses, so the printed text and the SQL
    // value can be compared as strings.
    const QString esperado = formataNumero(soma.campo(0).decimal(), kMascaraValor);
    const QString linhas = linhasImpressas(compoeNaBase(1, marco()));
    // The total must be followed by a column separator, which rules out a match on a longer number
    // that merely begins with the same digits.
    EXPECT_TRUE(linhas.contains(QStringLiteral("TOTAL GERAL | ") + esperado + QStringLiteral(" |"))) << linhas.toStdString();
}

// The statements rewritten for speed return the rows of the text they replace.
TEST_F(Anexos, ConsultaReescritaDevolveAsMesmasLinhas)
{
    // Runs a statement with its parameters bound by position. Each row becomes its column texts
    // joined by ';', so two statements can be compared row by row in order.
    auto linhas = [](const ConsultaAnexo& c) {
        virer::db::Consulta q = base_->sessao().prepara(c.sql);
        for (std::size_t i = 0; i < c.parametros.size(); ++i)
            q.define(static_cast<int>(i), c.parametros[i]);
        q.abre();
        QStringList r;
        while (q.proxima()) {
            QStringList l;
            for (int k = 0; k < q.quantasColunas(); ++k)
                l << q.campo(k).texto();
            r << l.join(QLatin1Char(';'));
        }
        return r;
    };
    for (int numero : {1, 2, 3}) {
        for (int mes : {1, 3, 4, 12}) {
            SCOPED_TRACE(std::to_string(numero) + "/" + std::to_string(mes));
            ReferenciaAnexo r = *escolheReferencia(mes, {}, {}, 2012).referencia;
            const ConsultaAnexo rapida = anexo(numero)->consulta(r);
            ConsultaAnexo original = rapida;
            // Without this check, the replace below could find nothing. The two statements would
            // then be identical and the comparison would pass without testing anything.
            ASSERT_TRUE(rapida.sql.contains(trechoLiquidacoesReforcos(false)));
            // The reference statement is built by swapping the rewritten fragment for the original
            // one. Everything else in the text and the parameters stays the same.
            original.sql.replace(trechoLiquidacoesReforcos(false), trechoLiquidacoesReforcos(true));
            const QStringList esperado = linhas(original);
            EXPECT_EQ(linhas(rapida), esperado);
        }
    }
}

TEST_F(Anexos, SemLinhasImprimeAPaginaDeSemDados)
{
    // No asset was bought in January.
    const EscolhaReferencia e = escolheReferencia(1, {}, {}, 2012);
    // Same reference as marco(), but for January, a month with no rows for annex IV.
    ReferenciaAnexo r = *e.referencia;
    r.CLNT1 = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
    r.MEXER = QStringLiteral("2012");
    const ModeloPaginas m = compoeNaBase(4, r);
    EXPECT_EQ(linhasImpressas(m).toStdString(), leArquivo(pasta() + QStringLiteral("sem_linhas.txt")).toStdString());
}

// A period with no month: the annexes that accumulate by month go up to the period's month.
TEST_F(Anexos, PeriodoSemMesAcumulaAteOMesDoFim)
{
    // Month 0 with a period from 1 to 31 March must print exactly what the March month reference
    // prints.
    const EscolhaReferencia e = escolheReferencia(0, QStringLiteral("01/03/2012"), QStringLiteral("31/03/2012"), 2012);
    ASSERT_TRUE(e.referencia);
    ReferenciaAnexo r = *e.referencia;
    r.CLNT1 = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
    r.MEXER = QStringLiteral("2012");
    EXPECT_EQ(linhasImpressas(compoeNaBase(1, r)).toStdString(), leArquivo(pasta() + QStringLiteral("anexo1.txt")).toStdString());
}

// A value typed by the clerk never becomes statement text.
TEST_F(Anexos, ValoresDaReferenciaSaoParametros)
{
    // Entity 3 and an injection-like group put the clerk's values into every field that reaches
    // the statements.
    ReferenciaAnexo r = marco(3, QStringLiteral("X"));
    r.vinGrupo = QStringLiteral("1' OR '1'='1");
    for (const DefinicaoAnexo& a : tabelaAnexos()) {
        // Annex definitions without a statement builder are skipped.
        if (!a.consulta)
            continue;
        SCOPED_TRACE(a.rotulo.toStdString());
        // paraAnexo adapts the reference to each annex before its statement is built. The year,
        // the quoted month and the injected text must then appear only as parameters, never in the
        // SQL text.
        const ConsultaAnexo c = a.consulta(paraAnexo(r, a));
        EXPECT_FALSE(c.sql.contains(QStringLiteral("2012"))) << c.sql.toStdString();
        EXPECT_FALSE(c.sql.contains(QStringLiteral("'03'")));
        EXPECT_FALSE(c.sql.contains(QStringLiteral("OR '1'")));
        EXPECT_FALSE(c.parametros.empty());
        // The hostile group must still run as a plain value against the database.
        EXPECT_NO_THROW(compoeNaBase(a.numero, r));
    }
}

TEST_F(Anexos, PdfLidoDeVoltaComoTexto)
{
    // QTemporaryDir removes the folder and the PDF when the test ends.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("anexo1.pdf"));
    salvaPdf(compoeNaBase(1, marco()), pdf);
    QProcess p;
    // pdftotext with "-layout" keeps the columns, and "-" sends the text to standard output. The
    // wait gives up after 60000 ms.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* esperado : {"PREFEITURA MUNICIPAL DE TESTE", "PRESTAÇÃO DE CONTAS DO EXERCÍCIO DE 2012",
                                 "RELAÇÃO DE EMPENHOS EMITIDOS", "REFERÊNCIA : MARÇO DE 2012", "ENTIDADE: CONSOLIDADO",
                                 "TOTAL DA UNIDADE ORÇAMENTÁRIA", "GAMA CONSTRUÇÕES", "4.500,00", "2.700,00",
                                 "Página 1 de 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

// --- Annex VIII, the decrees ----------------------------------------------------------------

// Two acts in March print on their own pages with their own amounts; the act of April and the
// act numbered 0 stay out.
TEST_F(Anexos, DecretosDoPeriodoUmPorPagina)
{
    const QString obtido = linhasImpressas(compoeNaBase(8, marco()));
    EXPECT_EQ(obtido.toStdString(), leArquivo(pasta() + QStringLiteral("anexo8.txt")).toStdString());
}

// An entity whose acts are not decrees issues ordinances.
TEST(AnexoDecretos, EntidadeDePortarias)
{
    // This test uses its own database, because setting TIPO to '2' for entity 1 would change what
    // the shared suite database prints for the other tests.
    const auto base = BaseTemporaria::comEsquema(leArquivo(pasta() + QStringLiteral("base.sql")) +
                                                 QStringLiteral("\nUPDATE TABEMPRESA SET TIPO = '2' WHERE EMPRESA = 1;\n"));
    ReferenciaAnexo r = *escolheReferencia(3, {}, {}, 2012).referencia;
    r.CLNT1 = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
    r.MEXER = QStringLiteral("2012");
    const QString obtido = linhasImpressas(compoeAnexo(base->sessao(), *anexo(8), r));
    EXPECT_EQ(obtido.toStdString(), leArquivo(pasta() + QStringLiteral("anexo8_portaria.txt")).toStdString());
}

TEST_F(Anexos, PeriodoSemDecretoNaoImprime)
{
    const EscolhaReferencia e = escolheReferencia(1, {}, {}, 2012);
    ReferenciaAnexo r = *e.referencia;
    r.CLNT1 = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
    r.MEXER = QStringLiteral("2012");
    // Only SemDocumentos with this exact message passes. A normal return is reported as a failure,
    // and any other exception fails the test through gtest.
    try {
        compoeNaBase(8, r);
        ADD_FAILURE() << "a report was laid out";
    } catch (const SemDocumentos& s) {
        EXPECT_EQ(QString::fromUtf8(s.what()), QStringLiteral("Nenhum Decreto encontrado no período selecionado!"));
    }
}

TEST(AnexoDecretos, TipoDeCredito)
{
    struct Caso {
        std::optional<DotacaoMovimento> dotacao;
        const char* esperado;
    };
    // Judging by valorArtigo1, {10000, 2} is 100,00. A positive appropriation always gives
    // "suplementar". Zero or a negative value falls back to the credit kind: "EX" gives
    // extraordinário, "OR" gives suplementar, and "ES" or an empty kind gives especial. No
    // appropriation at all gives especial.
    const Caso casos[] = {
        {std::nullopt, " especial "},
        {DotacaoMovimento{{10000, 2}, QString()}, " suplementar "},
        // A positive appropriation wins over the credit's kind.
        {DotacaoMovimento{{10000, 2}, QStringLiteral("EX")}, " suplementar "},
        {DotacaoMovimento{{0, 2}, QStringLiteral("OR")}, " suplementar "},
        {DotacaoMovimento{{0, 2}, QStringLiteral("EX")}, " extraordinário "},
        {DotacaoMovimento{{0, 2}, QStringLiteral("ES")}, " especial "},
        {DotacaoMovimento{{0, 2}, QString()}, " especial "},
        {DotacaoMovimento{{-500, 2}, QStringLiteral("EX")}, " extraordinário "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dotacao ? (c.dotacao->dotac.texto() + QLatin1Char('/') + c.dotacao->credito).toStdString() : "none");
        EXPECT_EQ(tipoCredito(c.dotacao), QString::fromUtf8(c.esperado));
    }
}

TEST(AnexoDecretos, DecretoOuPortaria)
{
    // Only "1" marks a decree. "2" and an empty kind are ordinances.
    EXPECT_TRUE(atoEhDecreto(QStringLiteral("1")));
    EXPECT_FALSE(atoEhDecreto(QStringLiteral("2")));
    EXPECT_FALSE(atoEhDecreto(QString()));
    // The day is written with two digits, the month name in capitals, and the law number in upper
    // case ("12a" becomes "12A").
    EXPECT_EQ(cabecalhoAto(true, 12, QDate(2012, 3, 5), QStringLiteral("1234")),
              QStringLiteral("DECRETO Nº 12 , DE 05 DE MARÇO DE 2012 - LEI N.1234"));
    EXPECT_EQ(cabecalhoAto(false, 7, QDate(2012, 12, 1), QStringLiteral("12a")),
              QStringLiteral("PORTARIA Nº 7 , DE 01 DE DEZEMBRO DE 2012 - LEI N.12A"));
    EXPECT_EQ(substantivoEncerramento(true), QStringLiteral("e decreto"));
    EXPECT_EQ(substantivoEncerramento(false), QStringLiteral("a portaria"));
}

// Dates and amounts read the same whatever the host's language.
TEST(AnexoDecretos, DataEValorIndependentesDoIdioma)
{
    // The English default locale checks that month names and separators do not come from the host.
    // The saved locale is restored at the end, and since EXPECT failures are non-fatal, the
    // restore still runs when one of them fails.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(dataCabecalho(QDate(2012, 3, 5)), QStringLiteral("05 DE MARÇO DE 2012"));
    EXPECT_EQ(dataPorExtenso(QDate(2012, 3, 5)), QStringLiteral("05 de março de 2012"));
    // The amount is right-aligned in 17 characters after "R$", which is why every length is 2 +
    // 17.
    EXPECT_EQ(valorArtigo1(Decimal{123450, 2}), QStringLiteral("R$         1.234,50"));
    EXPECT_EQ(valorArtigo1(Decimal{123450, 2}).size(), 2 + 17);
    EXPECT_EQ(valorArtigo1(Decimal{123456789, 2}), QStringLiteral("R$     1.234.567,89"));
    EXPECT_EQ(valorArtigo1(Decimal{0, 2}), QStringLiteral("R$             0,00"));
    QLocale::setDefault(antes);
}

// --- the month reference --------------------------------------------------------------------

struct CasoReferencia {
    int mes;
    const char* de;
    const char* ate;
    const char* dtIni;  // dd/MM/yyyy, or the refusal's text when `recusa`
    const char* dtFim;
    const char* mesAnexo;
    bool recusa;
};

TEST(ReferenciaAnexo, MesPeriodoEUmaDataSo)
{
    // Each case gives the month, the two date edits exactly as typed, and then either the expected
    // dates and month or the refusal message.
    const CasoReferencia casos[] = {
        // January starts on the 2nd.
        {1, "", "", "02/01/2012", "31/01/2012", "01", false},
        // February of a leap year.
        {2, "", "", "01/02/2012", "29/02/2012", "02", false},
        // A period overrides the month's dates; the month stays.
        {3, "05/03/2012", "20/04/2012", "05/03/2012", "20/04/2012", "03", false},
        // One date edit alone leaves the month in force.
        {3, "05/03/2012", "  /  /    ", "01/03/2012", "31/03/2012", "03", false},
        {3, "/  /", "20/03/2012", "01/03/2012", "31/03/2012", "03", false},
        // A period without a month.
        {0, "05/03/2012", "20/04/2012", "05/03/2012", "20/04/2012", "", false},
        {0, "", "", "Escolha o Mês de Referência ou Informe um Período !", "", "", true},
        {0, "05/03/2012", "", "Escolha o Mês de Referência ou Informe um Período !", "", "", true},
        {0, "31/02/2012", "20/04/2012", "Informe um Período com datas válidas (dd/mm/aaaa) !", "", "", true},
    };
    for (const CasoReferencia& c : casos) {
        SCOPED_TRACE(std::to_string(c.mes) + " " + c.de + " " + c.ate);
        const EscolhaReferencia e = escolheReferencia(c.mes, QString::fromUtf8(c.de), QString::fromUtf8(c.ate), 2012);
        // A refusal carries no reference, and its message is compared with the text stored in
        // dtIni.
        if (c.recusa) {
            EXPECT_FALSE(e.referencia);
            EXPECT_EQ(e.recusa, QString::fromUtf8(c.dtIni));
            continue;
        }
        ASSERT_TRUE(e.referencia);
        EXPECT_EQ(e.referencia->DtIni.toString(QStringLiteral("dd/MM/yyyy")), QString::fromLatin1(c.dtIni));
        EXPECT_EQ(e.referencia->DtFim.toString(QStringLiteral("dd/MM/yyyy")), QString::fromLatin1(c.dtFim));
        EXPECT_EQ(e.referencia->mes, QString::fromLatin1(c.mesAnexo));
    }
}

TEST(ReferenciaAnexo, TextosDoMes)
{
    // The quoted text dates span the whole month (dd.MM.yyyy, from the 1st), while the QDate for
    // January starts on the 2nd.
    const ReferenciaMes janeiro = referenciaDoMes(1, 2012);
    EXPECT_EQ(janeiro.sDtIni, QStringLiteral("'01.01.2012'"));
    EXPECT_EQ(janeiro.sDtFim, QStringLiteral("'31.01.2012'"));
    EXPECT_EQ(janeiro.DtIni, QDate(2012, 1, 2));
    const ReferenciaMes fevereiro = referenciaDoMes(2, 2012);
    EXPECT_EQ(fevereiro.sDtFim, QStringLiteral("'29.02.2012'"));
    EXPECT_EQ(fevereiro.DtFim, QDate(2012, 2, 29));
    // The month entries are zero-based, so index 2 is March.
    EXPECT_EQ(entradasMes().value(2), QStringLiteral("03 - Março"));
    EXPECT_EQ(entradasMes().size(), 12);
    EXPECT_EQ(entradaEntidade(3, QStringLiteral("FUNDO")), QStringLiteral("03 - FUNDO"));
    ReferenciaAnexo r;
    r.CodEmp = QStringLiteral("03");
    r.entidade = QStringLiteral("03 - fundo municipal de saúde  ");
    // The "03 - " prefix is removed and the rest is trimmed and upper-cased. CodEmp "00" prints
    // CONSOLIDADO whatever the entity text holds.
    EXPECT_EQ(linhaEntidade(r), QStringLiteral("ENTIDADE: FUNDO MUNICIPAL DE SAÚDE"));
    r.CodEmp = QStringLiteral("00");
    EXPECT_EQ(linhaEntidade(r), QStringLiteral("ENTIDADE: CONSOLIDADO"));
}

TEST(ReferenciaAnexo, ListaDosAnexos)
{
    // The table holds eight annexes in order, and index 7, annex VIII, is the decree class.
    const auto& t = tabelaAnexos();
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[0].rotulo, QStringLiteral("ANEXO I"));
    EXPECT_EQ(t[6].demonstrativo, QStringLiteral("Demons. Origem e Apli. Rec. não Consignados no Orçamento (Detalhado)"));
    EXPECT_EQ(t[2].titulo, QStringLiteral("RELAÇÃO DE RESTOS A PAGAR POR FORNCEDOR"));
    EXPECT_EQ(t[7].rotulo, QStringLiteral("ANEXO VIII"));
    EXPECT_EQ(t[7].classe, QStringLiteral("TFAnexoDecretos"));
}

// --- the command line -----------------------------------------------------------------------

TEST(AnexoCli, PdfDoAnexoRecusaSemMesEEntidadeDesconhecida)
{
    // Creates a 2012 installation folder on the same base.sql, so the command line reads the same
    // data as the fixture.
    virer::teste::InstalacaoTeste inst(2012, leArquivo(pasta() + QStringLiteral("base.sql")));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("a1.pdf"));
    // March for entity 3 exits with 0. The PDF must show that entity's heading and amount, and no
    // supplier of another entity.
    auto r = virer::teste::executaCli({QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("anexo"), QStringLiteral("1"),
                                       QStringLiteral("--mes"), QStringLiteral("03"), QStringLiteral("--empresa"),
                                       QStringLiteral("3"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("ENTIDADE: FUNDO MUNICIPAL DE SAÚDE"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("3.000,00")));
    EXPECT_FALSE(texto.contains(QStringLiteral("ALFA LTDA")));

    const QString outro = dir.filePath(QStringLiteral("a2.pdf"));
    r = virer::teste::executaCli({QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("anexo"), QStringLiteral("2"),
                                  QStringLiteral("--pdf"), outro});
    // Without --mes or a period the command exits with 2, prints the refusal message on the error
    // stream and writes no file.
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("Escolha o Mês de Referência ou Informe um Período !"))) << r.erros.toStdString();
    EXPECT_FALSE(QFile::exists(outro));

    // Entity 9 is unknown, so the command exits with 2 and, again, no file is written.
    r = virer::teste::executaCli({QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("anexo"), QStringLiteral("1"),
                                  QStringLiteral("--mes"), QStringLiteral("03"), QStringLiteral("--empresa"),
                                  QStringLiteral("9"), QStringLiteral("--pdf"), outro});
    EXPECT_EQ(r.codigo, 2);
    EXPECT_FALSE(QFile::exists(outro));

    // No asset in January: the "no data" page, still exit 0.
    r = virer::teste::executaCli({QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("anexo"), QStringLiteral("4"),
                                  QStringLiteral("--mes"), QStringLiteral("01"), QStringLiteral("--pdf"), outro});
    // An empty month is not an error: the "no data" page is written as a PDF.
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(QFile::exists(outro));
}

// Annex VIII: a PDF with one act per page; a month without acts answers with the message,
// exit 0 and no file.
TEST(AnexoCli, DecretosEmPdfOuAvisoSemArquivo)
{
    virer::teste::InstalacaoTeste inst(2012, leArquivo(pasta() + QStringLiteral("base.sql")));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("a8.pdf"));
    auto r = virer::teste::executaCli({QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("anexo"), QStringLiteral("8"),
                                       QStringLiteral("--mes"), QStringLiteral("03"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    // pdftotext ends each page with a form feed. SkipEmptyParts drops the empty piece after the
    // last one, so each entry holds one page.
    const QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("DECRETO Nº 12"))) << paginas[0].toStdString();
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("1.734,50")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("DECRETO Nº 15"))) << paginas[1].toStdString();
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("1.000,00")));

    const QString nenhum = dir.filePath(QStringLiteral("janeiro.pdf"));
    r = virer::teste::executaCli({QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("anexo"), QStringLiteral("8"),
                                  QStringLiteral("--mes"), QStringLiteral("01"), QStringLiteral("--pdf"), nenhum});
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    // The message is searched in both standard output and standard error, so the test passes
    // whichever stream carries it.
    EXPECT_TRUE((r.texto + r.erros).contains(QStringLiteral("Nenhum Decreto encontrado no período selecionado!")));
    EXPECT_FALSE(QFile::exists(nenhum));
}

}  // namespace

// Annex VIII: each statement right above the code that reads it, then the act's layout.

#include "reports/AnexoDecretos.h"

#include "core/db/Consulta.h"
#include "core/db/Sessao.h"
#include "reports/FonteLinhas.h"
#include "reports/Formato.h"
#include "reports/Itens.h"

#include <memory>
#include <vector>

namespace virer::relatorios {

// --- the texts of an act -------------------------------------------------------------------

QString tipoCredito(const std::optional<DotacaoMovimento>& dotacao)
{
    // Called with an empty value when the act has no movement or when its first ficha has no
    // DESDIS row; either case gives the special credit.
    if (!dotacao)
        return QStringLiteral(" especial ");
    // A positive allocation settles the type as supplementary before the credit code is looked at.
    // With zero or less, the trimmed code decides: "OR" gives supplementary, "EX" gives
    // extraordinary, and anything else gives special. Each text keeps a blank on both sides
    // because it is spliced between words in RESUMO and ARTIGO1.
    if (dotacao->dotac.valor > 0)
        return QStringLiteral(" suplementar ");
    const QString credito = dotacao->credito.trimmed();
    if (credito == QLatin1String("OR"))
        return QStringLiteral(" suplementar ");
    if (credito == QLatin1String("EX"))
        return QStringLiteral(" extraordinário ");
    return QStringLiteral(" especial ");
}

bool atoEhDecreto(const QString& tipoEntidade)
{
    // Only the trimmed TIPO "1" makes the act a decree. Any other value, an empty one included,
    // makes it a portaria.
    return tipoEntidade.trimmed() == QLatin1String("1");
}

QString dataPorExtenso(const QDate& data)
{
    // An invalid or null date gives an empty text, so LOCAL_DATA then ends at "CID, " and the
    // header shows no date.
    if (!data.isValid())
        return {};
    // The day is padded to two digits, the month name is lowered and the year is printed in full.
    // For example, day 5 prints as "05".
    return QStringLiteral("%1 de %2 de %3")
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(nomeDoMes(data.month()).toLower())
        .arg(data.year());
}

QString dataCabecalho(const QDate& data)
{
    // toUpper turns "ç" into "Ç" whatever the host's locale.
    return dataPorExtenso(data).toUpper();
}

QString valorArtigo1(const Decimal& valor)
{
    // The formatted amount is padded on the left to 17 characters and placed right after "R$", so
    // a short amount gets leading blanks. The caller turns those blanks into no-break spaces.
    return QStringLiteral("R$") + formataNumero(valor, QStringLiteral("###,###,##0.00")).rightJustified(17, QLatin1Char(' '));
}

QString cabecalhoAto(bool decreto, qint64 numero, const QDate& data, const QString& lei)
{
    const QString tipo = decreto ? QStringLiteral("DECRETO Nº ") : QStringLiteral("PORTARIA Nº ");
    // The law is trimmed and the number is printed without padding. The whole heading, law
    // included, is then upper-cased.
    return (tipo + QString::number(numero) + QStringLiteral(" , DE ") + dataCabecalho(data) + QStringLiteral(" - LEI N.") +
            lei.trimmed())
        .toUpper();
}

QString substantivoEncerramento(bool decreto)
{
    // Completes the "Est" written by the caller, giving "Este decreto" or "Esta portaria".
    return decreto ? QStringLiteral("e decreto") : QStringLiteral("a portaria");
}

// Kinds 1, 6 and 7, and any other value not listed, get an empty description. Kind 1 never reaches
// fontes, because kFontes leaves it out.
QString descricaoMovimento(int ie)
{
    // The kinds of change of an allocation, as the budget update file names them for the court.
    switch (ie) {
    case 2:
        return QStringLiteral("Excesso de Arrecadação");
    case 3:
        return QStringLiteral("Anulação de Dotações");
    case 4:
        return QStringLiteral("Superávit Financeiro");
    case 5:
        return QStringLiteral("Reserva de Contingência");
    case 8:
    case 9:
        return QStringLiteral("Remanejamento, Transposição ou Transferência");
    default:
        return {};
    }
}

namespace {

// Rows read into memory and owned by the source (FonteTabela only borrows them).
class FonteMemoria : public FonteLinhas {
public:
    // linhas_ is declared before tabela_, so it is moved in first and the table is built over the
    // member, not over the argument that was moved from. Swapping the two declarations would hand
    // the table an emptied vector.
    FonteMemoria(QStringList colunas, std::vector<std::vector<QVariant>> linhas)
        : linhas_(std::move(linhas)), tabela_(std::move(colunas), linhas_)
    {
    }
    int coluna(const QString& nome) const override { return tabela_.coluna(nome); }
    bool proxima() override { return tabela_.proxima(); }
    QVariant valor(int coluna) const override { return tabela_.valor(coluna); }

private:
    std::vector<std::vector<QVariant>> linhas_;
    FonteTabela tabela_;
};

// A query's value as the report shows it: exact decimals stay exact.
// A timestamp shows as its day, as every date of the annex.
QVariant valorDe(const db::Valor& v)
{
    return v.tipo() == db::Valor::Tipo::DataHora ? QVariant(v.data()) : v.variante();
}

// Binds each parameter by position, starting at 0, before opening. An empty list opens the
// statement as it is.
db::Consulta abre(db::Sessao& sessao, const QString& sql, const std::vector<QVariant>& parametros)
{
    db::Consulta q = sessao.prepara(sql);
    for (std::size_t i = 0; i < parametros.size(); ++i)
        q.define(static_cast<int>(i), parametros[i]);
    q.abre();
    return q;
}

// --- statements ----------------------------------------------------------------------------

const char* const kTipoAto =
    "SELECT TABEMPRESA.TIPO FROM TABEMPRESA WHERE TABEMPRESA.EMPRESA = (SELECT CADCLI.EMPRESA FROM CADCLI)";

// Only the first row is read by the caller. With no row, the city and the two signature texts stay
// empty.
const char* const kClienteAto = "SELECT CID, PREN, PRE, MEXER FROM CADCLI";

// The act's movements in the order they were entered: the first one's allocation settles the
// credit type, the positive ones make the amount.
const char* const kMovimentos = R"(
SELECT M.NLANC, M.FICHA, M.IE, M.VALOR FROM DESALD M
LEFT JOIN DESDIS D ON D.FICHA = M.FICHA
WHERE M.DECRETO = ? ORDER BY M.NLANC)";

// The caller reads dotac and CREDITO by position, 0 and 2.
const char* const kDotacao = "select dotac,ESPECIAL,CREDITO from desdis where ficha=?";

// Reinforcements and cancellations: the same columns, their own condition and order.
const char* const kDotacoesAto = R"(
SELECT M.FICHA, D.PODER, PD.NOME AS PODER_NOME, D.ORGAO, O.NOME AS ORGAO_NOME, U.UNIDADE, U.NOME AS UNIDADE_NOME,
D.PROGRAMA, PG.NOME AS PROGRAMA_NOME, D.CFPRO, D.CATEC, C.NOME, M.VALOR, M.IE,
D.FONINDUSO, D.FONGRUPO, D.FONCODIGO, FI.NOME AS FONINDUSODESCR, FG.NOME AS FONGRUPODESCR, FC.NOME AS FONCODIGODESCR,
D.VINGRUPO, D.VINCODIGO, VG.VINGRUPONOME AS VINGRUPODESCR, VC.VINCODIGONOME AS VINCODIGODESCR
FROM DESALD M
LEFT JOIN DESDIS D ON D.FICHA = M.FICHA
LEFT JOIN TABCATEC C ON C.CATEC = D.CATEC
LEFT JOIN TABPODER PD ON PD.PODER = D.PODER
LEFT JOIN TABORGAO O ON O.PODER = D.PODER AND O.ORGAO = D.ORGAO
LEFT JOIN TABUNIDADE U ON U.CODLO = D.CODLO
LEFT JOIN TABPROGRAMA PG ON PG.PROGRAMA = D.PROGRAMA
LEFT JOIN TABPROJATIV PA ON PA.PROJATIV = D.PROJATIV
LEFT JOIN FONINDUSO FI ON FI.FONINDUSO = D.FONINDUSO
LEFT JOIN FONGRUPO FG ON FG.FONGRUPO = D.FONGRUPO
LEFT JOIN FONCODIGO FC ON FC.FONCODIGO = D.FONCODIGO
LEFT JOIN VINGRUPO VG ON VG.VINGRUPO = D.VINGRUPO
LEFT JOIN VINCODIGO VC ON VC.VINGRUPO = D.VINGRUPO AND VC.VINCODIGO = D.VINCODIGO
WHERE M.DECRETO = ? )";

// Both conditions are appended to kDotacoesAto after its trailing "WHERE M.DECRETO = ? ", so each
// must begin with AND. Reinforcements are the positive movements of any kind.
const char* const kReforcos =
    "AND M.VALOR > 0 ORDER BY D.PODER, D.ORGAO, U.UNIDADE, D.PROGRAMA, M.FICHA, D.CFPRO, D.CATEC, M.VALOR";
// Cancellations are the negative movements of kind 1 or 3 only, so a negative movement of another
// kind appears in neither list. This order puts the ficha before the programme, the reverse of
// kReforcos.
const char* const kAnulacoes = "AND M.VALOR < 0 AND M.IE IN (1, 3) "
                               "ORDER BY D.PODER, D.ORGAO, U.UNIDADE, M.FICHA, D.PROGRAMA, D.CFPRO, D.CATEC, M.VALOR";

// Totals are grouped by kind, leaving kind 1 out, and cast to double precision. fontes therefore
// reads a floating number, not an exact decimal.
const char* const kFontes = "select ie, Cast(sum(VALOR) as double precision) as Total from DESALD "
                            "WHERE  DECRETO=? and ie<>1 group by ie order by ie";

// The allocations of a list, with the unit's line filled only where a new unit starts.
std::unique_ptr<FonteLinhas> dotacoes(db::Sessao& sessao, const QVariant& decreto, const char* condicao)
{
    // The condition is joined to the text, not bound. Only the decree number is a parameter.
    db::Consulta q = abre(sessao, QString::fromUtf8(kDotacoesAto) + QString::fromUtf8(condicao), {decreto});
    QStringList colunas;
    for (int k = 0; k < q.quantasColunas(); ++k)
        colunas << q.nomeColuna(k);
    // Two columns are added after the query's own, holding the unit line that the band prints.
    colunas << QStringLiteral("CAB_UNIDADE") << QStringLiteral("CAB_UNIDADE_NOME");
    std::vector<std::vector<QVariant>> linhas;
    QString anterior;
    // primeira lets the first row print its unit even when that row's label equals the empty
    // initial value of anterior.
    bool primeira = true;
    while (q.proxima()) {
        std::vector<QVariant> l;
        for (int k = 0; k < q.quantasColunas(); ++k)
            l.push_back(valorDe(q.campo(k)));
        // The unit label is PODER, ORGAO and UNIDADE, each trimmed and joined with dots, so "1",
        // "02" and "03" give "1.02.03". Both orders start with the unit, so comparing each row
        // with the one before finds where a unit changes.
        const QString unidade = q.campo("PODER").texto().trimmed() + QLatin1Char('.') +
                                q.campo("ORGAO").texto().trimmed() + QLatin1Char('.') +
                                q.campo("UNIDADE").texto().trimmed();
        // Only the first row of a run with the same unit carries the label and name; the following
        // rows get empty texts. For units A, A, B the labels are A, empty, B.
        if (primeira || unidade != anterior) {
            l.emplace_back(unidade);
            l.emplace_back(q.campo("UNIDADE_NOME").texto().trimmed());
        } else {
            l.emplace_back(QString());
            l.emplace_back(QString());
        }
        anterior = unidade;
        primeira = false;
        linhas.push_back(std::move(l));
    }
    return std::make_unique<FonteMemoria>(colunas, std::move(linhas));
}

std::unique_ptr<FonteLinhas> fontes(db::Sessao& sessao, const QVariant& decreto)
{
    db::Consulta q = abre(sessao, QString::fromUtf8(kFontes), {decreto});
    std::vector<std::vector<QVariant>> linhas;
    while (q.proxima()) {
        const int ie = static_cast<int>(q.campo(0).inteiro());
        // Each row holds the kind, its description (blank when the kind has none) and the total.
        linhas.push_back({ie, descricaoMovimento(ie), q.campo(1).numero()});
    }
    return std::make_unique<FonteMemoria>(QStringList{QStringLiteral("IE"), QStringLiteral("DESCRICAO"),
                                                      QStringLiteral("TOTAL")},
                                          std::move(linhas));
}

// --- the layout ----------------------------------------------------------------------------

constexpr double kCorpo = 10;  // body text, points
// The amount's padding keeps its width and never becomes a line break: the text's lines
// break and join at ordinary blanks only.
constexpr QChar kSemQuebra(0x00A0);

Item memo(double y, double largura, const QString& nome, bool negrito = false, bool italico = false, double x = 0)
{
    // The field is stretchable and uses the body size. x lets the summary start away from the left
    // margin.
    Item i = esticavel(campo(x, y, largura, nome, kCorpo, negrito));
    i.fonte.italico = italico;
    return i;
}

// The four lines of an allocation, under its unit's line (blank when the unit goes on).
SubDetalhe listaDotacoes(const QString& fonte, double w)
{
    SubDetalhe s;
    s.fonte = fonte;
    // The list is tied to its act by NUMDEC, the field the provider reads from the master row.
    s.camposMestre = {QStringLiteral("NUMDEC")};
    Banda& b = s.detalhe;
    b.itens.push_back(campo(0, 0, 30, QStringLiteral("CAB_UNIDADE"), 8, true));
    b.itens.push_back(campo(30, 0, w - 30, QStringLiteral("CAB_UNIDADE_NOME"), 8, true));
    // The unit line takes the top of the band. The allocation's four lines start at 4.5 and are
    // spaced 4 apart, so the band is 4.5 + 12 + 4.5 = 21 high.
    const double y = 4.5;
    b.itens.push_back(comFormato(campo(4, y, 14, QStringLiteral("FICHA"), 8), QStringLiteral("0000")));
    b.itens.push_back(campo(20, y, 40, QStringLiteral("CFPRO"), 8));
    // The programme name runs from x 62 up to the 36 kept for the value, which starts at w - 34.
    b.itens.push_back(campo(62, y, w - 62 - 36, QStringLiteral("PROGRAMA_NOME"), 8));
    b.itens.push_back(valor(w - 34, y, 34, QStringLiteral("VALOR"), 8));
    b.itens.push_back(campo(20, y + 4, 40, QStringLiteral("CATEC"), 8));
    b.itens.push_back(campo(62, y + 4, w - 62 - 72, QStringLiteral("NOME"), 8));
    // The label is 20 wide from w - 68, so it ends at w - 48, where FONINDUSO starts. FONGRUPO and
    // FONCODIGO follow at w - 42 and w - 32.
    Item grupo = texto(w - 68, y + 4, 20, QStringLiteral("F.R. Grupo: "), 8);
    b.itens.push_back(grupo);
    b.itens.push_back(campo(w - 48, y + 4, 6, QStringLiteral("FONINDUSO"), 8));
    b.itens.push_back(campo(w - 42, y + 4, 10, QStringLiteral("FONGRUPO"), 8));
    b.itens.push_back(campo(w - 32, y + 4, 32, QStringLiteral("FONCODIGO"), 8));
    b.itens.push_back(campo(20, y + 8, 40, QStringLiteral("FONGRUPO"), 8));
    b.itens.push_back(campo(62, y + 8, w - 62, QStringLiteral("FONGRUPODESCR"), 8));
    b.itens.push_back(campo(20, y + 12, 12, QStringLiteral("VINGRUPO"), 8));
    b.itens.push_back(campo(34, y + 12, 26, QStringLiteral("VINCODIGO"), 8));
    b.itens.push_back(campo(62, y + 12, w - 62, QStringLiteral("VINCODIGODESCR"), 8));
    b.altura = y + 16.5;
    return s;
}

}  // namespace

Descricao descricaoDecretos(const ReferenciaAnexo& r)
{
    Descricao d;
    d.titulo = anexo(8)->demonstrativo;
    d.papel = QPageSize::Letter;
    d.paisagem = false;
    d.margemEsquerda = d.margemDireita = 15;
    d.margemSuperior = d.margemInferior = 10;
    d.parametros.insert(QStringLiteral("CLNT1"), r.CLNT1.trimmed());
    d.parametros.insert(QStringLiteral("LINHA_EXERCICIO"),
                        QStringLiteral("PRESTAÇÃO DE CONTAS DO EXERCÍCIO DE ") + r.MEXER.trimmed());
    d.parametros.insert(QStringLiteral("LINHA_ENTIDADE"), linhaEntidade(r));
    d.cabecalhoPagina = cabecalhoAnexo(d, QString(), QStringLiteral("EXERCÍCIO : ") + r.MEXER.trimmed());
    // The header is made 4 taller than cabecalhoAnexo set it.
    d.cabecalhoPagina.altura += 4;
    const double w = d.larguraUtil();

    Grupo ato;
    ato.campo = QStringLiteral("NUMDEC");
    // There is one group per act number, and each act starts on its own page.
    ato.novaPagina = true;
    {
        Banda& b = ato.cabecalho;
        b.itens.push_back(centrado(memo(0, w, QStringLiteral("CABECALHO"), true)));
        // The summary starts at 40% of the width, spans the remaining 60% and is set in italics.
        b.itens.push_back(memo(8, w * 0.6, QStringLiteral("RESUMO"), false, true, w * 0.4));
        b.itens.push_back(memo(16, w, QStringLiteral("PREAMBULO")));
        b.itens.push_back(memo(24, w, QStringLiteral("ARTIGO1")));
        b.altura = 28;
    }
    {
        Banda& b = ato.rodape;
        b.itens.push_back(memo(2, w, QStringLiteral("ARTIGO3")));
        b.itens.push_back(centrado(campo(0, 10, w, QStringLiteral("LOCAL_DATA"), kCorpo)));
        b.itens.push_back(centrado(campo(0, 24, w, QStringLiteral("PREN"), kCorpo, true)));
        b.itens.push_back(centrado(campo(0, 29, w, QStringLiteral("PRE"), kCorpo)));
        b.itens.push_back(centrado(texto(0, 38, w, QStringLiteral("DADOS DE ENCERRAMENTO"), kCorpo, true)));
        b.altura = 44;
    }
    d.grupos = {ato};
    // The act rows print nothing of their own. Their lines come from the group bands and the
    // sub-details.
    d.detalhe.altura = 0;

    const QString artigo2 =
        QStringLiteral("Artigo 2o.- O crédito aberto na forma do artigo anterior será coberto com recursos provenientes de: ");
    SubDetalhe reforcos = listaDotacoes(QStringLiteral("REFORCOS"), w);
    Banda fimReforcos;
    fimReforcos.itens.push_back(esticavel(texto(0, 3, w, artigo2, kCorpo)));
    fimReforcos.altura = 9;
    reforcos.rodape = fimReforcos;
    // Article 2 is set both as the footer and as the text for an empty list, so it follows the
    // reinforcements whether the act has any or not.
    reforcos.semLinhas = fimReforcos;

    SubDetalhe origem;
    origem.fonte = QStringLiteral("FONTES");
    origem.camposMestre = {QStringLiteral("NUMDEC")};
    origem.detalhe.itens.push_back(campo(4, 0, w - 60, QStringLiteral("DESCRICAO"), kCorpo));
    Item total = valor(w - 50, 0, 50, QStringLiteral("TOTAL"), kCorpo, false, true);
    origem.detalhe.itens.push_back(total);
    origem.detalhe.altura = 5;
    origem.rodape.altura = 3;

    SubDetalhe anulacoes = listaDotacoes(QStringLiteral("ANULACOES"), w);
    // The cancellations reuse the allocation layout under a "Anulação:" heading.
    anulacoes.cabecalho.itens.push_back(texto(0, 1, w, QStringLiteral("Anulação:"), kCorpo, true));
    anulacoes.cabecalho.altura = 6;

    // The sub-details print in the order of the act's text: reinforcements with Article 2, then
    // the sources of cover, then the cancellations.
    d.subDetalhes = {reforcos, origem, anulacoes};
    return d;
}

// The decrees of the period, only those with a number.
ConsultaAnexo consultaDecretos(const ReferenciaAnexo& r)
{
    // Both date bounds are inclusive, and acts numbered 0 or less are left out. DISTINCT covers
    // the number, date and law together.
    return {QStringLiteral("SELECT DISTINCT DECRETO AS NUMDEC, DTLAN, LEI FROM CADDECRETO "
                           "WHERE (DTLAN >= ? AND DTLAN <= ?) AND DECRETO > 0 ORDER BY DECRETO"),
            {r.DtIni, r.DtFim}};
}

ModeloPaginas compoeDecretos(db::Sessao& sessao, const ReferenciaAnexo& r, const std::function<bool()>& parar,
                             const std::function<void(long long)>& progresso)
{
    // With no TABEMPRESA row for the client's entity, every act is printed as a portaria.
    bool decreto = false;
    {
        db::Consulta q = abre(sessao, QString::fromUtf8(kTipoAto), {});
        if (q.proxima())
            decreto = atoEhDecreto(q.campo(0).texto());
    }
    QString CID, PREN, PRE;
    {
        db::Consulta q = abre(sessao, QString::fromUtf8(kClienteAto), {});
        if (q.proxima()) {
            CID = q.campo("CID").texto().trimmed();
            PREN = q.campo("PREN").texto().trimmed();
            PRE = q.campo("PRE").texto().trimmed();
        }
    }

    struct Ato {
        qint64 numero;
        QDate data;
        QString lei;
    };
    std::vector<Ato> atos;
    {
        const ConsultaAnexo c = consultaDecretos(r);
        db::Consulta q = abre(sessao, c.sql, c.parametros);
        while (q.proxima())
            atos.push_back({q.campo("NUMDEC").inteiro(), q.campo("DTLAN").data(), q.campo("LEI").texto()});
    }
    // With no act in the period, composition stops with SemDocumentos before any page is laid out.
    if (atos.empty())
        throw SemDocumentos(kMensagemSemDecretos);

    // Each act's texts, computed afresh from its own movements.
    const QStringList colunas{QStringLiteral("NUMDEC"),   QStringLiteral("CABECALHO"), QStringLiteral("RESUMO"),
                              QStringLiteral("PREAMBULO"), QStringLiteral("ARTIGO1"),  QStringLiteral("ARTIGO3"),
                              QStringLiteral("LOCAL_DATA"), QStringLiteral("PREN"),     QStringLiteral("PRE")};
    std::vector<std::vector<QVariant>> linhas;
    for (const Ato& a : atos) {
        // The amount starts at zero with two decimals and adds only the positive values. For
        // example, +1000, +500 and -700 give 1500.
        Decimal valor{0, 2};
        std::optional<qint64> primeiraFicha;
        {
            db::Consulta q = abre(sessao, QString::fromUtf8(kMovimentos), {a.numero});
            while (q.proxima()) {
                // Only the ficha of the first movement in NLANC order is kept. Its allocation
                // decides the credit type.
                if (!primeiraFicha)
                    primeiraFicha = q.campo("FICHA").inteiro();
                const Decimal v = q.campo("VALOR").decimal();
                if (v.valor > 0)
                    valor = soma(valor, v);
            }
        }
        std::optional<DotacaoMovimento> dotacao;
        // With no movement there is no ficha to look up, so dotacao stays empty and the credit is
        // special.
        if (primeiraFicha) {
            db::Consulta q = abre(sessao, QString::fromUtf8(kDotacao), {*primeiraFicha});
            if (q.proxima())
                dotacao = DotacaoMovimento{q.campo(0).decimal(), q.campo(2).texto()};
        }
        const QString credito = tipoCredito(dotacao);
        const QString CR = QStringLiteral("\n");
        // The values follow the order of colunas. The amount's padding blanks become no-break
        // spaces, so the text breaks only at ordinary blanks.
        linhas.push_back({
            a.numero,
            cabecalhoAto(decreto, a.numero, a.data, a.lei),
            QStringLiteral("Abre no orçamento vigente crédito adicional") + credito +
                QStringLiteral("e da outras providências") + CR + CR,
            QStringLiteral("O(A) PREFEITO(A) MUNICIPAL DE ") + CID + QStringLiteral(", no uso de suas atribuições legais.") +
                CR + CR + (decreto ? QStringLiteral(" DECRETA:") : QStringLiteral(" resolve:")) + CR,
            QStringLiteral("Artigo 1o.- Fica aberto no orçamento vigente, um crédito adicional") + credito +
                QStringLiteral("na importância de ") + valorArtigo1(valor).replace(QLatin1Char(' '), kSemQuebra) +
                QStringLiteral(" distribuídos as seguintes dotações:") + CR + CR,
            QStringLiteral("Artigo 3o.- Est") + substantivoEncerramento(decreto) +
                QStringLiteral(" entra em vigor na data de sua publicação.") + CR + CR,
            CID + QStringLiteral(", ") + dataPorExtenso(a.data),
            PREN,
            PRE,
        });
    }

    const Descricao d = descricaoDecretos(r);
    // fonte reads colunas and linhas, which stay alive until compoe returns.
    FonteTabela fonte(colunas, linhas);
    // The provider is asked for each sub-detail with the current act's master row. It holds the
    // session by reference, which stays valid through compoe.
    const ProvedorFontes provedor = [&sessao](const QString& nome, const CampoMestre& mestre) -> std::unique_ptr<FonteLinhas> {
        const QVariant numero = mestre(QStringLiteral("NUMDEC"));
        // A missing number or one not above 0 gives no source, so the sub-detail has no rows.
        if (numero.toLongLong() <= 0)
            return nullptr;
        if (nome == QLatin1String("REFORCOS"))
            return dotacoes(sessao, numero, kReforcos);
        if (nome == QLatin1String("ANULACOES"))
            return dotacoes(sessao, numero, kAnulacoes);
        // Any other name, here FONTES, gets the totals by kind of change.
        return fontes(sessao, numero);
    };
    // Hands the layout, the act rows, the provider, the stop test and the progress report to
    // compoe.
    return compoe(d, fonte, parar, provedor, progresso);
}

}  // namespace virer::relatorios

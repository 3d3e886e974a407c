/*
 * Builds the eight annex definitions once, turns the clerk's month or period into a
 * ReferenciaAnexo, writes the common page header and runs one annex. tabelaAnexos pairs each annex
 * with its statement builder and its layout builder. compoeAnexo first completes the reference
 * through paraAnexo. It then sends Annex VIII to compoeDecretos; for every other annex it prepares
 * the statement and binds its '?' parameters in order. The rows go to compoe, and Annex V's rows
 * pass through fonteQdd on the way. consultaNomeada lets the statement builders write :NAME
 * markers instead of counting positions.
 */
#include "reports/Anexos.h"

#include "core/db/Consulta.h"
#include "core/db/Sessao.h"
#include "reports/AnexoDecretos.h"
#include "reports/FonteLinhas.h"
#include "reports/Itens.h"

#include <QRegularExpression>

namespace virer::relatorios {

// The descriptions and statements of each annex, in AnexosTabulares.cpp.
ConsultaAnexo consultaEmpenhos(const ReferenciaAnexo& r);
ConsultaAnexo consultaRestos(const ReferenciaAnexo& r);
ConsultaAnexo consultaRestosFornecedor(const ReferenciaAnexo& r);
ConsultaAnexo consultaBens(const ReferenciaAnexo& r);
ConsultaAnexo consultaQdd(const ReferenciaAnexo& r);
ConsultaAnexo consultaExtra(const ReferenciaAnexo& r);
ConsultaAnexo consultaExtraDetalhes(const ReferenciaAnexo& r);
Descricao descricaoEmpenhos(const ReferenciaAnexo& r);
Descricao descricaoRestos(const ReferenciaAnexo& r);
Descricao descricaoRestosFornecedor(const ReferenciaAnexo& r);
Descricao descricaoBens(const ReferenciaAnexo& r);
Descricao descricaoQdd(const ReferenciaAnexo& r);
Descricao descricaoExtra(const ReferenciaAnexo& r);
Descricao descricaoExtraDetalhes(const ReferenciaAnexo& r);
// Annex V's split of each row's amount by project type.
std::unique_ptr<FonteLinhas> fonteQdd(FonteLinhas& linhas);

const std::vector<DefinicaoAnexo>& tabelaAnexos()
{
    // A function-local static built by an immediately called lambda: the table is filled on the
    // first call only, and the addresses that anexo() returns stay valid for the rest of the run.
    static const std::vector<DefinicaoAnexo> tabela = [] {
        std::vector<DefinicaoAnexo> t;
        // consulta and descricao are auto parameters so any callable can be passed. Passing
        // nullptr for consulta skips both assignments through the if constexpr below, which leaves
        // both std::function members empty; compoeAnexo refuses such an entry.
        auto acrescenta = [&t](int n, const char* rotulo, const char* demonstrativo, const char* titulo,
                               const char* classe, bool acumula, auto consulta, auto descricao) {
            DefinicaoAnexo a;
            a.numero = n;
            a.rotulo = QString::fromUtf8(rotulo);
            a.demonstrativo = QString::fromUtf8(demonstrativo);
            a.titulo = QString::fromUtf8(titulo);
            a.classe = QString::fromUtf8(classe);
            a.acumulaMes = acumula;
            if constexpr (!std::is_same_v<decltype(consulta), std::nullptr_t>) {
                a.consulta = consulta;
                a.descricao = descricao;
            }
            t.push_back(std::move(a));
        };
        acrescenta(1, "ANEXO I", "Relação de Empenhos Emitidos no Exercício", "RELAÇÃO DE EMPENHOS EMITIDOS",
                   "TFAnexoEmpenhos", true, consultaEmpenhos, descricaoEmpenhos);
        acrescenta(2, "ANEXO II", "Relação dos Restos a Pagar no Exercício", "RELAÇÃO DE RESTOS A PAGAR DO EXERCÍCIO",
                   "TFAnexoRestos", true, consultaRestos, descricaoRestos);
        acrescenta(3, "ANEXO III", "Relação dos Restos a Pagar por Fornecedor",
                   "RELAÇÃO DE RESTOS A PAGAR POR FORNCEDOR", "TFAnexoRestosFornecedor", true, consultaRestosFornecedor,
                   descricaoRestosFornecedor);
        acrescenta(4, "ANEXO IV", "Bens Incorporados", "BENS INCORPORADOS", "TFAnexoBens", false, consultaBens,
                   descricaoBens);
        acrescenta(5, "ANEXO V", "Quadro de Detalhamento da Despesa", "QUADRO DE DETALHAMENTO DA DESPESA (EXECUÇÃO)",
                   "TFAnexoQDD", true, consultaQdd, descricaoQdd);
        acrescenta(6, "ANEXO VI", "Demons. Origem e Apli. Rec. não Consignados no Orçamento",
                   "DEMONSTRATIVO DA ORIGEM E APLICAÇÃO DE RECURSOS NÃO CONSIGNADOS NO ORÇAMENTO", "TFAnexoExtra", false,
                   consultaExtra, descricaoExtra);
        acrescenta(7, "ANEXO VII", "Demons. Origem e Apli. Rec. não Consignados no Orçamento (Detalhado)",
                   "DEMONSTRATIVO DA ORIGEM E APLICAÇÃO DE RECURSOS NÃO CONSIGNADOS NO ORÇAMENTO - DETALHADO",
                   "TFAnexoExtraDetalhes", false, consultaExtraDetalhes, descricaoExtraDetalhes);
        // The decree annex is a document of its own: its statement lists the acts, each act
        // reads its own movements (compoeDecretos).
        acrescenta(8, "ANEXO VIII", "Emissão dos Decretos", "", "TFAnexoDecretos", false, consultaDecretos,
                   descricaoDecretos);
        return t;
    }();
    return tabela;
}

const DefinicaoAnexo* anexo(int numero)
{
    // A linear scan of eight entries. The pointer points into the static table and is never owned
    // by the caller.
    for (const DefinicaoAnexo& a : tabelaAnexos())
        if (a.numero == numero)
            return &a;
    return nullptr;
}

// --- the reference -------------------------------------------------------------------------

QString nomeDoMes(int mes)
{
    static const char* const nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // Any month outside 1..12, such as the launcher's 0 for "none", yields an empty name rather
    // than an out-of-bounds read.
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

QStringList entradasMes()
{
    QStringList r;
    for (int m = 1; m <= 12; ++m)
        r << QStringLiteral("%1 - %2").arg(m, 2, 10, QLatin1Char('0')).arg(nomeDoMes(m));
    return r;
}

ReferenciaMes referenciaDoMes(int mes, int ano)
{
    ReferenciaMes r;
    // Precondition: mes in 1..12. escolheReferencia only calls this inside that range.
    const QDate primeiro(ano, mes, 1);
    const int ultimo = primeiro.daysInMonth();
    // January starts on the 2nd: the 1st holds the opening entries of the exercise.
    r.DtIni = QDate(ano, mes, mes == 1 ? 2 : 1);
    r.DtFim = QDate(ano, mes, ultimo);
    // sDtIni is day 01 even in January, unlike DtIni. For mes = 2, ano = 2012: ultimo = 29, so
    // sDtIni = "'01.02.2012'" and sDtFim = "'29.02.2012'". ultimo is always 28 or more, so it
    // needs no padding.
    r.sDtIni = QStringLiteral("'01.%1.%2'").arg(mes, 2, 10, QLatin1Char('0')).arg(ano);
    r.sDtFim = QStringLiteral("'%1.%2.%3'").arg(ultimo).arg(mes, 2, 10, QLatin1Char('0')).arg(ano);
    return r;
}

QString entradaEntidade(int empresa, const QString& nome)
{
    // For example, empresa 3 and "SAÚDE" give "03 - SAÚDE". linhaEntidade relies on this fixed
    // five-character prefix.
    return QStringLiteral("%1 - %2").arg(empresa, 2, 10, QLatin1Char('0')).arg(nome);
}

bool dataInformada(const QString& texto)
{
    // An empty masked edit reads "/  /" (or "//", as the mask keeps its blanks): nothing typed.
    for (const QChar c : texto)
        if (c.isDigit())
            return true;
    return false;
}

EscolhaReferencia escolheReferencia(int mes, const QString& de, const QString& ate, int ano)
{
    EscolhaReferencia e;
    ReferenciaAnexo r;
    // A month outside 1..12 leaves mes empty and both dates invalid, so only a period can then
    // give a reference.
    if (mes >= 1 && mes <= 12) {
        const ReferenciaMes m = referenciaDoMes(mes, ano);
        r.mes = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
        r.nomeMes = nomeDoMes(mes);
        r.DtIni = m.DtIni;
        r.DtFim = m.DtFim;
    }
    // A period counts only when both edits hold digits. With just one filled, the period is
    // dropped: the month is used if one was chosen, otherwise the choice is refused with
    // kMensagemSemReferencia.
    if (dataInformada(de) && dataInformada(ate)) {
        const QDate ini = QDate::fromString(de.trimmed(), QStringLiteral("dd/MM/yyyy"));
        const QDate fim = QDate::fromString(ate.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!ini.isValid() || !fim.isValid()) {
            e.recusa = QStringLiteral("Informe um Período com datas válidas (dd/mm/aaaa) !");
            return e;
        }
        // Equal dates pass, so a one-day period is accepted.
        if (fim < ini) {
            e.recusa = QStringLiteral("A data final do Período é anterior à inicial !");
            return e;
        }
        // The period replaces the month's dates but keeps r.mes. An accumulating annex therefore
        // still sums up to the chosen month, not up to the period's end.
        r.DtIni = ini;
        r.DtFim = fim;
    } else if (r.mes.isEmpty()) {
        e.recusa = kMensagemSemReferencia;
        return e;
    }
    // referencia is set only on success, and recusa then stays empty. The entity and installation
    // fields keep their defaults here, with CodEmp "00" (consolidated).
    e.referencia = r;
    return e;
}

ReferenciaAnexo paraAnexo(const ReferenciaAnexo& r, const DefinicaoAnexo& anexo)
{
    ReferenciaAnexo a = r;
    // Only a period: the annexes that accumulate by month go up to the period's last month.
    if (anexo.acumulaMes && a.mes.isEmpty() && a.DtFim.isValid()) {
        a.mes = QStringLiteral("%1").arg(a.DtFim.month(), 2, 10, QLatin1Char('0'));
        a.nomeMes = nomeDoMes(a.DtFim.month());
    }
    return a;
}

// --- the reports ---------------------------------------------------------------------------

QString linhaEntidade(const ReferenciaAnexo& r)
{
    if (r.consolidado())
        return QStringLiteral("ENTIDADE: CONSOLIDADO");
    // mid(4, 50) skips the "NN -" prefix of the launcher's entry and trim() drops the space after
    // it. "03 - Saúde" becomes "ENTIDADE: SAÚDE". The entry must carry a two-digit code.
    return QStringLiteral("ENTIDADE: ") + r.entidade.mid(4, 50).trimmed().toUpper();
}

Banda cabecalhoAnexo(const Descricao& d, const QString& titulo, const QString& linhaReferencia)
{
    // CLNT1, LINHA_EXERCICIO and LINHA_ENTIDADE are fields, so their texts must be in the
    // Descricao's parameters, as base() in the tabular annexes puts them.
    const double w = d.larguraUtil();
    Banda b;
    b.itens.push_back(campo(0, 0, w - 50, QStringLiteral("CLNT1"), 14, true));
    b.itens.push_back(pagina(w - 50, 1.5, 50));
    b.itens.push_back(campo(0, 6.5, w, QStringLiteral("LINHA_EXERCICIO"), 12, true));
    double y = 12;
    if (!titulo.isEmpty()) {
        // A long title wraps; the lines below move down with it.
        b.itens.push_back(esticavel(texto(0, y, w - 75, titulo, 11, true)));
        b.itens.push_back(aDireita(texto(w - 73, y + 0.3, 73, linhaReferencia, 9, true)));
        y += 5.5;
    } else {
        b.itens.push_back(aDireita(texto(w - 73, y + 0.3, 73, linhaReferencia, 9, true)));
        y += 5;
    }
    b.itens.push_back(campo(0, y, w, QStringLiteral("LINHA_ENTIDADE"), 9, true));
    b.itens.push_back(linha(y + 5, w));
    // The band is 23.5 high with a title (12 + 5.5 + 6) and 23 high without one (12 + 5 + 6).
    b.altura = y + 6;
    return b;
}

ConsultaAnexo consultaNomeada(const QString& sql, const QHash<QString, QVariant>& valores)
{
    // Only names starting with an upper-case letter or underscore match, so lower-case text after
    // a colon stays in the statement as written.
    static const QRegularExpression marcador(QStringLiteral(":([A-Z_][A-Z0-9_]*)"));
    ConsultaAnexo c;
    qsizetype desde = 0;
    // Each occurrence gets its own '?' and its own copy of the value, in textual order. "A = :X
    // AND B = :X" becomes "A = ? AND B = ?" with parametros [x, x]; kValoresCalculados alone uses
    // :MM nine times.
    for (auto it = marcador.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString nome = m.captured(1);
        if (!valores.contains(nome))
            throw ErroRelatorio(QStringLiteral("O parâmetro %1 da consulta não tem valor.").arg(nome));
        c.sql += sql.mid(desde, m.capturedStart() - desde) + QLatin1Char('?');
        c.parametros.push_back(valores.value(nome));
        desde = m.capturedEnd();
    }
    // This copies the tail after the last marker. With no marker the whole text is copied and
    // parametros stays empty.
    c.sql += sql.mid(desde);
    return c;
}

ModeloPaginas compoeAnexo(db::Sessao& sessao, const DefinicaoAnexo& anexo, const ReferenciaAnexo& referencia,
                          const std::function<bool()>& parar, const std::function<void(long long)>& progresso)
{
    if (!anexo.consulta || !anexo.descricao)
        throw ErroRelatorio(QStringLiteral("O %1 não é impresso por este relatório.").arg(anexo.rotulo));
    const ReferenciaAnexo r = paraAnexo(referencia, anexo);
    // paraAnexo fills the month whenever DtFim is valid, so this refusal fires only when neither a
    // month nor a valid period end is present.
    if (anexo.acumulaMes && r.mes.isEmpty())
        throw ErroRelatorio(kMensagemSemReferencia);
    // Annex VIII does not take the single-statement path. Its reader runs its own statements with
    // the completed reference.
    if (anexo.numero == 8)
        return compoeDecretos(sessao, r, parar, progresso);
    const Descricao d = anexo.descricao(r);
    const ConsultaAnexo c = anexo.consulta(r);
    db::Consulta consulta = sessao.prepara(c.sql);
    // Values are bound by position 0..n-1, which is the marker order that consultaNomeada
    // produced.
    for (std::size_t i = 0; i < c.parametros.size(); ++i)
        consulta.define(static_cast<int>(i), c.parametros[i]);
    consulta.abre();
    FonteConsulta linhas(consulta);
    // Annex V's layout names PROJETO, ATIVIDADE and OPESPECIAL, which only the wrapper provides.
    // qdd holds a reference to linhas, and both live until compoe returns.
    if (anexo.numero == 5) {
        const std::unique_ptr<FonteLinhas> qdd = fonteQdd(linhas);
        return compoe(d, *qdd, parar, {}, progresso);
    }
    return compoe(d, linhas, parar, {}, progresso);
}

}  // namespace virer::relatorios

/*
 * Defines the three procurement tables, their shared three-column key and their SQL, and turns a
 * save's pending edits into dependent statements. camposDaChave puts EMPRESA, NUMERO and
 * MODALIDADE first in every table. kChave, chaveDe and descreveChave rely on that EMPRESA, NUMERO,
 * MODALIDADE order. comandosDaLicitacao and comandosDosParticipantes read a TabelaEditavel's
 * pendentes and emit ComandoJunto entries. executaJuntos wraps those entries in a job that runs
 * them inside a db::Sessao and stops at the first database error. The rest supplies the form
 * checks, the entity chooser, the rows the proposals window still lacks, and the supplier search
 * statement.
 */
#include "procurement/CadastroLicitacao.h"

#include "core/Decimal.h"

namespace virer::licitacao {

namespace {

// This order (EMPRESA, NUMERO, MODALIDADE) sets the order of every key vector chaveDe builds. The
// cascade statements bind their parameters in that same order.
const QStringList kChave = {QStringLiteral("EMPRESA"), QStringLiteral("NUMERO"), QStringLiteral("MODALIDADE")};

std::vector<CampoTabela> camposDaChave()
{
    // Not required in memory: a new row starts empty and the checks of "Salvar" (or the
    // database's NOT NULL) say what is missing.
    return {CampoTabela(QStringLiteral("EMPRESA"), TipoCampo::Inteiro).comoChave().semNegativo(),
            CampoTabela(QStringLiteral("NUMERO"), TipoCampo::Texto, 10).comoChave(),
            CampoTabela(QStringLiteral("MODALIDADE"), TipoCampo::Texto, kLarguraModalidade).comoChave()};
}

// A-Z only, as the database's UPPER on text without a character set.
QString maiusculasAscii(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r) {
        // Only a to z are changed, so "ação" becomes "AçãO"; accented letters stay as typed.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return r;
}

// The clerk's text inside a LIKE pattern, every character for itself (ESCAPE '\').
QString escapaLike(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        // Each wildcard or backslash gets a backslash in front. For example, "50%_a\b" becomes
        // "50\%\_a\\b", so it matches only that literal text under ESCAPE '\'.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

bool vazio(const QVariant& v)
{
    // A null value and an empty string both count as missing. For an integer column, only null is
    // missing.
    return v.isNull() || v.toString().isEmpty();
}

std::vector<QVariant> chaveDe(const TabelaEditavel& t, const std::vector<QVariant>& valores)
{
    std::vector<QVariant> r;
    // valores must be a whole row in field order, because indiceCampo gives the column's position
    // in the table definition.
    for (const QString& c : kChave)
        r.push_back(valores.at(size_t(t.indiceCampo(c))));
    return r;
}

QString descreveChave(const std::vector<QVariant>& chave)
{
    // Reads positions 0, 1 and 2 as EMPRESA, NUMERO and MODALIDADE, which is the order chaveDe
    // produces.
    return QStringLiteral("EMPRESA %1, NUMERO %2, MODALIDADE %3")
        .arg(chave.at(0).toString(), chave.at(1).toString(), chave.at(2).toString());
}

}  // namespace

QStringList modalidades()
{
    return {QStringLiteral("0 - Pregão (Eletrônico e Pressencial)"),
            QStringLiteral("1 - Concorrência"),
            QStringLiteral("2 - Tomada de Preço"),
            QStringLiteral("3 - Convite"),
            QStringLiteral("4 - Concurso"),
            QStringLiteral("5 - Leilão"),
            QStringLiteral("6 - Dispensa por Valor"),
            QStringLiteral("7 - Dispensa por Outros Motivos"),
            QStringLiteral("8 - Inexigível"),
            QStringLiteral("9 - Sem Licitação")};
}

QStringList tiposObjeto()
{
    return {QStringLiteral("1 - Obras e Serviços  de Engenharia"), QStringLiteral("2 - Compras e Serviços"),
            QStringLiteral("3 - Alienação")};
}

QStringList situacoes()
{
    return {QStringLiteral("0 - Pesquisada"), QStringLiteral("1 - Vencedora"), QStringLiteral("2 - Perdedora")};
}

QString cortaTexto(const QString& texto, int largura)
{
    return texto.left(largura);
}

QString entradaDoCodigo(const QStringList& lista, const QString& codigo)
{
    // An empty code gives an empty text, not the first entry.
    if (codigo.isEmpty())
        return {};
    for (const QString& e : lista) {
        // Only the code's first character is compared. For example, "1" gives "1 - Concorrência"
        // from modalidades and "1 - Vencedora" from situacoes.
        if (e.startsWith(codigo.left(1)))
            return e;
    }
    // An unknown code such as "X" comes back as it is, so a value stored outside the list still
    // shows.
    return codigo;
}

TabelaEditavel tabelaLicitacao()
{
    std::vector<CampoTabela> c = camposDaChave();
    c.push_back(CampoTabela(QStringLiteral("TIPO"), TipoCampo::Texto, kLarguraTipo));
    c.push_back(CampoTabela(QStringLiteral("DATAHOMO"), TipoCampo::Data));
    c.push_back(CampoTabela(QStringLiteral("VALOR"), TipoCampo::Decimal));
    c.push_back(CampoTabela(QStringLiteral("PROPOSTA"), TipoCampo::Inteiro));
    c.push_back(CampoTabela(QStringLiteral("DESCRICAO"), TipoCampo::Texto, 250));
    // The key columns lead, then the rest. PelaChave makes each pending row find its database row
    // by the columns marked comoChave.
    return TabelaEditavel(QStringLiteral("TCEPI_LICIT"), std::move(c), ModoAtualizacao::PelaChave);
}

TabelaEditavel tabelaParticipantes()
{
    std::vector<CampoTabela> c = camposDaChave();
    c.push_back(CampoTabela(QStringLiteral("DOCUMENTO"), TipoCampo::Texto, 30).comoChave());
    c.push_back(CampoTabela(QStringLiteral("NOME"), TipoCampo::Texto, 80));
    return TabelaEditavel(QStringLiteral("TCEPI_PARTICIPANTES"), std::move(c), ModoAtualizacao::PelaChave);
}

TabelaEditavel tabelaPropostas()
{
    std::vector<CampoTabela> c = camposDaChave();
    // DOCUMENTO is part of the key but cannot be edited here; a proposal belongs to a participant.
    c.push_back(CampoTabela(QStringLiteral("DOCUMENTO"), TipoCampo::Texto, 30).comoChave().soLeitura());
    // NOME is filled by the join in kSqlPropostas and is left out of every write.
    c.push_back(CampoTabela(QStringLiteral("NOME"), TipoCampo::Texto, 80).naoGravado().soLeitura());
    c.push_back(CampoTabela(QStringLiteral("VALOR"), TipoCampo::Decimal));
    c.push_back(CampoTabela(QStringLiteral("SITUACAO"), TipoCampo::Texto, 1));
    return TabelaEditavel(QStringLiteral("TCEPI_PROPOSTA"), std::move(c), ModoAtualizacao::PelaChave);
}

std::vector<QVariant> ChaveLicitacao::parametrosChave() const
{
    // NUMERO comes first to match the placeholders of kSqlChave, which differ from the other
    // statements.
    return {numero, empresa, modalidade};
}

std::vector<QVariant> ChaveLicitacao::parametros() const
{
    return {empresa, numero, modalidade};
}

std::optional<ChaveLicitacao> chaveDaLinha(const TabelaEditavel& tabela, int linha)
{
    // An out-of-range row gives nullopt rather than reaching tabela.valor.
    if (linha < 0 || linha >= tabela.quantasLinhas())
        return std::nullopt;
    const QVariant empresa = tabela.valor(linha, QStringLiteral("EMPRESA"));
    const QVariant numero = tabela.valor(linha, QStringLiteral("NUMERO"));
    const QVariant modalidade = tabela.valor(linha, QStringLiteral("MODALIDADE"));
    if (vazio(empresa) || vazio(numero) || vazio(modalidade))
        return std::nullopt;
    // EMPRESA passed the empty check above, so toInt reads a stored number here.
    return ChaveLicitacao{numero.toString(), empresa.toInt(), modalidade.toString()};
}

const char* const kSqlNova = "SELECT * FROM TCEPI_LICIT WHERE NUMERO IS NULL";
const char* const kSqlChave =
    "SELECT * FROM TCEPI_LICIT A  WHERE  A.NUMERO = ?  AND A.EMPRESA = ? AND A.MODALIDADE = ?";
const char* const kSqlTodas = "SELECT * FROM TCEPI_LICIT ORDER BY NUMERO";
const char* const kSqlDaEntidade = "SELECT * FROM TCEPI_LICIT WHERE EMPRESA = ? ORDER BY NUMERO";
// The code is cast wide enough for any entity number: a two-character cast fails the whole
// list as soon as an entity numbered 100 exists.
const char* const kSqlEntidades =
    "SELECT (CAST(TABEMPRESA.EMPRESA AS VARCHAR(11))||CAST(' - ' AS VARCHAR(5))||CAST(TABEMPRESA.NOME AS "
    "VARCHAR(80)))  ENTIDADE FROM TABEMPRESA ORDER BY NOME";
const char* const kSqlParticipantes =
    "select * from TCEPI_PARTICIPANTES\nwhere\nEMPRESA=?\nand NUMERO=?\nand MODALIDADE=?";
const char* const kSqlPropostas =
    "SELECT P.*, T.NOME FROM TCEPI_PROPOSTA  P\n"
    "INNER JOIN TCEPI_PARTICIPANTES T\n"
    "      ON T.EMPRESA = P.EMPRESA AND T.NUMERO = P.NUMERO\n"
    "      AND T.MODALIDADE = P.MODALIDADE AND T.DOCUMENTO = P.DOCUMENTO\n"
    "WHERE\n"
    "P.EMPRESA=?\n"
    "AND P.NUMERO=?\n"
    "AND P.MODALIDADE=?";

QStringList itensEntidades(Tdm& dm)
{
    // "TODAS" comes first, ahead of the entities sorted by name; consultaDaEntidade checks for it
    // before trying to parse a code.
    QStringList itens{QString::fromLatin1(kTodas)};
    db::Consulta q = dm.Conexao().prepara(QString::fromLatin1(kSqlEntidades));
    q.abre();
    // Each row has one column, ENTIDADE, already built as "code - name" by the SQL.
    while (q.proxima())
        itens << q.campo(0).texto();
    return itens;
}

std::optional<ConsultaGrade> consultaDaEntidade(const QString& item)
{
    // kTodas is compared before parsing because "TODAS" has no number and would otherwise give
    // nullopt.
    if (item == QLatin1String(kTodas))
        return ConsultaGrade{QString::fromLatin1(kSqlTodas), {}};
    if (item.isEmpty())
        return std::nullopt;
    const qsizetype fim = item.indexOf(QStringLiteral(" - "));
    bool ok = false;
    // The code is the text before " - ", or the whole entry if there is none. For example, "12 -
    // PREFEITURA" gives 12, while "abc" fails toInt and gives nullopt.
    const int empresa = item.left(fim < 0 ? item.size() : fim).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return ConsultaGrade{QString::fromLatin1(kSqlDaEntidade), {empresa}};
}

std::optional<RecusaFormulario> verificaLicitacao(const FormularioLicitacao& f)
{
    const QString vazioMsg = QString::fromUtf8(kMensagemVazio);
    int digitos = 0;
    // Only digits are counted, so mask characters do not matter: "00012/2011" has nine digits and
    // passes, and "0012/2011" has eight and is refused.
    for (const QChar c : f.numero)
        digitos += (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? 1 : 0;
    // The checks run in the form's order and the first failure is returned, so the focus goes to
    // the earliest empty field.
    if (digitos < 9)
        return RecusaFormulario{CampoLicitacao::Numero, QString::fromUtf8(kMensagemNumero)};
    if (f.modalidade.isEmpty())
        return RecusaFormulario{CampoLicitacao::Modalidade, vazioMsg};
    if (f.tipo.isEmpty())
        return RecusaFormulario{CampoLicitacao::Tipo, vazioMsg};
    if (f.entidade.isEmpty())
        return RecusaFormulario{CampoLicitacao::Entidade, vazioMsg};
    if (!f.temData)
        return RecusaFormulario{CampoLicitacao::Data, vazioMsg};
    // The amount edit shows "0,00" when nothing was typed.
    Decimal valor;
    // Parsing happens only after the blank test. A parsed amount of zero, such as "0,00", is
    // treated as empty.
    if (f.valor.trimmed().isEmpty() || (decimalBrasileiro(f.valor, valor) && valor.valor == 0))
        return RecusaFormulario{CampoLicitacao::Valor, vazioMsg};
    if (f.propostas.isEmpty())
        return RecusaFormulario{CampoLicitacao::Propostas, vazioMsg};
    if (f.descricao.isEmpty())
        return RecusaFormulario{CampoLicitacao::Descricao, vazioMsg};
    return std::nullopt;
}

std::vector<ComandoJunto> comandosDaLicitacao(const TabelaEditavel& licitacao)
{
    std::vector<ComandoJunto> r;
    // Rows in any other state (new or unchanged) produce no cascade. A new procurement has nothing
    // under its key yet.
    for (const TabelaEditavel::LinhaPendente& p : licitacao.pendentes()) {
        // The original key is what the rows of the other two tables are still stored under, so
        // every statement filters by it.
        const std::vector<QVariant> antiga = chaveDe(licitacao, p.original);
        if (p.estado == EstadoLinha::Excluida) {
            // Proposals are removed before participants. Both deletes use the procurement's old
            // key, so a key edited and then deleted still removes the stored rows.
            for (const char* tabela : {"TCEPI_PROPOSTA", "TCEPI_PARTICIPANTES"}) {
                r.push_back({QString::fromLatin1(tabela), descreveChave(antiga),
                             QStringLiteral("DELETE FROM %1 WHERE EMPRESA = ? AND NUMERO = ? AND MODALIDADE = ?")
                                 .arg(QString::fromLatin1(tabela)),
                             antiga});
            }
            continue;
        }
        if (p.estado != EstadoLinha::Alterada)
            continue;
        const std::vector<QVariant> nova = chaveDe(licitacao, p.atual);
        // An edit that leaves all three key columns equal touches nothing in the other tables.
        if (nova == antiga)
            continue;
        // Participants are updated before proposals, the reverse of the delete order above.
        for (const char* tabela : {"TCEPI_PARTICIPANTES", "TCEPI_PROPOSTA"}) {
            std::vector<QVariant> parametros = nova;
            // The new key fills the three SET placeholders and the old key the three WHERE ones.
            // For example, NUMERO 000122011 becoming 000132011 gives (E, 000132011, M, E,
            // 000122011, M).
            parametros.insert(parametros.end(), antiga.begin(), antiga.end());
            r.push_back({QString::fromLatin1(tabela), descreveChave(antiga),
                         QStringLiteral("UPDATE %1 SET EMPRESA = ?, NUMERO = ?, MODALIDADE = ? "
                                        "WHERE EMPRESA = ? AND NUMERO = ? AND MODALIDADE = ?")
                             .arg(QString::fromLatin1(tabela)),
                         std::move(parametros)});
        }
    }
    return r;
}

std::vector<ComandoJunto> comandosDosParticipantes(const TabelaEditavel& participantes)
{
    std::vector<ComandoJunto> r;
    const int documento = participantes.indiceCampo(QStringLiteral("DOCUMENTO"));
    for (const TabelaEditavel::LinhaPendente& p : participantes.pendentes()) {
        // Only deletions and edits matter here; a new participant has no proposal to remove.
        if (p.estado != EstadoLinha::Excluida && p.estado != EstadoLinha::Alterada)
            continue;
        std::vector<QVariant> antiga = chaveDe(participantes, p.original);
        // DOCUMENTO is added as the fourth value to match the statement's fourth placeholder and
        // to be compared below.
        antiga.push_back(p.original.at(size_t(documento)));
        std::vector<QVariant> nova = chaveDe(participantes, p.atual);
        nova.push_back(p.atual.at(size_t(documento)));
        // An edit to NOME alone leaves key and document equal and keeps the proposal. Any change
        // to the key or DOCUMENTO deletes the proposal stored under the old values.
        if (p.estado == EstadoLinha::Alterada && nova == antiga)
            continue;
        r.push_back({QStringLiteral("TCEPI_PROPOSTA"),
                     descreveChave(antiga) + QStringLiteral(", DOCUMENTO ") + antiga.back().toString(),
                     QStringLiteral("DELETE FROM TCEPI_PROPOSTA WHERE EMPRESA = ? AND NUMERO = ? AND MODALIDADE = ? "
                                    "AND DOCUMENTO = ?"),
                     std::move(antiga)});
    }
    return r;
}

TrabalhoJunto executaJuntos(std::vector<ComandoJunto> comandos)
{
    // The commands are moved into the closure, which owns them until the save runs it with its
    // session.
    return [comandos = std::move(comandos)](db::Sessao& sessao, ResultadoGravacao& resultado) {
        for (const ComandoJunto& c : comandos) {
            try {
                sessao.executa(c.sql, c.parametros);
            } catch (const db::ErroBanco& e) {
                // Only db::ErroBanco is caught. The failure names the table and the old key, and
                // the return skips every later command in the list.
                resultado.falhas.push_back({c.tabela, c.registro, e.texto(), true});
                return;
            }
        }
    };
}

TabelaEditavel participantesDaLicitacao(db::Sessao& sessao, const ChaveLicitacao& chave)
{
    TabelaEditavel t = tabelaParticipantes();
    db::Consulta q = sessao.prepara(QString::fromLatin1(kSqlParticipantes));
    const std::vector<QVariant> p = chave.parametros();
    // parametros gives EMPRESA, NUMERO, MODALIDADE, the order of kSqlParticipantes' placeholders,
    // bound from position 0.
    for (size_t i = 0; i < p.size(); ++i)
        q.define(int(i), p[i]);
    t.carrega(q);
    return t;
}

std::vector<std::map<QString, QVariant>> propostasFaltantes(const TabelaEditavel& propostas,
                                                            const TabelaEditavel& participantes,
                                                            const ChaveLicitacao& chave)
{
    auto igual = [](const QVariant& a, const QVariant& b) {
        // Values are compared as text without regard to case, so "abc" and "ABC" count as the same
        // document.
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    };
    std::vector<std::map<QString, QVariant>> novas;
    const QStringList colunas = kChave + QStringList{QStringLiteral("DOCUMENTO")};
    for (int i = 0; i < participantes.quantasLinhas(); ++i) {
        bool tem = false;
        // A participant is covered when some proposal row matches it in all four columns.
        for (int j = 0; j < propostas.quantasLinhas() && !tem; ++j) {
            tem = true;
            for (const QString& c : colunas)
                tem = tem && igual(propostas.valor(j, c), participantes.valor(i, c));
        }
        // A second participant with the same DOCUMENTO, in any case, gets no second row.
        for (const auto& n : novas) {
            tem = tem || igual(n.at(QStringLiteral("DOCUMENTO")), participantes.valor(i, QStringLiteral("DOCUMENTO")));
        }
        if (tem)
            continue;
        // The new row takes its key from chave, not from the participant's row, and carries NOME
        // for display.
        novas.push_back({{QStringLiteral("EMPRESA"), chave.empresa},
                         {QStringLiteral("NUMERO"), chave.numero},
                         {QStringLiteral("MODALIDADE"), chave.modalidade},
                         {QStringLiteral("DOCUMENTO"), participantes.valor(i, QStringLiteral("DOCUMENTO"))},
                         {QStringLiteral("NOME"), participantes.valor(i, QStringLiteral("NOME"))}});
    }
    return novas;
}

ConsultaGrade consultaFornecedores(OpcaoPesquisa opcao, FiltroPesquisa filtro, const QString& texto)
{
    ConsultaGrade c;
    QString condicao;
    // Widths of the columns searched: a longer text is in no row, and sent as it is it would
    // only make the database refuse the statement.
    constexpr int kLarguraCodigo = 11;
    constexpr int kLarguraNome = 80;
    // A blank search text adds no condition and no parameter, so every supplier is listed.
    if (!texto.trimmed().isEmpty()) {
        const QString prefixo = filtro == FiltroPesquisa::Contem ? QStringLiteral("%") : QString();
        switch (opcao) {
        case OpcaoPesquisa::Codigo:
            if (texto.size() > kLarguraCodigo) {
                // "1 = 0" returns no rows and binds nothing, so the statement still runs with an
                // empty parameter list.
                condicao = QStringLiteral("WHERE 1 = 0");
                break;
            }
            // The code as the database writes it, compared whole.
            condicao = QStringLiteral("WHERE CAST(CODIF AS VARCHAR(11)) = ?");
            // The text is bound as typed, without trimming, so it must match the cast code
            // exactly.
            c.parametros.push_back(texto);
            break;
        case OpcaoPesquisa::RazaoSocial:
        case OpcaoPesquisa::NomeFantasia:
            if (texto.size() > kLarguraNome) {
                condicao = QStringLiteral("WHERE 1 = 0");
                break;
            }
            // Room for every character escaped and both wildcards.
            condicao = QStringLiteral("WHERE UPPER(%1) LIKE CAST(? AS VARCHAR(162)) ESCAPE '\\'")
                           .arg(opcao == OpcaoPesquisa::RazaoSocial ? QStringLiteral("NOME") : QStringLiteral("NOM_FANT"));
            // Upper-casing comes before escaping. For example, "a_b" with Contem becomes "%A\_B%",
            // and with ComecaCom it becomes "A\_B%".
            c.parametros.push_back(prefixo + escapaLike(maiusculasAscii(texto)) + QStringLiteral("%"));
            break;
        }
    }
    c.sql = QStringLiteral("SELECT CODIF AS CODIGO, NOME AS NOME, DESFOR.INSMF AS DOCUMENTO, CEPCI AS CIDADE FROM DESFOR  ")
            + condicao + QStringLiteral(" ORDER BY NOME");
    return c;
}

relacoes::ListaEscolha pesquisaFornecedores(Tdm& dm, OpcaoPesquisa opcao, FiltroPesquisa filtro, const QString& texto)
{
    using relacoes::FormaColuna;
    relacoes::ListaEscolha lista;
    // These four columns follow the SELECT's order, because each row below is read by position 0
    // to 3.
    lista.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), FormaColuna::Codigo},
                     {QStringLiteral("NOME"), QStringLiteral("Razão Social"), FormaColuna::Descricao},
                     {QStringLiteral("DOCUMENTO"), QStringLiteral("CPF/CNPJ"), FormaColuna::Codigo},
                     {QStringLiteral("CIDADE"), QStringLiteral("Cidade"), FormaColuna::Codigo}};
    const ConsultaGrade c = consultaFornecedores(opcao, filtro, texto);
    db::Consulta q = dm.Conexao().prepara(c.sql);
    for (size_t i = 0; i < c.parametros.size(); ++i)
        q.define(int(i), c.parametros[i]);
    q.abre();
    while (q.proxima()) {
        // DOCUMENTO keeps every character: the participant must equal DESFOR.INSMF exactly.
        lista.linhas.push_back({q.campo(0).texto(), q.campo(1).texto(), q.campo(2).texto(), q.campo(3).texto()});
    }
    return lista;
}

}  // namespace virer::licitacao

/*
 * Builds the editable ficha tables of the relationship window and the statement that fills them,
 * then applies the court-code rules to the rows in memory. consultaFichas gives the SQL and bound
 * parameters for a mode, and the table from tabelaFichas receives the rows.
 * preencheCodigosReceita, classificaAutomaticamente and quantosSemCodigo read and change COD_TCE
 * through indiceCampo, valor and define, leaving the changes pending. coresCodigoTce and
 * faixaCodigo judge each code against the court list shared through ListaTce.
 */
#include "relations/RelacionamentoFichas.h"

#include "export/Primitivas.h"

#include <algorithm>

namespace virer::relacoes {

// Only COD_TCE and EXP_TCE can be edited; insertion is switched off, so the grid changes existing
// fichas only.
TabelaEditavel tabelaFichasReceita()
{
    TabelaEditavel t(QStringLiteral("RECDIS"),
                     {CampoTabela(QStringLiteral("COD_TCE"), TipoCampo::Texto, 18),
                      CampoTabela(QStringLiteral("FICHA"), TipoCampo::Inteiro).comoChave().soLeitura(),
                      CampoTabela(QStringLiteral("CODRE"), TipoCampo::Texto, 13).soLeitura(),
                      CampoTabela(QStringLiteral("NOMRE"), TipoCampo::Texto, 60).naoGravado().soLeitura(),
                      CampoTabela(QStringLiteral("BALCO"), TipoCampo::Texto, 6).soLeitura(),
                      CampoTabela(QStringLiteral("EXP_TCE"), TipoCampo::Texto, 1)},
                     ModoAtualizacao::PelaChave);
    t.definePermiteInsercao(false);
    return t;
}

TabelaEditavel tabelaFichasDespesa()
{
    TabelaEditavel t(QStringLiteral("DESDIS"),
                     {CampoTabela(QStringLiteral("COD_TCE"), TipoCampo::Texto, 18),
                      CampoTabela(QStringLiteral("FICHA"), TipoCampo::Inteiro).comoChave().soLeitura(),
                      CampoTabela(QStringLiteral("CODLO"), TipoCampo::Texto, 8).soLeitura(),
                      CampoTabela(QStringLiteral("NOME"), TipoCampo::Texto, 60).naoGravado().soLeitura(),
                      CampoTabela(QStringLiteral("BALCO"), TipoCampo::Texto, 6).soLeitura(),
                      CampoTabela(QStringLiteral("EXP_TCE"), TipoCampo::Texto, 1)},
                     ModoAtualizacao::TodosOriginais);
    t.definePermiteInsercao(false);
    return t;
}

TabelaEditavel tabelaFichas(ModoRelacionamento modo)
{
    // Modes 09 and 11 both use the revenue table; only mode 10 uses the expense one.
    return modo == ModoRelacionamento::DespesaExtra10 ? tabelaFichasDespesa() : tabelaFichasReceita();
}

QString listaDoModo(ModoRelacionamento modo)
{
    switch (modo) {
    case ModoRelacionamento::ReceitaExtra09: return QStringLiteral("09");
    case ModoRelacionamento::DespesaExtra10: return QStringLiteral("10");
    case ModoRelacionamento::ReceitaOrcamentaria11: break;
    }
    return QStringLiteral("11");
}

QString topicoAjudaDoModo(ModoRelacionamento modo)
{
    switch (modo) {
    case ModoRelacionamento::ReceitaExtra09: return QStringLiteral("::/IDH_Topic820.htm");
    case ModoRelacionamento::DespesaExtra10: return QStringLiteral("::/IDH_Topic830.htm");
    case ModoRelacionamento::ReceitaOrcamentaria11: break;
    }
    return QStringLiteral("::/IDH_Topic810.htm");
}

QString legendaDoModo(ModoRelacionamento modo)
{
    switch (modo) {
    case ModoRelacionamento::ReceitaExtra09: return QStringLiteral("Relacionamento da Receita Extra Orçamentária");
    case ModoRelacionamento::DespesaExtra10: return QStringLiteral("Relacionamento da Despesa Extra Orçamentária");
    case ModoRelacionamento::ReceitaOrcamentaria11: break;
    }
    return QStringLiteral("Relacionamento da Receita Orçamentária");
}

QString escapaLike(const QString& texto)
{
    QString r;
    r.reserve(texto.size() + 4);
    // Each backslash, percent sign or underscore gets a backslash before it: "10%_a" becomes
    // "10\%\_a".
    for (const QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_')
            r += u'\\';
        r += c;
    }
    return r;
}

ConsultaFichas consultaFichas(ModoRelacionamento modo, const QString& prefixoExcluido, std::optional<int> empresa,
                              bool filtrada)
{
    ConsultaFichas c;
    // Mode 10 reads DESDIS joined with the unit names; modes 09 and 11 read RECDIS with EXTRA 'S'
    // and 'N' respectively.
    const bool despesa = modo == ModoRelacionamento::DespesaExtra10;
    const QString t = despesa ? QStringLiteral("DESDIS") : QStringLiteral("RECDIS");
    if (despesa)
        c.sql = QStringLiteral("SELECT DESDIS.COD_TCE, DESDIS.FICHA, DESDIS.CODLO, TABUNIDADE.NOME, DESDIS.BALCO, "
                               "DESDIS.EXP_TCE FROM DESDIS INNER JOIN TABUNIDADE ON TABUNIDADE.CODLO = DESDIS.CODLO "
                               "WHERE DESDIS.EXTRA = 'S' ");
    else
        // The filtered list is the opening list narrowed to one entity: the name comes from the
        // ficha's own revenue code in both.
        c.sql = QStringLiteral("SELECT RECDIS.COD_TCE, RECDIS.FICHA, RECDIS.CODRE, RECTAB.NOMRE, RECDIS.BALCO, "
                               "RECDIS.EXP_TCE FROM RECDIS INNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE "
                               "WHERE RECDIS.EXTRA = '%1' ")
                    .arg(modo == ModoRelacionamento::ReceitaOrcamentaria11 ? QStringLiteral("N") : QStringLiteral("S"));
    // The transfer to the chamber is related elsewhere; its code is matched as typed, a "%" or
    // "_" in it being a character like any other.
    // A code longer than the account column begins no account: nothing to leave out.
    constexpr int kLarguraConta = 6;
    // A blank prefix, mode 11, or a prefix over six characters adds no clause and no parameter;
    // the prefix "2181" adds the parameter "2181%".
    if (modo != ModoRelacionamento::ReceitaOrcamentaria11 && !prefixoExcluido.trimmed().isEmpty()
        && prefixoExcluido.size() <= kLarguraConta) {
        // The parameter is bound as VARCHAR(32), and ESCAPE '\' is the escape character escapaLike
        // uses, so a "%" or "_" in the prefix matches only itself.
        c.sql += QStringLiteral("AND (%1.BALCO NOT LIKE CAST(? AS VARCHAR(32)) ESCAPE '\\') ").arg(t);
        c.parametros.push_back(escapaLike(prefixoExcluido) + QLatin1Char('%'));
    }
    // nullopt and 0 both keep every entity; any other value adds a parameter after the prefix's,
    // when there is one.
    if (empresa && *empresa != 0) {
        c.sql += QStringLiteral("AND %1.EMPRESA = ? ").arg(t);
        c.parametros.push_back(*empresa);
    }
    // The opening order is by CODLO for expenses and by BALCO for revenue; the filtered list is
    // ordered by CODRE in mode 11 and left unordered in modes 09 and 10.
    if (!filtrada) {
        c.sql += despesa ? QStringLiteral("ORDER BY DESDIS.CODLO") : QStringLiteral("ORDER BY RECDIS.BALCO");
    } else if (modo == ModoRelacionamento::ReceitaOrcamentaria11) {
        c.sql += QStringLiteral("ORDER BY RECDIS.CODRE");
    }
    return c;
}

QString codigoSemPontos(const QString& codigo)
{
    // Keeps at most the first eight characters of what SoNumeros returns.
    return SoNumeros(codigo).left(8);
}

Preenchimento preencheCodigosReceita(TabelaEditavel& fichas)
{
    Preenchimento p;
    const int cod = fichas.indiceCampo(QStringLiteral("COD_TCE"));
    const int codre = fichas.indiceCampo(QStringLiteral("CODRE"));
    for (int i = 0; i < fichas.quantasLinhas(); ++i) {
        // Only a null code with a non-null CODRE is filled; a row is counted only when define
        // returns an empty text.
        if (fichas.valor(i, cod).isNull() && !fichas.valor(i, codre).isNull()) {
            if (fichas.define(i, cod, fichas.valor(i, codre)).isEmpty())
                ++p.preenchidos;
        }
        // The code is read again after the filling, so a dotted CODRE copied just now is also
        // corrected in the same pass and counted in both totals.
        const QString atual = fichas.valor(i, cod).toString();
        if (atual.contains(QLatin1Char('.')) && fichas.define(i, cod, codigoSemPontos(atual)).isEmpty())
            ++p.corrigidos;
    }
    return p;
}

int quantosSemCodigo(const TabelaEditavel& fichas)
{
    const int cod = fichas.indiceCampo(QStringLiteral("COD_TCE"));
    int n = 0;
    for (int i = 0; i < fichas.quantasLinhas(); ++i)
        n += fichas.valor(i, cod).isNull() ? 1 : 0;
    return n;
}

int classificaAutomaticamente(TabelaEditavel& fichas, const exporta::ListaCodigos& lista)
{
    // The court's codes in code order: the first one found for a prefix is the smallest.
    std::vector<QString> codigos;
    codigos.reserve(lista.itens().size());
    for (const exporta::ItemCodigo& item : lista.itens())
        codigos.push_back(item.codigo);
    // Sorted so that lower_bound can search: it returns the first code not less than the prefix,
    // which is the smallest code beginning with it when any does. The prefix "1112" among "1111",
    // "11120" and "11125" lands on "11120".
    std::sort(codigos.begin(), codigos.end());

    const int cod = fichas.indiceCampo(QStringLiteral("COD_TCE"));
    const int codre = fichas.indiceCampo(QStringLiteral("CODRE"));
    int classificados = 0;
    for (int i = 0; i < fichas.quantasLinhas(); ++i) {
        // A code with any non-blank text is kept; blanks only count as empty.
        if (!fichas.valor(i, cod).toString().trimmed().isEmpty())
            continue;
        // The ten characters are taken before the dots are removed: "1.1.1.2.01.00" gives
        // "1.1.1.2.01" and then "111201".
        const QString prefixo = fichas.valor(i, codre).toString().left(10).remove(QLatin1Char('.'));
        // A ficha without a revenue code would take any code at all.
        if (prefixo.isEmpty())
            continue;
        const auto achado = std::lower_bound(codigos.begin(), codigos.end(), prefixo);
        if (achado == codigos.end() || !achado->startsWith(prefixo))
            continue;
        if (fichas.define(i, cod, *achado).isEmpty())
            ++classificados;
    }
    return classificados;
}

bool codigoInvalido(const QVariant& codigo, const exporta::ListaCodigos* lista)
{
    const QString texto = codigo.toString();
    // A blank code is always invalid; with no list, nothing else is.
    if (texto.trimmed().isEmpty())
        return true;
    return lista && !lista->contem(texto);
}

CoresGrade coresCodigoTce(ListaTce lista, const QString& campo)
{
    CoresGrade c;
    c.linhaImpar = 0xDADAC5;
    c.linhaPar = 0xF9F9F7;
    c.selecao = 0xFFB66C;
    c.marca = 0xFF8080;
    c.marcaSelecao = 0xFF0000;
    // Both lambdas hold the shared pointer and call listaDe at each test, so a list loaded after
    // the colours were built is used from then on.
    c.marcada = [lista, campo](const TabelaEditavel& t, int linha, int coluna) {
        // Only the cell in column `campo` is marked.
        return t.campo(coluna).nome == campo && codigoInvalido(t.valor(linha, coluna), listaDe(lista));
    };
    c.selecaoMarcada = [lista, campo](const TabelaEditavel& t, int linha) {
        // The selected cells of a row are marked according to that row's `campo` value, whichever
        // column is selected.
        return codigoInvalido(t.valor(linha, campo), listaDe(lista));
    };
    return c;
}

QString faixaCodigo(const QVariant& codigo, const exporta::ListaCodigos* lista)
{
    if (!lista)
        return {};
    const exporta::ItemCodigo* item = lista->procura(codigo.toString());
    if (!item)
        return {};
    // For an item with code "11120" and description "X", the band is 17 blanks, "11120", 2 blanks
    // and "X".
    return QString(17, QLatin1Char(' ')) + item->codigo + QStringLiteral("  ") + item->descricao;
}

}  // namespace virer::relacoes

/*
 * Keeps an editable copy of one table's rows and writes the changes back. Each row holds its
 * values as read (original) and as edited (atual), plus a state. visiveis_ holds positions into
 * linhas_ for the rows that are shown, and refazVisiveis rebuilds it after any change to the row
 * list or the filter. Edits go through converte, which turns input into a typed value or returns a
 * refusal. aplica builds one parameterised statement per pending row, deletes before inserts and
 * updates. confirma is called only after a commit, and it folds the written rows back into their
 * read state.
 */
#include "core/TabelaEditavel.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace virer {

namespace {

// A null, an invalid variant and an empty string all count as empty, so "" and a null compare
// equal.
bool vazio(const QVariant& v)
{
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool ehDecimal(const QVariant& v)
{
    return v.userType() == qMetaTypeId<Decimal>();
}

// Null and a value are different; two values compare as the database would.
bool iguais(const QVariant& a, const QVariant& b)
{
    // Two empties are equal, and an empty never equals a value.
    if (vazio(a) || vazio(b))
        return vazio(a) == vazio(b);
    if (ehDecimal(a) && ehDecimal(b))
        return a.value<Decimal>() == b.value<Decimal>();
    // A Decimal against some other type compares by display text, so Decimal 1,50 matches the
    // string "1,50".
    if (ehDecimal(a) || ehDecimal(b))
        return textoDoValor(a) == textoDoValor(b);
    // Otherwise QVariant's own comparison decides.
    return a == b;
}

// A number of a decimal column at the column's places. A DOUBLE PRECISION column arrives as
// a double: its decimal expansion is rounded once, here, and the row holds the exact value.
// False when the value has more places than the column keeps.
bool paraCasas(const QVariant& v, int casas, Decimal& saida)
{
    // A non-Decimal is first formatted with exactly `casas` places (0.1 at 2 becomes "0.10"), so a
    // double is rounded here and not refused by the check below. A Decimal is taken as it is:
    // 1,234 at 2 places rounds to a different value and returns false.
    Decimal d;
    if (ehDecimal(v))
        d = v.value<Decimal>();
    else if (!decimalDeTexto(QString::number(v.toDouble(), 'f', casas), d))
        return false;
    saida = d.arredondado(casas);
    return saida == d;
}

}  // namespace

// The text the grid shows. It is also what the prefix filter and row descriptions use.
QString textoDoValor(const QVariant& valor)
{
    if (vazio(valor))
        return {};
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (valor.userType() == qMetaTypeId<Decimal>())
        return valor.value<Decimal>().textoBrasileiro();
    return valor.toString();
}

TabelaEditavel::TabelaEditavel(QString tabela, std::vector<CampoTabela> campos, ModoAtualizacao modo)
    : tabela_(std::move(tabela)), campos_(std::move(campos)), modo_(modo)
{
}

// Linear, case-insensitive search. With repeated names the first match wins.
int TabelaEditavel::indiceCampo(const QString& nome) const
{
    for (size_t i = 0; i < campos_.size(); ++i) {
        if (campos_[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void TabelaEditavel::defineTitulo(int coluna, const QString& titulo)
{
    // at() throws std::out_of_range for a bad column. Surrounding blanks are trimmed off the
    // title.
    campos_.at(static_cast<size_t>(coluna)).titulo = titulo.trimmed();
}

void TabelaEditavel::carrega(db::Consulta& consulta)
{
    // Any unsaved edits, inserted rows included, are discarded before reading.
    limpa();
    // origem maps each field to its column in the statement. A calculated field keeps -1 and its
    // slot stays an invalid QVariant.
    std::vector<int> origem(campos_.size(), -1);
    for (size_t i = 0; i < campos_.size(); ++i) {
        if (!campos_[i].calculo)
            origem[i] = consulta.indice(campos_[i].nome);
    }
    consulta.abre();
    while (consulta.proxima()) {
        Linha l;
        l.original.resize(campos_.size());
        for (size_t i = 0; i < campos_.size(); ++i) {
            if (origem[i] < 0)
                continue;
            l.original[i] = consulta.campo(origem[i]).variante();
            Decimal d;
            // A null decimal stays null. Any other value is rounded to the column's places, and
            // paraCasas' verdict is ignored because data already stored must load.
            if (campos_[i].tipo == TipoCampo::Decimal && !l.original[i].isNull()) {
                paraCasas(l.original[i], campos_[i].casas, d);  // what was read is rounded, never refused
                l.original[i] = QVariant::fromValue(d);
            }
        }
        // atual starts as a copy of original, so a freshly read row is Inalterada.
        l.atual = l.original;
        linhas_.push_back(std::move(l));
    }
    refazVisiveis();
}

void TabelaEditavel::limpa()
{
    linhas_.clear();
    visiveis_.clear();
}

// `linha` counts shown rows, and visiveis_ maps it to the position in linhas_. Both at() calls
// throw on a bad index.
TabelaEditavel::Linha& TabelaEditavel::linhaVisivel(int linha)
{
    return linhas_.at(visiveis_.at(static_cast<size_t>(linha)));
}

const TabelaEditavel::Linha& TabelaEditavel::linhaVisivel(int linha) const
{
    return linhas_.at(visiveis_.at(static_cast<size_t>(linha)));
}

QVariant TabelaEditavel::valorDe(const std::vector<QVariant>& valores, int coluna) const
{
    const CampoTabela& c = campos_.at(static_cast<size_t>(coluna));
    // A calculated column is evaluated from the whole row on every read. Its stored slot is never
    // used.
    if (c.calculo)
        return c.calculo(valores);
    return valores.at(static_cast<size_t>(coluna));
}

QVariant TabelaEditavel::valor(int linha, int coluna) const
{
    return valorDe(linhaVisivel(linha).atual, coluna);
}

QVariant TabelaEditavel::valor(int linha, const QString& nome) const
{
    const int c = indiceCampo(nome);
    return c < 0 ? QVariant() : valor(linha, c);
}

EstadoLinha TabelaEditavel::estado(int linha) const
{
    return linhaVisivel(linha).estado;
}

QString TabelaEditavel::erro(int linha) const
{
    return linhaVisivel(linha).erro;
}

// Returns an empty string on success and the refusal text otherwise. saida is reset first, so a
// refused value leaves a null behind.
QString TabelaEditavel::converte(int coluna, const QVariant& entrada, QVariant& saida) const
{
    const CampoTabela& c = campos_.at(static_cast<size_t>(coluna));
    saida = QVariant();
    // For non-text columns, text of blanks alone counts as null. A text column keeps "  " as a
    // value, and only a truly empty string is null for it.
    if (vazio(entrada) || (entrada.typeId() == QMetaType::QString && entrada.toString().trimmed().isEmpty()
                           && c.tipo != TipoCampo::Texto)) {
        if (c.obrigatorio)
            return QStringLiteral("O campo '%1' precisa ter um valor.").arg(c.rotulo());
        return {};
    }
    const QString negativo = QStringLiteral("O campo '%1' não aceita valores negativos: '%2'.");
    switch (c.tipo) {
    case TipoCampo::Texto: {
        const QString t = entrada.toString();
        if (c.largura > 0 && t.size() > c.largura)
            return QStringLiteral("O campo '%1' aceita no máximo %2 caracteres.").arg(c.rotulo()).arg(c.largura);
        saida = t;
        return {};
    }
    case TipoCampo::Inteiro: {
        bool ok = false;
        // Text is trimmed before parsing. Anything outside the 32-bit range is refused, e.g.
        // "3000000000".
        const qint64 n = entrada.typeId() == QMetaType::QString ? entrada.toString().trimmed().toLongLong(&ok)
                                                                 : entrada.toLongLong(&ok);
        if (!ok || n < INT32_MIN || n > INT32_MAX)
            return QStringLiteral("'%1' não é um número inteiro válido para o campo '%2'.")
                .arg(entrada.toString(), c.rotulo());
        if (n < 0 && !c.aceitaNegativo)
            return negativo.arg(c.rotulo(), entrada.toString().trimmed());
        saida = n;
        return {};
    }
    case TipoCampo::Data: {
        // A QDate is taken as is, a QDateTime gives its date, and text must be dd/MM/yyyy. Any
        // other layout, such as yyyy-MM-dd, yields an invalid date and is refused.
        QDate d = entrada.typeId() == QMetaType::QDate ? entrada.toDate() : QDate();
        if (entrada.typeId() == QMetaType::QDateTime)
            d = entrada.toDateTime().date();
        if (entrada.typeId() == QMetaType::QString)
            d = QDate::fromString(entrada.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            return QStringLiteral("'%1' não é uma data válida para o campo '%2'.").arg(entrada.toString(), c.rotulo());
        saida = d;
        return {};
    }
    case TipoCampo::Decimal: {
        // Typed text is read the Brazilian way; a number given by the program as it is.
        Decimal d;
        QVariant numero = entrada;
        if (entrada.typeId() == QMetaType::QString) {
            if (!decimalBrasileiro(entrada.toString(), d))
                return QStringLiteral("'%1' não é um valor válido para o campo '%2'.").arg(entrada.toString(), c.rotulo());
            numero = QVariant::fromValue(d);
        }
        // The value is checked against the column's places; "1,234" at 2 places is refused. The
        // sign is checked only after that, on the exact value.
        if (!paraCasas(numero, c.casas, d))
            return QStringLiteral("O campo '%1' aceita no máximo %2 casas decimais: '%3'.")
                .arg(c.rotulo())
                .arg(c.casas)
                .arg(textoDoValor(numero));
        if (d.valor < 0 && !c.aceitaNegativo)
            return negativo.arg(c.rotulo(), d.textoBrasileiro());
        saida = QVariant::fromValue(d);
        return {};
    }
    }
    return {};
}

QString TabelaEditavel::define(int linha, int coluna, const QVariant& valor)
{
    // Bounds are checked here so a bad row or column gives a message instead of the exception
    // linhaVisivel would throw. The name overload relies on this when its column is -1.
    if (linha < 0 || linha >= quantasLinhas() || coluna < 0 || coluna >= quantosCampos())
        return QStringLiteral("Registro ou campo inexistente.");
    const CampoTabela& c = campos_[static_cast<size_t>(coluna)];
    if (c.somenteLeitura || c.calculo)
        return QStringLiteral("O campo '%1' não pode ser alterado.").arg(c.rotulo());
    QVariant novo;
    const QString recusa = converte(coluna, valor, novo);
    if (!recusa.isEmpty())
        return recusa;
    Linha& l = linhaVisivel(linha);
    // Setting a value equal to the current one changes nothing, including the row's state.
    if (iguais(l.atual[static_cast<size_t>(coluna)], novo))
        return {};
    l.atual[static_cast<size_t>(coluna)] = novo;
    if (l.estado == EstadoLinha::Inalterada)
        l.estado = EstadoLinha::Alterada;
    // After an edit, all columns are compared with the values as read. If an edit restores every
    // one of them, the row returns to Inalterada and loses its last error. Calculated slots are
    // null on both sides, so they never count. An inserted row keeps its state.
    if (l.estado == EstadoLinha::Alterada) {
        bool algum = false;
        for (size_t i = 0; i < campos_.size() && !algum; ++i)
            algum = !iguais(l.atual[i], l.original[i]);
        if (!algum) {
            l.estado = EstadoLinha::Inalterada;
            l.erro.clear();
        }
    }
    return {};
}

QString TabelaEditavel::define(int linha, const QString& nome, const QVariant& valor)
{
    return define(linha, indiceCampo(nome), valor);
}

// Each non-calculated column looks up its value case-insensitively. A column with no entry gets an
// invalid QVariant, which becomes null or a refusal if the column is required. Names that match no
// column are ignored. The first refusal aborts the insert, and no row is added.
QString TabelaEditavel::insere(const std::map<QString, QVariant>& valores)
{
    if (!permiteInsercao_)
        return QStringLiteral("Não é permitido incluir registros aqui.");
    Linha l;
    l.original.resize(campos_.size());
    // original stays a vector of invalid variants, so pendentes() reports nulls for it.
    l.atual.resize(campos_.size());
    for (size_t i = 0; i < campos_.size(); ++i) {
        if (campos_[i].calculo)
            continue;
        QVariant entrada;
        for (const auto& [nome, v] : valores) {
            if (nome.compare(campos_[i].nome, Qt::CaseInsensitive) == 0)
                entrada = v;
        }
        const QString recusa = converte(static_cast<int>(i), entrada, l.atual[i]);
        if (!recusa.isEmpty())
            return recusa;
    }
    l.estado = EstadoLinha::Inserida;
    linhas_.push_back(std::move(l));
    refazVisiveis();
    return {};
}

void TabelaEditavel::exclui(int linha)
{
    Linha& l = linhaVisivel(linha);
    // An inserted row never reached the database and is simply erased. Any other row goes back to
    // its values as read and is marked Excluida, so the DELETE matches what was read. Its
    // positions shift or it is hidden, so the visible list is rebuilt.
    if (l.estado == EstadoLinha::Inserida) {
        linhas_.erase(linhas_.begin() + static_cast<std::ptrdiff_t>(visiveis_.at(static_cast<size_t>(linha))));
    } else {
        l.atual = l.original;
        l.estado = EstadoLinha::Excluida;
    }
    refazVisiveis();
}

void TabelaEditavel::reverte(int linha)
{
    Linha& l = linhaVisivel(linha);
    // An inserted row has nothing to return to, so reverting it removes it.
    if (l.estado == EstadoLinha::Inserida) {
        exclui(linha);
        return;
    }
    l.atual = l.original;
    l.estado = EstadoLinha::Inalterada;
    l.erro.clear();
}

void TabelaEditavel::reverteTodas()
{
    std::vector<Linha> restantes;
    // The rows are rebuilt without inserted ones. Deleted rows come back as Inalterada and show
    // again.
    for (Linha& l : linhas_) {
        if (l.estado == EstadoLinha::Inserida)
            continue;
        l.atual = l.original;
        l.estado = EstadoLinha::Inalterada;
        l.erro.clear();
        restantes.push_back(std::move(l));
    }
    linhas_ = std::move(restantes);
    refazVisiveis();
}

void TabelaEditavel::defineFiltro(std::function<bool(const TabelaEditavel&, const std::vector<QVariant>&)> filtro)
{
    filtro_ = std::move(filtro);
    refazVisiveis();
}

void TabelaEditavel::defineFiltroPrefixo(const QString& coluna, const QString& prefixo)
{
    const int c = indiceCampo(coluna);
    // An empty prefix or an unknown column clears the filter. The match is case-sensitive against
    // the shown text, so "1.2" matches a decimal shown as "1.234,56".
    if (prefixo.isEmpty() || c < 0) {
        defineFiltro({});
        return;
    }
    defineFiltro([c, prefixo](const TabelaEditavel& t, const std::vector<QVariant>& linha) {
        return textoDoValor(t.valorDe(linha, c)).startsWith(prefixo);
    });
}

bool TabelaEditavel::passaFiltro(const Linha& l) const
{
    // Deleted rows are hidden whatever the filter says.
    if (l.estado == EstadoLinha::Excluida)
        return false;
    return !filtro_ || filtro_(*this, l.atual);
}

void TabelaEditavel::refazVisiveis()
{
    visiveis_.clear();
    visiveis_.reserve(linhas_.size());
    for (size_t i = 0; i < linhas_.size(); ++i) {
        if (passaFiltro(linhas_[i]))
            visiveis_.push_back(i);
    }
}

// Counts every pending row, including rows the filter hides and deleted ones.
int TabelaEditavel::quantasPendentes() const
{
    int n = 0;
    for (const Linha& l : linhas_)
        n += l.estado != EstadoLinha::Inalterada ? 1 : 0;
    return n;
}

std::vector<TabelaEditavel::LinhaPendente> TabelaEditavel::pendentes() const
{
    std::vector<LinhaPendente> r;
    for (const Linha& l : linhas_) {
        if (l.estado != EstadoLinha::Inalterada)
            r.push_back({l.estado, l.original, l.atual});
    }
    return r;
}

// Gives "NAME value" for each key column joined by ", ", e.g. "EMPRESA 3". An inserted row has
// invalid originals, so its current key is used.
QString TabelaEditavel::descreve(const Linha& l) const
{
    QStringList partes;
    for (size_t i = 0; i < campos_.size(); ++i) {
        if (campos_[i].chave)
            partes << campos_[i].nome + QLatin1Char(' ') + textoDoValor(l.original[i].isValid() ? l.original[i] : l.atual[i]);
    }
    return partes.join(QStringLiteral(", "));
}

// "K = ?" for the key as read, then what the mode adds; a null read compares as null.
QString TabelaEditavel::condicao(const Linha& l, const std::vector<int>& alteradas, std::vector<QVariant>& parametros) const
{
    QStringList partes;
    for (size_t i = 0; i < campos_.size(); ++i) {
        const CampoTabela& c = campos_[i];
        // Columns that are never written or are calculated never take part in the condition.
        if (!c.gravavel || c.calculo)
            continue;
        bool usa = c.chave;
        if (modo_ == ModoAtualizacao::TodosOriginais)
            usa = true;
        else if (modo_ == ModoAtualizacao::ChaveEAlterados)
            usa = usa || std::find(alteradas.begin(), alteradas.end(), static_cast<int>(i)) != alteradas.end();
        if (!usa)
            continue;
        // A key column uses "=", while other columns use IS NOT DISTINCT FROM so that a null read
        // still matches a null. The WHERE values are appended after any already in `parametros`.
        // For an update in ChaveEAlterados mode this gives "SET A = ? WHERE ID = ? AND A IS NOT
        // DISTINCT FROM ?" with [new A, ID, old A].
        partes << (c.chave ? c.nome + QStringLiteral(" = ?") : c.nome + QStringLiteral(" IS NOT DISTINCT FROM ?"));
        parametros.push_back(l.original[i]);
    }
    return partes.join(QStringLiteral(" AND "));
}

QString TabelaEditavel::textoAtualizacao(const Linha& l, std::vector<QVariant>& parametros) const
{
    std::vector<int> alteradas;
    QStringList sets;
    for (size_t i = 0; i < campos_.size(); ++i) {
        const CampoTabela& c = campos_[i];
        // Only writable columns that differ from the values as read go into SET. Their indices
        // feed the ChaveEAlterados condition.
        if (!c.gravavel || c.calculo || iguais(l.atual[i], l.original[i]))
            continue;
        alteradas.push_back(static_cast<int>(i));
        sets << c.nome + QStringLiteral(" = ?");
        parametros.push_back(l.atual[i]);
    }
    // If only unwritten columns changed, no statement is needed, and aplica counts the row as
    // written.
    if (sets.isEmpty())
        return {};
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
        .arg(tabela_, sets.join(QStringLiteral(", ")), condicao(l, alteradas, parametros));
}

QString TabelaEditavel::textoExclusao(const Linha& l, std::vector<QVariant>& parametros) const
{
    // No changed columns are passed, so in ChaveEAlterados mode a delete matches by the key alone.
    return QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela_, condicao(l, {}, parametros));
}

QString TabelaEditavel::textoInsercao(const Linha& l, std::vector<QVariant>& parametros) const
{
    QStringList nomes, marcas;
    // Every writable column is sent, nulls included.
    for (size_t i = 0; i < campos_.size(); ++i) {
        if (!campos_[i].gravavel || campos_[i].calculo)
            continue;
        nomes << campos_[i].nome;
        marcas << QStringLiteral("?");
        parametros.push_back(l.atual[i]);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabela_, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

ResultadoGravacao TabelaEditavel::aplica(db::Sessao& sessao)
{
    ResultadoGravacao r;
    // A delete first: a row deleted and then inserted again with the same key goes through.
    aplica(sessao, Fase::Exclusoes, r);
    aplica(sessao, Fase::InclusoesEAlteracoes, r);
    return r;
}

void TabelaEditavel::aplica(db::Sessao& sessao, Fase fase, ResultadoGravacao& r)
{
    // Statements are keyed by their text and prepared once per call. Rows with different sets of
    // changed columns produce different texts.
    std::map<QString, db::Consulta> preparadas;
    for (Linha& l : linhas_) {
        if (l.estado == EstadoLinha::Inalterada) {
            l.gravada = false;
            continue;
        }
        // Each phase handles only its own rows. The other phase's gravada flags are left as they
        // are.
        if ((l.estado == EstadoLinha::Excluida) != (fase == Fase::Exclusoes))
            continue;
        l.gravada = false;
        std::vector<QVariant> parametros;
        QString sql;
        switch (l.estado) {
        case EstadoLinha::Alterada:
            sql = textoAtualizacao(l, parametros);
            break;
        case EstadoLinha::Excluida:
            sql = textoExclusao(l, parametros);
            break;
        case EstadoLinha::Inserida:
            sql = textoInsercao(l, parametros);
            break;
        case EstadoLinha::Inalterada:
            break;
        }
        if (sql.isEmpty()) {
            l.gravada = true;
            continue;
        }
        try {
            auto p = preparadas.find(sql);
            if (p == preparadas.end())
                p = preparadas.emplace(sql, sessao.prepara(sql)).first;
            db::Consulta& c = p->second;
            for (size_t i = 0; i < parametros.size(); ++i)
                c.define(static_cast<int>(i), parametros[i]);
            // A statement that touched no row means the row was deleted or changed since it was
            // read. It is recorded as a failure that is not a database error.
            if (c.executa() == 0) {
                l.erro = QString::fromUtf8(kTextoRegistroAlterado);
                r.falhas.push_back({tabela_, descreve(l), l.erro, false});
                continue;
            }
            l.erro.clear();
            l.gravada = true;
            ++r.gravadas;
        } catch (const db::ErroBanco& e) {
            // The row gets the error before rethrowing, and later rows are not attempted.
            if (e.conexaoPerdida()) {
                l.erro = e.texto();
                throw;  // nothing more can be sent; the caller says why
            }
            // The engine's words for it begin with "deadlock", which the error translation
            // treats as fatal; a save only has to name the row and keep it.
            if (e.conflitoComOutroUsuario()) {
                l.erro = QString::fromUtf8(kTextoRegistroEmUso);
                r.falhas.push_back({tabela_, descreve(l), l.erro, false});
                continue;
            }
            // Any other database error marks only this row, and the loop goes on to the next one.
            l.erro = e.texto();
            r.falhas.push_back({tabela_, descreve(l), l.erro, true});
        }
    }
}

void TabelaEditavel::confirma()
{
    std::vector<Linha> restantes;
    restantes.reserve(linhas_.size());
    for (Linha& l : linhas_) {
        // Rows that failed or were not written stay pending with their errors. A written delete
        // drops the row, and a written insert or update takes its current values as the new values
        // as read.
        if (l.gravada) {
            l.gravada = false;
            if (l.estado == EstadoLinha::Excluida)
                continue;
            l.original = l.atual;
            l.estado = EstadoLinha::Inalterada;
            l.erro.clear();
        }
        restantes.push_back(std::move(l));
    }
    linhas_ = std::move(restantes);
    refazVisiveis();
}

}  // namespace virer

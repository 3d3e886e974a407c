// Statement texts are built from fixed text and validated numbers only. This test reads every
// source under src/ and finds each string literal that is SQL; in the expression around it,
// every operand of "+" and every argument of .arg() must be fixed text (literals, their
// wrappers, an empty QString), a number (QString::number, an integer literal), a variable of
// the same file that is itself built from checked statement text, or one of the reviewed
// splices listed below with the reason its value is fixed text. Anything else fails the test,
// naming the file, the line and the expression.
#include "support/BaseTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <set>

namespace {

// One lexical unit and the line it starts on; a Literal holds a string literal's content without
// quotes or prefix, a Caractere the whole character literal with its quotes, a Sinal one mark or
// one of the pairs tokeniza joins.
struct Token {
    enum Tipo { Literal, Caractere, Nome, Numero, Sinal } tipo;
    QString texto;
    int linha;
};

bool inicioNome(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool parteNome(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Splits C++ source just far enough to find string literals and the operators around them:
// comments and preprocessor lines are dropped, and linha counts newlines so each token carries its
// line for the report.
std::vector<Token> tokeniza(const QString& s)
{
    std::vector<Token> out;
    int linha = 1;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Counts the newlines in [de, ate); names, numbers and character literals skip it because they
    // hold no newline.
    auto conta = [&](qsizetype de, qsizetype ate) {
        for (qsizetype k = de; k < ate && k < n; ++k)
            if (s.at(k) == QLatin1Char('\n'))
                ++linha;
    };
    while (i < n) {
        const QChar c = s.at(i);
        if (s.mid(i, 2) == QLatin1String("//")) {
            const qsizetype j = s.indexOf(QLatin1Char('\n'), i);
            // Stops on the newline, not after it, so the whitespace branch counts that line.
            i = j < 0 ? n : j;
            continue;
        }
        if (s.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype fim = j < 0 ? n : j + 2;
            conta(i, fim);
            i = fim;
            continue;
        }
        if (c.isSpace()) {
            conta(i, i + 1);
            ++i;
            continue;
        }
        // A '#' is a directive only when the last token was on an earlier line; after a token on
        // the same line it is an ordinary sign.
        if (c == QLatin1Char('#') && (out.empty() || out.back().linha != linha)) {
            // A preprocessor line (an #include's quoted name is not text).
            const qsizetype j = s.indexOf(QLatin1Char('\n'), i);
            i = j < 0 ? n : j;
            continue;
        }
        // Literals with their prefixes: u8"", u"", U"", L"", R"(...)".
        static const QRegularExpression prefixo(QStringLiteral("^(u8|u|U|L)?R?\""));
        // Four characters are enough for the longest prefix, u8R".
        const QRegularExpressionMatch m = prefixo.match(QStringView(s).mid(i, 4));
        if (m.hasMatch()) {
            // p is the opening quote's index: i + 3 for u8R", i for a plain literal.
            const qsizetype p = i + m.capturedLength() - 1;
            const bool cru = p > i && s.at(p - 1) == QLatin1Char('R');
            QString conteudo;
            qsizetype j = p + 1;
            if (cru) {
                const qsizetype abre = s.indexOf(QLatin1Char('('), j);
                // A raw literal ends at ')', its delimiter and '"': for R"x(a)x" the delimiter is
                // x and the content a.
                const QString fecho = QLatin1Char(')') + s.mid(j, abre - j) + QLatin1Char('"');
                const qsizetype fim = s.indexOf(fecho, abre);
                conteudo = s.mid(abre + 1, fim - abre - 1);
                j = fim + fecho.size();
            } else {
                while (j < n && s.at(j) != QLatin1Char('"')) {
                    // A backslash and the character after it are copied together, so an escaped
                    // quote does not end the literal; the content keeps its escapes as written.
                    if (s.at(j) == QLatin1Char('\\'))
                        conteudo += s.at(j++);
                    conteudo += s.at(j++);
                }
                ++j;
            }
            while (j < n && parteNome(s.at(j)))  // user-defined suffix, e.g. u"..."_s
                ++j;
            // The literal carries the line it starts on; conta then moves past any newlines inside
            // a raw literal.
            out.push_back({Token::Literal, conteudo, linha});
            conta(i, j);
            i = j;
            continue;
        }
        // An escape skips two characters, so '\'' ends at its last quote and is kept whole, quotes
        // included.
        if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n && s.at(j) != QLatin1Char('\''))
                j += s.at(j) == QLatin1Char('\\') ? 2 : 1;
            out.push_back({Token::Caractere, s.mid(i, j + 1 - i), linha});
            i = j + 1;
            continue;
        }
        if (inicioNome(c)) {
            qsizetype j = i;
            while (j < n && parteNome(s.at(j)))
                ++j;
            out.push_back({Token::Nome, s.mid(i, j - i), linha});
            i = j;
            continue;
        }
        // A number takes letters, dots and the digit separator, so 0x1F, 1.5e3 and 1'000 are one
        // token each.
        if (c.isDigit()) {
            qsizetype j = i;
            while (j < n && (parteNome(s.at(j)) || s.at(j) == QLatin1Char('.') || s.at(j) == QLatin1Char('\'')))
                ++j;
            out.push_back({Token::Numero, s.mid(i, j - i), linha});
            i = j;
            continue;
        }
        // Only these pairs are joined; any other pair, such as ">>", becomes two single signs.
        for (const char* duplo : {"::", "->", "+=", "==", "!=", "<=", ">=", "&&", "||", "<<"}) {
            if (s.mid(i, 2) == QLatin1String(duplo)) {
                out.push_back({Token::Sinal, QString::fromLatin1(duplo), linha});
                i += 2;
                // Leaves both loops at once, skipping the single-sign case.
                goto proximo;
            }
        }
        out.push_back({Token::Sinal, QString(c), linha});
        ++i;
    proximo:;
    }
    return out;
}

// Text that is a statement or a piece of one: SQL's keywords as the code writes them (upper case).
bool ehSql(const QString& literal)
{
    // Upper-case whole words only: "Empresa %1 sem fichas" does not match, but any literal holding
    // an upper-case word such as SET or OR counts as statement text.
    static const QRegularExpression sql(QStringLiteral(
        "\\b(SELECT|INSERT\\s+INTO|UPDATE|DELETE\\s+FROM|WHERE|FROM|JOIN|SET|VALUES|ORDER\\s+BY|GROUP\\s+BY|"
        "AND|OR|LIKE|EXECUTE\\s+PROCEDURE|EXECUTE\\s+BLOCK|MERGE\\s+INTO|ALTER|DROP|CREATE)\\b"));
    return sql.match(literal).hasMatch();
}

// All three bracket kinds count as one nesting level, so calls, indexing and braced lists are
// tracked alike.
bool abre(const Token& t) { return t.tipo == Token::Sinal && (t.texto == QLatin1String("(") || t.texto == QLatin1String("[") || t.texto == QLatin1String("{")); }
bool fecha(const Token& t) { return t.tipo == Token::Sinal && (t.texto == QLatin1String(")") || t.texto == QLatin1String("]") || t.texto == QLatin1String("}")); }
bool sinal(const Token& t, const char* s) { return t.tipo == Token::Sinal && t.texto == QLatin1String(s); }

// An expression's end: where the enclosing argument, statement or branch stops.
bool limite(const Token& t)
{
    // return is the only name that ends an expression.
    if (t.tipo == Token::Nome)
        return t.texto == QLatin1String("return");
    if (t.tipo != Token::Sinal)
        return false;
    // Where an operand of a statement stops: argument lists, assignment, the ternary's parts,
    // stream insertion, comparisons and logic; "+" is absent because its operands make up one
    // expression.
    static const QSet<QString> limites{QStringLiteral(";"), QStringLiteral(","), QStringLiteral("="), QStringLiteral("+="),
                                       QStringLiteral("?"), QStringLiteral(":"), QStringLiteral("<<"),
                                       QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("&&"), QStringLiteral("||")};
    return limites.contains(t.texto);
}

// One finding: the file as named, the line of the operand's first token, and the operand as
// texto() renders it.
struct Emenda {
    QString arquivo;
    int linha;
    QString expressao;
};

// A reviewed splice: its value is fixed text for the reason given.
struct EmendaRevisada {
    // arquivo and expressao must equal, character for character, the path under src/ and texto()'s
    // rendering of the operand.
    const char* arquivo;
    const char* expressao;
    const char* porque;
};

// Judges one file's tokens; emendas() fills the members it works on, so each Analise serves a
// single call.
class Analise {
public:
    Analise(QString arquivo, std::vector<Token> t, const std::vector<EmendaRevisada>& revisadas)
        : arquivo_(std::move(arquivo)), t_(std::move(t)), revisadas_(revisadas) {}

    std::vector<Emenda> emendas()
    {
        // Every assignment, by name: `nome = ...;` and `nome += ...;`.
        const qsizetype n = static_cast<qsizetype>(t_.size());
        // An assignment's value runs from the token after the sign to fimDaInstrucao; a member
        // such as c.sql is keyed by its last name, sql.
        for (qsizetype k = 1; k + 1 < n; ++k) {
            if ((sinal(t_[k], "=") || sinal(t_[k], "+=")) && t_[k - 1].tipo == Token::Nome)
                atribuicoes_[t_[k - 1].texto].push_back({k + 1, fimDaInstrucao(k + 1)});
        }
        // The variables that hold statement text: their assignments are checked like any
        // statement, and splicing them is splicing checked text.
        // (Text at the top of the assignment, not inside a call: `q = prepara("SELECT ...")`
        // assigns a query, not text.)
        for (qsizetype k = 0; k < n; ++k) {
            if (t_[k].tipo != Token::Literal || !ehSql(t_[k].texto))
                continue;
            // inicio is where the SQL literal's expression starts; a name qualifies only when that
            // start lies in one of its assignments at that value's top level, so sql =
            // QStringLiteral("SELECT ...") qualifies and q = prepara("SELECT ...") does not.
            const qsizetype inicio = extensao(k).first;
            for (auto it = atribuicoes_.cbegin(); it != atribuicoes_.cend(); ++it)
                for (const auto& [a, b] : it.value())
                    if (a <= inicio && k < b && nivelEm(a, inicio) == 0)
                        variaveis_.insert(it.key());
        }
        // Each assignment of a statement variable is judged as a statement, which is how sql +=
        // QStringLiteral(" WHERE B = ") + x reports x.
        for (const QString& v : std::as_const(variaveis_))
            for (const auto& [a, b] : atribuicoes_.value(v))
                analisa(a, b);
        // Then each SQL literal's own expression, and each append call on a statement variable, as
        // in sql.append(c.texto()).
        for (qsizetype k = 0; k < n; ++k) {
            if (t_[k].tipo == Token::Literal && ehSql(t_[k].texto)) {
                const auto [a, b] = extensao(k);
                analisa(a, b);
            } else if (k + 3 < n && t_[k].tipo == Token::Nome && variaveis_.contains(t_[k].texto) && sinal(t_[k + 1], ".")
                       && t_[k + 2].texto == QLatin1String("append") && sinal(t_[k + 3], "(")) {
                // k + 4 is the first token inside append's parentheses and fechamento(k + 3) the
                // closing one, so all the arguments form one expression.
                analisa(k + 4, fechamento(k + 3));
            }
        }
        return achadas_;
    }

private:
    // The index of the bracket that closes the one at abertura, any kind counting; the end of the
    // tokens when none closes it.
    qsizetype fechamento(qsizetype abertura) const
    {
        int nivel = 0;
        for (qsizetype j = abertura; j < static_cast<qsizetype>(t_.size()); ++j) {
            if (abre(t_[j]))
                ++nivel;
            else if (fecha(t_[j]) && --nivel == 0)
                return j;
        }
        return static_cast<qsizetype>(t_.size());
    }

    // The first top-level ';' or ',', or the closer of an enclosing bracket, as the ')' in f(x =
    // y).
    qsizetype fimDaInstrucao(qsizetype a) const
    {
        int nivel = 0;
        for (qsizetype j = a; j < static_cast<qsizetype>(t_.size()); ++j) {
            if (abre(t_[j]))
                ++nivel;
            else if (fecha(t_[j])) {
                if (--nivel < 0)
                    return j;
            } else if (nivel == 0 && (sinal(t_[j], ";") || sinal(t_[j], ",")))
                return j;
        }
        return static_cast<qsizetype>(t_.size());
    }

    void analisa(qsizetype a, qsizetype b)
    {
        // Each range is judged once, since an assignment of a statement variable can also be the
        // extent of a literal it holds.
        if (vistas_.insert({a, b}).second)
            classificaExpressao(a, b);
    }

    // A variable of this file whose every assignment is fixed text (judged once, without
    // reporting: its assignments are not statements of their own).
    bool variavelFixa(const QString& nome)
    {
        if (const auto it = fixas_.constFind(nome); it != fixas_.cend())
            return it.value();
        fixas_.insert(nome, false);  // a name assigned from itself is not taken as fixed
        // A name never assigned in the file, such as a parameter, is not fixed.
        const auto lista = atribuicoes_.value(nome);
        bool fixa = !lista.isEmpty();
        for (const auto& [a, b] : lista) {
            // Findings made while judging an assignment are counted and then dropped, so a use of
            // the variable is reported, never its definition.
            const std::size_t antes = achadas_.size();
            classificaExpressao(a, b);
            fixa = fixa && achadas_.size() == antes;
            achadas_.resize(antes);
        }
        fixas_.insert(nome, fixa);
        return fixa;
    }

    // [a, b): the expression around token k, at k's own depth (a literal's wrapper included).
    std::pair<qsizetype, qsizetype> extensao(qsizetype k) const
    {
        // Backwards: stop at a limit, a brace or an unmatched opener, except that a wrapper's name
        // and parenthesis are taken in and counted.
        qsizetype a = k;
        int nivel = 0;
        int embrulhos = 0;
        while (a > 0) {
            const Token& t = t_[a - 1];
            if (fecha(t))
                ++nivel;
            else if (abre(t)) {
                if (nivel == 0) {
                    // A wrapper's parenthesis: QStringLiteral("...") is one operand.
                    if (a - 2 >= 0 && t_[a - 2].tipo == Token::Nome && ehEmbrulho(t_[a - 2].texto)) {
                        a -= 2;
                        ++embrulhos;
                        continue;
                    }
                    break;
                }
                --nivel;
            } else if (nivel == 0 && (limite(t) || sinal(t, "{") || sinal(t, "}")))
                break;
            --a;
        }
        // Forwards: each counted wrapper takes in one unmatched ')'; after that an unmatched
        // closer or a top-level limit ends the range, so in return QStringLiteral("SELECT A FROM T
        // WHERE ") + filtro; it runs from QStringLiteral to filtro.
        qsizetype b = k;
        nivel = 0;
        while (b < static_cast<qsizetype>(t_.size())) {
            const Token& t = t_[b];
            if (abre(t))
                ++nivel;
            else if (fecha(t)) {
                if (nivel == 0) {
                    if (embrulhos > 0) {
                        --embrulhos;
                        ++b;
                        continue;
                    }
                    break;
                }
                --nivel;
            } else if (nivel == 0 && limite(t))
                break;
            ++b;
        }
        return {a, b};
    }

    // The functions that return a piece of statement, with the positions of their text
    // arguments (the others are contexts). Their own bodies are checked like any other code;
    // their text parameters are listed among the reviewed splices.
    static const QHash<QString, QList<int>>& construtores()
    {
        // Unlisted argument positions are not judged; an empty list, as for condicaoContas, makes
        // every call fixed.
        static const QHash<QString, QList<int>> lista{
            {QStringLiteral("filtroEmpresa"), {0}},       // " AND <alias>.EMPRESA = " + the entity's number
            {QStringLiteral("condicaoCadastro"), {1, 2}}, // the insertion period, with bound dates
            {QStringLiteral("condicaoPeriodo"), {1}},
            {QStringLiteral("condicaoContas"), {}},
            {QStringLiteral("excluiTransferencia"), {0}},
        };
        return lista;
    }

    // Names whose parenthesised argument fixo judges as the operand itself.
    static bool ehEmbrulho(const QString& nome)
    {
        static const QSet<QString> embrulhos{QStringLiteral("QStringLiteral"), QStringLiteral("QLatin1String"),
                                             QStringLiteral("QLatin1StringView"), QStringLiteral("QString"),
                                             QStringLiteral("QStringView"), QStringLiteral("QByteArrayLiteral"),
                                             QStringLiteral("QByteArray"), QStringLiteral("QLatin1Char"),
                                             QStringLiteral("QChar"), QStringLiteral("QUtf8StringView")};
        return embrulhos.contains(nome);
    }

    // A space goes only between two word-like tokens, so c . texto ( ) renders as c.texto() and a
    // literal is quoted again; reviewed splices are written in this form.
    QString texto(qsizetype a, qsizetype b) const
    {
        QString s;
        for (qsizetype j = a; j < b; ++j) {
            const Token& t = t_[j];
            if (!s.isEmpty() && t.tipo != Token::Sinal && (s.back().isLetterOrNumber() || s.back() == QLatin1Char('_') || s.back() == QLatin1Char('"')))
                s += QLatin1Char(' ');
            s += t.tipo == Token::Literal ? QLatin1Char('"') + t.texto + QLatin1Char('"') : t.texto;
        }
        return s;
    }

    // Splits [a, b) at the top level on `separador`.
    std::vector<std::pair<qsizetype, qsizetype>> divide(qsizetype a, qsizetype b, const char* separador) const
    {
        // Always returns at least one part; a range with no separator, or an empty one, is a
        // single part.
        std::vector<std::pair<qsizetype, qsizetype>> partes;
        int nivel = 0;
        qsizetype inicio = a;
        for (qsizetype j = a; j < b; ++j) {
            if (abre(t_[j]))
                ++nivel;
            else if (fecha(t_[j]))
                --nivel;
            else if (nivel == 0 && sinal(t_[j], separador)) {
                partes.emplace_back(inicio, j);
                inicio = j + 1;
            }
        }
        partes.emplace_back(inicio, b);
        return partes;
    }

    void classificaExpressao(qsizetype a, qsizetype b)
    {
        // cond ? x : y: the condition chooses, the branches are what is spliced.
        int nivel = 0;
        // The first top-level '?' with a top-level ':' after it decides: the condition is never
        // judged, and each branch is judged by a recursive call.
        for (qsizetype j = a; j < b; ++j) {
            if (abre(t_[j]))
                ++nivel;
            else if (fecha(t_[j]))
                --nivel;
            else if (nivel == 0 && sinal(t_[j], "?")) {
                int n2 = 0;
                for (qsizetype m = j + 1; m < b; ++m) {
                    if (abre(t_[m]))
                        ++n2;
                    else if (fecha(t_[m]))
                        --n2;
                    else if (n2 == 0 && sinal(t_[m], ":")) {
                        classificaExpressao(j + 1, m);
                        classificaExpressao(m + 1, b);
                        return;
                    }
                }
            }
        }
        // Without a ternary, each top-level '+' operand is judged alone; other operators do not
        // split, so a - b is one operand.
        for (const auto& [x, y] : divide(a, b, "+"))
            classificaOperando(x, y);
    }

    void classificaOperando(qsizetype a, qsizetype b)
    {
        if (a >= b)
            return;
        // Trailing .arg(...) calls: each argument is spliced too.
        qsizetype fim = b;
        // Only .arg calls at the operand's own depth count; fim marks where the receiver ends, so
        // QStringLiteral("... %1").arg(n) judges the wrapper and, as an expression of its own, n.
        for (qsizetype j = a; j + 2 < b; ++j) {
            if (sinal(t_[j], ".") && t_[j + 1].texto == QLatin1String("arg") && sinal(t_[j + 2], "(") && nivelEm(a, j) == 0) {
                fim = std::min(fim, j);
                const qsizetype f = fechamento(j + 2);
                for (const auto& [x, y] : divide(j + 3, f, ","))
                    classificaExpressao(x, y);
                // Continues after the closing parenthesis, so each call of a chain .arg(x).arg(y)
                // is found.
                j = f;
            }
        }
        if (fixo(a, fim))
            return;
        const QString expressao = texto(a, fim);
        // A reviewed splice must match both the file and the rendered text; any other operand not
        // judged fixed is a finding.
        for (const EmendaRevisada& r : revisadas_)
            if (arquivo_ == QLatin1String(r.arquivo) && expressao == QLatin1String(r.expressao))
                return;
        achadas_.push_back({arquivo_, t_[a].linha, expressao});
    }

    // Net bracket depth over [a, j): zero when j is at the depth where a starts.
    int nivelEm(qsizetype a, qsizetype j) const
    {
        int nivel = 0;
        for (qsizetype m = a; m < j; ++m) {
            if (abre(t_[m]))
                ++nivel;
            else if (fecha(t_[m]))
                --nivel;
        }
        return nivel;
    }

    bool fixo(qsizetype a, qsizetype b)
    {
        // An empty operand, as before a leading unary '+', is fixed.
        if (a >= b)
            return true;
        bool soLiterais = true;
        // Adjacent literals are joined by the compiler, so a run of literals or character literals
        // is fixed.
        for (qsizetype j = a; j < b; ++j)
            soLiterais = soLiterais && (t_[j].tipo == Token::Literal || t_[j].tipo == Token::Caractere);
        if (soLiterais)
            return true;
        if (b - a == 1 && t_[a].tipo == Token::Numero)
            return true;
        // A single name passes as a statement variable or as a variable whose every assignment is
        // fixed; a parameter has none and fails.
        if (b - a == 1 && t_[a].tipo == Token::Nome && (variaveis_.contains(t_[a].texto) || variavelFixa(t_[a].texto)))
            return true;
        // A wrapper of literals, or of nothing: QStringLiteral("..."), QLatin1Char(','), QString().
        if (t_[a].tipo == Token::Nome && ehEmbrulho(t_[a].texto) && b - a >= 3 && sinal(t_[a + 1], "(") && fechamento(a + 1) == b - 1) {
            // QString() has no tokens between its parentheses and passes; QString(x) with a name
            // inside does not.
            bool dentro = true;
            for (qsizetype j = a + 2; j < b - 1; ++j)
                dentro = dentro && (t_[j].tipo == Token::Literal || t_[j].tipo == Token::Caractere);
            if (dentro)
                return true;
        }
        // A statement builder of the code: fixed when its text arguments are.
        for (qsizetype p = a + 1; p < b; ++p) {
            if (!sinal(t_[p], "("))
                continue;
            if (nivelEm(a, p) != 0)
                break;
            if (fechamento(p) != b - 1) {  // a receiver's call, as in a.ctx().filtroEmpresa(...)
                p = fechamento(p);
                continue;
            }
            if (t_[p - 1].tipo != Token::Nome)
                break;
            const auto it = construtores().constFind(t_[p - 1].texto);
            if (it == construtores().cend())
                break;
            // Each listed position must exist and be fixed itself, so filtroEmpresa(x) with a
            // parameter x is not fixed.
            const auto args = divide(p + 1, b - 1, ",");
            bool todos = true;
            for (const int i : it.value())
                todos = todos && i < static_cast<int>(args.size()) && fixo(args[static_cast<std::size_t>(i)].first, args[static_cast<std::size_t>(i)].second);
            return todos;
        }
        // QString::number(...): a number's digits.
        if (b - a >= 4 && t_[a].texto == QLatin1String("QString") && sinal(t_[a + 1], "::") && t_[a + 2].texto == QLatin1String("number")
            && sinal(t_[a + 3], "(") && fechamento(a + 3) == b - 1)
            return true;
        // ( ... ): judged inside.
        if (sinal(t_[a], "(") && fechamento(a) == b - 1) {
            // The inner expression is judged and reports its own findings, so the parenthesis is
            // never reported itself; (b ? QStringLiteral("WHERE B = 1") : QString()) passes whole.
            classificaExpressao(a + 1, b - 1);
            return true;
        }
        return false;
    }

    QString arquivo_;
    std::vector<Token> t_;
    const std::vector<EmendaRevisada>& revisadas_;
    // Names that hold statement text; using one counts as fixed.
    QSet<QString> variaveis_;
    std::set<std::pair<qsizetype, qsizetype>> vistas_;
    // Each name's assignment value ranges, in source order.
    QHash<QString, QList<std::pair<qsizetype, qsizetype>>> atribuicoes_;
    // variavelFixa's results; false while a name is being judged.
    QHash<QString, bool> fixas_;
    std::vector<Emenda> achadas_;
};

// arquivo only labels findings and selects the reviewed splices that apply.
std::vector<Emenda> emendasDe(const QString& arquivo, const QString& fonte, const std::vector<EmendaRevisada>& revisadas)
{
    return Analise(arquivo, tokeniza(fonte), revisadas).emendas();
}

const std::vector<EmendaRevisada>& revisadas()
{
    // Each entry in MontagemSqlRevisadas.inc is a braced file, expression and reason.
    static const std::vector<EmendaRevisada> lista{
#include "MontagemSqlRevisadas.inc"
    };
    return lista;
}

QString relatorio(const std::vector<Emenda>& emendas)
{
    QString s;
    for (const Emenda& e : emendas)
        s += QStringLiteral("%1:%2: %3\n").arg(e.arquivo).arg(e.linha).arg(e.expressao);
    return s;
}

TEST(MontagemSql, TodaEmendaEmTextoDeComandoEFixaOuNumeroValidado)
{
    const QString raiz = virer::teste::caminhoFonte(QStringLiteral("src"));
    std::vector<Emenda> todas;
    int arquivos = 0;
    // Every .cpp and .h under src, recursively; the path relative to src with "src/" in front is
    // the name reviewed splices use.
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        const QString relativo = QStringLiteral("src/") + QDir(raiz).relativeFilePath(caminho);
        const auto e = emendasDe(relativo, QString::fromUtf8(f.readAll()), revisadas());
        todas.insert(todas.end(), e.begin(), e.end());
        ++arquivos;
    }
    // A low count means the walk missed the tree, which would otherwise pass with no findings.
    ASSERT_GT(arquivos, 50) << "the sources were not found under " << raiz.toStdString();
    EXPECT_TRUE(todas.empty()) << "statement text spliced with something other than fixed text or a validated number:\n"
                               << relatorio(todas).toStdString();
}

// The check itself: planted splices are found, the safe forms are not.
TEST(MontagemSql, AchaEmendasPlantadasENaoAsFormasSeguras)
{
    struct Caso {
        const char* fonte;
        const char* achada;  // "" when nothing may be found
    };
    // Each planted case must give exactly the named finding as texto() renders it; the empty ones
    // are the accepted forms: a bound parameter, a ternary of literals, a fixed local, a message
    // that is not SQL and SQL inside a comment.
    const Caso casos[] = {
        {"void f(Sessao& s, const QString& nome) { s.executa(QStringLiteral(\"SELECT * FROM T WHERE NOME = '%1'\").arg(nome)); }", "nome"},
        {"QString f(const QString& filtro) { return QStringLiteral(\"SELECT A FROM T WHERE \") + filtro; }", "filtro"},
        {"QString f(const QString& x) { QString sql = QStringLiteral(\"SELECT A FROM T\");\n sql += QStringLiteral(\" WHERE B = \") + x; return sql; }", "x"},
        {"QString f(const Campo& c) { QString sql = QStringLiteral(\"DELETE FROM T\"); sql.append(c.texto()); return sql; }", "c.texto()"},
        {"QString f(bool b, const QString& y) { return QStringLiteral(\"UPDATE T SET A = 1 WHERE %1\").arg(b ? QStringLiteral(\"X = 1\") : y); }", "y"},
        {"QString f(const QString& y) { return u\"SELECT A FROM T WHERE B = \"_s + y.trimmed(); }", "y.trimmed()"},
        {"QString f(int n) { return QStringLiteral(\"SELECT FIRST %1 A FROM T\").arg(n); }", "n"},
        {"QString f(int n) { return QStringLiteral(\"SELECT FIRST %1 A FROM T\").arg(QString::number(n)); }", ""},
        {"QString f(const QString& v) { q.defineSql(QStringLiteral(\"SELECT A FROM T WHERE B = ?\")); q.parametros.push_back(v); return v + QStringLiteral(\"x\"); }", ""},
        {"QString f(bool b) { return QStringLiteral(\"SELECT A FROM T \") + (b ? QStringLiteral(\"WHERE B = 1\") : QString()) + QLatin1Char(' '); }", ""},
        {"QString f() { QString sql = QStringLiteral(\"SELECT A FROM T\"); const QString w = QStringLiteral(\" WHERE B = ?\"); sql += w; return sql; }", ""},
        {"QString f(const QString& n) { return QStringLiteral(\"Empresa %1 sem fichas\").arg(n); }", ""},
        {"// SELECT A FROM T WHERE \" + x\nQString f() { return {}; }", ""},
    };
    const std::vector<EmendaRevisada> nenhuma;
    for (const Caso& c : casos) {
        const auto achadas = emendasDe(QStringLiteral("x.cpp"), QString::fromUtf8(c.fonte), nenhuma);
        // An empty expected text means no finding at all may appear.
        if (*c.achada == '\0') {
            EXPECT_TRUE(achadas.empty()) << c.fonte << "\n" << relatorio(achadas).toStdString();
        } else {
            ASSERT_EQ(achadas.size(), 1u) << c.fonte << "\n" << relatorio(achadas).toStdString();
            EXPECT_EQ(achadas.front().expressao.toStdString(), c.achada) << c.fonte;
        }
    }
    // A reviewed splice passes only in its own file.
    const char* revisada = "QString f() { return QStringLiteral(\"SELECT A FROM %1\").arg(tabela_); }";
    // The same source passes as a.cpp, where tabela_ is reviewed, and gives one finding as b.cpp.
    const std::vector<EmendaRevisada> lista{{"a.cpp", "tabela_", "the table's name, given by the code"}};
    EXPECT_TRUE(emendasDe(QStringLiteral("a.cpp"), QString::fromUtf8(revisada), lista).empty());
    EXPECT_EQ(emendasDe(QStringLiteral("b.cpp"), QString::fromUtf8(revisada), lista).size(), 1u);
}

// The same check over a real source with the clerk's typed text planted into its statement.
TEST(MontagemSql, AchaEmendaPlantadaNumFonteReal)
{
    QFile f(virer::teste::caminhoFonte(QStringLiteral("src/relations/RelacionamentoFichas.cpp")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString fonte = QString::fromUtf8(f.readAll());
    const QString seguro = QStringLiteral("c.sql += QStringLiteral(\"AND %1.EMPRESA = ? \").arg(t);");
    // Stops the test if the file no longer holds this line, since the replacements below would
    // then plant nothing.
    ASSERT_TRUE(fonte.contains(seguro));
    // The unchanged file has no findings, so t is accepted there and the only finding in each copy
    // below is the planted name.
    EXPECT_TRUE(emendasDe(QStringLiteral("src/relations/RelacionamentoFichas.cpp"), fonte, revisadas()).empty());
    QString plantada = fonte;
    // The typed text enters through .arg, next to t.
    plantada.replace(seguro, QStringLiteral("c.sql += QStringLiteral(\"AND %1.BALCO LIKE '%2' \").arg(t, prefixoExcluido);"));
    const auto achadas = emendasDe(QStringLiteral("src/relations/RelacionamentoFichas.cpp"), plantada, revisadas());
    ASSERT_EQ(achadas.size(), 1u) << relatorio(achadas).toStdString();
    EXPECT_EQ(achadas.front().expressao, QStringLiteral("prefixoExcluido"));
    QString somada = fonte;
    // Here it enters through '+'; the closing QLatin1Char('\'') wraps a character literal and
    // passes.
    somada.replace(seguro, QStringLiteral("c.sql += QStringLiteral(\"AND BALCO = '\") + prefixoExcluido + QLatin1Char('\\'');"));
    const auto somas = emendasDe(QStringLiteral("src/relations/RelacionamentoFichas.cpp"), somada, revisadas());
    ASSERT_EQ(somas.size(), 1u) << relatorio(somas).toStdString();
    EXPECT_EQ(somas.front().expressao, QStringLiteral("prefixoExcluido"));
}

}  // namespace

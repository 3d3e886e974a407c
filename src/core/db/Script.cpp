/*
 * Splits a script in one pass over its characters. Quoted text, quoted names and both comment
 * styles are skipped whole, so a terminator inside them doesn't count. Each terminator hands the
 * text since the previous one to fecha. fecha strips leading comments and blanks and then either
 * takes a SET TERM as the new terminator or keeps the statement. The terminator is a string, so it
 * may be longer than one character.
 */
#include "core/db/Script.h"

#include <QRegularExpression>

namespace virer::db::detail {

namespace {

// The statement without the comments and blanks before it.
QString semComentariosIniciais(const QString& s)
{
    qsizetype i = 0;
    for (;;) {
        while (i < s.size() && s[i].isSpace())
            ++i;
        if (s.mid(i, 2) == QLatin1String("--")) {
            const qsizetype fim = s.indexOf(QLatin1Char('\n'), i);
            // A comment with no end swallows the rest, which leaves an empty statement that fecha
            // drops.
            i = fim < 0 ? s.size() : fim + 1;
        } else if (s.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype fim = s.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? s.size() : fim + 2;
        } else {
            break;
        }
    }
    return s.mid(i);
}

}  // namespace

QStringList divideScript(const QString& script)
{
    // Matched against the whole trimmed statement. "SET TERM ^ ;" reaches fecha as "SET TERM ^",
    // since ";" was the terminator, and makes "^" the new terminator.
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList comandos;
    QString terminador = QStringLiteral(";");
    qsizetype inicio = 0;
    qsizetype i = 0;
    const qsizetype n = script.size();

    auto fecha = [&](qsizetype fim) {
        // Trailing comments are harmless to the server, but a statement that is only
        // comments is not a statement.
        const QString comando = semComentariosIniciais(script.mid(inicio, fim - inicio)).trimmed();
        if (!comando.isEmpty()) {
            const auto m = setTerm.match(comando);
            if (m.hasMatch())
                terminador = m.captured(1);
            else
                comandos.append(comando);
        }
    };

    while (i < n) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quotes are doubled inside; the loop simply re-enters on the second one.
            const qsizetype fim = script.indexOf(c, i + 1);
            // An unclosed quote runs to the end of the script. In 'it''s' the scan stops at the
            // second quote, and the next iteration opens a new quoted run at the third, so the
            // doubled quote is passed over.
            i = fim < 0 ? n : fim + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            const qsizetype fim = script.indexOf(QLatin1Char('\n'), i);
            i = fim < 0 ? n : fim + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const qsizetype fim = script.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if (QStringView(script).mid(i).startsWith(terminador)) {
            // The length is taken before fecha, because a SET TERM changes terminador and the old
            // one's length is what must be skipped.
            const qsizetype tamanho = terminador.size();  // fecha() may change the terminator
            fecha(i);
            i += tamanho;
            inicio = i;
        } else {
            ++i;
        }
    }
    // Closes the text after the last terminator, so a final statement without one is kept; a blank
    // or comment-only tail yields nothing.
    fecha(n);
    return comandos;
}

}  // namespace virer::db::detail

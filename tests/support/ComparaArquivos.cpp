/*
 * Reports where two byte strings first diverge. Both are split into lines that keep their
 * terminators, and the first unequal pair of lines is found. The report gives its 1-based line and
 * column, both line counts and both lines, with CR and LF made visible. mesmosBytes and leBytes
 * read whole files for this comparison, and escreveBytes writes fixtures under gtest assertions.
 */
#include "support/ComparaArquivos.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>

namespace virer::teste {

namespace {

QList<QByteArray> linhas(const QByteArray& b)
{
    QList<QByteArray> r;
    qsizetype inicio = 0;
    // Each line keeps its trailing '\n' and any '\r' before it, and a final fragment without '\n'
    // becomes its own line, so "a\r\nb" gives ["a\r\n", "b"].
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b.at(i) == '\n') {
            r.append(b.mid(inicio, i + 1 - inicio));
            inicio = i + 1;
        }
    }
    if (inicio < b.size())
        r.append(b.mid(inicio));
    return r;
}

// Windows-1252 bytes shown as Latin-1 with the line end made visible; the column of the
// first difference helps with 400-character lines.
std::string mostra(const QByteArray& linha)
{
    // A null array stands for a line that one side lacks.
    if (linha.isNull())
        return "(no line)";
    QString t = QString::fromLatin1(linha);
    t.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return (QLatin1Char('[') + t + QLatin1Char(']')).toStdString();
}

qsizetype primeiraDiferenca(const QByteArray& a, const QByteArray& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a.at(i) != b.at(i))
            return i;
    // When one line is a prefix of the other, the difference lies at the shorter length: "AB\r\n"
    // against "AB\n" differs at index 2, reported as column 3.
    return n;
}

}  // namespace

testing::AssertionResult mesmoConteudo(const QString& nome, const QByteArray& esperado, const QByteArray& obtido)
{
    if (esperado == obtido)
        return testing::AssertionSuccess();
    const QList<QByteArray> le = linhas(esperado);
    const QList<QByteArray> lo = linhas(obtido);
    for (qsizetype i = 0; i < std::max(le.size(), lo.size()); ++i) {
        // Past the end of the shorter file, the missing side is a null array and is shown as "(no
        // line)".
        const QByteArray a = i < le.size() ? le.at(i) : QByteArray();
        const QByteArray b = i < lo.size() ? lo.at(i) : QByteArray();
        if (a != b) {
            return testing::AssertionFailure()
                   << nome.toStdString() << " differs at line " << (i + 1) << ", column "
                   << (primeiraDiferenca(a, b) + 1) << " (" << le.size() << " lines expected, " << lo.size()
                   << " written)\n  expected: " << mostra(a) << "\n  written:  " << mostra(b);
        }
    }
    return testing::AssertionFailure() << nome.toStdString() << " differs";
}

testing::AssertionResult mesmosBytes(const QString& esperado, const QString& obtido)
{
    QFile e(esperado);
    if (!e.open(QIODevice::ReadOnly))
        return testing::AssertionFailure() << "expected file missing: " << esperado.toStdString();
    QFile o(obtido);
    if (!o.open(QIODevice::ReadOnly))
        return testing::AssertionFailure() << "file not written: " << obtido.toStdString();
    // Only the written file's name labels the report.
    return mesmoConteudo(QFileInfo(obtido).fileName(), e.readAll(), o.readAll());
}

QByteArray leBytes(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void escreveBytes(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    // ASSERT_* returns from this void function on failure, so the write is skipped when the open
    // fails.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    ASSERT_EQ(f.write(dados), dados.size()) << caminho.toStdString();
}

}  // namespace virer::teste

#include "core/Ini.h"

#include "core/Texto.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace virer {

namespace {

// Lines without their ends; CR LF, LF and a lone CR all end a line.
QList<QByteArray> divideLinhas(const QByteArray& dados)
{
    QList<QByteArray> linhas;
    qsizetype inicio = 0;
    const qsizetype n = dados.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = dados.at(i);
        if (c != '\r' && c != '\n')
            continue;
        linhas.append(dados.mid(inicio, i - inicio));
        if (c == '\r' && i + 1 < n && dados.at(i + 1) == '\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < n)
        linhas.append(dados.mid(inicio));
    return linhas;
}

enum class Tipo { Secao, Chave, Outra };

struct Linha {
    Tipo tipo = Tipo::Outra;
    QString nome;  // section or key name
    QByteArray valor;
};

Linha analisa(const QByteArray& bruta)
{
    Linha l;
    const QByteArray t = bruta.trimmed();
    if (t.isEmpty() || t.startsWith(';'))
        return l;
    if (t.startsWith('[')) {
        const qsizetype fim = t.indexOf(']');
        if (fim < 0)
            return l;  // malformed header: skipped, the current section goes on
        l.tipo = Tipo::Secao;
        l.nome = deWin1252(t.mid(1, fim - 1).trimmed());
        return l;
    }
    const qsizetype igual = t.indexOf('=');
    if (igual <= 0)
        return l;
    const QByteArray chave = t.left(igual).trimmed();
    if (chave.isEmpty())
        return l;
    l.tipo = Tipo::Chave;
    l.nome = deWin1252(chave);
    QByteArray valor = t.mid(igual + 1).trimmed();
    if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front())
        valor = valor.mid(1, valor.size() - 2);
    l.valor = valor;
    return l;
}

bool mesmoNome(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Contents of the file; false when it exists but cannot be read.
bool leArquivo(const QString& caminho, QByteArray& dados)
{
    dados.clear();
    QFile f(caminho);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    dados = f.readAll();
    return f.error() == QFileDevice::NoError;
}

// The keys of the first section named `secao`, first occurrence of each key.
SecaoIni::Pares lePares(const QByteArray& dados, const QString& secao)
{
    SecaoIni::Pares pares;
    bool dentro = false;
    bool achou = false;
    for (const QByteArray& bruta : divideLinhas(dados)) {
        const Linha l = analisa(bruta);
        if (l.tipo == Tipo::Secao) {
            if (dentro)
                break;  // Windows looks at the first matching section only
            dentro = mesmoNome(l.nome, secao);
            achou = achou || dentro;
            continue;
        }
        if (!dentro || l.tipo != Tipo::Chave)
            continue;
        bool repetida = false;
        for (const auto& par : pares) {
            if (mesmoNome(par.first, l.nome)) {
                repetida = true;
                break;
            }
        }
        if (!repetida)
            pares.emplace_back(l.nome, deWin1252(l.valor));
    }
    return pares;
}

QByteArray semQuebras(QString texto)
{
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return paraWin1252(texto);
}

}  // namespace

QString SecaoIni::valor(const QString& chave, const QString& padrao) const
{
    for (const auto& par : pares_) {
        if (mesmoNome(par.first, chave))
            return par.second;
    }
    return padrao;
}

bool SecaoIni::contem(const QString& chave) const
{
    for (const auto& par : pares_) {
        if (mesmoNome(par.first, chave))
            return true;
    }
    return false;
}

QString ArquivoIni::le(const QString& secao, const QString& chave, const QString& padrao) const
{
    return leSecao(secao).valor(chave, padrao);
}

bool ArquivoIni::contem(const QString& secao, const QString& chave) const
{
    return leSecao(secao).contem(chave);
}

SecaoIni ArquivoIni::leSecao(const QString& secao) const
{
    SecaoIni s;
    QByteArray dados;
    if (leArquivo(caminho_, dados))
        s.pares_ = lePares(dados, secao);
    return s;
}

QStringList ArquivoIni::secoes() const
{
    QStringList nomes;
    QByteArray dados;
    if (!leArquivo(caminho_, dados))
        return nomes;
    for (const QByteArray& bruta : divideLinhas(dados)) {
        const Linha l = analisa(bruta);
        if (l.tipo != Tipo::Secao)
            continue;
        if (!nomes.contains(l.nome, Qt::CaseInsensitive))
            nomes.append(l.nome);
    }
    return nomes;
}

bool ArquivoIni::grava(const QString& secao, const QString& chave, const QString& valor) const
{
    QByteArray dados;
    if (!leArquivo(caminho_, dados))
        return false;  // never replace a file we could not read: its other keys would be lost
    QList<QByteArray> linhas = divideLinhas(dados);

    const QByteArray novaLinha = semQuebras(chave) + '=' + semQuebras(valor);

    // Find the first section of that name, its first line of that key, and its last
    // non-blank line (where a new key goes).
    qsizetype inicioSecao = -1;
    qsizetype ultimaDaSecao = -1;
    qsizetype linhaDaChave = -1;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const Linha l = analisa(linhas.at(i));
        if (l.tipo == Tipo::Secao) {
            if (inicioSecao >= 0)
                break;
            if (mesmoNome(l.nome, secao)) {
                inicioSecao = i;
                ultimaDaSecao = i;
            }
            continue;
        }
        if (inicioSecao < 0)
            continue;
        if (!linhas.at(i).trimmed().isEmpty())
            ultimaDaSecao = i;
        if (l.tipo == Tipo::Chave && mesmoNome(l.nome, chave)) {
            linhaDaChave = i;
            break;
        }
    }

    if (linhaDaChave >= 0) {
        linhas[linhaDaChave] = novaLinha;
    } else if (inicioSecao >= 0) {
        linhas.insert(ultimaDaSecao + 1, novaLinha);
    } else {
        linhas.append('[' + semQuebras(secao) + ']');
        linhas.append(novaLinha);
    }

    QByteArray saida;
    for (const QByteArray& linha : linhas) {
        saida += linha;
        saida += "\r\n";
    }

    QSaveFile f(caminho_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(saida) != saida.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace virer

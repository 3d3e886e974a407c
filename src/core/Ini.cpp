/*
 * Reads and writes INI files on every call, with no cache. Reading opens the file with POSIX
 * calls, splits it on any line end and sorts each line into section header, key or other. It then
 * collects the keys of the first matching section, where the first occurrence of a key wins.
 * Writing reads the current lines the same way and, in the first matching section, replaces or
 * inserts one line per key; a missing section is appended. It joins every line with CR LF and
 * passes the whole text to gravaArquivoInteiro; a read failure stops the write before the file is
 * touched.
 */
#include "core/Ini.h"

#include "core/ErroSistema.h"
#include "core/GravacaoAtomica.h"
#include "core/Texto.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
        // CR LF counts as one line end, so "a\r\nb" gives "a" and "b" with no empty line between
        // them, while "a\r\rb" gives "a", "" and "b".
        if (c == '\r' && i + 1 < n && dados.at(i + 1) == '\n')
            ++i;
        inicio = i + 1;
    }
    // A last line with no line end is still kept; a file that ends in a line end adds no empty
    // line after it.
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
        // Only the text up to the first "]" is the name; anything after it on the line is ignored,
        // so "[Geral] ; x" names the section "Geral".
        l.nome = deWin1252(t.mid(1, fim - 1).trimmed());
        return l;
    }
    const qsizetype igual = t.indexOf('=');
    // A line starting with "=" has no key and is skipped, as is a line with no "=".
    if (igual <= 0)
        return l;
    const QByteArray chave = t.left(igual).trimmed();
    if (chave.isEmpty())
        return l;
    l.tipo = Tipo::Chave;
    l.nome = deWin1252(chave);
    QByteArray valor = t.mid(igual + 1).trimmed();
    // Quotes come off only after trimming and only as a matching pair: "\" a \"" becomes " a "
    // with its inner blanks, while "\"abc'" stays as written.
    if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front())
        valor = valor.mid(1, valor.size() - 2);
    l.valor = valor;
    return l;
}

bool mesmoNome(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The cause of a failed read and what to do about it.
QString motivoDeLeitura(int numero)
{
    switch (numero) {
    case EACCES:
    case EPERM:
        return QStringLiteral("esta conta não tem permissão para ler o arquivo; peça ao administrador "
                              "que lhe dê essa permissão");
    case EISDIR:
        return QStringLiteral("há uma pasta com esse nome no lugar do arquivo; renomeie ou remova a pasta "
                              "e coloque o arquivo no lugar dela");
    default:
        return motivoErroSistema(numero);
    }
}

[[noreturn]] void falhaDeLeitura(const QString& caminho, int numero)
{
    const QString motivo = motivoDeLeitura(numero);
    throw ErroLeituraIni(falhaDeArquivo(QStringLiteral("ler"), caminho, motivo), motivo);
}

// Contents of the file; empty when it does not exist. Throws ErroLeituraIni when it is there
// but cannot be read.
QByteArray leArquivo(const QString& caminho)
{
    const QByteArray nativo = QFile::encodeName(caminho);
    const int fd = ::open(nativo.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int numero = errno;
        // A missing file, or a path through something that is not a folder, reads as an empty file
        // rather than an error.
        if (numero == ENOENT || numero == ENOTDIR)
            return {};
        falhaDeLeitura(caminho, numero);
    }
    QByteArray dados;
    int numero = 0;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        numero = errno;
    } else if (S_ISDIR(info.st_mode)) {
        numero = EISDIR;
    } else {
        char bloco[16384];
        while (true) {
            const ssize_t n = ::read(fd, bloco, sizeof bloco);
            // A read cut short by a signal is retried instead of being taken for a failure.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                numero = errno;
            if (n <= 0)
                break;
            dados.append(bloco, n);
        }
    }
    ::close(fd);
    if (numero != 0)
        falhaDeLeitura(caminho, numero);
    return dados;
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
            // Reaching the next header after the matching one ends the scan, so a later section
            // with the same name adds nothing.
            if (dentro)
                break;  // Windows looks at the first matching section only
            dentro = mesmoNome(l.nome, secao);
            achou = achou || dentro;
            continue;
        }
        if (!dentro || l.tipo != Tipo::Chave)
            continue;
        // Duplicates are found by a linear, case-insensitive scan, so "Chave" and "CHAVE" count as
        // one key and the earlier value stays.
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

// CR and LF become blanks so that a value can never start a new line, which would read back as a
// different key or a different section.
QByteArray semQuebras(QString texto)
{
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return paraWin1252(texto);
}

}  // namespace

// Same case-insensitive linear scan as lePares, so a lookup sees exactly the keys that lePares
// kept.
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

// Each call reads and parses the whole file again; use leSecao to read several keys from one
// reading.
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
    s.pares_ = lePares(leArquivo(caminho_), secao);
    return s;
}

QStringList ArquivoIni::secoes() const
{
    QStringList nomes;
    // Headers repeated under another case are listed once, with the spelling of their first
    // occurrence; malformed headers do not appear.
    for (const QByteArray& bruta : divideLinhas(leArquivo(caminho_))) {
        const Linha l = analisa(bruta);
        if (l.tipo != Tipo::Secao)
            continue;
        if (!nomes.contains(l.nome, Qt::CaseInsensitive))
            nomes.append(l.nome);
    }
    return nomes;
}

bool ArquivoIni::grava(const QString& secao, const QString& chave, const QString& valor, QString* motivo) const
{
    return grava(secao, SecaoIni::Pares{{chave, valor}}, motivo);
}

namespace {

// `linhas` with `chave` set in the first section named `secao`, as Windows writes one key.
void poeChave(QList<QByteArray>& linhas, const QString& secao, const QString& chave, const QString& valor)
{
    const QByteArray novaLinha = semQuebras(chave) + '=' + semQuebras(valor);

    // Find the first section of that name, its first line of that key, and its last
    // non-blank line (where a new key goes).
    qsizetype inicioSecao = -1;
    qsizetype ultimaDaSecao = -1;
    qsizetype linhaDaChave = -1;
    // The search stops at the first key line found or at the next header, so only the first
    // matching section is ever changed.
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
        // Blank lines do not move the insertion point. In "[A]", "x=1", "", "[B]" a new key goes
        // after "x=1", which keeps the blank line that separates A from B.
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
        // With no matching section, the header and the key are added at the end of the file.
        linhas.append('[' + semQuebras(secao) + ']');
        linhas.append(novaLinha);
    }
}

}  // namespace

bool ArquivoIni::grava(const QString& secao, const SecaoIni::Pares& valores, QString* motivo) const
{
    QList<QByteArray> linhas;
    try {
        // Never replace a file we could not read: its other keys would be lost.
        linhas = divideLinhas(leArquivo(caminho_));
    } catch (const ErroLeituraIni& e) {
        if (motivo)
            *motivo = e.texto();
        return false;
    }
    // Each key is applied to the lines the previous key left, so a key given twice ends with its
    // later value on the same line.
    for (const auto& [chave, valor] : valores)
        poeChave(linhas, secao, chave, valor);

    // Untouched lines are written back byte for byte, but every line, including the last one, now
    // ends in CR LF whatever the file used before.
    QByteArray saida;
    for (const QByteArray& linha : linhas) {
        saida += linha;
        saida += "\r\n";
    }
    try {
        gravaArquivoInteiro(caminho_, saida);
    } catch (const ErroGravacao& e) {
        if (motivo)
            *motivo = e.texto();
        return false;
    }
    return true;
}

}  // namespace virer

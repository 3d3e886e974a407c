/*
 * Translates operating-system failures into Portuguese and names accounts. One table pairs errno
 * values with phrases. The number overload looks a value up there, while the text overload matches
 * a message against the C library's text for each table entry, so a table entry gets the same
 * words either way. Account names come from the password database, falling back to the number.
 */
#include "core/ErroSistema.h"

#include <QDir>

#include <pwd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace virer {

namespace {

struct Motivo {
    int numero;
    const char* texto;
};

// Lookups take the first matching entry; EACCES and EPERM, like the open-file and busy pairs,
// share one phrase.
const Motivo kMotivos[] = {
    {ENOSPC, "sem espaço em disco"},
    {EDQUOT, "cota de disco esgotada"},
    {EFBIG, "arquivo grande demais para o disco"},
    {EROFS, "disco ou pasta somente leitura"},
    {EACCES, "permissão negada"},
    {EPERM, "permissão negada"},
    {ENOENT, "pasta inexistente"},
    {ENOTDIR, "um dos nomes do caminho não é uma pasta"},
    {EISDIR, "o nome é de uma pasta, não de um arquivo"},
    {ENAMETOOLONG, "nome de arquivo longo demais"},
    {EIO, "erro de leitura ou gravação no disco"},
    {EMFILE, "arquivos abertos demais"},
    {ENFILE, "arquivos abertos demais"},
    {ETXTBSY, "arquivo em uso por outro programa"},
    {EBUSY, "arquivo em uso por outro programa"},
    {EEXIST, "já existe um arquivo com esse nome"},
    {ELOOP, "o nome é um link simbólico, que não é seguido"},
    {EXDEV, "a pasta está em outro disco"},
};

}  // namespace

QString motivoErroSistema(int numero)
{
    for (const Motivo& m : kMotivos)
        if (m.numero == numero)
            return QString::fromUtf8(m.texto);
    // Numbers outside the table get strerror's text, decoded from the local encoding.
    return QString::fromLocal8Bit(std::strerror(numero));
}

QString motivoErroSistema(const QString& textoDoSistema)
{
    const QString texto = textoDoSistema.trimmed();
    // A message is recognised only if, trimmed and compared case-insensitively, it equals
    // strerror's text in the current locale for a table entry.
    for (const Motivo& m : kMotivos)
        if (texto.compare(QString::fromLocal8Bit(std::strerror(m.numero)), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(m.texto);
    if (texto.isEmpty() || texto.compare(QLatin1String("Unknown error"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("erro desconhecido do sistema");
    return texto;
}

QString falhaDeArquivo(const QString& acao, const QString& caminho, const QString& motivo)
{
    return QStringLiteral("Não foi possível %1 o arquivo %2: %3.").arg(acao, QDir::toNativeSeparators(caminho), motivo);
}

namespace {

// getpwuid_r: the writer and the lock folder may ask from more than one thread.
bool nomeDoSistema(unsigned uid, QString& nome)
{
    passwd registro {};
    passwd* achado = nullptr;
    char memoria[4096];
    // A lookup error, no entry or a null name all give false, so callers fall back to the number.
    if (::getpwuid_r(uid, &registro, memoria, sizeof memoria, &achado) != 0 || !achado || !achado->pw_name)
        return false;
    nome = QString::fromLocal8Bit(achado->pw_name);
    return true;
}

}  // namespace

QString nomeDaConta(unsigned uid)
{
    QString nome;
    return nomeDoSistema(uid, nome) ? nome : QString::number(uid);
}

QString contaNaFrase(unsigned uid)
{
    QString nome;
    // A uid of 1001 without a name gives "de número 1001".
    return nomeDoSistema(uid, nome) ? QStringLiteral("\"%1\"").arg(nome) : QStringLiteral("de número %1").arg(uid);
}

}  // namespace virer

/*
 * Finds the program's folder and its help, and starts outside programs without waiting for them.
 * pastaPrograma() is the base the help lookup and the Unidupla search both build on, so
 * definePastaPrograma() redirects them together. AbreAjuda tries the compiled help file beside the
 * executable first, then a shipped page found through pastaAjuda() and paginaAjuda(). When neither
 * opens, it warns through mostraMensagem. Every launch goes through ExecutaPrograma.
 */
#include "ui/principal/Programas.h"

#include "core/Instalado.h"
#include "core/Mensagens.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace virer::ui {

namespace {

// A function-local static, so the override exists on first use whatever order other statics are
// initialised in; empty means no override.
QString& pastaDefinida()
{
    static QString pasta;
    return pasta;
}

const char* const kEnderecoUnidupla = "https://suporte.zorv.com.br/downloads";

}  // namespace

// An empty override falls back to the executable's folder, so definePastaPrograma(QString())
// restores the default.
QString pastaPrograma()
{
    return pastaDefinida().isEmpty() ? QCoreApplication::applicationDirPath() : pastaDefinida();
}

void definePastaPrograma(const QString& pasta)
{
    pastaDefinida() = pasta;
}

// A blank or whitespace-only name returns false before any process is tried; otherwise the result
// is what startDetached reports.
bool ExecutaPrograma(const QString& programa, const QStringList& argumentos)
{
    if (programa.trimmed().isEmpty())
        return false;
    return QProcess::startDetached(programa, argumentos);
}

// An installed package's data folder wins over the executable's folder; the result is empty unless
// the chosen "ajuda" folder exists, and the other location is not tried.
QString pastaAjuda()
{
    const QString instalados = pastaDadosInstalados(pastaPrograma());
    const QString pasta = instalados.isEmpty() ? QDir(pastaPrograma()).filePath(QStringLiteral("ajuda"))
                                               : QDir(instalados).filePath(QStringLiteral("ajuda"));
    return QFileInfo(pasta).isDir() ? pasta : QString();
}

QString paginaAjuda(const QString& topico)
{
    // A topic names a page of the compiled help ("::/IDH_Topic190.htm"); only such a name is
    // looked up, so a topic never reaches outside the help folder.
    static const QRegularExpression nome(QStringLiteral("^(?:::/)?([A-Za-z0-9_]+\\.htm)$"));
    // For "::/IDH_Topic190.htm" the capture is "IDH_Topic190.htm"; a topic with a slash or "..",
    // or another extension, fails the match and yields no page.
    const QRegularExpressionMatch m = nome.match(topico);
    const QString pasta = pastaAjuda();
    if (!m.hasMatch() || pasta.isEmpty())
        return {};
    const QString pagina = QDir(pasta).filePath(m.captured(1));
    return QFileInfo(pagina).isFile() ? pagina : QString();
}

void AbreAjuda(const QString& topico)
{
    // The per-topic pages are used only when this compiled help file is absent.
    const QString arquivo = QDir(pastaPrograma()).filePath(QString::fromLatin1(kArquivoAjuda));
    if (!QFileInfo::exists(arquivo)) {
        const QString pagina = paginaAjuda(topico);
        if (!pagina.isEmpty()) {
            if (!QDesktopServices::openUrl(QUrl::fromLocalFile(pagina)))
                mostraMensagem(QStringLiteral("Não foi possível abrir a página de ajuda no navegador:\r") + pagina,
                               QStringLiteral("Arquivo de Ajuda"), Icone::Aviso);
            // Returns once a page was found, opened or not, so the missing-file warning never
            // follows a failed browser open.
            return;
        }
        mostraMensagem(QStringLiteral("O Arquivo de Ajuda do ZORV 8.0 (ZORV9.chm), \r\n"
                                      "Não foi Encontrado, Faça uma Atualização do Item \"Arquivo de Ajuda do ZORV 8.0\"."),
                       QStringLiteral("Arquivo de Ajuda"), Icone::Aviso);
        return;
    }
    const QString visualizador = qEnvironmentVariable("VIRER_VISUALIZADOR_AJUDA");
    bool abriu = false;
    if (!visualizador.isEmpty()) {
        // One argument: the path with the topic glued on, e.g. "<folder>/" + kArquivoAjuda +
        // "::/IDH_Topic190.htm".
        abriu = ExecutaPrograma(visualizador, {arquivo + topico});
    } else {
        const QString abridor = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        // xdg-open gets the file without the topic; when it is not on PATH the launch counts as
        // failed and the warning below appears.
        abriu = !abridor.isEmpty() && ExecutaPrograma(abridor, {arquivo});
    }
    if (!abriu)
        mostraMensagem(QStringLiteral("Não foi possível abrir o Arquivo de Ajuda:\r") + arquivo +
                           QStringLiteral("\r\rInstale um visualizador de arquivos .chm (por exemplo, xchm)."),
                       QStringLiteral("Arquivo de Ajuda"), Icone::Aviso);
}

void AbreUnidupla()
{
    const QDir pasta(pastaPrograma());
    QString programa;
    // The name without extension is tried first; the first regular file found wins.
    for (const char* nome : {"Unidupla", "Unidupla.exe"}) {
        const QString caminho = pasta.filePath(QString::fromLatin1(nome));
        if (QFileInfo(caminho).isFile()) {
            programa = caminho;
            break;
        }
    }
    if (programa.isEmpty()) {
        mostraMensagem(QStringLiteral("O arquivo necessário para esta operação não foi encontrado:\r\r"
                                      "Unidupla.exe\r\r"
                                      "Faça o download em %1 e copie-o para a pasta do sistema:\r%2")
                           .arg(QString::fromLatin1(kEnderecoUnidupla), pasta.absolutePath()),
                       QStringLiteral("Atenção"), Icone::Informacao);
        return;
    }
    // Only a failure to start is reported; the tool's own outcome is never checked.
    if (!ExecutaPrograma(programa)) {
        const QString margem(15, QLatin1Char(' '));
        mostraMensagem(QStringLiteral("Houve Algum Problema Com o \"Acerta Cadastros Duplicados\" !\r\r") + margem +
                           QStringLiteral("Favor Verificar !!!") + margem,
                       QStringLiteral("Atenção"), Icone::Informacao);
    }
}

}  // namespace virer::ui

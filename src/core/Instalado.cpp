/*
 * Finds the installation folder of a program. A program counts as installed by a package when its
 * folder is named "bin" and "../share/virer" exists beside it. Such a program uses its own folder
 * when it holds a zorv.ini. Otherwise it uses the folder named in the first configuration file
 * that gives one, and falls back to its own folder.
 */
#include "core/Instalado.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace virer {

namespace {

bool temZorvIni(const QDir& pasta)
{
    // The suite's installations come from a file system that ignores case.
    const QStringList arquivos = pasta.entryList(QDir::Files | QDir::Hidden);
    for (const QString& arquivo : arquivos) {
        // Both the listing and the name test ignore case, so "ZORV.INI" also counts.
        if (arquivo.compare(QLatin1String("zorv.ini"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString resolve(const QString& valor, const QString& pastaArquivo)
{
    if (valor == QLatin1String("~"))
        return QDir::homePath();
    // mid(1) keeps the slash, so "~/dados" becomes the home folder followed by "/dados".
    if (valor.startsWith(QLatin1String("~/")))
        return QDir::cleanPath(QDir::homePath() + valor.mid(1));
    // A relative value is taken from the configuration file's folder: "../dados" in
    // /etc/xdg/virer/virer.ini gives /etc/xdg/dados.
    return QDir::cleanPath(QDir(pastaArquivo).absoluteFilePath(valor));
}

}  // namespace

QString pastaDadosInstalados(const QString& pastaExecutavel)
{
    const QDir bin(pastaExecutavel);
    // The folder name must be exactly "bin", lower case.
    if (bin.dirName() != QLatin1String("bin"))
        return {};
    const QString dados = QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/virer")));
    return QFileInfo(dados).isDir() ? dados : QString();
}

QString instalacaoConfigurada()
{
    const QStringList pastas = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString& pasta : pastas) {
        const QString arquivo = QDir(pasta).filePath(QString::fromLatin1(kConfiguracaoPacote));
        if (!QFileInfo(arquivo).isFile())
            continue;
        const QSettings config(arquivo, QSettings::IniFormat);
        // QSettings reads the section and the key as "VIRER/Instalacao". A blank value does not
        // stop the search, so the next configuration folder is still tried.
        const QString valor = config.value(QStringLiteral("VIRER/Instalacao")).toString().trimmed();
        if (!valor.isEmpty())
            return resolve(valor, QFileInfo(arquivo).absolutePath());
    }
    return {};
}

QString instalacaoDoPrograma(const QString& pastaExecutavel)
{
    const QString propria = QDir::cleanPath(QDir(pastaExecutavel).absolutePath());
    if (pastaDadosInstalados(propria).isEmpty() || temZorvIni(QDir(propria)))
        return propria;
    const QString configurada = instalacaoConfigurada();
    return configurada.isEmpty() ? propria : configurada;
}

}  // namespace virer

#include "core/Configuracao.h"

#include "core/Ini.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace virer {

ErroConfiguracao::ErroConfiguracao(const QString& texto)
    : std::runtime_error(texto.toStdString()), texto_(texto)
{
}

// ---- Installation folder -------------------------------------------------------------

namespace {

QString& pastaDefinida()
{
    static QString pasta;
    return pasta;
}

QString absoluta(const QString& pasta)
{
    return QDir::cleanPath(QDir(pasta).absolutePath());
}

}  // namespace

void definePastaInstalacao(const QString& pasta)
{
    pastaDefinida() = pasta.isEmpty() ? QString() : absoluta(pasta);
}

QString pastaInstalacao(const QString& explicita)
{
    if (!explicita.isEmpty())
        return absoluta(explicita);
    if (!pastaDefinida().isEmpty())
        return pastaDefinida();
    const QString ambiente = qEnvironmentVariable("VIRER_INSTALACAO");
    if (!ambiente.isEmpty())
        return absoluta(ambiente);
    if (QCoreApplication::instance())
        return absoluta(QCoreApplication::applicationDirPath());
    return absoluta(QDir::currentPath());
}

QString caminhoZorvIni()
{
    // The suite was written for a file system that ignores case; installations copied
    // from one may carry ZORV.INI or Zorv.Ini.
    const QString nome = QStringLiteral("zorv.ini");
    const QDir pasta(pastaInstalacao());
    if (pasta.exists(nome))
        return pasta.filePath(nome);
    const QStringList arquivos = pasta.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& arquivo : arquivos) {
        if (arquivo.compare(nome, Qt::CaseInsensitive) == 0)
            return pasta.filePath(arquivo);
    }
    return pasta.filePath(nome);
}

// ---- "zorv.ini" -----------------------------------------------------------------------

namespace {

QString valorOu(const QString& valor, const QString& padrao)
{
    return valor.isEmpty() ? padrao : valor;
}

QString ambienteOu(const char* variavel, const QString& valor)
{
    const QString ambiente = qEnvironmentVariable(variavel);
    return ambiente.isEmpty() ? valor : ambiente;
}

bool separador(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

bool terminaComSeparador(const QString& caminho)
{
    return !caminho.isEmpty() && separador(caminho.back());
}

}  // namespace

QString ConfigZorv::separadorServidor() const
{
    return soServidor == QLatin1String("LINUX") ? QStringLiteral("/") : QStringLiteral("\\");
}

ConfigZorv ConfigZorv::le()
{
    return le(caminhoZorvIni());
}

ConfigZorv ConfigZorv::le(const QString& caminhoArquivo)
{
    const SecaoIni zorv = ArquivoIni(caminhoArquivo).leSecao(QStringLiteral("ZORV"));
    ConfigZorv c;
    c.ano = zorv.valor(QStringLiteral("Ano"));
    c.servidor = zorv.valor(QStringLiteral("Servidor"));
    c.servidorTabdef = valorOu(zorv.valor(QStringLiteral("ServidorTABDEF")), c.servidor);
    c.soServidor = valorOu(zorv.valor(QStringLiteral("SO_Servidor")), QStringLiteral("WINDOWS"));
    c.caminhoBaseDados = zorv.valor(QStringLiteral("Caminho_Base_Dados"));
    c.diretorioServidor = zorv.valor(QStringLiteral("Diretorio_Servidor"));
    c.caminhoBaseDadosTabdef =
        valorOu(zorv.valor(QStringLiteral("Caminho_Base_Dados_TABDEF")), raizInstalacao(c.caminhoBaseDados));
    c.dll = zorv.valor(QStringLiteral("DLL"));
    bool tempoOk = false;
    const int tempo = zorv.valor(QStringLiteral("TempoLimiteConexao")).toInt(&tempoOk);
    if (tempoOk && tempo >= 1)
        c.tempoLimiteConexao = tempo;
    c.arquivo = caminhoArquivo;
    c.arquivoExiste = QFileInfo(caminhoArquivo).isFile();

    // The suite's fixed database account, now a setting with the old values as defaults.
    c.usuario = ambienteOu("VIRER_USUARIO",
                           valorOu(zorv.valor(QStringLiteral("Usuario")), QString::fromLatin1(kUsuarioPadrao)));
    c.senha = ambienteOu("VIRER_SENHA",
                         valorOu(zorv.valor(QStringLiteral("Senha")), QString::fromLatin1(kSenhaPadrao)));
    c.papel = ambienteOu("VIRER_PAPEL",
                         valorOu(zorv.valor(QStringLiteral("Papel")), QString::fromLatin1(kPapelPadrao)));
    return c;
}

QString raizInstalacao(const QString& caminho)
{
    // A whole folder name only: "ZORV_80" or "MEU_ZORV_8" is not the installation root.
    static const QString pasta = QStringLiteral("ZORV_8");
    qsizetype de = 0;
    while (true) {
        const qsizetype i = caminho.indexOf(pasta, de, Qt::CaseInsensitive);
        if (i < 0)
            return caminho;
        const qsizetype fim = i + pasta.size();
        const bool inicioOk = i == 0 || separador(caminho.at(i - 1)) || caminho.at(i - 1) == QLatin1Char(':');
        const bool fimOk = fim == caminho.size() || separador(caminho.at(fim));
        if (inicioOk && fimOk)
            return caminho.left(i) + pasta;
        de = i + 1;
    }
}

// ---- PegaDiretorio ----------------------------------------------------------------------

namespace {

// Client-side folders are opened on this machine: the installation file writes them with
// "\", the host wants "/".
QString noHost(QString caminho)
{
    caminho.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return caminho;
}

QString comSeparador(const QString& caminho)
{
    return terminaComSeparador(caminho) ? caminho : caminho + QLatin1Char('\\');
}

// Creates the last level of a host folder when missing.
QString criada(const QString& pasta)
{
    if (!QFileInfo(pasta).isDir() && !QDir().mkdir(pasta))
        throw ErroConfiguracao(QStringLiteral("Não é possível criar o diretório: ") + pasta);
    return pasta;
}

int anoNumerico(const ConfigZorv& c)
{
    bool ok = false;
    const int ano = c.ano.trimmed().toInt(&ok);
    if (!ok)
        throw ErroConfiguracao(QStringLiteral("O ano do arquivo zorv.ini não é um número válido: \"%1\".").arg(c.ano));
    return ano;
}

// The n of "DA"n / "BA"n; absent means 1.
int anosAtras(const QString& codigo)
{
    const QString resto = codigo.mid(2);
    if (resto.isEmpty())
        return 1;
    // Digits only: a blank or a sign here is a mistyped code, not another year.
    bool ok = std::all_of(resto.begin(), resto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const int n = ok ? resto.toInt(&ok) : 0;
    if (!ok)
        throw ErroConfiguracao(
            QStringLiteral("Código de diretório inválido: \"%1\" (\"%2\" não é um número).").arg(codigo, resto));
    return n;
}

// "DA"n, "BA"n: the prefix decides; a suffix that is not a number is an error, not another code.
bool codigoDeAno(const QString& cod, const QString& prefixo)
{
    return cod.startsWith(prefixo);
}

// "B2A", "B3A", "B4A"; 0 for any other code.
int anosAtrasFixos(const QString& cod)
{
    if (cod == QLatin1String("B2A"))
        return 2;
    if (cod == QLatin1String("B3A"))
        return 3;
    if (cod == QLatin1String("B4A"))
        return 4;
    return 0;
}

QString pegaComServidor(const QString& codigo, const QString& cod, const ConfigZorv& c)
{
    const QString S = c.separadorServidor();
    const QString& Y = c.ano;
    const QString& DS = c.diretorioServidor;
    const QString& CB = c.caminhoBaseDados;
    const QString noServidor = c.servidor + QLatin1Char(':') + CB;
    const auto ano = [&](int n) { return QString::number(anoNumerico(c) - n); };

    if (cod == QLatin1String("D"))
        return noHost(DS + "ARQ" + Y + "\\");
    if (cod == QLatin1String("B"))
        return noServidor + "ARQ" + Y + S;
    if (codigoDeAno(cod, QStringLiteral("DA")))
        return noHost(DS + "ARQ" + ano(anosAtras(codigo)) + "\\");
    if (codigoDeAno(cod, QStringLiteral("BA")))
        return noServidor + "ARQ" + ano(anosAtras(codigo)) + S;
    if (const int n = anosAtrasFixos(cod))
        return noServidor + "ARQ" + ano(n) + S;
    if (cod == QLatin1String("TD"))
        return noHost(comSeparador(raizInstalacao(DS)) + "TABDEF\\");
    if (cod == QLatin1String("TB")) {
        const QString& base = c.caminhoBaseDadosTabdef;
        const bool temSeparador = base.endsWith(QLatin1Char('\\')) || base.endsWith(S);
        return c.servidorTabdef + ':' + base + (temSeparador ? QString() : S) + "TABDEF" + S;
    }
    if (cod == QLatin1String("BK"))
        return CB + "ARQ" + Y + S;
    if (cod == QLatin1String("BKT"))
        return CB + "ARQ" + Y + S + "TEMP" + S;
    if (cod == QLatin1String("BKAD"))
        return criada(noHost(DS + "ARQ" + Y + "\\BCK\\"));
    if (cod == QLatin1String("BKAB")) {
        criada(noHost(DS + "ARQ" + Y + "\\BCK\\"));
        return CB + "ARQ" + Y + S + "BCK" + S;
    }
    if (cod == QLatin1String("AP"))
        return noHost(DS);
    if (cod == QLatin1String("TPD"))
        return criada(noHost(DS + "ARQ" + Y + "\\TEMP\\"));
    if (cod == QLatin1String("TPB")) {
        criada(noHost(DS + "ARQ" + Y + "\\TEMP\\"));
        return CB + "ARQ" + Y + S + "TEMP" + S;
    }
    if (cod == QLatin1String("DE"))
        return criada(noHost(DS + "ARQ" + Y + "\\EXPORTA\\"));
    if (cod == QLatin1String("DI"))
        return criada(noHost(DS + "ARQ" + Y + "\\IMPORTA\\"));
    if (cod == QLatin1String("RTM"))
        return criada(noHost(DS + "RTM\\"));
    if (cod == QLatin1String("EXE"))
        return noHost(comSeparador(raizInstalacao(DS)));
    return {};
}

// A local installation: the embedded engine opens the database on this machine, so every
// folder, "B" included, is a host path.
QString pegaLocal(const QString& codigo, const QString& cod, const ConfigZorv& c)
{
    const QString& Y = c.ano;
    const QString& CB = c.caminhoBaseDados;
    const auto ano = [&](int n) { return QString::number(anoNumerico(c) - n); };

    if (cod == QLatin1String("B") || cod == QLatin1String("D") || cod == QLatin1String("BK"))
        return noHost(CB + "ARQ" + Y + "\\");
    if (codigoDeAno(cod, QStringLiteral("BA")) || codigoDeAno(cod, QStringLiteral("DA")))
        return noHost(CB + "ARQ" + ano(anosAtras(codigo)) + "\\");
    if (const int n = anosAtrasFixos(cod))
        return noHost(CB + "ARQ" + ano(n) + "\\");
    if (cod == QLatin1String("AP"))
        return noHost(CB);
    if (cod == QLatin1String("BKAD") || cod == QLatin1String("BKAB"))
        return criada(noHost(CB + "ARQ" + Y + "\\BCK\\"));
    if (cod == QLatin1String("TPB") || cod == QLatin1String("TPD"))
        return criada(noHost(CB + "ARQ" + Y + "\\TEMP\\"));
    if (cod == QLatin1String("DE"))
        return criada(noHost(CB + "ARQ" + Y + "\\EXPORTA\\"));
    if (cod == QLatin1String("DI"))
        return criada(noHost(CB + "ARQ" + Y + "\\IMPORTA\\"));
    if (cod == QLatin1String("RTM"))
        return criada(noHost(CB + "RTM\\"));
    if (cod == QLatin1String("EXE"))
        return noHost(comSeparador(raizInstalacao(CB)));
    return noHost(comSeparador(raizInstalacao(CB)) + "TABDEF\\");
}

}  // namespace

QString PegaDiretorio(const QString& codigo)
{
    return PegaDiretorio(codigo, ConfigZorv::le());
}

QString PegaDiretorio(const QString& codigo, const ConfigZorv& config)
{
    const QString cod = codigo.toUpper();
    return config.local() ? pegaLocal(codigo, cod, config) : pegaComServidor(codigo, cod, config);
}

// ---- "TCEPBPARAM.INI" -------------------------------------------------------------------

QString caminhoParametros()
{
    return PegaDiretorio(QStringLiteral("D")) + QStringLiteral("TCEPBPARAM.INI");
}

QString leParametro(const QString& chave, const QString& secao)
{
    return ArquivoIni(caminhoParametros()).le(secao, chave);
}

void gravaParametro(const QString& chave, const QString& valor, const QString& secao)
{
    const QString caminho = caminhoParametros();
    if (!ArquivoIni(caminho).grava(secao, chave, valor))
        throw ErroConfiguracao(QStringLiteral("Não é possível gravar o arquivo: ") + caminho);
}

int percentualPainelErro()
{
    constexpr int padrao = 70;
    bool ok = false;
    const int n = leParametro(QStringLiteral("PNLERRO"), QStringLiteral("VIRER")).toInt(&ok);
    if (!ok || n == 99 || n < 1 || n > 100)
        return padrao;
    return n;
}

}  // namespace virer

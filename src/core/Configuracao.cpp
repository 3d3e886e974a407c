#include "core/Configuracao.h"

#include "core/ErroSistema.h"
#include "core/Ini.h"
#include "core/Instalado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace virer {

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

QStringList tiraOpcaoInstalacao(QStringList argumentos)
{
    for (int i = 1; i + 1 < argumentos.size(); ++i) {
        if (argumentos[i] == QLatin1String("--instalacao")) {
            definePastaInstalacao(argumentos[i + 1]);
            argumentos.remove(i, 2);
            break;
        }
    }
    return argumentos;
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
        return absoluta(instalacaoDoPrograma(QCoreApplication::applicationDirPath()));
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
    ConfigZorv c;
    SecaoIni zorv;
    try {
        zorv = ArquivoIni(caminhoArquivo).leSecao(QStringLiteral("ZORV"));
    } catch (const ErroLeituraIni& e) {
        // Kept for whoever needs the file: the defaults alone would read as "no year".
        c.erroLeitura = e.motivo();
    }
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
    const int comando = zorv.valor(QStringLiteral("TempoLimiteComando")).toInt(&tempoOk);
    if (tempoOk && comando >= 0)
        c.tempoLimiteComando = comando;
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

// Where a folder code points. Every code is one row; a local installation reads the same
// rows from the database's own folder, all on this machine.
enum class Raiz {
    Ano,       // <folder>ARQ<year>
    Pasta,     // <folder> itself
    Instalacao // the installation root of <folder>, with its separator
};

enum class Lado {
    Cliente,        // this machine's folder (Diretorio_Servidor), as a host path
    Servidor,       // "servidor:" + the database path, in the server's form
    BaseServidor,   // the database path in the server's form, without the server's name
};

struct CodigoPasta {
    const char* codigo;
    bool familia;        // "DA"n / "BA"n: the code is a prefix followed by the years back
    int anosAtras;       // fixed years back ("B2A".."B4A")
    Raiz raiz;
    const char* sub;     // folder under it, or nullptr
    Lado lado;
    bool criada;         // the client-side folder is created when missing
    bool local;          // known to a local installation (else it gives the tables folder)
};

// "TB" is the only code outside the table: its server and base path have settings of their own.
constexpr CodigoPasta kCodigosPasta[] = {
    {"D", false, 0, Raiz::Ano, nullptr, Lado::Cliente, false, true},
    {"B", false, 0, Raiz::Ano, nullptr, Lado::Servidor, false, true},
    {"DA", true, 0, Raiz::Ano, nullptr, Lado::Cliente, false, true},
    {"BA", true, 0, Raiz::Ano, nullptr, Lado::Servidor, false, true},
    {"B2A", false, 2, Raiz::Ano, nullptr, Lado::Servidor, false, true},
    {"B3A", false, 3, Raiz::Ano, nullptr, Lado::Servidor, false, true},
    {"B4A", false, 4, Raiz::Ano, nullptr, Lado::Servidor, false, true},
    {"TD", false, 0, Raiz::Instalacao, "TABDEF", Lado::Cliente, false, true},
    {"BK", false, 0, Raiz::Ano, nullptr, Lado::BaseServidor, false, true},
    {"BKT", false, 0, Raiz::Ano, "TEMP", Lado::BaseServidor, false, false},
    {"BKAD", false, 0, Raiz::Ano, "BCK", Lado::Cliente, true, true},
    {"BKAB", false, 0, Raiz::Ano, "BCK", Lado::BaseServidor, true, true},
    {"AP", false, 0, Raiz::Pasta, nullptr, Lado::Cliente, false, true},
    {"TPD", false, 0, Raiz::Ano, "TEMP", Lado::Cliente, true, true},
    {"TPB", false, 0, Raiz::Ano, "TEMP", Lado::BaseServidor, true, true},
    {"DE", false, 0, Raiz::Ano, "EXPORTA", Lado::Cliente, true, true},
    {"DI", false, 0, Raiz::Ano, "IMPORTA", Lado::Cliente, true, true},
    {"RTM", false, 0, Raiz::Pasta, "RTM", Lado::Cliente, true, true},
    {"EXE", false, 0, Raiz::Instalacao, nullptr, Lado::Cliente, false, true},
};

// The row of a code (upper case), or nullptr.
const CodigoPasta* procuraCodigo(const QString& cod)
{
    for (const CodigoPasta& linha : kCodigosPasta) {
        const QLatin1String codigo(linha.codigo);
        // "DA"n, "BA"n: the prefix decides; a suffix that is not a number is an error, not another code.
        if (linha.familia ? cod.startsWith(codigo) : cod == codigo)
            return &linha;
    }
    return nullptr;
}

// The path of a row under `pasta`, with `sep` after each level.
QString montaCaminho(const CodigoPasta& linha, const QString& codigo, const QString& pasta, const ConfigZorv& c,
                     const QString& sep)
{
    QString caminho;
    switch (linha.raiz) {
    case Raiz::Ano: {
        const int n = linha.familia ? anosAtras(codigo) : linha.anosAtras;
        const QString ano = linha.familia || n > 0 ? QString::number(anoNumerico(c) - n) : c.ano;
        caminho = pasta + "ARQ" + ano + sep;
        break;
    }
    case Raiz::Pasta:
        caminho = pasta;
        break;
    case Raiz::Instalacao:
        caminho = comSeparador(raizInstalacao(pasta));
        break;
    }
    if (linha.sub)
        caminho += QLatin1String(linha.sub) + sep;
    return caminho;
}

QString pegaComServidor(const QString& codigo, const QString& cod, const ConfigZorv& c)
{
    const QString S = c.separadorServidor();
    if (cod == QLatin1String("TB")) {
        const QString& base = c.caminhoBaseDadosTabdef;
        const bool temSeparador = base.endsWith(QLatin1Char('\\')) || base.endsWith(S);
        return c.servidorTabdef + ':' + base + (temSeparador ? QString() : S) + "TABDEF" + S;
    }
    const CodigoPasta* linha = procuraCodigo(cod);
    if (!linha)
        return {};
    // A folder created when missing is created on this machine, even when the code then names
    // its twin as the server sees it.
    if (linha->lado == Lado::Cliente || linha->criada) {
        const QString cliente = noHost(montaCaminho(*linha, codigo, c.diretorioServidor, c, QStringLiteral("\\")));
        if (linha->criada)
            criada(cliente);
        if (linha->lado == Lado::Cliente)
            return cliente;
    }
    switch (linha->lado) {
    case Lado::Cliente:
        break;
    case Lado::Servidor:
        return c.servidor + QLatin1Char(':') + montaCaminho(*linha, codigo, c.caminhoBaseDados, c, S);
    case Lado::BaseServidor:
        return montaCaminho(*linha, codigo, c.caminhoBaseDados, c, S);
    }
    return {};
}

// A local installation: the embedded engine opens the database on this machine, so every
// folder, "B" included, is a host path under the database's folder.
QString pegaLocal(const QString& codigo, const QString& cod, const ConfigZorv& c)
{
    const CodigoPasta* linha = procuraCodigo(cod);
    if (!linha || !linha->local)
        linha = procuraCodigo(QStringLiteral("TD"));
    const QString caminho = noHost(montaCaminho(*linha, codigo, c.caminhoBaseDados, c, QStringLiteral("\\")));
    return linha->criada ? criada(caminho) : caminho;
}

}  // namespace

QString PegaDiretorio(const QString& codigo)
{
    return PegaDiretorio(codigo, ConfigZorv::le());
}

QString PegaDiretorio(const QString& codigo, const ConfigZorv& config)
{
    if (!config.erroLeitura.isEmpty())
        throw ErroConfiguracao(falhaDeArquivo(QStringLiteral("ler"), config.arquivo, config.erroLeitura));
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
    try {
        return ArquivoIni(caminhoParametros()).le(secao, chave);
    } catch (const ErroLeituraIni& e) {
        throw ErroConfiguracao(e.texto());
    }
}

void gravaParametro(const QString& chave, const QString& valor, const QString& secao)
{
    gravaParametros({{chave, valor}}, secao);
}

void gravaParametros(const SecaoIni::Pares& valores, const QString& secao)
{
    QString motivo;
    if (!ArquivoIni(caminhoParametros()).grava(secao, valores, &motivo))
        throw ErroConfiguracao(motivo);
}

int percentualPainelErro()
{
    constexpr int padrao = 70;
    bool ok = false;
    int n = 0;
    try {
        n = leParametro(QStringLiteral("PNLERRO"), QStringLiteral("VIRER")).toInt(&ok);
    } catch (const ErroConfiguracao&) {
        return padrao;  // a pane's size is no reason to stop a run; the run reports the file
    }
    if (!ok || n == 99 || n < 1 || n > 100)
        return padrao;
    return n;
}

}  // namespace virer

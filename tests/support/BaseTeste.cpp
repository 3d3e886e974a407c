/*
 * Sets up the test databases. alvoTeste reads the target from the environment, and opcoesPara
 * turns it into connection options. BaseTemporaria and InstalacaoTeste each create their database
 * file inside a QTemporaryDir that is removed with the object. BaseTemporaria keeps the creating
 * session open for the test, while InstalacaoTeste closes it and writes a zorv.ini that describes
 * the folder layout. The schema and file helpers read from the source tree fixed at build time,
 * and VIRER_SCHEMA can point the schema elsewhere.
 */
#include "support/BaseTeste.h"

#include "core/Configuracao.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <stdexcept>

namespace virer::teste {

AlvoTeste alvoTeste()
{
    AlvoTeste a;
    // Trimmed, so a value made only of spaces counts as no server and selects the embedded engine.
    a.servidor = qEnvironmentVariable("VIRER_SERVIDOR_TESTE").trimmed();
    if (a.servidorReal()) {
        a.usuario = qEnvironmentVariable("VIRER_USUARIO_TESTE");
        a.senha = qEnvironmentVariable("VIRER_SENHA_TESTE");
    } else {
        // The embedded engine takes the user name as given and needs no password, but it
        // does apply SQL privileges: databases are owned by the suite's account, as the
        // sessions of the data module connect with it.
        a.usuario = QString::fromLatin1(kUsuarioPadrao);
        a.senha = QString::fromLatin1(kSenhaPadrao);
    }
    return a;
}

QString caminhoFonte(const QString& relativo)
{
    // VIRER_FONTE_DIR is a string literal joined at compile time, so the path points into the
    // configured source tree whatever the working folder is.
    return QStringLiteral(VIRER_FONTE_DIR "/") + relativo;
}

QString leDadosCompletos()
{
    QFile f(caminhoFonte(QStringLiteral("tests/export/golden/completa/dados.sql")));
    // An unreadable file yields an empty string rather than an error.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QByteArray conteudoArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

QString caminhoEsquema()
{
    const QString ambiente = qEnvironmentVariable("VIRER_SCHEMA");
    // Any non-empty VIRER_SCHEMA wins, even when it names a missing file; leEsquema then throws
    // with that path.
    if (!ambiente.isEmpty())
        return ambiente;
    return caminhoFonte(QStringLiteral("db/schema.sql"));
}

QString leEsquema()
{
    QFile f(caminhoEsquema());
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the schema script " + caminhoEsquema().toStdString());
    return QString::fromUtf8(f.readAll());
}

namespace {

db::OpcoesConexao opcoesPara(const AlvoTeste& alvo, const QString& caminho)
{
    db::OpcoesConexao o;
    o.servidor = alvo.servidor;
    o.caminho = caminho;
    o.usuario = alvo.usuario;
    o.senha = alvo.senha;
    o.tempoLimiteSegundos = 10;
    return o;
}

// A server running as another user must be able to create files in the test's folder.
void abrePastaAoServidor(const QString& pasta, const AlvoTeste& alvo)
{
    // Only done for a real server; the embedded engine runs in this process, which already owns
    // the folder.
    if (alvo.servidorReal())
        QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

}  // namespace

BaseTemporaria::BaseTemporaria(const QString& script, const QString& nomeArquivo)
{
    if (!pasta_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    const AlvoTeste alvo = alvoTeste();
    abrePastaAoServidor(pasta_.path(), alvo);
    opcoes_ = opcoesPara(alvo, pasta_.filePath(nomeArquivo));
    // The database file sits at <temporary folder>/<nomeArquivo>, and the creating session kept in
    // sessao_ is the one that runs the script.
    sessao_ = db::Sessao::criaBase(opcoes_);
    if (!script.isEmpty())
        sessao_->executaScript(script);
}

std::unique_ptr<BaseTemporaria> BaseTemporaria::comEsquema(const QString& scriptExtra)
{
    // The extra script runs after the schema in the same session, so it can rely on the schema's
    // tables.
    auto base = std::make_unique<BaseTemporaria>(leEsquema());
    if (!scriptExtra.isEmpty())
        base->sessao().executaScript(scriptExtra);
    return base;
}

BaseTemporaria::~BaseTemporaria()
{
    // Closes the attachment before the QTemporaryDir removes the folder holding the database file.
    sessao_.reset();
}

std::unique_ptr<db::Sessao> BaseTemporaria::novaSessao() const
{
    // Uses the stored options, so it attaches to the same file with the same account and timeout.
    return std::make_unique<db::Sessao>(opcoes_);
}

// ---- InstalacaoTeste ------------------------------------------------------------------------

InstalacaoTeste::InstalacaoTeste(int ano, const QString& scriptExtra) : ano_(ano), alvo_(alvoTeste())
{
    if (!pasta_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    abrePastaAoServidor(pasta_.path(), alvo_);
    // The year folder must exist, and be open to a server, before the database is created inside
    // it.
    QDir(pasta_.path()).mkdir(QStringLiteral("ARQ%1").arg(ano));
    QDir(pasta_.path()).mkdir(QStringLiteral("TABDEF"));
    abrePastaAoServidor(pastaAno(), alvo_);
    {
        // Scoped so the creating session is closed before zorv.ini is written and before the test
        // attaches its own sessions.
        auto sessao = db::Sessao::criaBase(opcoes());
        sessao->executaScript(leEsquema());
        if (!scriptExtra.isEmpty())
            sessao->executaScript(scriptExtra);
    }
    escreveZorvIni();
}

InstalacaoTeste::~InstalacaoTeste() = default;

QString InstalacaoTeste::pasta() const
{
    return pasta_.path();
}

QString InstalacaoTeste::zorvIni() const
{
    return pasta() + QStringLiteral("/zorv.ini");
}

QString InstalacaoTeste::pastaAno() const
{
    return pasta() + QStringLiteral("/ARQ%1").arg(ano_);
}

QString InstalacaoTeste::caminhoBase() const
{
    return pastaAno() + QStringLiteral("/ZORV%1.FDB").arg(ano_);
}

QString InstalacaoTeste::pastaTabelas() const
{
    return pasta() + QStringLiteral("/TABDEF");
}

db::OpcoesConexao InstalacaoTeste::opcoes() const
{
    return opcoesPara(alvo_, caminhoBase());
}

void InstalacaoTeste::escreveZorvIni(const QMap<QString, QString>& alteracoes) const
{
    // The two path keys end in '/'; the four server keys are added only when the target is a real
    // server.
    QList<QPair<QString, QString>> chaves = {
        {QStringLiteral("Ano"), QString::number(ano_)},
        {QStringLiteral("Caminho_Base_Dados"), pasta() + QLatin1Char('/')},
        {QStringLiteral("Diretorio_Servidor"), pasta() + QLatin1Char('/')},
    };
    if (alvo_.servidorReal()) {
        chaves.append({QStringLiteral("Servidor"), alvo_.servidor});
        chaves.append({QStringLiteral("SO_Servidor"), QStringLiteral("LINUX")});
        chaves.append({QStringLiteral("Usuario"), alvo_.usuario});
        chaves.append({QStringLiteral("Senha"), alvo_.senha});
    }
    for (auto it = alteracoes.cbegin(); it != alteracoes.cend(); ++it) {
        bool achou = false;
        for (auto& [chave, valor] : chaves) {
            // Keys match case-insensitively, so "ano" in alteracoes replaces the value of "Ano"
            // while the written name stays "Ano"; a key not found is appended, in the map's sorted
            // key order.
            if (chave.compare(it.key(), Qt::CaseInsensitive) == 0) {
                valor = it.value();
                achou = true;
            }
        }
        if (!achou)
            chaves.append({it.key(), it.value()});
    }
    QFile f(zorvIni());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write zorv.ini");
    QTextStream out(&f);
    out << "[ZORV]\r\n";
    // A null value, such as QString() given in alteracoes, drops the key from the file; every line
    // ends in CR LF.
    for (const auto& [chave, valor] : chaves)
        if (!valor.isNull())
            out << chave << '=' << valor << "\r\n";
}

}  // namespace virer::teste

/*
 * Turns the ways the year's database can fail to open into Portuguese causes a clerk can act on.
 * Before any attach, confereInstalacao checks the configuration alone and confereServidor probes
 * the server's TCP port against a deadline. causaDaFalha explains a failed attach and
 * explicaErroBanco an error met while working. Each matches the engine's gdscode and
 * case-insensitive pieces of its text in a fixed order, so the first match decides. System reasons
 * are translated through motivoErroSistema, and nomeDaBase gives the name those messages show.
 */
#include "core/DiagnosticoConexao.h"

#include "core/ErroSistema.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <firebird/Interface.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace virer {

std::optional<FalhaConexao> confereInstalacao(const ConfigZorv& config)
{
    // The default name only labels the failure; when arquivo is empty, the existence check below
    // is skipped.
    const QString arquivo = config.arquivo.isEmpty() ? QStringLiteral("zorv.ini") : config.arquivo;
    if (!config.erroLeitura.isEmpty())
        return FalhaConexao{arquivo, config.erroLeitura};
    if (!config.arquivo.isEmpty() && !config.arquivoExiste)
        return FalhaConexao{arquivo, QStringLiteral("arquivo de instalação não encontrado")};
    const QString ano = config.ano.trimmed();
    if (ano.isEmpty())
        return FalhaConexao{arquivo, QStringLiteral("o arquivo não informa o ano do exercício (chave Ano da seção ZORV)")};
    // Exactly four ASCII digits after trimming: "2011" passes, while "11" or "20 11" fails; the
    // message quotes the year as written, untrimmed.
    const bool quatroDigitos =
        ano.size() == 4 && std::all_of(ano.begin(), ano.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!quatroDigitos)
        return FalhaConexao{arquivo, QStringLiteral("o ano do exercício (Ano=%1) não é válido; informe quatro dígitos").arg(config.ano)};
    if (config.caminhoBaseDados.trimmed().isEmpty())
        return FalhaConexao{arquivo,
                            QStringLiteral("o arquivo não informa a pasta da base de dados (chave Caminho_Base_Dados)")};
    return std::nullopt;
}

namespace {

// Host and port of "host", "host/port" or "host/service"; the Firebird port when none is named.
void hostEPorta(const QString& servidor, QByteArray& host, QByteArray& porta)
{
    const QString s = servidor.trimmed();
    const qsizetype barra = s.indexOf(QLatin1Char('/'));
    // Splits at the first slash: "srv/3051" gives host "srv" and port "3051"; brackets are then
    // dropped, so "[::1]/3050" resolves "::1".
    host = (barra < 0 ? s : s.left(barra)).toUtf8();
    porta = barra < 0 ? QByteArray() : s.mid(barra + 1).toUtf8();
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    if (porta.isEmpty())
        porta = ::getservbyname("gds_db", "tcp") ? QByteArray("gds_db") : QByteArray("3050");
}

// 0 when connected; otherwise the errno of the failure, or ETIMEDOUT.
int conecta(const addrinfo* endereco, int milissegundos)
{
    // The socket takes the address's own family, so IPv4 and IPv6 results both work. Only
    // reachability is probed: no byte is sent, and the socket is closed on every path once it
    // opens.
    const int s = ::socket(endereco->ai_family, endereco->ai_socktype, endereco->ai_protocol);
    if (s < 0)
        return errno;
    ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL) | O_NONBLOCK);
    int erro = 0;
    if (::connect(s, endereco->ai_addr, endereco->ai_addrlen) != 0) {
        erro = errno;
        if (erro == EINPROGRESS) {
            pollfd p {s, POLLOUT, 0};
            int pronto;
            // A signal interrupting poll starts the wait again.
            do
                pronto = ::poll(&p, 1, milissegundos);
            while (pronto < 0 && errno == EINTR);
            // No writable socket within the time counts as a time-out; otherwise SO_ERROR holds
            // the connect result, 0 when it succeeded.
            if (pronto == 0) {
                erro = ETIMEDOUT;
            } else {
                socklen_t tamanho = sizeof erro;
                if (pronto < 0 || ::getsockopt(s, SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0)
                    erro = errno;
            }
        }
    }
    ::close(s);
    return erro;
}

}  // namespace

QString confereServidor(const QString& servidor, int segundos)
{
    if (servidor.contains(QLatin1String("://")))
        return {};  // a protocol prefix: left to the engine
    QByteArray host, porta;
    hostEPorta(servidor, host, porta);
    addrinfo pedido {};
    pedido.ai_family = AF_UNSPEC;
    pedido.ai_socktype = SOCK_STREAM;
    addrinfo* enderecos = nullptr;
    const int r = ::getaddrinfo(host.constData(), porta.constData(), &pedido, &enderecos);
    // Any resolver failure other than an unknown service is reported as an unknown host name.
    if (r != 0) {
        if (r == EAI_SERVICE)
            return QStringLiteral("porta \"%1\" do servidor desconhecida").arg(QString::fromUtf8(porta));
        return QStringLiteral("servidor \"%1\" desconhecido (o nome não foi encontrado na rede)").arg(QString::fromUtf8(host));
    }
    // One deadline covers all resolved addresses, and segundos of 0 or less means 15 s. Each
    // address gets only the time left, the loop stops at the first that connects, and the error
    // kept is from the last one tried.
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(segundos > 0 ? segundos : 15);
    // Starts as a time-out, so a deadline spent before any attempt reports one.
    int erro = ETIMEDOUT;
    for (const addrinfo* e = enderecos; e; e = e->ai_next) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now());
        if (resta.count() <= 0)
            break;
        erro = conecta(e, static_cast<int>(resta.count()));
        if (erro == 0)
            break;
    }
    ::freeaddrinfo(enderecos);
    const QString nome = QString::fromUtf8(host);
    // Only these errors get their own words; any other errno gets motivoErroSistema's words after
    // the host name.
    switch (erro) {
    case 0:
        return {};
    case ETIMEDOUT:
        return QStringLiteral("o servidor \"%1\" não respondeu em %2 s (tempo esgotado)").arg(nome).arg(segundos);
    case ECONNREFUSED:
        return QStringLiteral("o servidor \"%1\" recusou a conexão na porta %2 (o Firebird está em execução nele?)")
            .arg(nome, QString::fromUtf8(porta));
    case EHOSTUNREACH:
    case ENETUNREACH:
        return QStringLiteral("servidor \"%1\" inacessível (sem caminho na rede)").arg(nome);
    default:
        return QStringLiteral("servidor \"%1\" inacessível: %2").arg(nome, motivoErroSistema(erro));
    }
}

QString causaDaFalha(const db::ErroBanco& erro, int segundos)
{
    const QString t = erro.texto();
    // Without an engine code the text is ours, already in the clerk's words.
    if (erro.gdscode() == 0 && erro.sqlcode() == 0)
        return t;
    auto contem = [&](const char* trecho) { return t.contains(QLatin1String(trecho), Qt::CaseInsensitive); };
    // The first match decides, so the exclusive-lock texts are checked before anything else.
    if (contem("already opened with engine instance") || contem("lock\" operation"))
        return QStringLiteral("a base está em uso por outro programa, que a abriu só para si");
    if (erro.gdscode() == isc_bad_db_format || contem("is not a valid database"))
        return QStringLiteral("o arquivo não é uma base de dados Firebird");
    if (contem("File size is less than expected"))
        return QStringLiteral("o arquivo não é uma base de dados Firebird (vazio ou incompleto)");
    if (erro.gdscode() == isc_wrong_ods || contem("unsupported on-disk structure"))
        return QStringLiteral("a base de dados é de outra versão do Firebird");
    if (contem("No such file or directory"))
        return QStringLiteral("arquivo não encontrado");
    if (contem("Permission denied"))
        return QStringLiteral("permissão negada ao abrir o arquivo");
    if (contem("Is a directory"))
        return QStringLiteral("o caminho é de uma pasta, não de uma base de dados");
    if (erro.gdscode() == isc_login)
        return QStringLiteral("usuário ou senha do banco de dados recusados pelo servidor");
    // The message quotes the caller's segundos, not a figure from the engine.
    if (contem("timed out") || contem("timeout"))
        return QStringLiteral("o servidor não respondeu em %1 s (tempo esgotado)").arg(segundos);
    if (contem("connection rejected by remote interface"))
        return QStringLiteral("o servidor recusou a conexão (não é um servidor Firebird 3, ou não aceita este programa)");
    if (contem("Failed to locate host"))
        return QStringLiteral("servidor desconhecido (o nome não foi encontrado na rede)");
    if (erro.gdscode() == isc_network_error || erro.gdscode() == isc_net_read_err
        || erro.gdscode() == isc_net_write_err)
        return QStringLiteral("servidor inacessível (a conexão foi recusada ou interrompida)");
    if (erro.gdscode() == isc_unavailable)
        return QStringLiteral("o servidor não está disponível para abrir bases de dados");
    // No words of ours: the engine's own text, without the line that names the database.
    const QString doMotor = t.startsWith(QStringLiteral("Não foi possível")) ? t.section(QLatin1Char('\n'), 1) : t;
    // simplified folds the remaining lines into one: "Não foi possível abrir X\nI/O
    // error\n-Permission denied" becomes "erro do Firebird: I/O error -Permission denied".
    return QStringLiteral("erro do Firebird: ") + doMotor.simplified();
}

namespace {

// The quoted file of an engine I/O error: ... operation for file "/x/ZORV2011.FDB".
QString arquivoDoErro(const QString& texto, const QString& base)
{
    static const QLatin1String marca("for file \"");
    const qsizetype i = texto.indexOf(marca);
    if (i < 0)
        return base;
    // The name runs from just past the ten-character marker to the next quote; base comes back
    // when either is missing.
    const qsizetype inicio = i + marca.size();
    const qsizetype fim = texto.indexOf(QLatin1Char('"'), inicio);
    return fim < 0 ? base : texto.mid(inicio, fim - inicio);
}

// The system's reason among the engine's lines ("-Permission denied"), in Portuguese.
QString motivoDoSistema(const QString& texto)
{
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    // Walks from the last line up to the second, never the first. The reason returned comes from
    // the lowest line that motivoErroSistema changes, with its leading '-' dropped.
    for (qsizetype i = linhas.size() - 1; i > 0; --i) {
        QString l = linhas.at(i).trimmed();
        if (l.startsWith(QLatin1Char('-')))
            l.remove(0, 1);
        const QString motivo = motivoErroSistema(l);
        // Text that is no system message comes back unchanged, so equality means the line is not a
        // reason.
        if (motivo != l)
            return motivo;
    }
    return {};
}

}  // namespace

QString explicaErroBanco(const db::ErroBanco& erro, const QString& base)
{
    const QString t = erro.texto();
    const long gds = erro.gdscode();
    auto contem = [&](const char* trecho) { return t.contains(QLatin1String(trecho), Qt::CaseInsensitive); };
    // Text without engine codes is already ours and passes through.
    if (gds == 0 && erro.sqlcode() == 0)
        return t;
    // " \"path\"" after the words that name it; nothing when the database is not known.
    const QString nomeBase = base.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(QDir::toNativeSeparators(base));
    // Checked before the I/O case, so a short file gets its own advice. This message and the I/O
    // one take the file's name from the engine's text, falling back to base.
    if (contem("File size is less than expected"))
        return QStringLiteral("A base de dados \"%1\" está incompleta: o arquivo é menor do que deveria (foi cortado "
                              "numa cópia, ou o disco encheu enquanto era gravado).\rRestaure a cópia de segurança "
                              "mais recente da base de dados e tente de novo.")
            .arg(QDir::toNativeSeparators(arquivoDoErro(t, base)));
    if (gds == isc_io_error || contem("I/O error during")) {
        const QString motivo = motivoDoSistema(t);
        // A quoted "write" in the engine's text makes this a write error; any other I/O error is
        // told as a read.
        const bool gravacao = contem("\"write\"");
        return QStringLiteral("Erro de %1 no arquivo da base de dados \"%2\"%3.\rVerifique o disco e as permissões do "
                              "arquivo e tente de novo.")
            .arg(gravacao ? QStringLiteral("gravação") : QStringLiteral("leitura"),
                 QDir::toNativeSeparators(arquivoDoErro(t, base)),
                 motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo);
    }
    if (gds == isc_net_read_err || gds == isc_net_write_err || gds == isc_network_error
        || gds == isc_lost_db_connection || contem("Error reading data from the connection")
        || contem("Error writing data to the connection"))
        return QStringLiteral("A conexão com o banco de dados%1 foi perdida no meio do trabalho: o servidor do "
                              "Firebird parou ou a rede caiu.\rVerifique se o servidor está em execução e se a rede "
                              "alcança-o, e tente de novo.")
            .arg(nomeBase);
    if (gds == isc_shutdown || gds == isc_att_shutdown)
        return QStringLiteral("O banco de dados%1 foi desligado pelo administrador no meio do trabalho.\r"
                              "Espere que ele seja religado e tente de novo.")
            .arg(nomeBase);
    if (gds == isc_bad_db_format || contem("is not a valid database"))
        return QStringLiteral("O arquivo%1 não é uma base de dados Firebird, ou está danificado.\rRestaure a "
                              "cópia de segurança mais recente da base de dados e tente de novo.")
            .arg(nomeBase);
    // Errors without words of ours pass through as the engine's text, unlike in causaDaFalha,
    // which prefixes and flattens it.
    return t;
}

QString nomeDaBase(const db::OpcoesConexao& opcoes)
{
    // The server is trimmed and joined by a colon: "srv" and "/dados/x.fdb" give
    // "srv:/dados/x.fdb"; a blank server leaves the path alone.
    return opcoes.servidor.trimmed().isEmpty() ? opcoes.caminho
                                               : opcoes.servidor.trimmed() + QLatin1Char(':') + opcoes.caminho;
}

}  // namespace virer

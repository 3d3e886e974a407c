/*
 * Implements the `demo` command. It parses the target folder and the options into
 * `demo::OpcoesDemo`. It refuses a folder that already holds zorv.ini, in any letter case.
 * Otherwise it calls `criaInstalacaoDemo`. Invalid arguments from that call exit with kRecusada,
 * and database, configuration or other errors exit with kFalha.
 */
#include "app/cli/Comandos.h"

#include "app/cli/Demo.h"
#include "core/Configuracao.h"
#include "core/db/Sessao.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace virer::cli {

namespace {

// The bounds are inclusive: for the year, 2099 passes and 2100 fails. `destino` is written only
// when the number passes.
bool leNumero(const QString& texto, int minimo, int maximo, int& destino)
{
    bool ok = false;
    const int n = texto.toInt(&ok);
    if (!ok || n < minimo || n > maximo)
        return false;
    destino = n;
    return true;
}

// "zorv.ini" in any letter case, as the installation lookup finds it.
bool temInstalacao(const QString& pasta)
{
    // Every file is listed, hidden ones included, and compared without case, so "ZORV.INI" is
    // found even on a case-sensitive file system. A folder that does not exist lists nothing, so
    // the function returns false.
    const QStringList achados = QDir(pasta).entryList({QStringLiteral("*")}, QDir::Files | QDir::Hidden);
    for (const QString& nome : achados)
        if (nome.compare(QLatin1String("zorv.ini"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

int comandoDemo(const QStringList& args)
{
    QTextStream erro(stderr);
    if (args.contains(QStringLiteral("--help"))) {
        QTextStream(stdout) << "Uso: virer-cli demo DIR [--ano AAAA] [--escala N] [--vazio]\n\n"
                               "Cria em DIR uma instalação de demonstração com um município fictício.\n\n"
                               "  --ano AAAA     exercício da demonstração (1990 a 2099)\n"
                               "  --escala N     tamanho do município (1 a 1000)\n"
                               "  --vazio        só o cadastro da instalação e as entidades, sem movimento\n";
        return kSucesso;
    }
    demo::OpcoesDemo o;
    QString pasta;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Both options need a value, and a missing one is reported under the option's own name.
        if (a == QLatin1String("--ano") || a == QLatin1String("--escala")) {
            if (i + 1 >= args.size()) {
                erro << QStringLiteral("A opção %1 precisa de um valor.\n").arg(a);
                return kRecusada;
            }
            const QString valor = args[++i];
            const bool ok = a == QLatin1String("--ano") ? leNumero(valor, 1990, 2099, o.ano)
                                                        : leNumero(valor, 1, 1000, o.escala);
            if (!ok) {
                erro << QStringLiteral("Valor inválido para %1: %2\n").arg(a, valor);
                return kRecusada;
            }
        } else if (a == QLatin1String("--vazio")) {
            o.vazio = true;
        } else if (a.startsWith(QLatin1String("--")) || !pasta.isEmpty()) {
            erro << QStringLiteral("Opção desconhecida: %1\n").arg(a);
            return kRecusada;
        } else {
            pasta = a;
        }
    }
    if (pasta.isEmpty()) {
        erro << QStringLiteral("Uso: virer-cli demo DIR [--ano AAAA] [--escala N] [--vazio]\n");
        return kRecusada;
    }
    // The path is made absolute, so the messages and the suggested `gerar` command show the full
    // path whatever the current folder is.
    o.pasta = QFileInfo(pasta).absoluteFilePath();
    if (temInstalacao(o.pasta)) {
        erro << QStringLiteral("Já existe uma instalação em %1 (zorv.ini); nada foi alterado.\n").arg(o.pasta);
        return kRecusada;
    }

    QTextStream out(stdout);
    out << QStringLiteral("Criando a instalação de demonstração em %1 (exercício %2, escala %3%4)\n")
               .arg(o.pasta)
               .arg(o.ano)
               .arg(o.escala)
               .arg(o.vazio ? QStringLiteral(", vazia") : QString());
    // Flushed so the heading appears before anything `criaInstalacaoDemo` writes to `out` or an
    // error written to stderr.
    out.flush();
    try {
        demo::criaInstalacaoDemo(o, out);
    } catch (const std::invalid_argument& e) {
        erro << QString::fromUtf8(e.what()) << '\n';
        return kRecusada;
    } catch (const db::ErroBanco& e) {
        erro << QStringLiteral("Erro na base de dados: ") << e.texto() << '\n';
        return kFalha;
    } catch (const ErroConfiguracao& e) {
        erro << e.texto() << '\n';
        return kFalha;
    } catch (const std::exception& e) {
        erro << QString::fromUtf8(e.what()) << '\n';
        return kFalha;
    }
    out << QStringLiteral("Instalação criada. Para gerar os arquivos de janeiro:\n"
                          "  virer-cli --instalacao %1 gerar --mes 01\n")
               .arg(o.pasta);
    return kSucesso;
}

}  // namespace virer::cli

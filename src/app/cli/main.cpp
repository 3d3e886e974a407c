#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

const char* const kAjuda =
    "Uso: virer-cli [--help] [--version] <comando> [opções]\n"
    "\n"
    "Gera os arquivos mensais do SAGRES (TCE-PB) a partir da base de dados ZORV.\n"
    "\n"
    "Opções gerais:\n"
    "  --help                 mostra esta ajuda\n"
    "  --version              mostra a versão do programa\n"
    "  --instalacao DIR       pasta da instalação (zorv.ini, LOG_ERROS.XML)\n";

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() < 2 || args.contains(QStringLiteral("--help"))) {
        out << QString::fromUtf8(kAjuda);
        return args.size() < 2 ? 2 : 0;
    }
    if (args.contains(QStringLiteral("--version"))) {
        out << "virer-cli\n";
        return 0;
    }
    QTextStream(stderr) << QStringLiteral("Comando desconhecido: ") << args.at(1) << '\n';
    return 2;
}

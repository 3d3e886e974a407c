#include "app/cli/Comandos.h"
#include "core/Configuracao.h"
#include "core/Utilidades.h"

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
    "  --instalacao DIR       pasta da instalação (zorv.ini, LOG_ERROS.XML);\n"
    "                         sem ela, $VIRER_INSTALACAO ou a pasta do programa\n"
    "\n"
    "Comandos:\n"
    "  gerar --mes MM [--saida DIR] [--unidade CODIGO] [--empresa N | --consolidado]\n"
    "        [--nome TEXTO] [--cpf NUMERO] [--ato TEXTO] [--sem-iniciais | --com-iniciais]\n"
    "        [--elenco | --sem-elenco] [--sem-fornecedor] [--validar]\n"
    "        gera os 44 arquivos do mês na pasta de saída e confere o resultado\n"
    "  conferir --saida DIR --unidade CODIGO --mes MM [--ano AAAA]\n"
    "        confere os 44 arquivos de um mês já gerados (larguras, números, datas, valores)\n"
    "  erros [--pdf ARQUIVO]\n"
    "        lista os erros da última geração (LOG_ERROS.XML), os textos inteiros;\n"
    "        com --pdf, grava o relatório de erros em PDF\n"
    "  anexo N --mes MM [--de DD/MM/AAAA --ate DD/MM/AAAA] [--empresa N] --pdf ARQUIVO\n"
    "        grava em PDF o anexo N (1 a 7) do mês ou do período, consolidado ou de uma entidade\n"
    "  demo DIR [--ano AAAA] [--escala N] [--vazio]\n"
    "        cria em DIR uma instalação de demonstração com um município fictício\n"
    "\n"
    "virer-cli <comando> --help explica as opções de cada comando.\n"
    "\n"
    "Saída: 0 sucesso ou nada a exportar, 1 arquivos gerados com erros,\n"
    "       2 geração recusada ou abandonada, 3 falha (base de dados, arquivos).\n"
    "Recusas e falhas saem em stderr; os resultados em stdout.\n";

}  // namespace

int main(int argc, char* argv[])
{
    const std::unique_ptr<QCoreApplication> app = virer::cli::criaAplicacao(argc, argv);
    // --instalacao DIR may come anywhere; it applies to every command.
    const QStringList args = virer::tiraOpcaoInstalacao(app->arguments());
    QTextStream out(stdout);
    if (args.size() < 2) {
        QTextStream(stderr) << QString::fromUtf8(kAjuda);
        return 2;
    }
    const QString comando = args.at(1);
    const QStringList resto = args.mid(2);
    if (comando == QLatin1String("--help")) {
        out << QString::fromUtf8(kAjuda);
        return 0;
    }
    if (comando == QLatin1String("--version")) {
        out << "virer-cli " << virer::GetBuildInfo() << '\n';
        return 0;
    }
    // Each command answers its own --help.
    if (comando == QLatin1String("gerar"))
        return virer::cli::comandoGerar(resto);
    if (comando == QLatin1String("conferir"))
        return virer::cli::comandoConferir(resto);
    if (comando == QLatin1String("demo"))
        return virer::cli::comandoDemo(resto);
    if (comando == QLatin1String("erros"))
        return virer::cli::comandoErros(resto);
    if (comando == QLatin1String("anexo"))
        return virer::cli::comandoAnexo(resto);
    QTextStream(stderr) << QStringLiteral("Comando desconhecido: ") << comando
                        << QStringLiteral(" (virer-cli --help lista os comandos)\n");
    return 2;
}

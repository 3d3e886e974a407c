#include "app/cli/Comandos.h"

#include "core/Configuracao.h"
#include "core/Mensagens.h"
#include "core/Tdm.h"
#include "export/LogErros.h"
#include "reports/Composicao.h"
#include "reports/Pintor.h"
#include "reports/RelatorioErros.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstring>

namespace virer::cli {

using namespace virer::relatorios;

std::unique_ptr<QCoreApplication> criaAplicacao(int& argc, char** argv)
{
    // The command is the first argument that is not "--instalacao DIR".
    const char* comando = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--instalacao") == 0) {
            ++i;
            continue;
        }
        comando = argv[i];
        break;
    }
    if (comando && std::strcmp(comando, "erros") == 0) {
        // Reports measure and draw their texts with the font system, which needs a GUI
        // application; the offscreen platform gives one without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

int comandoErros(const QStringList& args)
{
    QTextStream err(stderr);
    QString pdf;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--pdf") && i + 1 < args.size()) {
            pdf = args[++i];
        } else {
            err << QStringLiteral("Opção desconhecida ou sem valor: %1").arg(args[i]) << '\n';
            return kRecusada;
        }
    }
    if (pdf.isEmpty()) {
        err << QStringLiteral("Informe o arquivo do relatório: erros --pdf ARQUIVO") << '\n';
        return kRecusada;
    }

    const QString caminhoLog = QDir(pastaInstalacao()).filePath(QStringLiteral("LOG_ERROS.XML"));
    if (!QFileInfo::exists(caminhoLog)) {
        err << QStringLiteral("O log de erros \"%1\" não existe: nenhuma geração foi feita nesta instalação.")
                   .arg(QFileInfo(caminhoLog).absoluteFilePath())
            << '\n';
        return kFalha;
    }
    exporta::LogErros log;
    try {
        log = exporta::LogErros::carrega(caminhoLog);
    } catch (const std::exception& e) {
        err << QString::fromStdString(e.what()) << '\n';
        return kFalha;
    }

    // The header's lines come from the installation record; without the database the report
    // still lists the errors, with the header's lines empty.
    CabecalhoErros cabecalho;
    try {
        Tdm dm;
        const RegistroCliente cliente = dm.qrCliente();
        cabecalho = {cliente.CLNT1, cliente.ENDERE, cliente.CGC, cliente.MEXER};
    } catch (const ErroBaseNaoEncontrada&) {
        err << QStringLiteral("Aviso: sem a base de dados, o cabeçalho do relatório sai sem os dados da instalação.") << '\n';
    } catch (const std::exception& e) {
        err << QString::fromStdString(e.what()) << '\n'
            << QStringLiteral("Aviso: sem a base de dados, o cabeçalho do relatório sai sem os dados da instalação.") << '\n';
    }

    try {
        const ModeloPaginas modelo = compoeErros(log, cabecalho);
        salvaPdf(modelo, pdf);
        QTextStream(stdout) << QStringLiteral("Relatório de erros gravado em %1 (%2 erro(s), %3 página(s)).")
                                   .arg(QFileInfo(pdf).absoluteFilePath())
                                   .arg(log.registros().size())
                                   .arg(modelo.quantasPaginas())
                            << '\n';
    } catch (const ErroRelatorio& e) {
        err << QString::fromStdString(e.what()) << '\n';
        return kFalha;
    }
    return kSucesso;
}

}  // namespace virer::cli

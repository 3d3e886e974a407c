/*
 * Implements the `conferir` command and the printer of check results, which `comandoGerar` shares.
 * `comandoConferir` reads the options and checks the folder, the month and the year, in that
 * order. When --ano is not given, the year comes from the installation's configuration. The folder
 * gets a trailing slash before `confereArquivos` runs. `imprimeConferencia` then prints the result
 * and turns it into kSucesso or kComErros.
 */
#include "app/cli/Comandos.h"

#include "core/Configuracao.h"
#include "core/DiagnosticoConexao.h"
#include "export/Conferencia.h"
#include "export/ValidacaoFormulario.h"

#include <QDir>

#include <QTextStream>

namespace virer::cli {

using namespace virer::exporta;

// With `completa` false, only the problems and the final verdict are printed, because the per-file
// table loop stops on its first pass.
int imprimeConferencia(const ResultadoConferencia& r, QTextStream& out, bool completa)
{
    out << "\nConferência dos arquivos:\n";
    for (const ConferenciaArquivo& a : r.arquivos) {
        if (!completa)
            break;
        // Each row has the file name left-aligned in 54 characters and the line count
        // right-aligned in 9. A file that does not exist shows "-" in place of a count.
        out << qSetFieldWidth(54) << Qt::left << a.arquivo << qSetFieldWidth(0) << ' ' << qSetFieldWidth(9)
            << Qt::right << (a.existe ? QString::number(a.linhas) : QStringLiteral("-")) << qSetFieldWidth(0)
            << "  " << (a.problemas == 0 ? QStringLiteral("ok") : QStringLiteral("%1 problema(s)").arg(a.problemas))
            << '\n';
    }
    for (const ProblemaConferencia& p : r.problemas) {
        out << p.arquivo;
        // A line of 0 or less marks a problem with the whole file, so no line number is shown.
        if (p.linha > 0)
            out << ", linha " << p.linha;
        if (!p.campo.isEmpty())
            out << ", campo " << p.campo;
        out << ": " << p.mensagem() << '\n';
    }
    out << (r.ok() ? "Nenhum problema encontrado.\n" : "Foram encontrados problemas nos arquivos.\n");
    out.flush();
    // The exit code follows `r.ok()`: kSucesso when clean, kComErros otherwise.
    return r.ok() ? kSucesso : kComErros;
}

int comandoConferir(const QStringList& args)
{
    if (args.contains(QStringLiteral("--help"))) {
        QTextStream(stdout)
            << "Uso: virer-cli [--instalacao DIR] conferir --saida DIR --unidade CODIGO --mes MM [--ano AAAA]\n\n"
               "Confere os 44 arquivos de um mês já gerados: larguras, campos numéricos, datas, códigos\n"
               "das listas do tribunal, valores, caracteres e fins de linha. Cada problema numa linha diz o\n"
               "registro a corrigir (como o log de erros o nomeia) e onde corrigi-lo.\n\n"
               "  --saida DIR        pasta dos arquivos\n"
               "  --unidade CODIGO   código da Unidade Gestora, início do nome dos arquivos\n"
               "  --mes MM           mês de referência, 1 a 12 ou 01 a 12\n"
               "  --ano AAAA         exercício; padrão: o ano do zorv.ini\n\n"
               "Saída: 0 nenhum problema, 1 problemas encontrados, 2 uso incorreto.\n";
        return kSucesso;
    }
    QString pasta;
    QString unidade;
    QString mes;
    QString ano;
    // Every option takes a value, so any argument in last position is refused, even a known option
    // such as a trailing "--saida".
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i + 1 >= args.size()) {
            QTextStream(stderr) << "A opção " << a << " precisa de um valor.\n";
            return kRecusada;
        }
        if (a == QLatin1String("--saida"))
            pasta = args[++i];
        else if (a == QLatin1String("--unidade"))
            unidade = args[++i];
        else if (a == QLatin1String("--mes"))
            mes = args[++i];
        else if (a == QLatin1String("--ano"))
            ano = args[++i];
        else {
            QTextStream(stderr) << "Opção desconhecida: " << a << '\n';
            return kRecusada;
        }
    }
    // Each missing or wrong value said apart: a bare usage line does not tell which.
    auto recusa = [](const QString& texto) {
        QTextStream(stderr) << "Atenção: " << texto << '\n';
        return kRecusada;
    };
    // The unit code is not required here. An empty one is passed on as it is.
    if (pasta.isEmpty())
        return recusa(QStringLiteral("Informe a pasta dos arquivos (--saida DIR)."));
    if (mes.isEmpty())
        return recusa(QStringLiteral("Escolha o Mês de Referência ! (--mes MM)"));
    // `mesDeReferencia` accepts "1" to "12" or "01" to "12". Its normalized text becomes the
    // integer month further down.
    const std::optional<QString> mesValido = mesDeReferencia(mes);
    if (!mesValido)
        return recusa(QString(mensagemMesInvalido(mes)).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    if (ano.isEmpty()) {
        // The installation's exercise year, unless the installation file cannot give it.
        const ConfigZorv config = ConfigZorv::le();
        const std::optional<FalhaConexao> f = confereInstalacao(config);
        // The year is refused only when the installation check reports a fault and no year was
        // read. A fault alongside a readable year still uses that year.
        if (f && config.ano.trimmed().isEmpty())
            return recusa(QStringLiteral("O exercício não pôde ser lido de %1: %2.\nInforme-o com --ano AAAA.")
                              .arg(QDir::toNativeSeparators(f->caminho), f->causa));
        ano = config.ano.trimmed();
    }
    bool anoOk = false;
    const int y = ano.toInt(&anoOk);
    // Any integer from 1 to 9999 passes, so "24" is taken as year 24. "abcd" is refused.
    if (!anoOk || y < 1 || y > 9999)
        return recusa(QStringLiteral("O exercício (\"%1\") não é válido; informe quatro dígitos (--ano AAAA).").arg(ano));
    const int m = mesValido->toInt();
    // Gives the folder the same trailing-slash form as the output folder that `comandoGerar`
    // checks.
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    QTextStream out(stdout);
    return imprimeConferencia(confereArquivos(pasta, unidade, m, y), out);
}

}  // namespace virer::cli

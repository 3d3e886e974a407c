/*
 * Provides the `erros` command, the console table of error records and the factory that picks the
 * Qt application type. `criaAplicacao` finds the command word and creates an offscreen GUI
 * application for commands that draw reports. `comandoErros` loads LOG_ERROS.XML from the
 * installation folder. It then either prints the records with `imprimeErros` or writes the PDF
 * report with `gravaRelatorioPdf`. `imprimeErros` wraps each field with `quebra` into fixed-width
 * columns, so a record takes as many lines as its tallest cell. `comandoGerar` uses the same table
 * for the errors of a run.
 */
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
#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <exception>

namespace virer::cli {

using namespace virer::exporta;
using namespace virer::relatorios;

// `argc` is passed by reference because Qt's application constructors take it that way.
std::unique_ptr<QCoreApplication> criaAplicacao(int& argc, char** argv)
{
    // The command is the first argument that is not "--instalacao DIR".
    const char* comando = nullptr;
    // "--instalacao" and its value are skipped, so "virer-cli --instalacao X erros" finds "erros".
    // A trailing "--instalacao" ends the loop with no command, which gives a core application.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--instalacao") == 0) {
            ++i;
            continue;
        }
        comando = argv[i];
        break;
    }
    // Only `erros` and `anexo` get the GUI application, and `erros` gets it even when it just
    // prints text.
    if (comando && (std::strcmp(comando, "erros") == 0 || std::strcmp(comando, "anexo") == 0)) {
        // Reports measure and draw their texts with the font system, which needs a GUI
        // application; the offscreen platform gives one without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

namespace {

// The error report of the last run as a PDF: 0 with the report (or its "no data" page),
// 3 when the log cannot be read or the PDF cannot be written.
int gravaRelatorioPdf(const QString& pdf)
{
    QTextStream err(stderr);
    const QString caminhoLog = QDir(pastaInstalacao()).filePath(QStringLiteral("LOG_ERROS.XML"));
    // A missing log means no generation has run in this installation, which is reported as a
    // failure with exit code 3.
    if (!QFileInfo::exists(caminhoLog)) {
        err << QStringLiteral("O log de erros \"%1\" não existe: nenhuma geração foi feita nesta instalação.")
                   .arg(QFileInfo(caminhoLog).absoluteFilePath())
            << '\n';
        return kFalha;
    }
    LogErros log;
    try {
        log = LogErros::carrega(caminhoLog);
    } catch (const std::exception& e) {
        err << QString::fromStdString(e.what()) << '\n';
        return kFalha;
    }

    // The header's lines come from the installation record; without the database the report
    // still lists the errors, with the header's lines empty.
    CabecalhoErros cabecalho;
    // A database failure does not stop the report: `cabecalho` stays default-constructed and only
    // a warning is printed.
    try {
        Tdm dm;
        const RegistroCliente cliente = dm.qrCliente();
        // The fields go in the order CLNT1, ENDERE, CGC, MEXER, matching the aggregate
        // CabecalhoErros.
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

// `texto` in lines of at most `largura` characters, broken between words (a longer word is cut).
QStringList quebra(const QString& texto, int largura)
{
    QStringList linhas;
    QString atual;
    // `simplified` folds every run of whitespace, newlines included, into one space before the
    // split.
    for (QString palavra : texto.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word wider than the column is cut into pieces. With width 4, "ABCDEFGHIJ" emits "ABCD"
        // and "EFGH", and "IJ" goes on as an ordinary word.
        while (palavra.size() > largura) {
            if (!atual.isEmpty()) {
                linhas << atual;
                atual.clear();
            }
            linhas << palavra.left(largura);
            palavra = palavra.mid(largura);
        }
        if (atual.isEmpty())
            atual = palavra;
        else if (atual.size() + 1 + palavra.size() <= largura)
            atual += QLatin1Char(' ') + palavra;
        else {
            linhas << atual;
            atual = palavra;
        }
    }
    // Empty text still yields one empty line, so every cell has at least one line.
    if (!atual.isEmpty() || linhas.isEmpty())
        linhas << atual;
    return linhas;
}

}  // namespace

void imprimeErros(const std::vector<RegistroErro>& registros, QTextStream& out)
{
    struct Coluna {
        const char* titulo;
        int largura;
    };
    const Coluna colunas[] = {{"SEQ", 4}, {"TIPO", 24}, {"CHAVE", 16}, {"ERRO", 40}, {"SOLUÇÃO", 50}};
    // Every cell but the last is padded to its column width. Trailing spaces are then trimmed, so
    // lines do not end in blanks.
    auto linha = [&](const QStringList& celulas) {
        QString texto;
        for (int i = 0; i < celulas.size(); ++i) {
            if (i > 0)
                texto += QLatin1Char(' ');
            texto += i + 1 < celulas.size() ? celulas[i].leftJustified(colunas[i].largura) : celulas[i];
        }
        while (texto.endsWith(QLatin1Char(' ')))
            texto.chop(1);
        out << texto << '\n';
    };
    QStringList titulos;
    for (const Coluna& c : colunas)
        titulos << QString::fromUtf8(c.titulo);
    linha(titulos);
    for (const RegistroErro& e : registros) {
        const QStringList textos[] = {quebra(QString::number(e.seq), colunas[0].largura),
                                      quebra(e.tipo, colunas[1].largura), quebra(e.id, colunas[2].largura),
                                      quebra(e.erro, colunas[3].largura), quebra(e.solucao, colunas[4].largura)};
        // The record's height is the most lines among its five cells. `t.value(l)` gives an empty
        // string for shorter cells, which keeps the columns aligned.
        qsizetype altura = 0;
        for (const QStringList& t : textos)
            altura = std::max(altura, t.size());
        for (qsizetype l = 0; l < altura; ++l) {
            QStringList celulas;
            for (const QStringList& t : textos)
                celulas << t.value(l);
            linha(celulas);
        }
    }
    out.flush();
}

int comandoErros(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.contains(QStringLiteral("--help"))) {
        out << "Uso: virer-cli [--instalacao DIR] erros [--pdf ARQUIVO]\n\n"
               "Sem opções, lista os erros da última geração (LOG_ERROS.XML da pasta da instalação),\n"
               "os textos inteiros. Com --pdf, grava o relatório de erros em ARQUIVO.\n"
               "Saída: 0 nenhum erro ou relatório gravado, 1 há erros (lista), 2 uso incorreto,\n"
               "       3 registro ilegível ou PDF não gravado.\n";
        return kSucesso;
    }
    QString pdf;
    // --pdf with a value is the only accepted option, and anything else is refused.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--pdf") && i + 1 < args.size()) {
            pdf = args[++i];
        } else {
            err << QStringLiteral("Opção desconhecida ou sem valor: %1 (virer-cli erros --help)").arg(args[i]) << '\n';
            return kRecusada;
        }
    }
    if (!pdf.isEmpty())
        return gravaRelatorioPdf(pdf);

    const QString caminho = QDir(pastaInstalacao()).filePath(QStringLiteral("LOG_ERROS.XML"));
    LogErros log;
    try {
        log = LogErros::carrega(caminho);
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << '\n';
        return kFalha;
    }
    out << "Erros da última geração (" << QDir::toNativeSeparators(caminho) << "):\n\n";
    // An empty log exits 0, and a listed log exits kComErros, so a script can tell them apart.
    if (log.vazio()) {
        out << "Nenhum erro registrado.\n";
        return kSucesso;
    }
    imprimeErros(log.registros(), out);
    return kComErros;
}

}  // namespace virer::cli

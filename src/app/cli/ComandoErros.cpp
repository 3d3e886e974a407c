#include "app/cli/Comandos.h"

#include "core/Configuracao.h"
#include "export/LogErros.h"

#include <QDir>
#include <QTextStream>

#include <algorithm>
#include <exception>

namespace virer::cli {

using namespace virer::exporta;

namespace {

// `texto` in lines of at most `largura` characters, broken between words (a longer word is cut).
QStringList quebra(const QString& texto, int largura)
{
    QStringList linhas;
    QString atual;
    for (QString palavra : texto.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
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
        out << "Uso: virer-cli [--instalacao DIR] erros\n\n"
               "Lista os erros da última geração (LOG_ERROS.XML da pasta da instalação), os textos inteiros.\n"
               "Saída: 0 nenhum erro, 1 há erros, 2 uso incorreto, 3 registro ilegível.\n";
        return kSucesso;
    }
    if (!args.isEmpty()) {
        err << "Opção desconhecida: " << args.first() << " (virer-cli erros --help)\n";
        return kRecusada;
    }
    const QString caminho = QDir(pastaInstalacao()).filePath(QStringLiteral("LOG_ERROS.XML"));
    LogErros log;
    try {
        log = LogErros::carrega(caminho);
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << '\n';
        return kFalha;
    }
    out << "Erros da última geração (" << QDir::toNativeSeparators(caminho) << "):\n\n";
    if (log.vazio()) {
        out << "Nenhum erro registrado.\n";
        return kSucesso;
    }
    imprimeErros(log.registros(), out);
    return kComErros;
}

}  // namespace virer::cli

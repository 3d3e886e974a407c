#include "app/cli/Comandos.h"

#include "core/Configuracao.h"
#include "core/DiagnosticoConexao.h"
#include "core/Mensagens.h"
#include "core/Tdm.h"
#include "core/db/Sessao.h"
#include "core/ErroSistema.h"
#include "export/Conferencia.h"
#include "export/Geracao.h"
#include "export/ValidacaoFormulario.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace virer::cli {

using namespace virer::exporta;

namespace {

QTextStream& saida()
{
    static QTextStream out(stdout);
    return out;
}

// Refusals and failures go to stderr, results to stdout: a script can keep them apart.
QTextStream& erros()
{
    static QTextStream err(stderr);
    return err;
}

void imprime(QTextStream& onde, const QString& titulo, QString texto)
{
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    onde << titulo << ": " << texto << '\n';
    onde.flush();
}

const char* const kAjudaGerar =
    "Uso: virer-cli [--instalacao DIR] gerar --mes MM [opções]\n"
    "\n"
    "Gera os 44 arquivos do SAGRES do mês na pasta de saída, mostra uma linha por arquivo,\n"
    "os erros encontrados nos dados e confere os arquivos gravados. Sem uma opção, vale o que\n"
    "a janela \"Gerar Arquivos\" mostraria: o TCEPBPARAM.INI da instalação e as regras do mês.\n"
    "As opções valem só para esta geração; o TCEPBPARAM.INI só muda com --gravar.\n"
    "\n"
    "Opções:\n"
    "  --mes MM            mês de referência: 1 a 12 ou 01 a 12 (obrigatório)\n"
    "  --saida DIR         pasta onde os arquivos são gravados (criada quando não existe;\n"
    "                      relativa à pasta atual); padrão: CAMINHO do TCEPBPARAM.INI\n"
    "  --unidade CODIGO    código da Unidade Gestora no SAGRES, 6 dígitos (ex.: 201001),\n"
    "                      início do nome de cada arquivo; padrão: UNIDADE\n"
    "  --empresa N         só os dados da entidade contábil N (uma das entidades cadastradas)\n"
    "  --consolidado       os dados de todas as entidades juntos (o padrão)\n"
    "  --nome TEXTO        nome do secretário responsável; padrão: NOME, ou o do cadastro\n"
    "  --cpf NUMERO        CPF do secretário, 11 dígitos, com ou sem pontos e traço;\n"
    "                      padrão: CPF\n"
    "  --ato TEXTO         ato que nomeou o secretário, ex.: \"2 - Decreto\"; padrão: TIPO\n"
    "  --sem-iniciais      não gera os arquivos iniciais (orçamento, receita prevista,\n"
    "                      saldo inicial); o padrão fora de janeiro\n"
    "  --com-iniciais      gera os arquivos iniciais; o padrão em janeiro\n"
    "  --elenco            envia o elenco de contas contábeis; o padrão em janeiro\n"
    "  --sem-elenco        não envia o elenco de contas; o padrão fora de janeiro\n"
    "  --sem-fornecedor    não gera o arquivo de fornecedores\n"
    "  --validar           exporta apenas registros válidos (estornos e retenções)\n"
    "  --gravar            grava nome, CPF, ato, pasta de saída e unidade desta geração no\n"
    "                      TCEPBPARAM.INI, como a janela faz, quando a geração é aceita\n"
    "  --help              mostra esta ajuda\n"
    "\n"
    "Saída: 0 sucesso ou nada a exportar, 1 arquivos gerados com erros nos dados,\n"
    "       2 geração recusada, abandonada ou cancelada, 3 falha (base de dados, arquivos).\n"
    "Recusas e falhas saem em stderr; o resultado em stdout.\n";

struct Opcoes {
    QString mes;
    QString saida;
    QString unidade;
    QString empresa;
    bool consolidado = false;
    QString nome;
    QString cpf;
    QString ato;
    int iniciais = -1;   // -1: the month's default
    int elenco = -1;
    bool semFornecedor = false;
    bool validar = false;
    bool gravar = false;    // keep the form's values in the parameter file, as the window does
};

bool leOpcoes(const QStringList& args, Opcoes& o, QString& erro)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto valor = [&](QString& destino) {
            if (i + 1 >= args.size()) {
                erro = QStringLiteral("A opção %1 precisa de um valor.").arg(a);
                return false;
            }
            destino = args[++i];
            return true;
        };
        if (a == QLatin1String("--mes")) {
            if (!valor(o.mes))
                return false;
        } else if (a == QLatin1String("--saida")) {
            if (!valor(o.saida))
                return false;
        } else if (a == QLatin1String("--unidade")) {
            if (!valor(o.unidade))
                return false;
        } else if (a == QLatin1String("--empresa")) {
            if (!valor(o.empresa))
                return false;
        } else if (a == QLatin1String("--nome")) {
            if (!valor(o.nome))
                return false;
        } else if (a == QLatin1String("--cpf")) {
            if (!valor(o.cpf))
                return false;
        } else if (a == QLatin1String("--ato")) {
            if (!valor(o.ato))
                return false;
        } else if (a == QLatin1String("--consolidado")) {
            o.consolidado = true;
        } else if (a == QLatin1String("--sem-iniciais")) {
            o.iniciais = 0;
        } else if (a == QLatin1String("--com-iniciais")) {
            o.iniciais = 1;
        } else if (a == QLatin1String("--elenco")) {
            o.elenco = 1;
        } else if (a == QLatin1String("--sem-elenco")) {
            o.elenco = 0;
        } else if (a == QLatin1String("--sem-fornecedor")) {
            o.semFornecedor = true;
        } else if (a == QLatin1String("--validar")) {
            o.validar = true;
        } else if (a == QLatin1String("--gravar")) {
            o.gravar = true;
        } else {
            erro = QStringLiteral("Opção desconhecida: %1 (virer-cli gerar --help lista as opções)").arg(a);
            return false;
        }
    }
    if (o.consolidado && !o.empresa.isEmpty()) {
        erro = QStringLiteral("Use --empresa ou --consolidado, não os dois.");
        return false;
    }
    if (o.mes.isEmpty()) {
        erro = QStringLiteral("Escolha o Mês de Referência ! (--mes MM)");
        return false;
    }
    const std::optional<QString> mes = mesDeReferencia(o.mes);
    if (!mes) {
        erro = mensagemMesInvalido(o.mes);
        return false;
    }
    o.mes = *mes;
    return true;
}

// The output folder named on the command line: absolute (a relative one would mean another
// folder to a run started elsewhere, and the files are named by appending to it), created
// when missing. Empty `erro` when usable.
QString pastaDeSaida(const QString& pedida, QString& erro)
{
    const QString pasta = QDir::cleanPath(QDir(pedida).absolutePath());
    const QFileInfo info(pasta);
    if (info.exists() && !info.isDir()) {
        erro = QStringLiteral("A pasta de saída (%1) não é uma pasta: já existe um arquivo com esse nome.")
                   .arg(QDir::toNativeSeparators(pasta));
        return {};
    }
    if (!info.exists()) {
        errno = 0;
        if (!QDir().mkpath(pasta)) {
            const int numero = errno;
            erro = QStringLiteral("Não foi possível criar a pasta de saída %1: %2.")
                       .arg(QDir::toNativeSeparators(pasta),
                            numero ? motivoErroSistema(numero) : QStringLiteral("erro desconhecido do sistema"));
            return {};
        }
    }
    return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

// Ctrl-C or SIGTERM stops the run: the statement waiting on the database is interrupted (see
// Interruptor) and the run ends at once, its temporary files removed and the earlier files kept;
// a second one ends the program at once.
volatile std::sig_atomic_t pedidosDeParada = 0;

extern "C" void pedeParada(int sinal)
{
    if (pedidosDeParada > 0) {
        std::signal(sinal, SIG_DFL);
        std::raise(sinal);
    }
    pedidosDeParada = 1;
}

// A signal handler may only set a flag: this thread turns it into the interruption of whatever
// waits on the database, again and again until the run ends, so a statement that starts after
// the signal is stopped too.
class Interruptor {
public:
    Interruptor()
        : thread_([this] {
              while (!fim_.load()) {
                  if (pedidosDeParada > 0)
                      db::interrompeComandos();
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
          })
    {
    }
    ~Interruptor()
    {
        fim_ = true;
        thread_.join();
    }
    Interruptor(const Interruptor&) = delete;
    Interruptor& operator=(const Interruptor&) = delete;

private:
    std::atomic<bool> fim_{false};
    std::thread thread_;
};

// Prints each file's row as the status list shows it.
class ObservadorTerminal : public ObservadorGeracao {
public:
    bool pararSolicitado() override { return pedidosDeParada > 0; }

    void statusAtualizado(const LinhaStatus& l, bool nova) override
    {
        if (nova)
            return;
        QTextStream& out = saida();
        out << qSetFieldWidth(54) << Qt::left << l.arquivo << qSetFieldWidth(0) << ' '
            << qSetFieldWidth(9) << Qt::right << (l.linhas >= 0 ? QString::number(l.linhas) : QString())
            << qSetFieldWidth(0) << "  " << legendaStatus(l.icone) << '\n';
        out.flush();
    }

    // As "Gerar Arquivos": the form's values kept for the next time.
    // The command line keeps its options for this run only, unless asked to keep them.
    void execucaoAceita(const FormularioGeracao& f) override
    {
        if (grava)
            gravaFormulario(f);
    }
    bool grava = false;
};

}  // namespace

int comandoGerar(const QStringList& args)
{
    if (args.contains(QStringLiteral("--help"))) {
        saida() << QString::fromUtf8(kAjudaGerar);
        saida().flush();
        return kSucesso;
    }
    Opcoes o;
    QString erro;
    if (!leOpcoes(args, o, erro)) {
        imprime(erros(), QStringLiteral("Atenção"), erro);
        return kRecusada;
    }
    auto recusa = [](const QString& texto) {
        imprime(erros(), QStringLiteral("Atenção"), texto);
        return kRecusada;
    };

    Tdm dm;
    QString mexer;
    QString secn;
    QString primeiraEmpresa;
    try {
        dm.Conexao();
        const RegistroCliente cliente = dm.qrCliente();
        mexer = cliente.MEXER.trimmed();
        secn = cliente.SECN.trimmed();
        // The window starts consolidated; the entity field still needs a value, the first entity.
        const std::vector<Entidade> entidades = dm.CdsEntidade();
        if (!entidades.empty())
            primeiraEmpresa = QString::number(entidades.front().EMPRESA);
        dm.ConversoesIniciais();
    } catch (const ErroBaseNaoEncontrada&) {
        return kFalha;  // the box was shown by the data module
    } catch (const db::ErroBanco& e) {
        mostraMensagem(explicaErroBanco(e, {}), QStringLiteral("Erro na Base de Dados"), Icone::Erro);
        return kFalha;
    } catch (const ErroConfiguracao& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
        return kFalha;
    }

    FormularioGeracao f;
    try {
        f = formularioAoMostrar(secn);
    } catch (const ErroConfiguracao& e) {
        // A parameter file that is there but cannot be read: its values are unknown, not empty.
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
        return kFalha;
    }
    escolheMes(f, o.mes);
    if (!o.saida.isEmpty()) {
        f.edCaminho = pastaDeSaida(o.saida, erro);
        if (!erro.isEmpty())
            return recusa(erro);
    }
    if (!o.unidade.isEmpty())
        f.edUnidade = o.unidade;
    if (!o.nome.isEmpty())
        f.edNome = o.nome;
    if (!o.cpf.isEmpty())
        f.edCPF = o.cpf;
    if (!o.ato.isEmpty())
        f.cbAto = o.ato;
    if (!o.empresa.isEmpty()) {
        f.edEmpresa = o.empresa;
        f.chConsolidado = false;
    } else {
        f.edEmpresa = primeiraEmpresa;
        f.chConsolidado = true;
    }
    if (o.iniciais >= 0)
        f.chINICIAL = o.iniciais == 0;
    if (o.elenco >= 0)
        f.chElenco = o.elenco == 1;
    f.chFORNECEDOR = o.semFornecedor;
    f.chValidar = o.validar;

    // What this run uses, so that a copied installation still pointing at the original's
    // database or folder shows it.
    QTextStream& out = saida();
    out << "Base de dados: " << QDir::toNativeSeparators(nomeDaBase(dm.Conexao().opcoes())) << '\n'
        << "Pasta de saída: " << QDir::toNativeSeparators(f.edCaminho) << "\n\n";
    out.flush();

    ObservadorTerminal observador;
    observador.grava = o.gravar;
    // Installed after connecting: the embedded engine sets handlers of its own when it starts.
    std::signal(SIGINT, pedeParada);
    std::signal(SIGTERM, pedeParada);
    Geracao geracao(dm.Conexao(), mexer, pastaInstalacao(), observador);
    // The end message is printed after the tables, as the window shows it last; so would be
    // any other box raised on the way.
    QList<Mensagem> fim;
    ResultadoGeracao r;
    {
        CanalTemporario canal([&](const Mensagem& m) {
            fim.push_back(m);
            return m.pergunta ? Resposta::Sim : Resposta::Ok;
        });
        Interruptor interruptor;
        r = geracao.executa(f);
    }
    if (!r.mensagem.isEmpty())
        fim.push_back(r.caixa());

    if (!geracao.log().vazio()) {
        out << '\n';
        imprimeErros(geracao.log().registros(), out);
    }
    const bool resultado = r.fim == FimGeracao::Sucesso || r.fim == FimGeracao::ComErros || r.fim == FimGeracao::NadaExportado;
    for (const Mensagem& m : fim) {
        if (r.fim == FimGeracao::ComErros && m.texto == r.mensagem) {
            // The window's "Clique em Visualizar Erros..." means nothing here: where the log is instead.
            out << '\n' << m.titulo << ": Arquivos Gerados Com Erro!\n"
                << "Os erros estão em " << QDir::toNativeSeparators(geracao.caminhoLog()) << "; para listá-los: "
                << "virer-cli --instalacao " << QDir::toNativeSeparators(pastaInstalacao()) << " erros\n";
            continue;
        }
        if (resultado)
            out << '\n';
        imprime(resultado ? out : erros(), m.titulo, m.texto);
    }
    for (const Mensagem& m : r.avisos)
        imprime(erros(), m.titulo, m.texto);

    // A stop (or a failure) leaves the files after it as an earlier run wrote them, if any.
    if (r.fim == FimGeracao::Cancelada || r.fim == FimGeracao::Falha) {
        const QString prefixo = f.edUnidade + o.mes + mexer;
        QStringList faltam;
        for (const DefinicaoArquivo& d : tabelaArquivos()) {
            const QString nome = prefixo + d.nome;
            if (std::none_of(r.status.begin(), r.status.end(), [&](const LinhaStatus& l) { return l.arquivo == nome; }))
                faltam << nome;
        }
        if (!faltam.isEmpty())
            erros() << "\nArquivos não gerados nesta execução (os que estiverem na pasta são de uma geração anterior):\n  "
                    << faltam.join(QStringLiteral("\n  ")) << '\n';
        erros().flush();
    }

    // The same self-check as `conferir`, on what this run wrote.
    if (resultado) {
        const ResultadoConferencia c = confereArquivos(f.edCaminho, f.edUnidade, o.mes.toInt(), mexer.toInt());
        if (imprimeConferencia(c, out, false) != kSucesso && r.fim != FimGeracao::ComErros)
            return kComErros;
    }
    out.flush();
    switch (r.fim) {
    case FimGeracao::Sucesso:
    case FimGeracao::NadaExportado:
        return kSucesso;
    case FimGeracao::ComErros:
        return kComErros;
    case FimGeracao::Recusada:
    case FimGeracao::Cancelada:
    case FimGeracao::Abandonada:
        return kRecusada;
    case FimGeracao::Falha:
        break;
    }
    return kFalha;
}

}  // namespace virer::cli

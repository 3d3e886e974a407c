#include "app/cli/Comandos.h"

#include "core/Configuracao.h"
#include "core/Mensagens.h"
#include "core/Tdm.h"
#include "core/db/Sessao.h"
#include "export/Conferencia.h"
#include "export/Geracao.h"

#include <QDir>
#include <csignal>
#include <QTextStream>

namespace virer::cli {

using namespace virer::exporta;

namespace {

QTextStream& saida()
{
    static QTextStream out(stdout);
    return out;
}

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
        } else {
            erro = QStringLiteral("Opção desconhecida: %1").arg(a);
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
    if (o.mes.size() == 1)
        o.mes.prepend(QLatin1Char('0'));
    return true;
}

// Ctrl-C or SIGTERM asks the run to stop at the next file boundary, as the window's "Cancelar";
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
    void execucaoAceita(const FormularioGeracao& f) override { gravaFormulario(f); }
};

QString textoFixo(const QString& t, int largura)
{
    return t.leftJustified(largura, QLatin1Char(' '), true);
}

}  // namespace

int comandoGerar(const QStringList& args)
{
    Opcoes o;
    QString erro;
    if (!leOpcoes(args, o, erro)) {
        QTextStream(stderr) << erro << '\n';
        return kRecusada;
    }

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
        mostraMensagem(e.texto(), QStringLiteral("Erro na Base de Dados"), Icone::Erro);
        return kFalha;
    } catch (const ErroConfiguracao& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
        return kFalha;
    }

    FormularioGeracao f = formularioAoMostrar(secn);
    escolheMes(f, o.mes);
    if (!o.saida.isEmpty()) {
        // A folder named on the command line is created when missing; the run itself never creates one.
        QDir().mkpath(o.saida);
        f.edCaminho = o.saida;
        if (!f.edCaminho.endsWith(QLatin1Char('/')))
            f.edCaminho += QLatin1Char('/');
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

    ObservadorTerminal observador;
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
        r = geracao.executa(f);
    }
    if (!r.mensagem.isEmpty())
        fim.push_back(r.caixa());

    QTextStream& out = saida();
    if (!geracao.log().vazio()) {
        out << '\n' << textoFixo(QStringLiteral("SEQ"), 4) << ' ' << textoFixo(QStringLiteral("TIPO"), 30) << ' '
            << textoFixo(QStringLiteral("CHAVE"), 20) << ' ' << textoFixo(QStringLiteral("ERRO"), 50) << ' '
            << QStringLiteral("SOLUÇÃO") << '\n';
        for (const RegistroErro& e : geracao.log().registros())
            out << textoFixo(QString::number(e.seq), 4) << ' ' << textoFixo(e.tipo, 30) << ' '
                << textoFixo(e.id, 20) << ' ' << textoFixo(e.erro, 50) << ' ' << e.corrigir() << '\n';
    }
    for (const Mensagem& m : fim) {
        QString t = m.texto;
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        out << '\n' << m.titulo << ": " << t << '\n';
    }

    // The same self-check as `conferir`, on what this run wrote.
    if (r.fim == FimGeracao::Sucesso || r.fim == FimGeracao::ComErros || r.fim == FimGeracao::NadaExportado) {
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

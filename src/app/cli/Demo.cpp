// The demonstration installation.
//
// A local installation (no database server) of the suite for one exercise year, holding a
// synthetic municipality, São José do Virer, with four entities (city hall 201001, chamber
// 201002, health fund 201003, social assistance fund 201004). The data covers every month of
// the year so that each of the 44 court files has lines in at least one month: January sends
// the registers (budget, units, programmes, actions, appropriations, chart, bank accounts,
// revenue forecast, opening balances); some units, programmes and actions are registered in
// April and June; decrees, commitments, liquidations, payments, revenue, transfers, the
// diary and the works, procurements and contracts move every month.
//
// Rows that the court's checks report on purpose, so that the error log has something to
// show (none of them stops the run: every revenue and extra-budgetary ficha that the
// relationship files check has its court code):
//  - programme 0010 has no name ("DENOMINACAO DO PROGRAMA INVALIDO", January);
//  - the chart account 311199 of entity 1 is titled "CX" ("TITULO DA CONTA CONTABIL INVALIDO",
//    January);
//  - the bank account 7771-0 is titled "BB" ("TITULO DA CONTA INVALIDO", January);
//  - supplier 7, João Batista de Souza, has his CPF without punctuation, 11 characters
//    ("CPF/CNPJ DO FORNECEDOR INVALIDO");
//  - supplier 13 has no name ("NOME DO FORNECEDOR INVALIDO");
//  - supplier 19, Mercadinho São João, has no CPF/CNPJ ("CPF/CNPJ DO CREDOR INVALIDO" in the
//    commitments, and the supplier check);
//    the three take part in the purchases like any other supplier, and each has at least one
//    commitment by May, so the supplier file reports them from then on at the latest;
//  - the source 005/002 (a federal agreement) has no court code yet, so payments of the
//    paving project on it are reported ("RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO
//    PREENCHIDOS").
// Besides, every fourth decree names no law (the budget law of PARAMORC stands in), the
// chamber's transfer fichas have no court code (the relationship files leave them out), the
// guarantees ficha is not sent (EXP_TCE "N"), the extra-budgetary unit (power 99) has no
// court code, and the fees refunded in November make that month's revenue negative.

#include "app/cli/Demo.h"

#include "core/Configuracao.h"
#include "core/Ini.h"
#include "export/ListaCodigos.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace virer::demo {

namespace {

QString variavelOu(const char* nome, const char* padrao)
{
    const QString v = qEnvironmentVariable(nome).trimmed();
    return v.isEmpty() ? QString::fromLatin1(padrao) : v;
}

// Folders created by this run, removed again when it fails.
class PastasNovas {
public:
    ~PastasNovas()
    {
        if (!concluido_)
            for (auto it = pastas_.rbegin(); it != pastas_.rend(); ++it)
                QDir(*it).removeRecursively();
    }
    void cria(const QString& pasta)
    {
        if (QFileInfo::exists(pasta))
            return;
        if (!QDir().mkpath(pasta))
            throw std::runtime_error(("Não é possível criar o diretório: " + pasta).toStdString());
        pastas_.push_back(pasta);
    }
    void concluido() { concluido_ = true; }

private:
    std::vector<QString> pastas_;
    bool concluido_ = false;
};

// The whole section in one write: a file of the installation is either there whole or not.
void grava(const ArquivoIni& ini, const QString& secao, const SecaoIni::Pares& valores)
{
    QString motivo;
    if (!ini.grava(secao, valores, &motivo))
        throw ErroConfiguracao(motivo);
}

// The court's code lists in the tables folder: the defaults of sources, extra revenue and
// extra expense, and the budget revenue list made of the codes this municipality uses.
void criaListas(const Contexto* ctx, const QString& tabdef)
{
    using virer::exporta::ListaCodigos;
    ListaCodigos::carregaOuCriaPadrao(tabdef, QStringLiteral("01"));
    ListaCodigos::carregaOuCriaPadrao(tabdef, QStringLiteral("09"));
    ListaCodigos::carregaOuCriaPadrao(tabdef, QStringLiteral("10"));
    if (!ctx || ctx->receitas.empty())
        return;
    ListaCodigos receitas;
    for (const FichaReceita& r : ctx->receitas) {
        if (r.extra)
            continue;
        QString codigo = r.codre.left(10);
        codigo.remove(QLatin1Char('.'));
        codigo = codigo.left(8);
        if (!receitas.contem(codigo))
            receitas.acrescenta({codigo, r.nome});
    }
    receitas.salva(tabdef, QStringLiteral("11"));
}

}  // namespace

void criaInstalacaoDemo(const OpcoesDemo& opcoes, QTextStream& saida)
{
    QElapsedTimer relogio;
    relogio.start();
    const QString ano = QString::number(opcoes.ano);
    const QString pasta = QDir::cleanPath(opcoes.pasta);
    const QString pastaAno = pasta + QStringLiteral("/ARQ") + ano;
    const QString base = pastaAno + QStringLiteral("/ZORV") + ano + QStringLiteral(".FDB");
    const QString tabdef = pasta + QStringLiteral("/TABDEF");
    const QString sagres = pasta + QStringLiteral("/SAGRES");
    if (QFileInfo::exists(base))
        throw std::invalid_argument(("A base de dados " + base + " já existe.").toStdString());

    PastasNovas pastas;
    pastas.cria(pasta);
    pastas.cria(pastaAno);
    pastas.cria(tabdef);
    pastas.cria(sagres);

    db::OpcoesConexao conexao;
    conexao.caminho = base;
    conexao.usuario = variavelOu("VIRER_USUARIO", kUsuarioPadrao);
    conexao.senha = variavelOu("VIRER_SENHA", kSenhaPadrao);
    std::unique_ptr<Contexto> ctx;
    try {
        std::unique_ptr<db::Sessao> sessao = db::Sessao::criaBase(conexao);
        sessao->executaScript(esquemaBase());
        sessao->commit();
        saida << QStringLiteral("Base de dados criada: %1\n").arg(base);
        saida.flush();

        ctx = std::make_unique<Contexto>(*sessao, opcoes, saida);
        ctx->preparaTesouraria();
        criaInstalacao(*ctx);
        if (!opcoes.vazio) {
            criaPlanejamento(*ctx);
            criaContas(*ctx);
            criaFornecedores(*ctx);
            criaLicitacoes(*ctx);
            criaReceita(*ctx);
            criaDespesa(*ctx);
            criaRestos(*ctx);
            criaTesouraria(*ctx);
            criaPatrimonio(*ctx);
        }
        sessao->commit();
        criaListas(ctx.get(), tabdef);
        const qint64 linhas = ctx->totalLinhas();
        ctx.reset();
        sessao.reset();
        saida << QStringLiteral("Total: %1 linhas\n").arg(linhas);
    } catch (...) {
        ctx.reset();
        QFile::remove(base);
        throw;
    }

    const ArquivoIni parametros(pastaAno + QStringLiteral("/TCEPBPARAM.INI"));
    const QString secao = QStringLiteral("PCEPB");
    grava(parametros, secao,
          {{QStringLiteral("ENTE_TRANS"), QStringLiteral("201001")},
           {QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("3236")},
           {QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("3236")},
           {QStringLiteral("LICITACAO"), QStringLiteral("1")},
           {QStringLiteral("NOME"), QStringLiteral("Maria José da Conceição")},
           {QStringLiteral("CPF"), QStringLiteral("12345678909")},
           {QStringLiteral("TIPO"), QStringLiteral("2 - Decreto")},
           {QStringLiteral("CAMINHO"), sagres + QLatin1Char('/')},
           {QStringLiteral("UNIDADE"), QStringLiteral("201001")}});

    // Written last: an installation exists only once everything else is in place.
    const ArquivoIni zorv(pasta + QStringLiteral("/zorv.ini"));
    grava(zorv, QStringLiteral("ZORV"),
          {{QStringLiteral("Ano"), ano},
           {QStringLiteral("Servidor"), QString()},
           {QStringLiteral("Caminho_Base_Dados"), pasta + QLatin1Char('/')},
           {QStringLiteral("Diretorio_Servidor"), pasta + QLatin1Char('/')}});
    pastas.concluido();
    saida << QStringLiteral("Tempo total: %1 s\n").arg(double(relogio.elapsed()) / 1000.0, 0, 'f', 1);
}

}  // namespace virer::demo

#include "core/db/Conexao.h"

#include <QFile>

#include <algorithm>

namespace virer::db::detail {

using namespace Firebird;

namespace {

// Read committed, record version, wait on locks; commits end the transaction.
const unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                              isc_tpb_wait};
// The same without waiting: a save meets a row another copy of the program is writing.
const unsigned char kTpbSemEspera[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                       isc_tpb_rec_version, isc_tpb_nowait};

class Xpb {
public:
    Xpb(const Cliente& c, Status& st) : st_(st), xpb_(c.util->getXpbBuilder(st(), IXpbBuilder::DPB, nullptr, 0))
    {
        st_.verifica();
    }
    ~Xpb() { xpb_->dispose(); }
    Xpb(const Xpb&) = delete;
    Xpb& operator=(const Xpb&) = delete;

    void texto(unsigned char tag, const QByteArray& valor)
    {
        xpb_->insertBytes(st_(), tag, valor.constData(), static_cast<unsigned>(valor.size()));
        st_.verifica();
    }
    void inteiro(unsigned char tag, int valor)
    {
        xpb_->insertInt(st_(), tag, valor);
        st_.verifica();
    }
    const unsigned char* dados() { return xpb_->getBuffer(st_()); }
    unsigned tamanho() { return xpb_->getBufferLength(st_()); }

private:
    Status& st_;
    IXpbBuilder* xpb_;
};

}  // namespace

QByteArray textoDeConexao(const OpcoesConexao& opcoes)
{
    if (opcoes.servidor.trimmed().isEmpty())
        return QFile::encodeName(opcoes.caminho);
    return (opcoes.servidor.trimmed() + QLatin1Char(':') + opcoes.caminho).toUtf8();
}

Conexao::Conexao(const OpcoesConexao& opcoes, bool criaBase)
    : cliente_(detail::cliente(opcoes.bibliotecaCliente)), status_(cliente_), opcoes_(opcoes)
{
    const bool embutido = opcoes.servidor.trimmed().isEmpty();
    if (embutido && !recusaDaPastaDeTravas().isEmpty())
        throw ErroBanco(recusaDaPastaDeTravas());
    Xpb dpb(cliente_, status_);
    dpb.texto(isc_dpb_user_name, opcoes.usuario.toUtf8());
    dpb.texto(isc_dpb_password, opcoes.senha.toUtf8());
    if (!opcoes.papel.isEmpty())
        dpb.texto(isc_dpb_sql_role_name, opcoes.papel.toUtf8());
    dpb.inteiro(isc_dpb_sql_dialect, 3);
    if (opcoes.tempoLimiteSegundos > 0)
        dpb.inteiro(isc_dpb_connect_timeout, opcoes.tempoLimiteSegundos);
    // The file is opened in this process; no server is asked, whatever firebird.conf lists.
    // The engine's default page cache (2048 pages) is too small for a year's database: files
    // generated side by side on two attachments then evict each other's pages and re-read them
    // (January over two attachments took three times the sequential run).
    if (embutido)
        dpb.texto(isc_dpb_config, QByteArrayLiteral("Providers=Engine12\nDefaultDbCachePages=8192"));
    if (criaBase) {
        dpb.inteiro(isc_dpb_page_size, 8192);
        // New databases are test and demonstration databases: no fsync on every commit.
        dpb.inteiro(isc_dpb_force_write, 0);
    }

    Ref<IProvider> provedor(cliente_.mestre->getDispatcher());
    const QByteArray alvo = textoDeConexao(opcoes);
    if (criaBase)
        anexo_.reset(provedor->createDatabase(status_(), alvo.constData(), dpb.tamanho(), dpb.dados()));
    else
        anexo_.reset(provedor->attachDatabase(status_(), alvo.constData(), dpb.tamanho(), dpb.dados()));
    if (status_.falhou()) {
        // The server's text alone ("connection rejected by remote interface") does not say which database.
        const ErroBanco e = status_.erro();
        throw ErroBanco(QStringLiteral("Não foi possível %1 o banco de dados %2\n")
                                .arg(criaBase ? QStringLiteral("criar") : QStringLiteral("abrir"),
                                     QString::fromUtf8(alvo)) +
                            e.texto(),
                        e.sqlcode(), e.gdscode());
    }
    status_.limiteSegundos = opcoes.tempoLimiteComandoSegundos;
    registraNaVigia(this);
    vigiada_ = true;
}

Conexao::~Conexao()
{
    fecha();
}

namespace {

ErroBanco erroDeConexaoPerdida()
{
    return ErroBanco(QStringLiteral("A conexão com o banco de dados foi perdida; abra-a de novo."), 0,
                     isc_lost_db_connection);
}

}  // namespace

IAttachment* Conexao::anexo()
{
    if (!anexo_)
        throw ErroBanco(QStringLiteral("A conexão com o banco de dados está fechada."));
    if (status_.perdida())
        throw erroDeConexaoPerdida();
    return anexo_.get();
}

// Once the connection is lost no more work is sent: the transaction is dropped and every later
// call reports the loss at once.
bool Conexao::largaSePerdida() noexcept
{
    if (!status_.perdida())
        return false;
    if (transacao_) {
        avisaFimDaTransacao();
        transacao_.reset();
    }
    return true;
}

ITransaction* Conexao::transacao(bool semEspera)
{
    if (largaSePerdida())
        throw erroDeConexaoPerdida();
    if (!transacao_) {
        IAttachment* a = anexo();
        Espera espera(*this);
        transacao_.reset(semEspera ? a->startTransaction(status_(), sizeof kTpbSemEspera, kTpbSemEspera)
                                   : a->startTransaction(status_(), sizeof kTpb, kTpb));
        status_.verifica();
        iniciada_ = false;
    }
    return transacao_.get();
}

void Conexao::avisaFimDaTransacao() noexcept
{
    for (UsuarioConexao* u : std::vector<UsuarioConexao*>(usuarios_))
        u->fimDaTransacao();
}

void Conexao::commit()
{
    if (!transacao_)
        return;
    if (largaSePerdida())
        throw erroDeConexaoPerdida();
    // The transaction ends: a cursor still open loses its rows and says so at its next fetch.
    avisaFimDaTransacao();
    Espera espera(*this);
    transacao_->commit(status_());
    if (!status_.falhou()) {
        (void)transacao_.release();  // a successful commit releases the interface
        return;
    }
    desfazDepoisDeFalha();
}

void Conexao::commitRetendo()
{
    if (!transacao_)
        return;
    if (largaSePerdida())
        throw erroDeConexaoPerdida();
    Espera espera(*this);
    transacao_->commitRetaining(status_());
    if (!status_.falhou())
        return;
    desfazDepoisDeFalha();
}

// A failed commit leaves the transaction alive: roll it back so the session can go on.
void Conexao::desfazDepoisDeFalha()
{
    ErroBanco erro = status_.erro();
    try {
        rollback();
    } catch (const ErroBanco&) {
    }
    throw erro;
}

void Conexao::inicia(bool semEspera)
{
    if (transacao_)
        throw ErroBanco(QStringLiteral("Já existe uma transação aberta nesta sessão: conclua-a antes de iniciar outra."));
    (void)transacao(semEspera);
    iniciada_ = true;
}

void Conexao::rollback()
{
    if (!transacao_)
        return;
    if (largaSePerdida())
        throw erroDeConexaoPerdida();
    avisaFimDaTransacao();
    Espera espera(*this);
    transacao_->rollback(status_());
    if (!status_.falhou()) {
        (void)transacao_.release();
        return;
    }
    // Typically a lost connection: drop the handle so the next statement reports it afresh.
    ErroBanco erro = status_.erro();
    transacao_.reset();
    throw erro;
}

void Conexao::desregistra(UsuarioConexao* u) noexcept
{
    usuarios_.erase(std::remove(usuarios_.begin(), usuarios_.end(), u), usuarios_.end());
}

void Conexao::fecha() noexcept
{
    if (vigiada_) {
        desregistraDaVigia(this);
        vigiada_ = false;
    }
    const std::vector<UsuarioConexao*> usuarios = std::move(usuarios_);
    usuarios_.clear();
    for (UsuarioConexao* u : usuarios)
        u->fimDaConexao();
    if (status_.perdida()) {  // no rollback or detach sent on a lost connection
        transacao_.reset();
        anexo_.reset();
        return;
    }
    if (transacao_) {
        transacao_->rollback(status_());
        if (!status_.falhou())
            (void)transacao_.release();
        transacao_.reset();
    }
    if (anexo_) {
        anexo_->detach(status_());
        if (!status_.falhou())
            (void)anexo_.release();  // a successful detach releases the interface
        anexo_.reset();
    }
}

}  // namespace virer::db::detail

/*
 * Gives a file generator its view of a generation run: the Impl holds the run (exec), the file's
 * definition, the session and the output, and Arquivo forwards queries, rows and errors to them.
 * proxima and conta count the rows read, mark that data exists and report progress. erro marks the
 * file as having wrong data. When adiado is set, counts and errors go to that ArquivoAdiado
 * instead of the run. partilhadoBruto lets several files read a value once and share it.
 */
#include "export/Arquivo.h"

#include "export/ExecucaoGeracao.h"
#include "export/Primitivas.h"

namespace virer::exporta {

namespace {
constexpr qint64 kPassoProgresso = 512;  // rows between progress reports
}

QString codigoStatus(StatusArquivo status)
{
    // The status as its enum's numeric value.
    return QString::number(static_cast<int>(status));
}

QString ContextoGeracao::filtroEmpresa(const QString& alias) const
{
    // A consolidated run covers every company, so no filter is added.
    if (opcoes.consolidado)
        return {};
    // Alias "n" and empresa 3 give " AND n.EMPRESA = 3", and an empty alias leaves the column
    // unqualified; the leading AND means it is appended to an existing condition.
    return QStringLiteral(" AND ") + (alias.isEmpty() ? QString() : alias + QLatin1Char('.'))
        + QStringLiteral("EMPRESA = ") + QString::number(empresa);
}

AbandonoGeracao::AbandonoGeracao(const QString& texto, const QString& titulo, Icone icone)
    : ErroComMensagem(Mensagem{texto, titulo, icone})
{
}

Arquivo::Arquivo(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Arquivo::~Arquivo() = default;

const ContextoGeracao& Arquivo::ctx() const { return impl_->exec->ctx; }
db::Sessao& Arquivo::sessao() const { return *impl_->sessao; }
int Arquivo::numero() const { return impl_->def->numero; }
const Layout& Arquivo::layout() const { return impl_->def->layout; }
qint64 Arquivo::linhasEscritas() const { return impl_->saida->linhas(); }
void Arquivo::defineStatus(StatusArquivo status) { impl_->status = status; }
StatusArquivo Arquivo::status() const { return impl_->status; }

db::Consulta Arquivo::prepara(const QString& sql) const
{
    return impl_->sessao->prepara(sql);
}

bool Arquivo::proxima(db::Consulta& consulta)
{
    return conta(consulta.proxima());
}

bool Arquivo::conta(bool ha)
{
    ArquivoAdiado* adiado = impl_->adiado;
    if (!ha) {
        // The first query that comes back empty before any row was read marks the file
        // SemInformacao; once consultou is set, later empty queries leave the status alone.
        if (!impl_->consultou && impl_->lidas == 0)
            impl_->status = StatusArquivo::SemInformacao;
        impl_->consultou = true;
        // A file that isn't deferred reports its end as lidas of lidas; a deferred one reports
        // nothing here.
        if (!adiado)
            impl_->exec->observador.progressoArquivo(impl_->lidas, impl_->lidas);
        return false;
    }
    // Only the first row sets the data flag, of the deferred file or of the run.
    if (impl_->lidas == 0)
        (adiado ? adiado->dados : impl_->exec->dados) = true;
    ++impl_->lidas;
    // Progress goes out at every 512th row (512, 1024, ...), not on each row; a deferred file only
    // stores the count in its atomic.
    if (impl_->lidas % kPassoProgresso == 0) {
        if (adiado)
            adiado->lendo.store(impl_->lidas, std::memory_order_relaxed);
        else
            impl_->exec->observador.progressoArquivo(impl_->lidas, 0);
    }
    return true;
}

// usos is how many calls will ask for this chave. The first call creates the entry, and the last
// one erases it after taking its copy.
std::shared_ptr<const void> Arquivo::partilhadoBruto(int chave, int usos,
                                                     const std::function<std::shared_ptr<const void>()>& le)
{
    Geracao::Execucao& exec = *impl_->exec;
    std::shared_ptr<Geracao::Execucao::Partilha> p;
    {
        // The map lock is held only to find or create the entry, so reading one key doesn't block
        // the others.
        std::lock_guard<std::mutex> trava(exec.mutexPartilhas);
        std::shared_ptr<Geracao::Execucao::Partilha>& lugar = exec.partilhas[chave];
        if (!lugar) {
            lugar = std::make_shared<Geracao::Execucao::Partilha>();
            lugar->restantes = usos;
        }
        p = lugar;
    }
    // Held while the first file reads: the other, on another attachment, waits here.
    std::lock_guard<std::mutex> trava(p->mutex);
    // Only the first caller runs le. A failure is stored and rethrown to every later caller
    // instead of being retried.
    if (!p->lido) {
        try {
            p->valor = le();
        } catch (...) {
            p->falha = std::current_exception();
        }
        p->lido = true;
    }
    std::shared_ptr<const void> valor = p->valor;
    const std::exception_ptr falha = p->falha;
    // With usos 2, the first caller leaves restantes at 1 and the second brings it to 0, which
    // releases the shared value and the map entry; each caller still returns its own copy.
    if (--p->restantes <= 0) {
        p->valor.reset();  // the last user's copy keeps it alive while it writes
        std::lock_guard<std::mutex> travaPartilhas(exec.mutexPartilhas);
        exec.partilhas.erase(chave);
    }
    if (falha)
        std::rethrow_exception(falha);
    return valor;
}

void Arquivo::erro(const QString& tipo, const QString& id, const QString& erro, const QString& solucao)
{
    // The file's own number serves as the sequence.
    this->erro(numero(), tipo, id, erro, solucao);
}

void Arquivo::erro(int seq, const QString& tipo, const QString& id, const QString& erro, const QString& solucao)
{
    // Any error marks the file DadosIncorretos, whether it goes to the run or waits in the
    // deferred file's list.
    impl_->status = StatusArquivo::DadosIncorretos;
    if (impl_->adiado)
        impl_->adiado->erros.push_back({seq, tipo, id, erro, solucao});
    else
        impl_->exec->registraErro(seq, tipo, id, erro, solucao);
}

void Arquivo::escreve(std::initializer_list<ValorCampo> valores)
{
    impl_->saida->linha(montaLinha(impl_->def->layout, valores));
}

void Arquivo::escreve(const std::vector<ValorCampo>& valores)
{
    impl_->saida->linha(montaLinha(impl_->def->layout, valores));
}

// The row is built with the given layout rather than the one in the file's definition.
void Arquivo::escreve(const Layout& layout, std::initializer_list<ValorCampo> valores)
{
    impl_->saida->linha(montaLinha(layout, valores));
}

}  // namespace virer::exporta

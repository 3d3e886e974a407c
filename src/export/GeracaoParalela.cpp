// The files over several attachments. They are independent once the January updates are
// committed: workers, one per attachment (the run's own session is the first), take them in
// the court's order, and this thread reports each one at its turn exactly as the sequential
// run would: its rows, its errors into the log, the file put in place. At a stop, an abandon
// or a failure the files after the boundary are dropped and the earlier files of their names
// stay untouched.

#include "export/ExecucaoGeracao.h"

#include <QFile>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace virer::exporta {

namespace {

// On a worker: the file written under its temporary name, what the frame reports kept for its turn.
void preparaAdiado(const DefinicaoArquivo& def, Geracao::Execucao& exec, db::Sessao& sessao, ArquivoAdiado& adiado)
{
    try {
        SaidaArquivo saida(exec.caminho(def));
        saida.marcaData(exec.inicio);
        auto impl = std::make_unique<Arquivo::Impl>(Arquivo::Impl{&exec, &def, &saida, &sessao});
        impl->adiado = &adiado;
        Arquivo arquivo(std::move(impl));
        geraConteudo(def, arquivo);
        adiado.status = arquivo.status();
        adiado.lidas = arquivo.impl().lidas;
        adiado.linhas = saida.linhas();
        adiado.temporario = saida.guarda();
        adiado.bytes = saida.bytes();
    } catch (...) {
        adiado.falha = std::current_exception();
    }
}

}  // namespace

bool Geracao::geraEmParalelo(Execucao& exec)
{
    const size_t total = tabela_.size();
    std::vector<ArquivoAdiado> adiados(total);
    std::vector<std::unique_ptr<db::Sessao>> sessoes;
    for (int i = 1; i < anexos_; ++i)
        sessoes.push_back(std::make_unique<db::Sessao>(sessao_.opcoes()));

    std::mutex mutex;
    std::condition_variable aviso;
    size_t proximo = 0;
    bool encerrar = false;
    auto trabalha = [&](db::Sessao* sessao) {
        for (;;) {
            size_t i;
            {
                std::lock_guard<std::mutex> trava(mutex);
                if (encerrar || proximo >= total)
                    return;
                i = proximo++;
            }
            preparaAdiado(tabela_[i], exec, *sessao, adiados[i]);
            {
                std::lock_guard<std::mutex> trava(mutex);
                adiados[i].pronto = true;
            }
            aviso.notify_all();
        }
    };
    std::vector<std::thread> trabalhadores;
    trabalhadores.emplace_back(trabalha, &sessao_);
    for (auto& s : sessoes)
        trabalhadores.emplace_back(trabalha, s.get());
    auto encerra = [&] {
        {
            std::lock_guard<std::mutex> trava(mutex);
            encerrar = true;
        }
        for (std::thread& t : trabalhadores)
            t.join();
        trabalhadores.clear();
        for (ArquivoAdiado& a : adiados)
            if (!a.temporario.isEmpty())
                QFile::remove(a.temporario);
    };

    try {
        for (size_t i = 0; i < total; ++i) {
            const DefinicaoArquivo& def = tabela_[i];
            exec.anuncia(def);
            {
                // While the file is written elsewhere its bar still moves, from this thread.
                std::unique_lock<std::mutex> trava(mutex);
                while (!aviso.wait_for(trava, std::chrono::milliseconds(100), [&] { return adiados[i].pronto; })) {
                    const qint64 lidas = adiados[i].lendo.load(std::memory_order_relaxed);
                    if (lidas > 0) {
                        trava.unlock();
                        observador_.progressoArquivo(lidas, 0);
                        trava.lock();
                    }
                }
            }
            ArquivoAdiado& a = adiados[i];
            const QString caminho = exec.caminho(def);
            for (const ArquivoAdiado::Erro& e : a.erros)
                exec.registraErro(e.seq, e.tipo, e.id, e.erro, e.solucao);
            if (a.dados)
                exec.dados = true;
            if (a.falha)
                std::rethrow_exception(a.falha);
            observador_.progressoArquivo(a.lidas, a.lidas);
            SaidaArquivo::publica(a.temporario, caminho);
            a.temporario.clear();
            exec.conclui(def, a.status, a.linhas, a.bytes);
            observador_.progressoGeral(++exec.feitos, kTotalArquivos);
            if (observador_.pararSolicitado()) {
                encerra();
                return false;
            }
        }
    } catch (...) {
        encerra();
        throw;
    }
    encerra();
    return true;
}

}  // namespace virer::exporta

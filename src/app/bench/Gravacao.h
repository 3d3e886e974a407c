#pragma once

// A session's work recorded and replayed. The benchmark records a generation run, then replays
// the same statements alone on another attachment: the same prepares, the same parameters,
// the same fetches with every column read, no formatting and no writing. What the run spends
// above that replay is the program's own cost.

#include "core/db/Sessao.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace virer::bancada {

using db::Consulta;
using db::ErroBanco;
using db::EscutaSessao;
using db::Sessao;

class GravacaoSessao final : public EscutaSessao {
public:
    // Later work belongs to the stretch `trecho` (e.g. a court file's number); before the
    // first mark it belongs to stretch 0.
    void marca(int trecho);

    struct Trecho {
        int trecho = 0;
        qint64 preparos = 0;
        qint64 execucoes = 0;
        qint64 linhas = 0;       // rows fetched
    };
    // The stretches in the order they were marked, with their counts.
    const std::vector<Trecho>& trechos() const { return trechos_; }

    // A statement text prepared more than once inside one stretch.
    struct Repeticao {
        int trecho = 0;
        QString sql;
        int vezes = 0;
    };
    std::vector<Repeticao> repetidos() const;
    // A statement text prepared in more than one marked stretch (trecho 0; vezes: how many).
    std::vector<Repeticao> repetidosEntreTrechos() const;

    void limpa();

    void preparado(quint64 comando, const QString& sql) override;
    void executado(quint64 comando, const std::vector<QVariant>& parametros, bool cursor) override;
    void buscado(quint64 comando, bool linha) override;
    void liberado(quint64 comando) override;
    void fimTransacao(bool commit) override;

private:
    friend struct Reproducao;
    enum class Tipo : std::uint8_t { Preparo, Abertura, Execucao, Linhas, Fim, Liberacao, Commit, Rollback, Marca };
    struct Evento {
        Tipo tipo;
        quint64 comando;
        std::uint32_t indice;  // Preparo: the text; Abertura/Execucao: the parameters; Linhas: rows; Marca: stretch
    };
    Trecho& atual();

    std::vector<Evento> eventos_;
    std::vector<QString> textos_;
    std::vector<std::vector<QVariant>> parametros_;
    std::vector<Trecho> trechos_;
};

struct TempoTrecho {
    int trecho = 0;
    qint64 nanossegundos = 0;     // wall clock
    qint64 cpuNanossegundos = 0;  // this process's processor time (the embedded engine's included)
    qint64 linhas = 0;
};

// This process's processor time so far, in nanoseconds.
qint64 tempoDeProcessador();

// Replays `gravacao` on `sessao` in the recorded order and times each stretch. Throws ErroBanco
// when the database refuses the work.
std::vector<TempoTrecho> reproduz(Sessao& sessao, const GravacaoSessao& gravacao);

}  // namespace virer::bancada

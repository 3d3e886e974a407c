#pragma once

// The run's own side of a generation, shared by its frame (Geracao.cpp), the sequential run
// and the run over several attachments. A file's code never includes this.

#include "export/Geracao.h"
#include "export/SaidaArquivo.h"

#include <QDateTime>

#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <mutex>

namespace virer::exporta {

constexpr int kTotalArquivos = 44;

struct Geracao::Execucao {
    Execucao(ResultadoGeracao& r, ObservadorGeracao& o, LogErros& l) : resultado(r), observador(o), log(l) {}

    ContextoGeracao ctx;
    QString pasta;           // the form's output folder (edCaminho)
    QString prefixo;         // prefixoArquivos()
    bool dados = false;      // any statement returned rows
    bool erros = false;      // any error logged in this run
    int feitos = 0;          // files done, for the overall progress
    QDateTime inicio;        // the run's start: every file it writes bears it
    ResultadoGeracao& resultado;
    ObservadorGeracao& observador;
    LogErros& log;

    // Results two files share (Arquivo::partilhado), by key.
    struct Partilha {
        std::mutex mutex;
        bool lido = false;
        std::shared_ptr<const void> valor;
        std::exception_ptr falha;
        int restantes = 0;
    };
    std::mutex mutexPartilhas;
    std::map<int, std::shared_ptr<Partilha>> partilhas;

    QString exibicao(const DefinicaoArquivo& def) const { return prefixo + def.nome; }
    QString caminho(const DefinicaoArquivo& def) const { return pasta + exibicao(def); }
    // The status list gets the file's row, "being filled", and its label shows.
    void anuncia(const DefinicaoArquivo& def);
    void registraErro(int seq, const QString& tipo, const QString& id, const QString& erro, const QString& solucao);
    // The file's final status row.
    void conclui(const DefinicaoArquivo& def, StatusArquivo status, qint64 linhas, qint64 bytes);
};

// A file generated on another attachment, waiting for its turn in the court's order: the
// complete file under its temporary name and what the frame reports for it.
struct ArquivoAdiado {
    struct Erro {
        int seq;
        QString tipo, id, erro, solucao;
    };
    std::vector<Erro> erros;  // in the order the file logged them
    StatusArquivo status = StatusArquivo::Gerado;
    QString temporario;
    qint64 lidas = 0;
    qint64 linhas = 0;
    qint64 bytes = 0;
    bool dados = false;
    std::exception_ptr falha;
    bool pronto = false;
    // Rows read so far, for the per-file bar while the run waits for this file.
    std::atomic<qint64> lendo{0};
};

struct Arquivo::Impl {
    Geracao::Execucao* exec;
    const DefinicaoArquivo* def;
    SaidaArquivo* saida;
    db::Sessao* sessao;
    ArquivoAdiado* adiado = nullptr;  // set: the file runs on a worker and reports at its turn
    StatusArquivo status = StatusArquivo::Gerado;
    qint64 lidas = 0;
    bool consultou = false;
};

// Runs a file's code on `arquivo`, or marks it without information when it has none.
inline void geraConteudo(const DefinicaoArquivo& def, Arquivo& arquivo)
{
    if (def.gerar)
        def.gerar(arquivo);
    else
        arquivo.semInformacao();
}

}  // namespace virer::exporta

#pragma once

// The speed benchmark of a year's generation: for each month the run itself, timed file by
// file, against its floor, the same statements replayed alone on another attachment.

#include "core/db/Sessao.h"
#include "export/Geracao.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace virer::exporta {
class LogErros;
}

namespace virer::bancada {

class GravacaoSessao;

// The figures of one file in one month.
struct MedidaArquivo {
    int numero = 0;
    QString nome;
    qint64 linhasLidas = 0;     // rows fetched by the file's statements
    qint64 linhasEscritas = 0;  // lines of the file
    qint64 preparos = 0;
    qint64 execucoes = 0;
    qint64 execucaoNs = 0;      // the run
    qint64 pisoNs = 0;          // the floor
    qint64 execucaoCpuNs = 0;   // the same in processor time
    qint64 pisoCpuNs = 0;
    qint64 sementeNs = 0;       // the seed floor: the statements as first written, replayed
    qint64 sementeCpuNs = 0;
    qint64 sementeExecucoes = 0;  // statements the seed form executed for the file
};

struct MedidaMes {
    int mes = 0;
    qint64 execucaoNs = 0;      // the whole run, preconditions and frame included
    qint64 pisoNs = 0;          // every statement of the run replayed
    qint64 execucaoCpuNs = 0;   // the same in processor time
    qint64 pisoCpuNs = 0;
    qint64 paraleloNs = 0;      // the run over two attachments (0: not measured)
    qint64 paraleloCpuNs = 0;   // its processor time: above paraleloNs when both cores worked
    qint64 picoKb = 0;          // peak resident memory of the run
    qint64 picoParaleloKb = 0;  // the same over two attachments
    bool picoDoMes = true;      // false: the process's peak (could not reset it per run)
    qint64 moldeNs = 0;         // floor of the run's frame (preconditions, between files)
    qint64 sementeNs = 0;       // the seed floor: the statements as first written (one statement
                                // per row where the files now read in one pass), replayed
    qint64 sementeCpuNs = 0;
    QString diferencasSemente;  // what the run with the statements as first written wrote otherwise
    std::vector<MedidaArquivo> arquivos;
    QStringList repetidos;      // statements prepared more than once inside one file
    QStringList entreArquivos;  // statement texts prepared by more than one file
    QString diferencas;         // parallel run: what differed from the sequential one
};

struct OpcoesBancada {
    QString instalacao;         // installation folder (zorv.ini)
    QString saida;              // scratch folder for the files
    std::vector<int> meses;
    bool piso = true;           // false: the runs and their memory only
    int repeticoes = 2;         // each run and each floor; the least time counts
    bool paralelo = false;      // also the run over two attachments, compared with the sequential one
    bool semente = true;        // also the seed floor (with the floor)
};

class Bancada {
public:
    explicit Bancada(OpcoesBancada opcoes);
    ~Bancada();

    // Measures one month; throws std::runtime_error when a run does not end normally.
    MedidaMes mede(int mes);

private:
    exporta::FormularioGeracao formulario(int mes, const QString& pasta) const;
    // An untimed run that records the statements it sends, file by file; its files go to `pasta`.
    std::unique_ptr<GravacaoSessao> grava(int mes, const QString& pasta, const std::vector<MedidaArquivo>& arquivos,
                                                bool porLinha, exporta::ResultadoGeracao& r, exporta::LogErros& log);
    // One timed run over `anexos` attachments; its error log copied to `log` when given.
    void execucaoMedida(int mes, const QString& pasta, MedidaMes& m, exporta::ResultadoGeracao& r, int anexos,
                        exporta::LogErros* log = nullptr);

    OpcoesBancada opcoes_;
    db::OpcoesConexao conexao_;
    std::unique_ptr<db::Sessao> sessao_;
    QString mexer_;
    QString secn_;
    QString empresa_;
};

// Peak resident memory of this process in kB (VmHWM), and its reset (Linux 4.0 and later).
qint64 picoMemoriaKb();
bool zeraPicoMemoria();

}  // namespace virer::bancada

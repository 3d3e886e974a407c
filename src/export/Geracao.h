#pragma once

// The monthly generation run, free of widgets: the window and the command line are two
// thin front ends of this engine. The run shows nothing: what it has to say comes back in
// its result (ResultadoGeracao) and through the observer, and the front end shows it.
//
// Where each part lives: what a file's code sees, export/Arquivo.h; the table of the 44
// files, export/TabelaArquivos.h; the atomic court-file writer, export/SaidaArquivo.h; the
// preconditions, export/PreCondicoes.h; the run's frame and cleanup, Geracao.cpp; the files
// one after the other, GeracaoSequencial.cpp; over several attachments, GeracaoParalela.cpp.

#include "core/Mensagens.h"
#include "core/db/Sessao.h"
#include "export/Arquivo.h"
#include "export/LogErros.h"
#include "export/TabelaArquivos.h"

#include <QString>

#include <vector>

namespace virer::exporta {

// What the clerk sees and sets in the generation window; filled by formularioAoMostrar and
// escolheMes, then possibly changed by the clerk (or the command line's options).
struct FormularioGeracao {
    QString mes;            // "01".."12"; empty: no month chosen
    QString edNome;
    QString edCPF;
    QString cbAto;          // text of the chosen item, e.g. "2 - Decreto"
    QString edCaminho;      // output folder; file paths are edCaminho + prefix + name (no separator added)
    QString edEmpresa;      // entity code, a whole number
    QString edUnidade;      // court code of the managing unit; prefix of the file names
    bool chINICIAL = false;     // see OpcoesGeracao for what each tick does
    bool chConsolidado = true;
    bool chElenco = false;
    bool chFORNECEDOR = false;
    bool chValidar = false;

    OpcoesGeracao opcoes() const;
};

// A row of the status list as it ends.
struct LinhaStatus {
    QString arquivo;     // display name: prefix + file name
    StatusArquivo status = StatusArquivo::SendoPreenchido;
    int icone = 2;       // 0..4
    qint64 linhas = -1;  // -1: no cells (SemInformacao or no line)
    QString data;        // dd/mm/yyyy
    QString tamanho;     // e.g. "12,5 Kb"
    QString caminho;     // full path

    QString codigo() const { return codigoStatus(status); }
};

QString legendaStatus(int icone);

// The front end's side of a run. Calls come from the thread that runs executa().
class ObservadorGeracao {
public:
    virtual ~ObservadorGeracao() = default;
    virtual void statusAtualizado(const LinhaStatus& /*linha*/, bool /*nova*/) {}
    virtual void rotulo(const QString& /*texto*/) {}
    virtual void progressoArquivo(qint64 /*posicao*/, qint64 /*maximo*/) {}  // maximo 0: unknown
    virtual void progressoGeral(int /*posicao*/, int /*maximo*/) {}
    virtual void erroRegistrado(const RegistroErro& /*erro*/) {}
    // Polled at file boundaries.
    virtual bool pararSolicitado() { return false; }
    // The preconditions held and the files are next: the moment the front end's "Gerar
    // Arquivos" keeps the form's values (gravaFormulario). An exception thrown here ends the
    // run as a failure.
    virtual void execucaoAceita(const FormularioGeracao& /*formulario*/) {}
};

enum class FimGeracao {
    ComErros,       // "Arquivos Gerados Com Erro, ..."
    Sucesso,        // "Arquivos Gerados Com Sucesso!"
    NadaExportado,  // "Nenhum Arquivo para Ser Exportado....!"
    Recusada,       // a precondition failed
    Cancelada,      // stop request
    Abandonada,     // a file abandoned the run
    Falha,          // database or file system error
};

// What the run has to say, for the front end to show: the end message or the refusal, with
// the caption and icon of its box.
struct ResultadoGeracao {
    FimGeracao fim = FimGeracao::Falha;
    QString mensagem;
    QString titulo;
    Icone icone = Icone::Informacao;
    // A refusal about one of the form's values names it ("mes", "edNome", "edCPF", "cbAto",
    // "edEmpresa"); empty otherwise.
    QString campo;
    std::vector<LinhaStatus> status;
    // What the clerk should know though the run went on (a CPF whose check digits do not match).
    std::vector<Mensagem> avisos;

    Mensagem caixa() const { return Mensagem{mensagem, titulo, icone, false}; }
};

// When the window is shown: the secretary's name from the installation record (`SECN`),
// replaced by the parameter file's NOME when set; CPF, TIPO, CAMINHO and UNIDADE from it too.
FormularioGeracao formularioAoMostrar(const QString& secn);
// Month choice: the January options (January unticks chINICIAL and ticks chElenco;
// any other month the reverse). "1".."12" become two digits; anything else stays as typed, for
// the run to refuse.
void escolheMes(FormularioGeracao& formulario, const QString& mes);
// The form's values kept in the parameter file for the next time (NOME, CPF, TIPO, CAMINHO,
// UNIDADE), as "Gerar Arquivos" does once the run is accepted (ObservadorGeracao::execucaoAceita):
// one write of the file; ErroConfiguracao names the file and the cause when it fails.
void gravaFormulario(const FormularioGeracao& formulario);

// The run. One object per window (or command); the error log lives as long as it does.
class Geracao {
public:
    // `mexer`: the exercise year of the installation record; `pastaLog`: where
    // "LOG_ERROS.XML" is kept (the installation folder).
    Geracao(db::Sessao& sessao, QString mexer, QString pastaLog, ObservadorGeracao& observador);
    ~Geracao();

    ResultadoGeracao executa(const FormularioGeracao& formulario);

    const LogErros& log() const { return log_; }
    QString caminhoLog() const;
    // Writes the error table again (the window does it when it closes).
    void salvaLog() const;

    // The file table the run walks; tests may replace it.
    void defineTabela(std::vector<DefinicaoArquivo> tabela) { tabela_ = std::move(tabela); }

    // The files generated over this many attachments at once (1: one after the other on the
    // run's session; 2, the default, measured faster than the sequential run's own database
    // work). The status rows, the error log and every byte written come out as in the
    // sequential run; the front end hears of each file in the court's order, and the stop
    // request still ends the run at a file boundary.
    void defineAnexos(int anexos) { anexos_ = anexos < 1 ? 1 : anexos; }
    // The files' statements as first written (ContextoGeracao::consultasPorLinha).
    void defineConsultasPorLinha(bool porLinha) { porLinha_ = porLinha; }

    struct Execucao;  // one run's state (export/ExecucaoGeracao.h)

private:
    void corre(const FormularioGeracao& formulario, Execucao& exec);
    void encerra(ResultadoGeracao& r);
    void iniciaLog();
    // One after the other on the run's session; false when the stop request ended the run.
    bool geraEmSequencia(Execucao& exec);
    // Over several attachments; false when the stop request ended the run.
    bool geraEmParalelo(Execucao& exec);

    db::Sessao& sessao_;
    QString mexer_;
    QString pastaLog_;
    ObservadorGeracao& observador_;
    LogErros log_;
    std::vector<DefinicaoArquivo> tabela_;
    int anexos_ = 2;
    bool porLinha_ = false;
};

}  // namespace virer::exporta

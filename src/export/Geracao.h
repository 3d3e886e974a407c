#pragma once

// The monthly generation run, free of widgets: the window and the command line are two
// thin front ends of this engine. Messages go through the message seam (core/Mensagens.h).

#include "core/Mensagens.h"
#include "core/db/Sessao.h"
#include "export/Layout.h"
#include "export/LogErros.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace virer::exporta {

// What the clerk sees and sets in the generation window; filled by preencheAoMostrar and
// escolheMes, then possibly changed by the clerk (or the command line's options).
struct FormularioGeracao {
    QString mes;            // "01".."12"; empty: no month chosen
    QString edNome;
    QString edCPF;
    QString cbAto;          // text of the chosen item, e.g. "2 - Decreto"
    QString edCaminho;      // output folder; file paths are edCaminho + prefix + name (no separator added)
    QString edEmpresa;      // entity code, a whole number
    QString edUnidade;      // court code of the managing unit; prefix of the file names
    bool chINICIAL = false;
    bool chConsolidado = true;
    bool chElenco = false;
    bool chFORNECEDOR = false;
    bool chValidar = false;
};

// The context every file's code reads. Built by the run from the form after the preconditions.
struct ContextoGeracao {
    QString mexer;          // exercise year, four digits
    QString sDtIni;         // '01.03.2011' with the apostrophes, as the statements' period literals
    QString sDtFim;         // '31.03.2011'
    QDate inicio;           // the same period as dates, for bound parameters
    QDate fim;
    QString unidadeGestora = QStringLiteral("000000");
    FormularioGeracao formulario;
    int empresa = 0;        // edEmpresa validated as a whole number

    // Transfer parameters read from the parameter file at run start (trimmed).
    QString enteTrans;      // ENTE_TRANS
    QString camRecExtra;    // CAM_REC_EXTRA
    QString camDepExtra;    // CAM_DEP_EXTRA
    QString licitacao;      // LICITACAO ("1": procurement files from the register)
    QString pastaTabelas;   // folder of the court's code lists (PegaDiretorio("TD"))

    bool janeiro() const { return inicio.month() == 1; }
    // " AND <alias>.EMPRESA = <n>" when not consolidated, else empty. The entity is a validated
    // integer, so the text is safe to splice.
    QString filtroEmpresa(const QString& alias) const;
};

// Ends the whole run from inside a file (missing relationships): the message is shown,
// the run's cleanup follows.
class AbandonoGeracao : public std::runtime_error {
public:
    explicit AbandonoGeracao(const QString& mensagem, const QString& titulo = QStringLiteral("Atenção"),
                             Icone icone = Icone::Informacao);
    QString mensagem() const { return mensagem_; }
    QString titulo() const { return titulo_; }
    Icone icone() const { return icone_; }

private:
    QString mensagem_;
    QString titulo_;
    Icone icone_;
};

class Geracao;

// The frame of one file, handed to the file's code. It owns the open output file.
class Arquivo {
public:
    const ContextoGeracao& ctx() const;
    db::Sessao& sessao() const;
    int numero() const;

    // Prepares a statement on the run's session (prepare once per file, execute per row).
    db::Consulta prepara(const QString& sql) const;
    // Fetches the next row of the file's main statement: counts it for the progress bar and
    // sets the run's data flag. When the statement gave no row at all the file's status becomes "3".
    bool proxima(db::Consulta& consulta);

    // ESCREVE_ERRO with SEQ = this file's number (or `seq`), and the file's status "0".
    void erro(const QString& tipo, const QString& id, const QString& erro, const QString& solucao);
    void erro(int seq, const QString& tipo, const QString& id, const QString& erro, const QString& solucao);

    // Writes one line (fields through the layout's chains) followed by CR LF.
    void escreve(std::initializer_list<ValorCampo> valores);
    void escreve(const std::vector<ValorCampo>& valores);
    void escreve(const Layout& layout, std::initializer_list<ValorCampo> valores);
    qint64 linhasEscritas() const;

    // Status code the frame will record: "1" by default.
    void defineStatus(const QString& codigo);
    QString status() const;
    // Status "3": an option excluded the file; nothing is written.
    void semInformacao() { defineStatus(QStringLiteral("3")); }

    const Layout& layout() const;

private:
    friend class Geracao;
    struct Impl;
    explicit Arquivo(std::unique_ptr<Impl> impl);
    ~Arquivo();
    std::unique_ptr<Impl> impl_;
};

using GeradorArquivo = std::function<void(Arquivo&)>;

// One of the 44 files in the court's order.
struct DefinicaoArquivo {
    int numero = 0;
    QString nome;       // e.g. "Orcamento.txt"
    QString rotulo;     // label shown while the file is written, e.g. "1. ORCAMENTO"
    Layout layout;      // empty while the file is not built yet
    GeradorArquivo gerar;  // empty while the file is not built yet (status "3")
};

// The file code of a group of files provides its part of the table (number, layout, generator);
// names and labels come from the run's own table.
struct ParteArquivo {
    int numero;
    Layout layout;
    GeradorArquivo gerar;
};

const std::vector<DefinicaoArquivo>& tabelaArquivos();

// A row of the status list as it ends.
struct LinhaStatus {
    QString arquivo;     // display name: prefix + file name
    QString codigo;      // "2", "1", "0", "3"
    int icone = 2;       // 0..4
    qint64 linhas = -1;  // -1: no cells (status "3" or no line)
    QString data;        // dd/mm/yyyy
    QString tamanho;     // e.g. "12,5 Kb"
    QString caminho;     // full path
};

QString legendaStatus(int icone);

// The front end's side of a run.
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

struct ResultadoGeracao {
    FimGeracao fim = FimGeracao::Falha;
    QString mensagem;
    std::vector<LinhaStatus> status;
};

// When the window is shown: the secretary's name from the installation record (`SECN`),
// replaced by the parameter file's NOME when set; CPF, TIPO, CAMINHO and UNIDADE from it too.
FormularioGeracao formularioAoMostrar(const QString& secn);
// Month choice: the January options (January unticks chINICIAL and ticks chElenco;
// any other month the reverse).
void escolheMes(FormularioGeracao& formulario, const QString& mes);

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
    // run's session; 2, the default, measured faster than the sequential run's own database work). The status rows, the error log and every byte written come
    // out as in the sequential run; the front end hears of each file in the court's order, and
    // the stop request still ends the run at a file boundary.
    void defineAnexos(int anexos) { anexos_ = anexos < 1 ? 1 : anexos; }

private:
    friend class Arquivo;
    struct Execucao;
    struct Adiado;
    bool preCondicoes(const FormularioGeracao& f, ContextoGeracao& ctx, ResultadoGeracao& r);
    void geraArquivo(const DefinicaoArquivo& def, Execucao& exec);
    // Over several attachments: false when the stop request ended the run.
    bool geraEmParalelo(Execucao& exec, int& feitos);
    void preparaAdiado(const DefinicaoArquivo& def, Execucao& exec, db::Sessao& sessao, Adiado& adiado);
    void concluiArquivo(const DefinicaoArquivo& def, Execucao& exec, const QString& status, qint64 linhas,
                        qint64 bytes);

    db::Sessao& sessao_;
    QString mexer_;
    QString pastaLog_;
    ObservadorGeracao& observador_;
    LogErros log_;
    std::vector<DefinicaoArquivo> tabela_;
    int anexos_ = 2;
};

}  // namespace virer::exporta

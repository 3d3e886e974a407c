#pragma once

// What the code of one court file sees of the run: the period and the clerk's options
// (ContextoGeracao), and the frame that takes its rows, lines, errors and status (Arquivo).

#include "core/Erro.h"
#include "core/Mensagens.h"
#include "core/db/Sessao.h"
#include "export/Layout.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace virer::exporta {

// A file's status as the court's program records it; the values are its codes.
enum class StatusArquivo {
    DadosIncorretos = 0,  // an error was logged for the file
    Gerado = 1,
    SendoPreenchido = 2,  // only while the file is written
    SemInformacao = 3,    // no row, or an option left the file out
};

// "0".."3".
QString codigoStatus(StatusArquivo status);

// The generation window's ticks, under what they do.
struct OpcoesGeracao {
    bool semArquivosIniciais = false;  // chINICIAL: the opening-of-year files are not sent
    bool consolidado = true;           // chConsolidado: every entity; otherwise only `empresa`
    bool comElencoDeContas = false;    // chElenco: the chart of accounts is sent
    bool semFornecedores = false;      // chFORNECEDOR: the suppliers file goes out empty
    bool soCredoresComCpfCnpj = false; // chValidar: creditors without CPF/CNPJ are left out
};

// The context every file's code reads. Built by the run from the form after the preconditions.
struct ContextoGeracao {
    QString mexer;          // exercise year, four digits
    QString sDtIni;         // '01.03.2011' with the apostrophes, as the statements' period literals
    QString sDtFim;         // '31.03.2011'
    QDate inicio;           // the same period as dates, for bound parameters
    QDate fim;
    QString unidadeGestora = QStringLiteral("000000");
    OpcoesGeracao opcoes;
    int empresa = 0;        // the entity, a validated whole number
    QString secretario;     // the form's secretary (edNome), CPF (edCPF) and act (cbAto)
    QString cpfSecretario;
    QString atoNomeacao;        // the entity, a validated whole number

    // Transfer parameters read from the parameter file at run start (trimmed).
    QString enteTrans;      // ENTE_TRANS
    QString camRecExtra;    // CAM_REC_EXTRA
    QString camDepExtra;    // CAM_DEP_EXTRA
    QString licitacao;      // LICITACAO ("1": procurement files from the register)
    QString pastaTabelas;   // folder of the court's code lists (PegaDiretorio("TD"))
    // The statements as first written: one summing statement per row where the files now sum
    // in one pass, the contracts' join that no column reads, each file its own statements
    // where files now share what they read alike; same bytes, slower. The benchmark's seed
    // floor and the tests comparing both forms use it.
    bool consultasPorLinha = false;

    bool janeiro() const { return inicio.month() == 1; }
    // " AND <alias>.EMPRESA = <n>" (no alias: " AND EMPRESA = <n>") when not consolidated,
    // else empty. The entity is a validated integer, so the text is safe to splice.
    QString filtroEmpresa(const QString& alias) const;
};

// Ends the whole run from inside a file (missing relationships): the run returns the
// message and its cleanup follows.
class AbandonoGeracao : public ErroComMensagem {
public:
    explicit AbandonoGeracao(const QString& texto, const QString& titulo = QStringLiteral("Atenção"),
                             Icone icone = Icone::Informacao);
};

// The frame of one file, handed to the file's code by the run, which owns the output file.
class Arquivo {
public:
    struct Impl;  // the run's side (export/ExecucaoGeracao.h)
    explicit Arquivo(std::unique_ptr<Impl> impl);
    ~Arquivo();
    Arquivo(const Arquivo&) = delete;
    Arquivo& operator=(const Arquivo&) = delete;

    const ContextoGeracao& ctx() const;
    db::Sessao& sessao() const;
    int numero() const;

    // Prepares a statement on the run's session (prepare once per file, execute per row).
    db::Consulta prepara(const QString& sql) const;
    // Fetches the next row of the file's main statement: counts it for the progress bar and
    // sets the run's data flag. When the statement gave no row at all the status becomes
    // SemInformacao.
    bool proxima(db::Consulta& consulta);
    // The same count for a row the file takes from a result shared with another file:
    // `ha` true for each row, false once at the end.
    bool conta(bool ha);

    // What two files of a run read alike, read once: the first file to ask runs `le` on its own
    // session, the other waits for it and takes the same result (or the same failure). Kept
    // until `usos` files took it.
    template <class T>
    std::shared_ptr<const T> partilhado(int chave, int usos, const std::function<T()>& le)
    {
        return std::static_pointer_cast<const T>(partilhadoBruto(
            chave, usos, [&le]() -> std::shared_ptr<const void> { return std::make_shared<const T>(le()); }));
    }

    // ESCREVE_ERRO with SEQ = this file's number (or `seq`); the status becomes DadosIncorretos.
    void erro(const QString& tipo, const QString& id, const QString& erro, const QString& solucao);
    void erro(int seq, const QString& tipo, const QString& id, const QString& erro, const QString& solucao);

    // Writes one line (fields through the layout's chains) followed by CR LF.
    void escreve(std::initializer_list<ValorCampo> valores);
    void escreve(const std::vector<ValorCampo>& valores);
    void escreve(const Layout& layout, std::initializer_list<ValorCampo> valores);
    qint64 linhasEscritas() const;

    // The status the frame will record: Gerado by default.
    void defineStatus(StatusArquivo status);
    StatusArquivo status() const;
    // An option excluded the file; nothing is written.
    void semInformacao() { defineStatus(StatusArquivo::SemInformacao); }

    const Layout& layout() const;

    Impl& impl() { return *impl_; }

private:
    std::shared_ptr<const void> partilhadoBruto(int chave, int usos,
                                                const std::function<std::shared_ptr<const void>()>& le);

    std::unique_ptr<Impl> impl_;
};

using GeradorArquivo = std::function<void(Arquivo&)>;

// The file code of a group of files provides its part of the table (number, layout, generator);
// names and labels come from the run's own table (export/TabelaArquivos.h).
struct ParteArquivo {
    int numero;
    Layout layout;
    GeradorArquivo gerar;
};

}  // namespace virer::exporta

#pragma once

// Temporary Firebird databases for the tests: built from db/schema.sql (or a script of the
// test's own) with the embedded engine, or on a real server when VIRER_SERVIDOR_TESTE names
// one ("localhost/3051") together with VIRER_USUARIO_TESTE and VIRER_SENHA_TESTE.

#include "core/db/Sessao.h"

#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace virer::teste {

// Where the test databases live.
struct AlvoTeste {
    QString servidor;  // empty: embedded engine
    QString usuario;
    QString senha;
    bool servidorReal() const { return !servidor.isEmpty(); }
};

// From the environment; the embedded engine when VIRER_SERVIDOR_TESTE is not set.
AlvoTeste alvoTeste();

// A file of the source tree this build was configured from (e.g. "tests/core/statements.sql"),
// wherever the build folder is.
QString caminhoFonte(const QString& relativo);
// The data of the complete run's golden files (tests/export/golden/completa/dados.sql).
QString leDadosCompletos();
// A file's bytes, or "<ausente>" when it cannot be read (compares unequal to any written file).
QByteArray conteudoArquivo(const QString& caminho);
// VIRER_SCHEMA, or db/schema.sql of the source tree.
QString caminhoEsquema();
// The schema script's text; throws std::runtime_error when it cannot be read.
QString leEsquema();

// One temporary database in a folder of its own, removed with it.
class BaseTemporaria {
public:
    // An empty database (no script), or one built by `script`.
    explicit BaseTemporaria(const QString& script = {}, const QString& nomeArquivo = QStringLiteral("TESTE.FDB"));
    // A database built from db/schema.sql.
    static std::unique_ptr<BaseTemporaria> comEsquema(const QString& scriptExtra = {});
    ~BaseTemporaria();
    BaseTemporaria(const BaseTemporaria&) = delete;
    BaseTemporaria& operator=(const BaseTemporaria&) = delete;

    const db::OpcoesConexao& opcoes() const { return opcoes_; }
    QString caminho() const { return opcoes_.caminho; }
    QString pasta() const { return pasta_.path(); }
    // The session that created the database (left open for the test).
    db::Sessao& sessao() { return *sessao_; }
    // Another attachment to the same database.
    std::unique_ptr<db::Sessao> novaSessao() const;
    // Closes the creating session (e.g. before the file is opened some other way).
    void fechaSessao() { sessao_.reset(); }

private:
    QTemporaryDir pasta_;
    db::OpcoesConexao opcoes_;
    std::unique_ptr<db::Sessao> sessao_;
};

// A minimal installation of the suite for one exercise year: a folder with "zorv.ini",
// the data folder ARQ<ano> and the year's database ZORV<ano>.FDB built from db/schema.sql
// (plus `scriptExtra`, e.g. rows of CADCLI), and the empty shared tables folder TABDEF.
// Local installation with the embedded engine, or a client-server one (SO_Servidor LINUX)
// when the real server is the test target. The database is owned by the account in
// zorv.ini, so a data module (Tdm) over ConfigZorv::le(zorvIni()) connects to it.
class InstalacaoTeste {
public:
    explicit InstalacaoTeste(int ano = 2011, const QString& scriptExtra = {});
    ~InstalacaoTeste();
    InstalacaoTeste(const InstalacaoTeste&) = delete;
    InstalacaoTeste& operator=(const InstalacaoTeste&) = delete;

    int ano() const { return ano_; }
    QString pasta() const;       // holds zorv.ini; no trailing separator
    QString zorvIni() const;     // pasta() + "/zorv.ini"
    QString pastaAno() const;    // pasta() + "/ARQ<ano>"
    QString caminhoBase() const; // pastaAno() + "/ZORV<ano>.FDB"
    QString pastaTabelas() const; // pasta() + "/TABDEF": the shared tables folder ("TD")
    // Options of a session on the year's database.
    db::OpcoesConexao opcoes() const;
    // Rewrites zorv.ini: the standard keys with `alteracoes` applied (a key given replaces
    // or adds its value; a null QString removes the key).
    void escreveZorvIni(const QMap<QString, QString>& alteracoes = {}) const;

private:
    int ano_;
    QTemporaryDir pasta_;
    AlvoTeste alvo_;
};

}  // namespace virer::teste

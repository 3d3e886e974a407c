#pragma once

// The installation as this module sees it: the installation folder, the suite's
// "zorv.ini" (read only), the folder lookup PegaDiretorio and the module's own
// parameter file "TCEPBPARAM.INI" (read and written, never cached).

#include "core/Erro.h"
#include "core/Ini.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace virer {

// A configuration problem the clerk must see (a folder that cannot be created,
// a year that is not a number, a parameter file that cannot be written).
class ErroConfiguracao : public Erro {
public:
    using Erro::Erro;
};

// ---- Installation folder -------------------------------------------------------------

// The folder that holds "zorv.ini" (and LOG_ERROS.XML), in this order:
//  1. `explicita` when not empty;
//  2. the folder set by definePastaInstalacao (the command line's --instalacao DIR);
//  3. the environment variable VIRER_INSTALACAO;
//  4. the executable's folder (QCoreApplication::applicationDirPath); for an installed package
//     (programs in <prefix>/bin, no "zorv.ini" there) the folder named in the package's
//     configuration file (core/Instalado.h); the current folder when no application object
//     exists.
// The result is an absolute path without a trailing separator.
QString pastaInstalacao(const QString& explicita = {});

// Sets (or, with an empty text, clears) the installation folder for the whole program.
void definePastaInstalacao(const QString& pasta);

// Takes "--instalacao DIR" out of a program's arguments, wherever it stands, and sets DIR as
// the installation folder; the other arguments keep their order.
QStringList tiraOpcaoInstalacao(QStringList argumentos);

// Path of the installation file in pastaInstalacao(), its name matched without regard
// to case (zorv.ini, ZORV.INI, Zorv.Ini...). When none exists, the folder + "zorv.ini".
QString caminhoZorvIni();

// ---- "zorv.ini", section "ZORV" ---------------------------------------------------------

inline constexpr const char* kUsuarioPadrao = "RTPLIAB7";
inline constexpr const char* kSenhaPadrao = "qerv";
inline constexpr const char* kPapelPadrao = "RoleName";

// The keys of the installation file, read afresh by le() with the defaults applied.
// A missing or unreadable file gives empty values (and the defaults); erroLeitura tells the two
// apart.
struct ConfigZorv {
    QString ano;                    // Ano
    QString servidor;               // Servidor; empty: local installation
    QString servidorTabdef;         // ServidorTABDEF; empty → servidor
    QString soServidor;             // SO_Servidor; empty → "WINDOWS"
    QString caminhoBaseDados;       // Caminho_Base_Dados (as the database server sees it)
    QString diretorioServidor;      // Diretorio_Servidor (as this machine sees it)
    QString caminhoBaseDadosTabdef; // Caminho_Base_Dados_TABDEF; empty → raizInstalacao(caminhoBaseDados)
    QString dll;                    // DLL: database client library
    // Seconds a connection to a database server may take before it is given up
    // (TempoLimiteConexao; empty, not a number or below 1 → 15).
    int tempoLimiteConexao = 15;
    // Seconds one call on the database may wait (a statement, a fetch, a commit) before it is
    // interrupted and the work ends with the cause: a server that stopped answering, a lost
    // network (TempoLimiteComando; 0 → no limit; empty, not a number or negative → 300).
    int tempoLimiteComando = 300;

    QString arquivo;                // the file read; empty when the values came from elsewhere
    bool arquivoExiste = false;     // that file was there
    // That file is there but could not be read: the cause in Portuguese with what to do
    // (without the file's name); empty when it was read or is missing.
    QString erroLeitura;

    // Database account: keys Usuario, Senha, Papel; empty → kUsuarioPadrao, kSenhaPadrao,
    // kPapelPadrao; the environment variables VIRER_USUARIO, VIRER_SENHA, VIRER_PAPEL
    // override them when set and not empty. The password is never logged or shown.
    QString usuario;
    QString senha;
    QString papel;

    bool local() const { return servidor.isEmpty(); }
    // Server-side separator: "/" when soServidor is exactly "LINUX", else "\".
    QString separadorServidor() const;

    // Reads caminhoZorvIni() now (one open of the file).
    static ConfigZorv le();
    // Reads the given file (tests, tools).
    static ConfigZorv le(const QString& caminhoArquivo);
};

// The installation root of a path: the path cut right after its first folder named
// "ZORV_8" (found without regard to case, kept as "ZORV_8"); a path without such a folder
// is its own root. "D:\zorv_8\X\" → "D:\ZORV_8".
QString raizInstalacao(const QString& caminho);

// ---- PegaDiretorio ------------------------------------------------------------------------

// Folder path for a folder code ("D" year data folder as this machine sees it, "B" the same
// as the database server sees it, "TD" shared tables folder, "DA"n / "BA"n earlier years...).
// Always reads "zorv.ini" afresh. Codes are compared without regard to case.
//
// On this platform the results come in two kinds:
//  - client-side folders (this machine opens them: "D", "DA"n, "TD", "AP", "BKAD", "TPD",
//    "DE", "DI", "RTM", "EXE", and every code of a local installation) are host paths:
//    each "\" of the result becomes "/";
//  - with a database server, the server-side codes ("B", "BA"n, "B2A".."B4A", "TB", "BK",
//    "BKT", "BKAB", "TPB") keep the server's own form with its separator, because the
//    database server reads them.
// A local installation (empty Servidor) is entirely client-side: the embedded engine opens
// the database on this machine, so "B" is a host path too.
//
// Folders marked "created when missing" are created (one level). Throws ErroConfiguracao:
// "Não é possível criar o diretório: " + path when that fails; a non-numeric year or
// year suffix, or an installation file that could not be read, also throws. An unknown code gives an empty text with a server and the
// tables folder in a local installation.
QString PegaDiretorio(const QString& codigo);
// The same lookup over an already-read configuration.
QString PegaDiretorio(const QString& codigo, const ConfigZorv& config);

// ---- "TCEPBPARAM.INI" -------------------------------------------------------------------

// PegaDiretorio("D") + "TCEPBPARAM.INI".
QString caminhoParametros();

// Reads a key of the parameter file now (no cache); a missing file or key gives "".
// Leading and trailing blanks of the value are dropped on reading, as Windows does.
// Throws ErroConfiguracao when the file is there but cannot be read (the file and why).
QString leParametro(const QString& chave, const QString& secao = QStringLiteral("PCEPB"));

// Writes a key of the parameter file now, the value exactly as typed; creates the file
// and the section on the first write; keeps every other line. Throws ErroConfiguracao
// naming the file and the cause when it cannot be written; the file is then as it was.
void gravaParametro(const QString& chave, const QString& valor,
                    const QString& secao = QStringLiteral("PCEPB"));
// Several keys of one section in one replacement of the file: all of them or, on failure,
// none.
void gravaParametros(const SecaoIni::Pares& valores, const QString& secao = QStringLiteral("PCEPB"));

// Share, in percent, of the upper pane of the generation window once errors are shown:
// PNLERRO of section "VIRER"; empty, not a number, "99" or outside 1..100 → 70.
int percentualPainelErro();

}  // namespace virer

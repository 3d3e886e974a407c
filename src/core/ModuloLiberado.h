#pragma once

// The launch handshake with the suite's main module: this module runs only when the main
// module, where the user already logged in, says who the user is and that the user may open
// it. The blocks, the cipher and the checks live here, free of widgets; the transport is
// core/CanalPrincipal.

#include "core/Mensagens.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace virer {

// Name of the main module's window class; its socket carries the same name.
inline constexpr const char* kClassePrincipal = "TFrmPrincipalZORV8";
// Developer switch: second command-line argument that skips the check.
inline constexpr const char* kChaveVitral = "vitral";

// The suite's text cipher: a text becomes hexadecimal digits under a short key, and back.
class Cifra {
public:
    virtual ~Cifra() = default;
    virtual QByteArray cifra(const QString& texto) const = 0;
    // nullopt when `hex` is not something `cifra` could have written.
    virtual std::optional<QString> decifra(const QByteArray& hex) const = 0;
};

// The cipher the suite's modules share, under `chave`.
std::unique_ptr<Cifra> cifraDaSuite(const QString& chave);

// What both modules must agree on. Section "ZORV" of "zorv.ini" (keys ChaveModulo,
// IdentificacaoModulo, NumeroModulo, EsperaPrincipal) and the environment variables
// VIRER_CHAVE_MODULO, VIRER_IDENTIFICACAO_MODULO, VIRER_NUMERO_MODULO,
// VIRER_ESPERA_PRINCIPAL, VIRER_PASTA_PRINCIPAL (these win) override the defaults.
struct ConfigLiberacao {
    QString chave;                   // the cipher's key: never logged or shown
    QString identificacao;           // the maker's identification text (18 characters)
    QHash<QString, QString> modulos; // executable file name, upper case -> module number
    QString numeroModulo;            // when set, replaces the table
    int esperaMs = 5000;             // bound on the whole exchange
    QString pastaSocket;             // folder of the main module's socket (only its user's)

    static ConfigLiberacao le();                          // zorv.ini of the installation
    static ConfigLiberacao le(const QString& zorvIni);
    QString caminhoSocket() const;                        // pastaSocket + "/TFrmPrincipalZORV8"
    // This module's number for an executable's file name (matched upper-cased); "" when unknown.
    QString numeroDoExecutavel(const QString& nomeExecutavel) const;
};

// The folder of the main module's socket when nothing says otherwise: $XDG_RUNTIME_DIR
// (the user's own), else /tmp/zorv-<uid>.
QString pastaSocketPadrao();

// ---- Blocks ---------------------------------------------------------------------------------
// A slot is one length byte followed by up to its capacity of bytes; every value travels
// enciphered.

inline constexpr int kTamanhoPedido = 303;
inline constexpr int kTamanhoResposta = 960;

struct Pedido {
    QString handle;         // the requester (on this platform its process id), decimal text
    QString identificacao;  // maker's identification text followed by the handle
    QString numeroModulo;
};

// Throws std::invalid_argument when an enciphered value does not fit its slot.
QByteArray montaPedido(const Cifra& cifra, const Pedido& pedido);
std::optional<Pedido> lePedido(const Cifra& cifra, const QByteArray& bloco);

// The reply, each value cut to its kept length.
struct RespostaUsuario {
    QString nome;                     // shown as "Usuário: " + nome
    std::array<QString, 5> dados;     // user data: kept, not used further
    QString eco;                      // echo of the request's identification
    QString login;                    // "F" when nobody is logged in
    QString permissao;                // "T" when the user may open this module
};

QByteArray montaResposta(const Cifra& cifra, const RespostaUsuario& resposta);
// nullopt for a block of the wrong size or a slot that does not decipher.
std::optional<RespostaUsuario> leResposta(const Cifra& cifra, const QByteArray& bloco);

// ---- The check ------------------------------------------------------------------------------

struct ResultadoLiberacao {
    bool liberado = false;
    bool verificado = false;             // false: "vitral", nothing asked
    std::optional<Mensagem> mensagem;    // the one refusal message
    RespostaUsuario usuario;             // the reply's values when one was accepted
};

// Runs the exchange for a program started with `argumentos` (arguments()[0] is the program).
// Says what it has to say in the result; shows nothing.
ResultadoLiberacao verificaLiberacao(const QStringList& argumentos, const ConfigLiberacao& config);

// The same, with the refusal shown through the message seam; true when the module may run.
bool MODULO_LIBERADO(const QStringList& argumentos, const ConfigLiberacao& config,
                     RespostaUsuario* usuario = nullptr);

// The refusal messages (caption "Atenção", warning icon).
Mensagem mensagemSemPrincipal();
Mensagem mensagemSemLogin();
Mensagem mensagemSemPermissao();
Mensagem mensagemVersaoPrincipal();

}  // namespace virer

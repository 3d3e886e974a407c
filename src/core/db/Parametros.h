#pragma once

// The input message of a prepared statement. Each value is sent in its own type (a text as
// VARCHAR, an amount as a scaled BIGINT...) and the server converts it to the parameter's
// declared type. The message layout is rebuilt only when a value's type changes.

#include "core/db/Conexao.h"

#include <QVariant>

#include <vector>

namespace virer::db::detail {

class Parametros {
public:
    // `declarados` is the statement's input metadata (may be null: no parameters).
    void inicia(Ref<Firebird::IMessageMetadata> declarados, Status& status);

    int quantos() const { return static_cast<int>(valores_.size()); }
    const std::vector<QVariant>& valores() const { return valores_; }
    void define(int indice, const QVariant& valor);
    void limpa();

    // Fills the message with the current values; blob parameters are written now in `transacao`.
    // Returns null pointers when the statement has no parameters.
    struct Mensagem {
        Firebird::IMessageMetadata* metadados = nullptr;
        unsigned char* dados = nullptr;
    };
    Mensagem monta(Conexao& conexao, Firebird::ITransaction* transacao);

private:
    struct Forma {
        unsigned tipo = 0;
        unsigned subtipo = 0;
        unsigned tamanho = 0;
        int escala = 0;
        unsigned charset = 0;
        bool operator==(const Forma&) const = default;
    };
    Forma formaPara(int i, const QVariant& v, const QByteArray& texto) const;
    void refazLayout(Status& status);
    void escreve(int i, const QVariant& v, const QByteArray& texto, Conexao& conexao, Firebird::ITransaction* transacao);

    Ref<Firebird::IMessageMetadata> declarados_;
    Ref<Firebird::IMessageMetadata> atuais_;
    std::vector<Forma> formasDeclaradas_;
    std::vector<Forma> formas_;
    std::vector<QVariant> valores_;
    std::vector<unsigned> deslocamentos_;
    std::vector<unsigned> deslocamentosNulo_;
    std::vector<unsigned char> buffer_;
    std::vector<QByteArray> textos_;
};

}  // namespace virer::db::detail

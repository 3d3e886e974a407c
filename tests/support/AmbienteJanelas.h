#pragma once

// The windows' tests share one set-up: a test installation with the test's own rows, the data
// module a window is given, and every box the windows show, answered without a clerk.

#include "core/Mensagens.h"
#include "core/Tdm.h"
#include "support/BaseTeste.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace virer {
class ModeloTabela;
}

namespace virer::teste {

class AmbienteJanelas {
public:
    // `dados`: rows added to the schema; questions are answered `aPerguntas`, the rest Ok.
    explicit AmbienteJanelas(const QString& dados, Resposta aPerguntas = Resposta::Ok);
    ~AmbienteJanelas();
    AmbienteJanelas(const AmbienteJanelas&) = delete;
    AmbienteJanelas& operator=(const AmbienteJanelas&) = delete;

    InstalacaoTeste inst;
    QString ini;
    Tdm dm;
    std::vector<Mensagem> caixas;
    Resposta aPerguntas;  // what the clerk answers to the next question

    // Another data module on the same installation: a second copy of the program.
    std::unique_ptr<Tdm> novoDm() const;

    // One value read on an attachment of its own: "<sem linha>" without a row, "<nulo>" for null.
    QString le(const QString& sql) const;
    // The same with bound values; nothing without a row or for null.
    std::optional<QString> valor(const QString& sql, const std::vector<QVariant>& parametros = {}) const;
    // One statement committed on an attachment of its own (another clerk's work).
    void executa(const QString& sql) const;

    QString ultimaCaixa() const;
    QStringList textos() const;
    // Every box's text, for a failing assertion's message.
    std::string todasAsCaixas() const;
    // The shared tables folder (TD) of the installation.
    QString pastaTabelas() const;

private:
    CanalTemporario canal_;
};

// A cell typed into a window's model, as the grid's editor does.
bool edita(ModeloTabela* modelo, int linha, const char* campo, const QVariant& valor);

}  // namespace virer::teste

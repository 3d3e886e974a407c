#pragma once

// The run's error log: one entry per TIPO and ID (compared without regard to case; the first
// message wins), kept in "LOG_ERROS.XML" as an XML data packet.

#include <QHash>
#include <QString>
#include <vector>

namespace virer::exporta {

struct RegistroErro {
    int seq = 0;
    QString status = QStringLiteral("E");
    QString tipo;      // cut to 60
    QString id;        // cut to 60
    QString erro;      // cut to 256
    QString solucao;   // memo
    QString corrigir() const { return solucao.left(250); }
};

class LogErros {
public:
    // ESCREVE_ERRO: appends unless an entry with the same TIPO and ID exists; true when appended.
    bool escreve(int seq, const QString& tipo, const QString& id, const QString& erro, const QString& solucao);
    void limpa();
    const std::vector<RegistroErro>& registros() const { return registros_; }
    bool vazio() const { return registros_.empty(); }

    // Writes the log as an XML data packet (atomically). Throws std::runtime_error with a
    // Portuguese message naming the file when it cannot be written.
    void salva(const QString& caminho) const;
    // Reads a log back; a missing file gives an empty log; a corrupt one throws std::runtime_error.
    static LogErros carrega(const QString& caminho);

private:
    std::vector<RegistroErro> registros_;
    QHash<QString, int> chaves_;
};

}  // namespace virer::exporta

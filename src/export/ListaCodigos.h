#pragma once

// A court code list ("01" sources, "09" extra revenue, "10" extra expense, "11" budget revenue),
// kept as an XML data packet with the text fields CODIGO and DESCRICAO in the tables folder.

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace virer::exporta {

struct ItemCodigo {
    QString codigo;
    QString descricao;
};

class ListaCodigos {
public:
    // "01" → "VIRER_FONTE_RECURSO_2010.XML", "09" → "VIRER_RECEITAEXT_2010.XML",
    // "10" → "VIRER_DESPESAEXT_2010.XML", "11" → "VIRER_RECEITAORC_2010.XML".
    static QString nomeArquivo(const QString& lista);

    // Loads the list file from `pasta` (with or without a trailing separator); nullopt when the
    // file is missing. A corrupt file throws std::runtime_error with a clear message.
    static std::optional<ListaCodigos> carrega(const QString& pasta, const QString& lista);
    // The court's default rows for "01", "09" and "10" (empty list for others).
    static ListaCodigos padrao(const QString& lista);
    // Loads the file, or when it is missing writes and returns the default list ("01", "09", "10").
    static ListaCodigos carregaOuCriaPadrao(const QString& pasta, const QString& lista);
    void salva(const QString& pasta, const QString& lista) const;

    // A court code is valid when its digits are found as a CODIGO (compared by digits only).
    bool contem(const QString& codigo) const;
    const ItemCodigo* procura(const QString& codigo) const;
    const std::vector<ItemCodigo>& itens() const { return itens_; }
    bool vazia() const { return itens_.empty(); }
    void acrescenta(ItemCodigo item);

private:
    std::vector<ItemCodigo> itens_;
    QHash<QString, int> porDigitos_;
};

}  // namespace virer::exporta

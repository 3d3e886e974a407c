#pragma once

// The file form of an in-memory table: <DATAPACKET> with <METADATA><FIELDS><FIELD .../></FIELDS>
// <PARAMS/></METADATA> and <ROWDATA><ROW col="..."/>...</ROWDATA>. Readers take columns by name
// and ignore attributes they do not know.

#include "core/Erro.h"

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace virer {

struct CampoPacote {
    QString nome;          // attrname
    QString tipo;          // fieldtype: "string", "i4", "bin.hex" with SUBTYPE "Text" for memos...
    int largura = 0;       // WIDTH (strings); 0: not written
    QString subtipo;       // SUBTYPE, e.g. "Text"; empty: not written
};

struct PacoteXml {
    std::vector<CampoPacote> campos;
    std::vector<std::vector<QString>> linhas;   // values in the order of `campos`

    int coluna(const QString& nome) const;       // -1 when absent (case-insensitive)
    QString valor(std::size_t linha, const QString& coluna) const;

    QByteArray paraXml() const;
    // Throws ErroPacoteXml when the text is not a data packet.
    static PacoteXml deXml(const QByteArray& xml);

    // Replaces the file whole (core/GravacaoAtomica); ErroPacoteXml names the file and the cause.
    void salva(const QString& caminho) const;
    static PacoteXml carrega(const QString& caminho);   // throws on a missing or corrupt file
};

class ErroPacoteXml : public Erro {
public:
    using Erro::Erro;
};

}  // namespace virer

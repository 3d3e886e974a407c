#pragma once

// Lays a report out: rows stream in from a FonteLinhas and pages come out. The page count and
// the totals shown ahead of their groups are filled in when the last row has been read, so one
// pass over the rows is enough; memory grows with the pages, not with the rows.
//
// Texts are measured in a fixed resolution (1200 units an inch, fonts in pixels of that unit),
// never the screen's, so the same report breaks its lines and pages alike on every machine and
// every device. Measuring needs a QGuiApplication (the offscreen platform will do).

#include "core/Erro.h"
#include "reports/Descricao.h"
#include "reports/FonteLinhas.h"
#include "reports/ModeloPaginas.h"

#include <QFont>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace virer::relatorios {

// Units of the fixed resolution in a millimetre.
inline constexpr double kUnidadesPorPolegada = 1200.0;
inline constexpr double kUnidadesPorMm = kUnidadesPorPolegada / 25.4;

// The Qt font of a report font, sized in units of the fixed resolution.
QFont fonteQt(const Fonte& fonte);

class ErroRelatorio : public Erro {
public:
    using Erro::Erro;
};

// Opens the rows of the sub-detail source `nome` for the main row whose fields `mestre` gives;
// null: no rows.
using CampoMestre = std::function<QVariant(const QString& nome)>;
using ProvedorFontes = std::function<std::unique_ptr<FonteLinhas>(const QString& nome, const CampoMestre& mestre)>;

// `parar`, when given, is asked between rows; true abandons the layout (ErroRelatorio).
// `progresso(linhas)` now and then with the rows read so far.
// Throws ErroRelatorio when there is no QGuiApplication to measure texts with, or when the
// description has sub-details and no provider was given.
ModeloPaginas compoe(const Descricao& descricao, FonteLinhas& linhas, const std::function<bool()>& parar = {},
                     const ProvedorFontes& provedor = {}, const std::function<void(long long)>& progresso = {});

// The lines of `texto` wrapped at `largura` mm in `fonte` (exposed for tests): breaks at
// blanks, cuts words longer than a line, keeps the text's own line breaks.
QStringList quebraLinhas(const Fonte& fonte, const QString& texto, double largura);

}  // namespace virer::relatorios

#pragma once

// The window classes the menus, the side bar and the generation window's error rows open, by
// the names the suite gives them.

namespace virer::ui::janelas {

inline constexpr const char* TFrmEnte = "TFrmEnte";
inline constexpr const char* TFSagreEntidade = "TFSagreEntidade";
inline constexpr const char* TFSagresUnidade = "TFSagresUnidade";
inline constexpr const char* TFM9 = "TFM9";
inline constexpr const char* TFrmRelacionarFonte = "TFrmRelacionarFonte";
inline constexpr const char* TFrmLicitacao = "TFrmLicitacao";
inline constexpr const char* TfrmContaContabilPI = "TfrmContaContabilPI";
inline constexpr const char* TfrmAcerto = "TfrmAcerto";
inline constexpr const char* TfrmContaCorrentePI = "TfrmContaCorrentePI";
inline constexpr const char* TfrmCaminhoNotas = "TfrmCaminhoNotas";
inline constexpr const char* TfrmGeraArquivoTXT = "TfrmGeraArquivoTXT";
inline constexpr const char* TfrmAnexosTCE = "TfrmAnexosTCE";

}  // namespace virer::ui::janelas

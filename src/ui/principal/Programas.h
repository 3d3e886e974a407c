#pragma once

// Starting the programs that lie outside this system: the text editor, the duplicate-supplier
// tool and the help viewer. Nothing goes through a shell, and the system neither waits for
// nor watches what it starts.

#include <QString>
#include <QStringList>

namespace virer::ui {

// The folder of the executable (where "ZORV9.chm" and "Unidupla.exe" live).
QString pastaPrograma();
// Replaces it (tests; an empty text restores the executable's folder).
void definePastaPrograma(const QString& pasta);

// Starts `programa` with `argumentos` as a new process; true when it started.
bool ExecutaPrograma(const QString& programa, const QStringList& argumentos = {});

inline constexpr const char* kArquivoAjuda = "ZORV9.chm";
inline constexpr const char* kTopicoPrincipal = "::/IDH_Topic190.htm";

// The folder of the help pages this program ships, one page per topic ("IDH_Topic190.htm"):
// share/virer/ajuda of an installed package, else "ajuda" beside the executable (a build);
// empty when there is none.
QString pastaAjuda();
// The page of a topic such as "::/IDH_Topic190.htm"; empty when the program has none.
QString paginaAjuda(const QString& topico);

// Opens the help at `topico`. The help file "ZORV9.chm" of pastaPrograma() wins when present:
// the viewer named by VIRER_VISUALIZADOR_AJUDA receives the file's path followed by the topic;
// without it the desktop's own opener (xdg-open) opens the file. Otherwise the topic's page
// opens in the desktop's browser. Neither: the warning "Arquivo de Ajuda".
void AbreAjuda(const QString& topico);

// The duplicate-supplier tool beside the executable ("Unidupla", else "Unidupla.exe").
void AbreUnidupla();

}  // namespace virer::ui

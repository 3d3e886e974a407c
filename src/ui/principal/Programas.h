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

// Opens the help file "ZORV9.chm" of pastaPrograma() at `topico`: the viewer named by
// VIRER_VISUALIZADOR_AJUDA receives the file's path followed by the topic; without it the
// desktop's own opener (xdg-open) opens the file. Missing file: the warning "Arquivo de Ajuda".
void AbreAjuda(const QString& topico);

// The duplicate-supplier tool beside the executable ("Unidupla", else "Unidupla.exe").
void AbreUnidupla();

}  // namespace virer::ui

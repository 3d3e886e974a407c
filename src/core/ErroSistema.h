#pragma once

// The operating system's refusals in the clerk's words: the system's own texts come in
// English ("No space left on device") or not at all ("Unknown error").

#include <QString>

namespace virer {

// What happened, in Portuguese, for an errno value: "sem espaço em disco", "somente leitura",
// "permissão negada", "pasta inexistente"... A value without its own words gives the system's
// text.
QString motivoErroSistema(int numero);

// The same for a system text as Qt reports it (QFileDevice::errorString, which is the C
// library's text for the errno of the failed call); a text that is no such message comes back
// as it is.
QString motivoErroSistema(const QString& textoDoSistema);

// "Não foi possível gravar o arquivo <caminho>: <motivo>." with the path in the system's form.
QString falhaDeArquivo(const QString& acao, const QString& caminho, const QString& motivo);

// An account's name, or its number when the system knows no name for it.
QString nomeDaConta(unsigned uid);
// An account as a sentence names it after "conta": "\"maria\"", or "de número 1001".
QString contaNaFrase(unsigned uid);

}  // namespace virer

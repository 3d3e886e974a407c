// The files one after the other on the run's session.

#include "export/ExecucaoGeracao.h"

namespace virer::exporta {

// The stop request is polled only after a file's status row and the overall progress are out, so a
// stop ends the run at a file boundary. The false return makes corre end the run as Cancelada.
bool Geracao::geraEmSequencia(Execucao& exec)
{
    for (const DefinicaoArquivo& def : tabela_) {
        exec.anuncia(def);
        SaidaArquivo saida(exec.caminho(def));
        saida.marcaData(exec.inicio);
        Arquivo arquivo(std::make_unique<Arquivo::Impl>(Arquivo::Impl{&exec, &def, &saida, &sessao_}));
        geraConteudo(def, arquivo);
        // The output is finished before the status row is reported, so the row's line and byte
        // counts are the final ones.
        saida.conclui();
        exec.conclui(def, arquivo.status(), saida.linhas(), saida.bytes());
        observador_.progressoGeral(++exec.feitos, kTotalArquivos);
        if (observador_.pararSolicitado())
            return false;
    }
    return true;
}

}  // namespace virer::exporta

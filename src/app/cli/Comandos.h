#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <memory>
#include <vector>

namespace virer::exporta {
struct ResultadoConferencia;
struct RegistroErro;
}

namespace virer::cli {

// Exit codes of the command line.
enum Saida {
    kSucesso = 0,       // files generated, or nothing to export
    kComErros = 1,      // files generated with data errors
    kRecusada = 2,      // refused or abandoned run, bad usage
    kFalha = 3,         // database or file system failure
};

// Each command takes the arguments after its name.
int comandoGerar(const QStringList& args);
int comandoConferir(const QStringList& args);
int comandoDemo(const QStringList& args);
int comandoErros(const QStringList& args);
int comandoAnexo(const QStringList& args);

// The application object the command needs: a GUI one (offscreen) for the reports.
std::unique_ptr<QCoreApplication> criaAplicacao(int& argc, char** argv);

// Prints a self-check's table and problems; returns kSucesso or kComErros.
// `completa`: the table of every file too; otherwise the problems only.
int imprimeConferencia(const virer::exporta::ResultadoConferencia& r, QTextStream& out, bool completa = true);

// Prints the error table, every text whole: long ones wrap inside their column.
void imprimeErros(const std::vector<virer::exporta::RegistroErro>& registros, QTextStream& out);

}  // namespace virer::cli

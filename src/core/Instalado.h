#pragma once

// The program as a package installs it: the programs in <prefix>/bin, their own files (help
// pages, the schema, the court's default code lists) in <prefix>/share/virer. There the
// programs do not live beside "zorv.ini" as in the suite's own layout, so the installation
// folder is named once in a configuration file that every program of the package reads.

#include <QString>

namespace virer {

// The configuration file, relative to the configuration folders: the user's
// ($XDG_CONFIG_HOME, default ~/.config) first, then the system's ($XDG_CONFIG_DIRS, default
// /etc/xdg). UTF-8 INI, section [VIRER], key Instalacao.
inline constexpr const char* kConfiguracaoPacote = "virer/virer.ini";

// <prefix>/share/virer when `pastaExecutavel` is the bin folder of an installed package (that
// folder exists beside it); empty otherwise (a build folder, the suite's own layout).
QString pastaDadosInstalados(const QString& pastaExecutavel);

// The folder named by the first configuration file that names one; "~/" stands for the home
// folder and a relative path is taken from the file's own folder. Empty when none names one.
QString instalacaoConfigurada();

// The installation folder of a program in `pastaExecutavel` when neither --instalacao nor
// VIRER_INSTALACAO names one: its own folder (the suite's layout, the program beside
// "zorv.ini"), except for an installed package whose folder holds no "zorv.ini", which takes
// the configured folder when there is one.
QString instalacaoDoPrograma(const QString& pastaExecutavel);

}  // namespace virer

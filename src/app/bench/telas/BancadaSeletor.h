#pragma once

// The picker's answer to the clerk's keys: a made-up list of many codes, typed into the code
// box and the description box a key at a time, each key timed until the grid is painted.

#include <QString>

namespace virer::bancada {

struct MedidaSeletor {
    int linhas = 0;
    int teclas = 0;           // keys timed, over every run
    int pintadas = 0;         // of which the grid was painted within the time
    qint64 maiorNs = 0;       // the longest answer to one key (goal: under 50 ms)
    QString maiorEm;          // the box and its text after that key
    qint64 medianaNs = 0;
};

MedidaSeletor medeSeletor(int linhas, int repeticoes);
// The same keys in the court list picker (TFLista) over a court list file of `linhas` codes,
// written to a scratch tables folder.
MedidaSeletor medeListaTce(int linhas, int repeticoes);

}  // namespace virer::bancada

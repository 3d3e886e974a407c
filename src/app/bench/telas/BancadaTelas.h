#pragma once

// The windows' own figures, measured on copies of the demo installations: how long the
// generation window's event loop stalls during a month's run, how long each relationship
// window takes to open against the floor of its statements, and how long saving a date on
// every listed account takes against a bare loop of the same updates.

#include <QString>
#include <QStringList>

#include <vector>

namespace virer::bancada {

// A copy of an installation (zorv.ini and the folders beside it) whose zorv.ini points at the
// copy. Throws std::runtime_error when something cannot be copied.
void copiaInstalacao(const QString& origem, const QString& destino);

// ---- the generation window ----

// The longest events the application handled while a measure was on (for the stall's cause).
struct EventoLongo {
    qint64 ns = 0;
    QString receptor;   // class and object name
    int tipo = 0;       // QEvent::Type
};
// Installed by main(): each event handled at the top of the loop reports its time here.
void registraEvento(qint64 ns, const QString& receptor, int tipo);
bool medindoEventos();

struct MedidaGeracaoJanela {
    int mes = 0;
    qint64 execucaoNs = 0;        // from the click to the end of the run
    qint64 maiorParadaNs = 0;     // longest gap between two turns of the event loop
    qint64 paradaEmNs = 0;        // when it began, from the click
    qint64 paradaCpuNs = 0;       // processor time the window's thread spent in it (the rest: waiting)
    QString paradaDurante;        // the status text then
    int paradasAcima50 = 0;       // gaps above 50 ms
    int voltas = 0;               // turns of the loop counted
    int arquivos = 0;             // status rows
    qint64 linhaComandoNs = 0;    // the same month from virer-cli, wall time
    bool identicos = false;       // the window's files and the command line's, byte for byte
    QStringList diferencas;
    QString fim;                  // the end message
    std::vector<EventoLongo> eventos;  // the longest, longest first
    QStringList composicao;       // the events handled during the longest gap
};

struct OpcoesGeracaoJanela {
    QString instalacao;           // an installation of its own (a copy): the run writes to it
    QString saida;                // scratch folder
    QString cli;                  // virer-cli
};

MedidaGeracaoJanela medeGeracaoJanela(const OpcoesGeracaoJanela& o, int mes);

// ---- the relationship windows ----

struct MedidaJanela {
    QString classe;
    int linhas = 0;               // rows in the grid
    qint64 aberturaNs = 0;        // construct + show (statements, model) + first paint; least of the runs
    qint64 construcaoNs = 0;      // of which: constructing it (the shared connection closed)
    qint64 mostraNs = 0;          //           showing it (attach again, statements, model)
    qint64 pinturaNs = 0;         //           its first paint
    qint64 conexaoNs = 0;         // attaching the database again, measured apart
    qint64 pisoNs = 0;            // its statements replayed on an attachment already open
    int comandos = 0;             // statements the window sent to open
    // "Alterar Todas" + "&Salvar" on every listed row (0: not measured for this window)
    int gravadas = 0;
    qint64 gravacaoNs = 0;
    qint64 gravacaoPisoNs = 0;    // one transaction, one prepared update, one execute per row
    QString falha;                // a save that did not report success
};

struct OpcoesJanelas {
    QString instalacao;           // an installation of its own (a copy): the saves write to it
    int repeticoes = 3;           // the least time counts
    int linhas = 0;               // the chart and the bank accounts grown to this many rows first (0: as they are)
};

std::vector<MedidaJanela> medeJanelas(const OpcoesJanelas& o);

}  // namespace virer::bancada

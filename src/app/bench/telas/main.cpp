// virer-bench-telas: the windows' figures (scripts/bench runs it after the generation's).

#include "app/bench/telas/BancadaSeletor.h"
#include "app/bench/telas/BancadaTelas.h"

#include "core/Configuracao.h"
#include "core/db/ErroBanco.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <algorithm>
#include <exception>

namespace {

using namespace virer::bancada;

// Printed to standard output with exit code 0 on --help, and to standard error with exit code 2
// after a bad argument or when no part was asked for.
const char* const kAjuda =
    "Usage: virer-bench-telas [--geracao DIR] [--janelas DIR] [--saida DIR] [--meses LIST]\n"
    "                         [--repeticoes N] [--linhas N] [--cli PROGRAM] [--manter] [--seletor]\n"
    "\n"
    "The windows' own figures, each on a copy of the installation made in the scratch folder\n"
    "(the demos are never written to). Runs offscreen unless QT_QPA_PLATFORM says otherwise.\n"
    "\n"
    "  --geracao DIR     the generation window on this installation (the escala 10 demo): for\n"
    "                    each month, \"Gerar Arquivos\" pressed in the window; the longest gap\n"
    "                    between two turns of its event loop during the run (goal: under 100 ms),\n"
    "                    and the 44 files compared byte for byte with virer-cli gerar run on the\n"
    "                    same copy with the window's options\n"
    "  --janelas DIR     the relationship windows on this installation (the escala 100 demo):\n"
    "                    the time to open each (construct, statements, model, first paint)\n"
    "                    against its statements replayed on an open attachment (goal: at most\n"
    "                    1.2 times), and for the chart of accounts and the bank accounts\n"
    "                    \"Alterar Todas\" + \"&Salvar\" on every row against the same updates\n"
    "                    from a bare loop in one transaction (goal: under 2 times)\n"
    "  --saida DIR       scratch folder for the copies and the files (default: a folder\n"
    "                    virer-bench-telas in the system's temporary folder)\n"
    "  --meses LIST      months of the generation window, e.g. 3 (default) or 3,12\n"
    "  --repeticoes N    openings and saves of each window (default 3); the least time counts\n"
    "  --linhas N        first grow the copy's chart of accounts and bank accounts to N rows\n"
    "                    each with made-up accounts (default 5000: a large municipality; the\n"
    "                    demo has a few hundred); 0 measures them as they are\n"
    "  --cli PROGRAM     the virer-cli to compare with (default: the one beside this program)\n"
    "  --manter          keep the copies and the files\n"
    "  --seletor         the picker of the look-ups over a list of 10 000 codes: the longest\n"
    "                    answer to one key typed in its code or description box, from the key to\n"
    "                    the grid painted (goal: under 50 ms); then the same in the court list\n"
    "                    picker over a court list file of 10 000 codes; needs no installation\n"
    "\n"
    "Prints a table per part and a last line with the worst figure of each.\n";

// Converts nanoseconds to milliseconds for printing; for example, 1 500 000 ns gives 1.5.
double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// Gives a over b with two decimals, or "-" when b is zero or negative, so a floor never measured
// shows no ratio. For example, 12 000 000 over 10 000 000 gives "1.20".
QString razao(qint64 a, qint64 b)
{
    return b > 0 ? QString::number(double(a) / double(b), 'f', 2) : QStringLiteral("-");
}

// Reads a comma list of months into meses in the order given and drops repeats. Empty parts are
// skipped, so "3,,12,3" gives {3, 12}. Any part that is not a whole number from 1 to 12 fails the
// whole list.
bool leMeses(const QString& texto, std::vector<int>& meses)
{
    meses.clear();
    for (const QString& parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int m = parte.trimmed().toInt(&ok);
        if (!ok || m < 1 || m > 12)
            return false;
        if (std::find(meses.begin(), meses.end(), m) == meses.end())
            meses.push_back(m);
    }
    // A text made only of commas, or an empty one, leaves meses empty and fails.
    return !meses.empty();
}

// Times every event handled at the top of the loop while a measure is on.
class AplicacaoMedida : public QApplication {
public:
    using QApplication::QApplication;

    // Times only the outermost dispatch. Events sent while another is being handled pass straight
    // through with profundidade_ above zero, so each reported time includes its nested events and
    // is counted once.
    bool notify(QObject* receptor, QEvent* evento) override
    {
        if (profundidade_ > 0 || !medindoEventos())
            return QApplication::notify(receptor, evento);
        ++profundidade_;
        // The type is read before dispatch because the event may no longer be usable once it has
        // been handled.
        const int tipo = evento->type();
        QElapsedTimer t;
        t.start();
        const bool r = QApplication::notify(receptor, evento);
        const qint64 ns = t.nsecsElapsed();
        // The depth drops back to zero before reporting, so the next top-level event is timed
        // again.
        --profundidade_;
        // The receptor may be gone after its own event (a deferred delete).
        if (tipo != QEvent::DeferredDelete)
            registraEvento(ns, QStringLiteral("%1 %2").arg(QString::fromLatin1(receptor->metaObject()->className()),
                                                           receptor->objectName()),
                           tipo);
        return r;
    }

private:
    // Nesting depth of notify calls; 0 means the next event is at the top of the loop.
    int profundidade_ = 0;
};

}  // namespace

int main(int argc, char* argv[])
{
    // Must come before the application object is built, since the platform plugin is chosen at
    // construction; a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The subclass, not a plain QApplication, so that every event the windows handle goes through
    // the timing override.
    AplicacaoMedida app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("VIR-ER"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QString geracao, janelas, saida, cli, textoMeses = QStringLiteral("3");
    int repeticoes = 3;
    int linhas = 5000;
    bool manter = false;
    bool seletor = false;
    // mid(1) drops the program's own name.
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the argument after the option and moves i past it. It fails when the option is the
        // last argument, which makes the whole command line fail.
        auto valor = [&](QString& destino) {
            if (i + 1 >= args.size())
                return false;
            destino = args[++i];
            return true;
        };
        bool ok = true;
        if (a == QLatin1String("--geracao"))
            ok = valor(geracao);
        else if (a == QLatin1String("--janelas"))
            ok = valor(janelas);
        else if (a == QLatin1String("--saida"))
            ok = valor(saida);
        else if (a == QLatin1String("--meses"))
            ok = valor(textoMeses);
        else if (a == QLatin1String("--cli"))
            ok = valor(cli);
        else if (a == QLatin1String("--repeticoes")) {
            QString n;
            // toInt gives 0 for text that is not a number, so "abc" fails the test of at least 1
            // just like "0". The value is stored either way, but the exit follows at once when ok
            // is false.
            ok = valor(n) && n.toInt() >= 1;
            repeticoes = n.toInt();
        } else if (a == QLatin1String("--linhas")) {
            QString n;
            // The round trip through QString::number rejects forms toInt would accept or misread,
            // such as "+5", "05" or "abc" (read as 0). "0" is accepted and means the rows are
            // measured as they are.
            ok = valor(n) && n.toInt() >= 0 && n == QString::number(n.toInt());
            linhas = n.toInt();
        } else if (a == QLatin1String("--manter"))
            manter = true;
        else if (a == QLatin1String("--seletor"))
            seletor = true;
        else if (a == QLatin1String("--help")) {
            out << kAjuda;
            return 0;
        } else
            ok = false;
        if (!ok) {
            err << "bad argument: " << a << "\n\n" << kAjuda;
            return 2;
        }
    }
    std::vector<int> meses;
    // At least one of the three parts must be asked for. The month list is checked even when the
    // generation window is not measured, so a bad --meses always fails.
    if ((geracao.isEmpty() && janelas.isEmpty() && !seletor) || !leMeses(textoMeses, meses)) {
        err << kAjuda;
        return 2;
    }
    if (saida.isEmpty())
        saida = QDir::temp().filePath(QStringLiteral("virer-bench-telas"));
    // Made absolute so the copies and files do not depend on the working directory.
    saida = QFileInfo(saida).absoluteFilePath();
    if (cli.isEmpty())
        cli = QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("virer-cli"));
    // The command line program is only needed to compare the generation window's files, so its
    // absence matters only with --geracao.
    if (!geracao.isEmpty() && !QFileInfo(cli).isExecutable()) {
        err << "no virer-cli at " << cli << " (--cli)\n";
        return 2;
    }

    // One summary per part that ran, joined with "; " on the last line.
    QStringList ultima;
    try {
        if (!geracao.isEmpty()) {
            OpcoesGeracaoJanela o;
            // The generation copy and the files it writes go into separate subfolders of the
            // scratch folder, apart from the relationship windows' copy.
            o.instalacao = QDir(saida).filePath(QStringLiteral("geracao"));
            o.saida = QDir(saida).filePath(QStringLiteral("arquivos"));
            o.cli = cli;
            err << "copying " << geracao << "...\n";
            // Flushed so the progress line appears before the long copy starts.
            err.flush();
            copiaInstalacao(QFileInfo(geracao).absoluteFilePath(), o.instalacao);
            std::vector<MedidaGeracaoJanela> medidas;
            for (int mes : meses) {
                err << QStringLiteral("month %1 from the generation window...\n").arg(mes, 2, 10, QLatin1Char('0'));
                err.flush();
                // Months are measured one after another on the same copy with the same options.
                medidas.push_back(medeGeracaoJanela(o, mes));
            }
            out << "The generation window: \"Gerar Arquivos\" for a month; the run's wall time from the click,\n"
                   "the longest gap between two turns of the window's event loop (goal: under 100 ms), when it\n"
                   "began and what the window showed then, gaps above 50 ms, the same month from virer-cli,\n"
                   "and whether both wrote the same files byte for byte.\n";
            // The header uses the same widths as the rows below; a negative width left-aligns, so
            // "month" and the month column line up on the left.
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8  %9\n")
                       .arg(QStringLiteral("month"), -5)
                       .arg(QStringLiteral("files"), 5)
                       .arg(QStringLiteral("run s"), 7)
                       .arg(QStringLiteral("stall ms"), 9)
                       .arg(QStringLiteral("at s"), 6)
                       .arg(QStringLiteral(">50ms"), 5)
                       .arg(QStringLiteral("cli s"), 6)
                       .arg(QStringLiteral("files"), 9)
                       .arg(QStringLiteral("during"));
            // The worst stall over all months, and whether every month's files matched; a single
            // month with DIFFERENT makes the summary DIFFERENT.
            qint64 pior = 0;
            bool todosIguais = true;
            for (const MedidaGeracaoJanela& m : medidas) {
                // The month is zero-padded to two digits, so 3 prints as "03".
                out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8  %9\n")
                           .arg(QStringLiteral("%1").arg(m.mes, 2, 10, QLatin1Char('0')), -5)
                           .arg(m.arquivos, 5)
                           .arg(double(m.execucaoNs) / 1e9, 7, 'f', 2)
                           .arg(ms(m.maiorParadaNs), 9, 'f', 1)
                           .arg(double(m.paradaEmNs) / 1e9, 6, 'f', 2)
                           .arg(m.paradasAcima50, 5)
                           .arg(double(m.linhaComandoNs) / 1e9, 6, 'f', 2)
                           .arg(m.identicos ? QStringLiteral("identical") : QStringLiteral("DIFFERENT"), 9)
                           .arg(m.paradaDurante.isEmpty() ? QStringLiteral("-") : m.paradaDurante);
                out << QStringLiteral("      the window's thread worked %1 ms of the longest gap\n")
                           .arg(ms(m.paradaCpuNs), 0, 'f', 1);
                for (const QString& c : m.composicao)
                    out << "      in it: " << c << '\n';
                for (const EventoLongo& e : m.eventos)
                    out << QStringLiteral("      event %1 to %2: %3 ms\n").arg(e.tipo).arg(e.receptor).arg(ms(e.ns), 0, 'f', 1);
                for (const QString& d : m.diferencas)
                    out << "      " << d << '\n';
                out << "      end: " << m.fim << '\n';
                // The summary keeps the largest stall over all months, not the largest run time.
                pior = std::max(pior, m.maiorParadaNs);
                todosIguais = todosIguais && m.identicos;
            }
            out << '\n';
            ultima << QStringLiteral("longest stall %1 ms, files %2")
                          .arg(ms(pior), 0, 'f', 1)
                          .arg(todosIguais ? QStringLiteral("identical") : QStringLiteral("DIFFERENT"));
        }

        if (!janelas.isEmpty()) {
            OpcoesJanelas o;
            // Its own copy, because the saves write to it.
            o.instalacao = QDir(saida).filePath(QStringLiteral("janelas"));
            o.repeticoes = repeticoes;
            o.linhas = linhas;
            err << "copying " << janelas << "...\n";
            err.flush();
            copiaInstalacao(QFileInfo(janelas).absoluteFilePath(), o.instalacao);
            err << "the relationship windows...\n";
            err.flush();
            // Returns one measure per window.
            const std::vector<MedidaJanela> medidas = medeJanelas(o);
            out << "The relationship windows: rows in the grid, statements sent to open it, the time to open it\n"
                   "(construct, attach again, statements, model, first paint) and of that the attach alone, the\n"
                   "floor (its statements replayed on an attachment already open, every row fetched and every\n"
                   "column read) and the ratio (goal: at most 1.2); then \"Alterar Todas\" + \"&Salvar\" on every\n"
                   "row against the same updates from a bare loop in one transaction (goal: under 2).\n";
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11\n")
                       .arg(QStringLiteral("window"), -20)
                       .arg(QStringLiteral("rows"), 6)
                       .arg(QStringLiteral("stmts"), 5)
                       .arg(QStringLiteral("open ms"), 8)
                       .arg(QStringLiteral("attach"), 7)
                       .arg(QStringLiteral("floor ms"), 8)
                       .arg(QStringLiteral("ratio"), 6)
                       .arg(QStringLiteral("saved"), 6)
                       .arg(QStringLiteral("save ms"), 8)
                       .arg(QStringLiteral("loop ms"), 8)
                       .arg(QStringLiteral("ratio"), 6);
            // The worst ratios and the window each came from stay at 0 and empty if no window
            // qualifies, and the summary then prints 0.00 with empty parentheses.
            double piorAbertura = 0, piorGravacao = 0;
            QString qualAbertura, qualGravacao;
            for (const MedidaJanela& m : medidas) {
                // A save counts as measured only when its time is above zero; otherwise its four
                // columns show "-".
                const bool gravou = m.gravacaoNs > 0;
                out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11\n")
                           .arg(m.classe, -20)
                           .arg(m.linhas, 6)
                           .arg(m.comandos, 5)
                           .arg(ms(m.aberturaNs), 8, 'f', 1)
                           .arg(ms(m.conexaoNs), 7, 'f', 1)
                           .arg(ms(m.pisoNs), 8, 'f', 1)
                           .arg(razao(m.aberturaNs, m.pisoNs), 6)
                           .arg(gravou ? QString::number(m.gravadas) : QStringLiteral("-"), 6)
                           .arg(gravou ? QString::number(ms(m.gravacaoNs), 'f', 1) : QStringLiteral("-"), 8)
                           .arg(gravou ? QString::number(ms(m.gravacaoPisoNs), 'f', 1) : QStringLiteral("-"), 8)
                           .arg(gravou ? razao(m.gravacaoNs, m.gravacaoPisoNs) : QStringLiteral("-"), 6);
                // The parts of the opening time, each printed apart under the window's row.
                out << QStringLiteral("      open: construct %1 ms, show %2 ms (attach, statements, model), paint %3 ms\n")
                           .arg(ms(m.construcaoNs), 0, 'f', 1)
                           .arg(ms(m.mostraNs), 0, 'f', 1)
                           .arg(ms(m.pinturaNs), 0, 'f', 1);
                if (!m.falha.isEmpty())
                    out << "      " << m.falha << '\n';
                // The goal is about the two windows of thousands of rows; the small ones are shown.
                if (gravou && m.pisoNs > 0 && double(m.aberturaNs) / double(m.pisoNs) > piorAbertura) {
                    // Only windows whose save was measured enter the worst opening ratio, and a
                    // window whose floor is zero is left out of it.
                    piorAbertura = double(m.aberturaNs) / double(m.pisoNs);
                    qualAbertura = m.classe;
                }
                // Same rule for the save: the ratio is taken only when the bare loop's time is
                // above zero.
                if (gravou && m.gravacaoPisoNs > 0 && double(m.gravacaoNs) / double(m.gravacaoPisoNs) > piorGravacao) {
                    piorGravacao = double(m.gravacaoNs) / double(m.gravacaoPisoNs);
                    qualGravacao = m.classe;
                }
            }
            out << '\n';
            // The summary names the window behind each worst ratio.
            ultima << QStringLiteral("open %1 x floor (%2), save %3 x bare loop (%4)")
                          .arg(piorAbertura, 0, 'f', 2)
                          .arg(qualAbertura)
                          .arg(piorGravacao, 0, 'f', 2)
                          .arg(qualGravacao);
        }
        if (seletor) {
            err << "the picker...\n";
            err.flush();
            // A list of 10 000 codes, each key repeated as many times as --repeticoes asks.
            const MedidaSeletor m = medeSeletor(10000, repeticoes);
            out << "The picker of the look-ups: keys typed one at a time into its code and description boxes\n"
                   "over a list of " << m.linhas << " codes, each timed from the key to the grid painted; the\n"
                   "longest answer (goal: under 50 ms) and where, and the median.\n";
            out << QStringLiteral("keys %1 (grid painted after %2), longest %3 ms at %4, median %5 ms\n\n")
                       .arg(m.teclas)
                       .arg(m.pintadas)
                       .arg(ms(m.maiorNs), 0, 'f', 1)
                       .arg(m.maiorEm)
                       .arg(ms(m.medianaNs), 0, 'f', 1);
            // Only the longest answer goes into the summary; the median is printed on the table
            // line alone.
            ultima << QStringLiteral("picker %1 ms").arg(ms(m.maiorNs), 0, 'f', 1);

            err << "the court list picker...\n";
            err.flush();
            // The same count and repetitions as the first picker, over a court list file instead.
            const MedidaSeletor l = medeListaTce(10000, repeticoes);
            out << "The court list picker (TFLista): the same keys over a court list file of " << l.linhas
                << " codes.\n";
            out << QStringLiteral("keys %1 (grid painted after %2), longest %3 ms at %4, median %5 ms\n\n")
                       .arg(l.teclas)
                       .arg(l.pintadas)
                       .arg(ms(l.maiorNs), 0, 'f', 1)
                       .arg(l.maiorEm)
                       .arg(ms(l.medianaNs), 0, 'f', 1);
            ultima << QStringLiteral("court list picker %1 ms").arg(ms(l.maiorNs), 0, 'f', 1);
        }
    } catch (const virer::db::ErroBanco& e) {
        // Database, configuration and other standard errors all end with exit code 3. They return
        // before the cleanup below, so the scratch folder is left in place after a failure.
        err << "database error: " << e.texto() << '\n';
        return 3;
    } catch (const virer::ErroConfiguracao& e) {
        err << e.texto() << '\n';
        return 3;
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 3;
    }
    // Called with an empty value before the scratch copies are removed.
    virer::definePastaInstalacao({});
    // Without --manter, the whole scratch folder is deleted, with the copies and the generated
    // files.
    if (!manter)
        QDir(saida).removeRecursively();
    // The last line holds one summary per part that ran.
    out << ultima.join(QStringLiteral("; ")) << '\n';
    return 0;
}

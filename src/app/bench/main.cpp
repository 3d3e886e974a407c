// virer-bench: the speed benchmark of a year's generation (scripts/bench drives it).

#include "app/bench/Bancada.h"

#include "core/Configuracao.h"
#include "core/db/Sessao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <exception>
#include <map>

namespace {

using namespace virer::bancada;

// Printed to stdout on --help, and to stderr after a bad argument or when the installation or
// months are missing.
const char* const kAjuda =
    "Usage: virer-bench --instalacao DIR [--saida DIR] [--meses 1-12] [--referencia DIR]\n"
    "                   [--repeticoes N] [--paralelo] [--memoria] [--sem-semente]\n"
    "\n"
    "For each month, in this one process: the run itself into a scratch folder, timed file by\n"
    "file with its peak resident memory; and its floor, the same statements with the same\n"
    "parameters replayed on another attachment, every row fetched and every column read, with\n"
    "no formatting and no writing. Its seed floor: the statements as first written (one summing\n"
    "statement per row where the files now sum in one pass), recorded from a run of their own\n"
    "and replayed the same way. Prints a table per file, the months, the totals and the last\n"
    "lines \"seed ratio R\" (the run over its seed floor) and \"ratio R, peak MiB M\".\n"
    "\n"
    "  --instalacao DIR   the installation to measure (zorv.ini), e.g. the demo at escala 100\n"
    "  --saida DIR        scratch folder for the files (default: DIR/bench-saida)\n"
    "  --meses LIST       months, e.g. 1-12 (default), 1,3 or 2-4\n"
    "  --referencia DIR   a smaller installation whose monthly peak memory is shown beside\n"
    "                     (measured in a process of its own, runs only)\n"
    "  --repeticoes N     runs and floors of each month (default 2); the least time counts\n"
    "  --paralelo         also the run over two attachments, compared with the sequential one\n"
    "  --memoria          runs and peak memory only, no floor\n"
    "  --sem-semente      no seed floor\n"
    "\n"
    "virer-bench --anexos --instalacao DIR [--mes MM] [--saida DIR]: each annex of the month\n"
    "(default 12), consolidated, to PDF against its statement alone, and its peak memory.\n"
    "virer-bench --relatorio [--paginas N] [--saida DIR] [--manter]: the report engine alone, a\n"
    "synthetic annex of N pages (default 10000) laid out and written as PDF (kept with --manter);\n"
    "pages a minute and peak MiB.\n";

double segundos(qint64 ns)
{
    return double(ns) / 1e9;
}

double mib(qint64 kb)
{
    return double(kb) / 1024.0;
}

// Returns "-" when the floor is zero or negative. A run of 3 s over a floor of 2 s prints "1.50".
QString razao(qint64 execucao, qint64 piso)
{
    if (piso <= 0)
        return QStringLiteral("-");
    return QString::number(double(execucao) / double(piso), 'f', 2);
}

// Accepts comma-separated months and ranges, sorted and with duplicates removed: "3,1-2,2" gives
// 1, 2, 3. "5-3", "0", "13", "1-2-3", "-3" and "3-" are refused, and since empty parts are
// skipped, ",," leaves no months and also returns false.
bool leMeses(const QString& texto, std::vector<int>& meses)
{
    meses.clear();
    for (const QString& parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList limites = parte.split(QLatin1Char('-'));
        // ok2 starts true, so a single month with no dash passes the check.
        bool ok1 = false, ok2 = true;
        const int de = limites.value(0).toInt(&ok1);
        const int ate = limites.size() > 1 ? limites.value(1).toInt(&ok2) : de;
        // Because de must not exceed ate, checking ate > 12 also keeps de at or below 12.
        if (!ok1 || !ok2 || limites.size() > 2 || de < 1 || ate > 12 || de > ate)
            return false;
        for (int m = de; m <= ate; ++m)
            meses.push_back(m);
    }
    std::sort(meses.begin(), meses.end());
    meses.erase(std::unique(meses.begin(), meses.end()), meses.end());
    return !meses.empty();
}

// The reference installation's monthly peaks, from a process of its own so that nothing of
// this process's work is counted.
std::map<int, qint64> picosDaReferencia(const QString& referencia, const QString& saida, const QString& meses,
                                        QTextStream& err)
{
    std::map<int, qint64> picos;
    QProcess p;
    // The child's stderr goes straight to the terminal, while its stdout is captured here to read
    // the peaks.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // This program starts itself again with --memoria, so the child runs without a floor and
    // prints only the month-peak lines parsed below.
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--instalacao"), referencia, QStringLiteral("--saida"), saida, QStringLiteral("--meses"),
             meses, QStringLiteral("--memoria")});
    // Waits with no time limit. Any failure returns an empty map, and an empty map hides the
    // reference column later.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        err << "the reference run failed\n";
        return picos;
    }
    // The pattern must match the exact line the --memoria branch of main prints, so changing one
    // format means changing the other.
    static const QRegularExpression re(QStringLiteral("^month-peak (\\d+) (\\d+)$"));
    for (const QString& linha : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const auto m = re.match(linha.trimmed());
        if (m.hasMatch())
            picos[m.captured(1).toInt()] = m.captured(2).toLongLong();
    }
    return picos;
}

}  // namespace

namespace virer::bancada {
int bancadaRelatorio(int argc, char* argv[]);  // BancadaRelatorio.cpp
int bancadaAnexos(int argc, char* argv[]);     // BancadaAnexos.cpp
}

// Exit codes are 0 on success, 2 on bad usage and 3 when the measurement throws.
int main(int argc, char* argv[])
{
    // The report engine's figure runs alone, in a GUI application of its own.
    if (argc > 1 && QByteArray(argv[1]) == "--relatorio")
        return virer::bancada::bancadaRelatorio(argc, argv);
    // Both modes are sent off before QCoreApplication is built, because they create their own
    // QGuiApplication and Qt allows only one application object per process.
    if (argc > 1 && QByteArray(argv[1]) == "--anexos")
        return virer::bancada::bancadaAnexos(argc, argv);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);

    OpcoesBancada o;
    QString referencia;
    QString textoMeses = QStringLiteral("1-12");
    bool soMemoria = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the next argument as the option's value and skips past it; it returns false when
        // the option is the last argument.
        auto valor = [&](QString& destino) {
            if (i + 1 >= args.size())
                return false;
            destino = args[++i];
            return true;
        };
        bool ok = true;
        if (a == QLatin1String("--instalacao"))
            ok = valor(o.instalacao);
        else if (a == QLatin1String("--saida"))
            ok = valor(o.saida);
        else if (a == QLatin1String("--meses"))
            ok = valor(textoMeses);
        else if (a == QLatin1String("--referencia"))
            ok = valor(referencia);
        else if (a == QLatin1String("--repeticoes")) {
            QString n;
            // A value that is not a number reads as 0 and fails the check of 1 or more.
            ok = valor(n) && n.toInt() >= 1;
            o.repeticoes = n.toInt();
        } else if (a == QLatin1String("--paralelo"))
            o.paralelo = true;
        else if (a == QLatin1String("--memoria"))
            soMemoria = true;
        else if (a == QLatin1String("--sem-semente"))
            o.semente = false;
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
    // --instalacao is required, and the months must parse into at least one month.
    if (o.instalacao.isEmpty() || !leMeses(textoMeses, o.meses)) {
        err << kAjuda;
        return 2;
    }
    // The installation path is made absolute, and the default scratch folder is placed inside it.
    o.instalacao = QFileInfo(o.instalacao).absoluteFilePath();
    if (o.saida.isEmpty())
        o.saida = QDir(o.instalacao).filePath(QStringLiteral("bench-saida"));
    // --memoria turns off the floor and forces a single run per month.
    o.piso = !soMemoria;
    if (soMemoria)
        o.repeticoes = 1;

    std::map<int, qint64> picosReferencia;
    // The child started for the reference runs with --memoria, so this check keeps it from
    // starting a reference run of its own.
    if (!referencia.isEmpty() && !soMemoria) {
        err << "reference installation " << referencia << ": monthly runs for the peak memory...\n";
        err.flush();
        picosReferencia = picosDaReferencia(QFileInfo(referencia).absoluteFilePath(),
                                            QDir(o.saida).filePath(QStringLiteral("referencia")), textoMeses, err);
    }

    std::vector<MedidaMes> meses;
    try {
        // Months are measured in order, and any exception stops the whole benchmark with exit code
        // 3.
        Bancada bancada(o);
        for (int mes : o.meses) {
            MedidaMes m = bancada.mede(mes);
            if (soMemoria) {
                // This is the machine-readable line that picosDaReferencia reads from the child
                // process.
                out << "month-peak " << mes << ' ' << m.picoKb << '\n';
                out.flush();
                continue;
            }
            // Progress goes to stderr, so stdout holds only the final tables.
            err << QStringLiteral("month %1: run %2 s, floor %3 s, ratio %4 (processor time %5), peak %6 MiB\n")
                       .arg(mes, 2, 10, QLatin1Char('0'))
                       .arg(segundos(m.execucaoNs), 0, 'f', 2)
                       .arg(segundos(m.pisoNs), 0, 'f', 2)
                       .arg(razao(m.execucaoNs, m.pisoNs))
                       .arg(razao(m.execucaoCpuNs, m.pisoCpuNs))
                       .arg(mib(m.picoKb), 0, 'f', 1);
            if (o.semente)
                err << QStringLiteral("          seed floor %1 s, seed ratio %2 (processor time %4); the seed form's files %3\n")
                           .arg(segundos(m.sementeNs), 0, 'f', 2)
                           .arg(razao(m.execucaoNs, m.sementeNs))
                           .arg(m.diferencasSemente.isEmpty() ? QStringLiteral("identical")
                                                              : QStringLiteral("DIFFERENT: ") + m.diferencasSemente)
                           .arg(razao(m.execucaoCpuNs, m.sementeCpuNs));
            if (o.paralelo)
                err << QStringLiteral("          two attachments: %1 s, processor time %2 s, peak %3 MiB\n")
                           .arg(segundos(m.paraleloNs), 0, 'f', 2)
                           .arg(segundos(m.paraleloCpuNs), 0, 'f', 2)
                           .arg(mib(m.picoParaleloKb), 0, 'f', 1);
            err.flush();
            meses.push_back(std::move(m));
        }
    } catch (const virer::db::ErroBanco& e) {
        err << "database error: " << e.texto() << '\n';
        return 3;
    } catch (const virer::ErroConfiguracao& e) {
        err << e.texto() << '\n';
        return 3;
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 3;
    }
    if (soMemoria)
        return 0;

    // ---- the year, file by file ----
    std::vector<MedidaArquivo> ano;
    // The year's list of files comes from the first month. Later months are read by position, so
    // every month must list the same files in the same order.
    for (const MedidaArquivo& a : meses.front().arquivos)
        ano.push_back(MedidaArquivo{a.numero, a.nome});
    std::vector<double> pior(ano.size(), 0.0);
    std::vector<int> piorMes(ano.size(), 0);
    // total is only used to add things up: times are summed and peaks keep the largest value.
    MedidaMes total;
    qint64 moldeExecucao = 0;
    QStringList repetidos;
    for (const MedidaMes& m : meses) {
        total.execucaoNs += m.execucaoNs;
        total.pisoNs += m.pisoNs;
        total.execucaoCpuNs += m.execucaoCpuNs;
        total.pisoCpuNs += m.pisoCpuNs;
        total.moldeNs += m.moldeNs;
        total.sementeNs += m.sementeNs;
        total.sementeCpuNs += m.sementeCpuNs;
        total.paraleloNs += m.paraleloNs;
        total.picoParaleloKb = std::max(total.picoParaleloKb, m.picoParaleloKb);
        total.picoKb = std::max(total.picoKb, m.picoKb);
        qint64 arquivos = 0;
        for (size_t i = 0; i < ano.size(); ++i) {
            const MedidaArquivo& f = m.arquivos[i];
            MedidaArquivo& a = ano[i];
            a.linhasLidas += f.linhasLidas;
            a.linhasEscritas += f.linhasEscritas;
            a.preparos += f.preparos;
            a.execucoes += f.execucoes;
            a.execucaoNs += f.execucaoNs;
            a.pisoNs += f.pisoNs;
            a.execucaoCpuNs += f.execucaoCpuNs;
            a.pisoCpuNs += f.pisoCpuNs;
            a.sementeNs += f.sementeNs;
            a.sementeCpuNs += f.sementeCpuNs;
            a.sementeExecucoes += f.sementeExecucoes;
            // The files' own run times are summed, so what is left of the month's run time is the
            // frame between files, worked out below.
            arquivos += f.execucaoNs;
            // A file that sent no statement this month (an option left it out) has no floor.
            if (f.execucoes > 0 && f.pisoNs > 0 && double(f.execucaoNs) / double(f.pisoNs) > pior[i]) {
                // Keeps the month with the highest run-to-floor ratio: ratios of 2.0 in month 3
                // and 1.2 in month 6 leave 2.00 and month 3.
                pior[i] = double(f.execucaoNs) / double(f.pisoNs);
                piorMes[i] = m.mes;
            }
        }
        // The frame is the month's run time minus the time the files spent; for example, 100 s
        // with 92 s spent in files leaves 8 s.
        moldeExecucao += m.execucaoNs - arquivos;
        for (const QString& r : m.repetidos)
            repetidos << QStringLiteral("month %1, %2").arg(m.mes).arg(r);
    }

    // Negative widths left-align the file name. trimmed removes the trailing spaces left when the
    // last columns are empty.
    auto linha = [&](const QString& nome, const QString& lidas, const QString& escritas, const QString& preparos,
                     const QString& execucoes, const QString& execucao, const QString& piso, const QString& r,
                     const QString& cpu, const QString& semente, const QString& rSemente, const QString& cpuSemente,
                     const QString& piorTexto) {
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12 %13\n")
                   .arg(nome, -44)
                   .arg(lidas, 10)
                   .arg(escritas, 9)
                   .arg(preparos, 5)
                   .arg(execucoes, 8)
                   .arg(execucao, 9)
                   .arg(piso, 9)
                   .arg(r, 6)
                   .arg(cpu, 6)
                   .arg(semente, 9)
                   .arg(rSemente, 6)
                   .arg(cpuSemente, 6)
                   .arg(piorTexto)
                   .trimmed()
            << '\n';
    };
    auto s3 = [](qint64 ns) { return QString::number(segundos(ns), 'f', 3); };
    out << QStringLiteral("The year file by file: rows fetched, lines written, statements prepared and executed,\n"
                          "wall seconds of the run and of its floor, their ratio, the same ratio in processor\n"
                          "time, the seed floor (the statements as first written) and the run over it in wall and\n"
                          "in processor time, and the worst month of the file against its floor.\n");
    linha(QStringLiteral("file"), QStringLiteral("rows"), QStringLiteral("lines"), QStringLiteral("prep"),
          QStringLiteral("exec"), QStringLiteral("run s"), QStringLiteral("floor s"), QStringLiteral("ratio"),
          QStringLiteral("cpu"), QStringLiteral("seed s"), QStringLiteral("/seed"),
          QStringLiteral("cpu"), QStringLiteral("worst (month)"));
    qint64 lidas = 0, escritas = 0, preparos = 0, execucoes = 0;
    int acima = 0;
    double piorArquivo = 0;
    int acimaSemente = 0;
    double piorSemente = 0;
    for (size_t i = 0; i < ano.size(); ++i) {
        const MedidaArquivo& a = ano[i];
        lidas += a.linhasLidas;
        escritas += a.linhasEscritas;
        preparos += a.preparos;
        execucoes += a.execucoes;
        // A file counts as above its floor when its year's run exceeds 1.5 times the floor; files
        // that sent no statement are left out.
        if (a.execucoes > 0 && a.pisoNs > 0) {
            const double r = double(a.execucaoNs) / double(a.pisoNs);
            piorArquivo = std::max(piorArquivo, r);
            acima += r > 1.5 ? 1 : 0;
        }
        // A file may read what another file's statement fetched: against its seed floor it counts all the same.
        if (a.sementeExecucoes > 0) {
            // Against the seed floor the threshold is 1.0: any file slower than the seed form
            // counts.
            const double r = double(a.execucaoNs) / double(a.sementeNs);
            piorSemente = std::max(piorSemente, r);
            acimaSemente += r > 1.0 ? 1 : 0;
        }
        // The worst-month column stays empty when no month had a floor for this file.
        linha(QStringLiteral("%1 %2").arg(a.numero, 2).arg(a.nome), QString::number(a.linhasLidas),
              QString::number(a.linhasEscritas), QString::number(a.preparos), QString::number(a.execucoes),
              s3(a.execucaoNs), s3(a.pisoNs), a.execucoes > 0 ? razao(a.execucaoNs, a.pisoNs) : QStringLiteral("-"),
              a.execucoes > 0 ? razao(a.execucaoCpuNs, a.pisoCpuNs) : QStringLiteral("-"), s3(a.sementeNs),
              a.sementeExecucoes > 0 ? razao(a.execucaoNs, a.sementeNs) : QStringLiteral("-"),
              a.sementeExecucoes > 0 ? razao(a.execucaoCpuNs, a.sementeCpuNs) : QStringLiteral("-"),
              piorMes[i] > 0 ? QStringLiteral("%1 (%2)").arg(pior[i], 0, 'f', 2).arg(piorMes[i]) : QString());
    }
    // The frame row sets the run's time outside the files against the total moldeNs summed over
    // the months.
    linha(QStringLiteral("   frame: preconditions, between files"), {}, {}, {}, {}, s3(moldeExecucao), s3(total.moldeNs),
          razao(moldeExecucao, total.moldeNs), {}, {}, {}, {}, {});
    linha(QStringLiteral("total"), QString::number(lidas), QString::number(escritas), QString::number(preparos),
          QString::number(execucoes), s3(total.execucaoNs), s3(total.pisoNs), razao(total.execucaoNs, total.pisoNs),
          razao(total.execucaoCpuNs, total.pisoCpuNs), s3(total.sementeNs), razao(total.execucaoNs, total.sementeNs),
          razao(total.execucaoCpuNs, total.sementeCpuNs), {});
    out << '\n';

    // ---- the months ----
    const bool comReferencia = !picosReferencia.empty();
    const bool comParalelo = o.paralelo;
    // %10 and %11 have no space before them because the optional reference and two-attachment
    // columns start with their own two spaces.
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9%10%11\n")
               .arg(QStringLiteral("month"), -6)
               .arg(QStringLiteral("run s"), 9)
               .arg(QStringLiteral("floor s"), 9)
               .arg(QStringLiteral("ratio"), 6)
               .arg(QStringLiteral("cpu"), 6)
               .arg(QStringLiteral("seed s"), 9)
               .arg(QStringLiteral("/seed"), 6)
               .arg(QStringLiteral("cpu"), 6)
               .arg(QStringLiteral("peak MiB"), 9)
               .arg(comReferencia ? QStringLiteral("  reference peak MiB") : QString())
               .arg(comParalelo ? QStringLiteral("  2 attachments s  vs floor  vs seed") : QString());
    bool picoPorMes = true;
    for (const MedidaMes& m : meses) {
        // Becomes false as soon as any month could not reset its peak, which triggers the note
        // printed near the end.
        picoPorMes = picoPorMes && m.picoDoMes;
        const auto ref = picosReferencia.find(m.mes);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9%10%11\n")
                   .arg(QStringLiteral("%1").arg(m.mes, 2, 10, QLatin1Char('0')), -6)
                   .arg(segundos(m.execucaoNs), 9, 'f', 2)
                   .arg(segundos(m.pisoNs), 9, 'f', 2)
                   .arg(razao(m.execucaoNs, m.pisoNs), 6)
                   .arg(razao(m.execucaoCpuNs, m.pisoCpuNs), 6)
                   .arg(segundos(m.sementeNs), 9, 'f', 2)
                   .arg(razao(m.execucaoNs, m.sementeNs), 6)
                   .arg(razao(m.execucaoCpuNs, m.sementeCpuNs), 6)
                   .arg(mib(m.picoKb), 9, 'f', 1)
                   .arg(ref != picosReferencia.end() ? QStringLiteral("  %1").arg(mib(ref->second), 19, 'f', 1)
                                                     : QString())
                   .arg(comParalelo ? QStringLiteral("  %1 %2 %3").arg(segundos(m.paraleloNs), 16, 'f', 2)
                                          .arg(razao(m.paraleloNs, m.pisoNs), 9)
                                          .arg(razao(m.paraleloNs, m.sementeNs), 8)
                                    : QString());
    }
    qint64 picoReferencia = 0;
    for (const auto& [mes, kb] : picosReferencia)
        picoReferencia = std::max(picoReferencia, kb);
    out << '\n';
    // acima and piorArquivo come from the year's per-file ratios computed above.
    out << QStringLiteral("files above 1.5 times their floor over the year: %1 (worst %2)\n")
               .arg(acima)
               .arg(piorArquivo, 0, 'f', 2);
    if (o.semente) {
        QStringList diferentes;
        for (const MedidaMes& m : meses)
            if (!m.diferencasSemente.isEmpty())
                diferentes << QStringLiteral("month %1: %2").arg(m.mes).arg(m.diferencasSemente);
        // The seed floor line reports whether the run with the statements as first written gave
        // the same status rows, error log and bytes, and lists the months that differed.
        out << QStringLiteral("files above their seed floor over the year: %1 (worst %2); the run with the statements "
                              "as first written: status rows, error log and bytes %3\n")
                   .arg(acimaSemente)
                   .arg(piorSemente, 0, 'f', 2)
                   .arg(diferentes.isEmpty() ? QStringLiteral("identical") : QStringLiteral("DIFFERENT"));
        for (const QString& d : diferentes)
            out << "  " << d << '\n';
    }
    if (comParalelo) {
        QStringList diferentes;
        for (const MedidaMes& m : meses)
            if (!m.diferencas.isEmpty())
                diferentes << QStringLiteral("month %1: %2").arg(m.mes).arg(m.diferencas);
        // As above, %7 is filled by the seventh arg() even though it appears before %5 in the
        // text.
        out << QStringLiteral("two attachments: the year in %1 s (sequential run %2 s, floor %3 s: %4 of the floor, "
                              "%7 of the seed floor); status rows, error log and bytes %5; peak MiB %6\n")
                   .arg(segundos(total.paraleloNs), 0, 'f', 2)
                   .arg(segundos(total.execucaoNs), 0, 'f', 2)
                   .arg(segundos(total.pisoNs), 0, 'f', 2)
                   .arg(razao(total.paraleloNs, total.pisoNs))
                   .arg(diferentes.isEmpty() ? QStringLiteral("identical") : QStringLiteral("DIFFERENT"))
                   .arg(mib(total.picoParaleloKb), 0, 'f', 1)
                   .arg(razao(total.paraleloNs, total.sementeNs));
        for (const QString& d : diferentes)
            out << "  " << d << '\n';
    }
    out << QStringLiteral("statements prepared more than once inside a file: %1\n").arg(repetidos.size());
    for (const QString& r : repetidos)
        out << "  " << r << '\n';
    // Each file prepares its own statements once; a text two files send is prepared by each.
    QStringList entreArquivos;
    // A text reported in several months is listed only once.
    for (const MedidaMes& m : meses)
        for (const QString& r : m.entreArquivos)
            if (!entreArquivos.contains(r))
                entreArquivos << r;
    out << QStringLiteral("statement texts prepared by more than one file: %1\n").arg(entreArquivos.size());
    for (const QString& r : entreArquivos)
        out << "  " << r << '\n';
    // When a reset is not possible, every month shows the process's peak so far instead of its
    // own.
    if (!picoPorMes)
        out << "peak memory: this system cannot reset it per run; the figure is the process's peak\n";
    if (comReferencia)
        out << QStringLiteral("peak MiB of a monthly run: %1 here, %2 at the reference installation\n")
                   .arg(mib(total.picoKb), 0, 'f', 1)
                   .arg(mib(picoReferencia), 0, 'f', 1);
    // This line and the next are the last lines the help text promises ("seed ratio R", then
    // "ratio R, peak MiB M"), so their wording and order should be kept.
    if (o.semente)
        out << QStringLiteral("seed ratio %1\n").arg(razao(total.execucaoNs, total.sementeNs));
    out << QStringLiteral("ratio %1, peak MiB %2\n").arg(razao(total.execucaoNs, total.pisoNs)).arg(mib(total.picoKb), 0, 'f', 1);
    return 0;
}

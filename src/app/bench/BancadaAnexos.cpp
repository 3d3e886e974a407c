// virer-bench --anexos --instalacao DIR [--mes MM] [--saida DIR]: each annex of the month
// (December by default), consolidated, laid out and written as PDF, against its floor (the
// annex's statement alone executed and every row fetched), and the peak memory of each.

#include "app/bench/Bancada.h"
#include "core/Configuracao.h"
#include "core/Tdm.h"
#include "core/db/Consulta.h"
#include "core/db/Sessao.h"
#include "reports/Anexos.h"
#include "reports/Pintor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

namespace virer::bancada {

using namespace virer::relatorios;

// Returns 0 when every annex was measured, 2 on a bad option, month or output folder, and 3 when
// any std::exception escapes the database or report work; results go to stdout and errors to
// stderr.
int bancadaAnexos(int argc, char* argv[])
{
    // The platform has to be chosen before QGuiApplication is built, because Qt reads it at
    // construction; offscreen lets the layout and PDF work run with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // main only calls this when argv[1] is --anexos, so mid(2) drops the program name and that
    // switch and leaves only the options to parse here.
    const QStringList args = tiraOpcaoInstalacao(app.arguments()).mid(2);
    int mes = 12;
    QString saida = QDir::temp().filePath(QStringLiteral("virer-bench-anexos"));
    // An unknown option, or --mes or --saida given as the last argument with no value, ends the
    // run with the usage text and exit code 2.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--mes") && i + 1 < args.size())
            mes = args[++i].toInt();
        else if (args[i] == QLatin1String("--saida") && i + 1 < args.size())
            saida = args[++i];
        else {
            err << "Usage: virer-bench --anexos --instalacao DIR [--mes MM] [--saida DIR]\n";
            return 2;
        }
    }
    // toInt returns 0 for text that is not a number, so "--mes x" fails the 1..12 check; mkpath
    // also fails when the output folder cannot be created.
    if (mes < 1 || mes > 12 || !QDir().mkpath(saida)) {
        err << "bad --mes or --saida\n";
        return 2;
    }
    try {
        Tdm dm;
        const RegistroCliente cliente = dm.qrCliente();
        // escolheReferencia picks the month's reference from the client's trimmed MEXER read as a
        // number; the client's CLNT1 and trimmed MEXER are then written onto it, and paraAnexo
        // derives each annex's own reference from this one.
        ReferenciaAnexo r = *escolheReferencia(mes, {}, {}, cliente.MEXER.trimmed().toInt()).referencia;
        r.CLNT1 = cliente.CLNT1;
        r.MEXER = cliente.MEXER.trimmed();
        db::Sessao& sessao = dm.Conexao();
        out << "annexes, month " << mes << ", consolidated\n";
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(QStringLiteral("annex"), -10)
                   .arg(QStringLiteral("rows"), 9)
                   .arg(QStringLiteral("pages"), 7)
                   .arg(QStringLiteral("floor s"), 9)
                   .arg(QStringLiteral("PDF s"), 9)
                   .arg(QStringLiteral("ratio"), 7)
                   .arg(QStringLiteral("peak MiB"), 9);
        // An annex with no consulta function has no single statement to measure, so it has no
        // floor and gets no row.
        for (const DefinicaoAnexo& a : tabelaAnexos()) {
            if (!a.consulta)
                continue;
            const ReferenciaAnexo ra = paraAnexo(r, a);
            // The floor: the statement alone, every row fetched, the least of two runs.
            qint64 piso = -1;
            long long linhas = 0;
            // The floor is taken twice and the smaller time is kept. Building the SQL and
            // parameters happens before the clock starts, so only prepare, bind, open and fetching
            // every row are timed; linhas keeps the count from the last run.
            for (int k = 0; k < 2; ++k) {
                const ConsultaAnexo c = a.consulta(ra);
                QElapsedTimer relogio;
                relogio.start();
                db::Consulta consulta = sessao.prepara(c.sql);
                for (std::size_t i = 0; i < c.parametros.size(); ++i)
                    consulta.define(static_cast<int>(i), c.parametros[i]);
                consulta.abre();
                linhas = 0;
                while (consulta.proxima())
                    ++linhas;
                const qint64 ns = relogio.nsecsElapsed();
                piso = piso < 0 ? ns : std::min(piso, ns);
            }
            // The peak is reset after the floor queries, so the peak MiB on this annex's row
            // covers the two layout and PDF runs that follow.
            zeraPicoMemoria();
            qint64 tempo = -1;
            int paginas = 0;
            const QString pdf = QDir(saida).filePath(a.classe + QStringLiteral(".pdf"));
            // Each run lays the annex out and writes the PDF, with the second run overwriting the
            // same file; the smaller time is kept and the page count comes from the last run.
            for (int k = 0; k < 2; ++k) {
                QElapsedTimer relogio;
                relogio.start();
                const ModeloPaginas m = compoeAnexo(sessao, a, ra);
                salvaPdf(m, pdf);
                const qint64 ns = relogio.nsecsElapsed();
                tempo = tempo < 0 ? ns : std::min(tempo, ns);
                paginas = m.quantasPaginas();
            }
            // The PDF is only written so that it can be timed, so it is deleted right away and
            // only the numbers are kept.
            QFile::remove(pdf);
            // A negative width left-aligns the label. The ratio is the PDF time over the floor: a
            // floor of 0.40 s and a PDF time of 1.00 s print 2.50, and a floor of 0 prints 0.00.
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                       .arg(a.rotulo, -10)
                       .arg(linhas, 9)
                       .arg(paginas, 7)
                       .arg(double(piso) / 1e9, 9, 'f', 2)
                       .arg(double(tempo) / 1e9, 9, 'f', 2)
                       .arg(piso > 0 ? double(tempo) / double(piso) : 0.0, 7, 'f', 2)
                       .arg(double(picoMemoriaKb()) / 1024.0, 9, 'f', 0);
            // Flushing after each annex shows its row as soon as it is measured, not only when the
            // run ends.
            out.flush();
        }
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << '\n';
        return 3;
    }
    return 0;
}

}  // namespace virer::bancada

/*
 * Measures one month of a year's generation. The constructor reads the connection and the client's
 * fields, and mede drives everything else. When the floor is on, grava first records the
 * statements an untimed run sends, and Cronometro marks which file each stretch of statements
 * belongs to. reproduz then replays them on fresh sessions, optionally again for the seed form
 * with per-row statements. After that the real run is timed file by file through Cronometro's
 * status rows, and optionally a run over two attachments is timed too. Repetitions keep the least
 * time and the greatest memory peak, and diferencas compares runs through their status rows, error
 * logs and files.
 */
#include "app/bench/Bancada.h"

#include "core/Configuracao.h"
#include "core/Mensagens.h"
#include "app/bench/Gravacao.h"
#include "export/LogErros.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <stdexcept>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace virer::bancada {

using namespace virer::exporta;
using Relogio = std::chrono::steady_clock;

namespace {

// Nanoseconds elapsed on the steady clock since `desde`.
qint64 nanos(Relogio::time_point desde)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Relogio::now() - desde).count();
}

// Times each file of a run from its "being filled" row to its final row (the file closed and
// renamed into place); with a recording, marks the file's stretch of database work.
class Cronometro : public ObservadorGeracao {
public:
    // Keeps a reference to the vector, which must outlive the observer and list the files in the
    // order the run produces them.
    Cronometro(std::vector<MedidaArquivo>& arquivos, GravacaoSessao* gravacao)
        : arquivos_(arquivos), gravacao_(gravacao)
    {
    }

    void statusAtualizado(const LinhaStatus& linha, bool nova) override
    {
        if (nova) {
            // A new row must name the next file of the table. indice_ only moves forward, so any
            // other order, or more files than the table holds, throws.
            if (indice_ >= arquivos_.size() || !linha.arquivo.endsWith(arquivos_[indice_].nome))
                throw std::runtime_error("the run's files came out of the table's order: "
                                         + linha.arquivo.toStdString());
            // Marks the recording with the file's number so the statements from here on count for
            // that file; the 0 mark at the end sends later statements to the frame.
            if (gravacao_)
                gravacao_->marca(arquivos_[indice_].numero);
            inicio_ = Relogio::now();
            inicioCpu_ = tempoDeProcessador();
            return;
        }
        // A row that is not new is taken as the file's final row: it closes the file at indice_
        // and moves on to the next one.
        MedidaArquivo& a = arquivos_[indice_++];
        a.execucaoNs += nanos(inicio_);
        a.execucaoCpuNs += tempoDeProcessador() - inicioCpu_;
        // A negative line count is stored as 0.
        a.linhasEscritas = std::max<qint64>(linha.linhas, 0);
        if (gravacao_)
            gravacao_->marca(0);
    }

private:
    std::vector<MedidaArquivo>& arquivos_;
    GravacaoSessao* gravacao_;
    size_t indice_ = 0;
    Relogio::time_point inicio_;
    qint64 inicioCpu_ = 0;
};

// An empty scratch folder, with the separator the run's paths expect.
QString pastaVazia(const QString& base, const QString& nome)
{
    QDir d(base);
    // An existing folder is deleted with its contents and then recreated, so each run starts from
    // an empty folder.
    if (d.exists(nome) && !QDir(d.filePath(nome)).removeRecursively())
        throw std::runtime_error("cannot empty the scratch folder " + d.filePath(nome).toStdString());
    if (!d.mkpath(nome))
        throw std::runtime_error("cannot create the scratch folder " + d.filePath(nome).toStdString());
    // For example, base "/tmp/b" and name "execucao" give "/tmp/b/execucao/".
    return d.filePath(nome) + QLatin1Char('/');
}

bool terminouNormalmente(FimGeracao f)
{
    // Only these three ends count as normal; any other end makes confereFim throw and stops the
    // month's measurement.
    return f == FimGeracao::Sucesso || f == FimGeracao::ComErros || f == FimGeracao::NadaExportado;
}

void confereFim(const ResultadoGeracao& r, int mes)
{
    if (!terminouNormalmente(r.fim))
        throw std::runtime_error(QStringLiteral("the run of month %1 did not end normally: %2")
                                     .arg(mes)
                                     .arg(r.mensagem)
                                     .toStdString());
}

void devolveMemoria()
{
#ifdef __GLIBC__
    // Hands free heap memory back to the system before a measured run; without glibc this does
    // nothing.
    malloc_trim(0);
#endif
}

// What differs between two runs of the same month: status rows, error log, files and bytes.
QString diferencas(const ResultadoGeracao& a, const LogErros& logA, const QString& pastaA, const ResultadoGeracao& b,
                   const LogErros& logB, const QString& pastaB)
{
    // Collects the names of the parts that differ; an empty result means the two runs matched.
    QStringList d;
    if (a.fim != b.fim || a.mensagem != b.mensagem)
        d << QStringLiteral("end message");
    auto linha = [](const LinhaStatus& l) {
        // Every field of a status row goes into one string, so two rows compare in a single step.
        return QStringLiteral("%1 %2 %3 %4 %5 %6").arg(l.arquivo, l.codigo()).arg(l.icone).arg(l.linhas).arg(l.data, l.tamanho);
    };
    if (a.status.size() != b.status.size())
        d << QStringLiteral("status rows");
    else
        for (size_t i = 0; i < a.status.size(); ++i)
            if (linha(a.status[i]) != linha(b.status[i]))
                d << QStringLiteral("status of ") + a.status[i].arquivo;
    const auto& ra = logA.registros();
    const auto& rb = logB.registros();
    bool logIgual = ra.size() == rb.size();
    // Log entries are compared field by field, and the loop stops at the first difference.
    for (size_t i = 0; logIgual && i < ra.size(); ++i)
        logIgual = ra[i].seq == rb[i].seq && ra[i].tipo == rb[i].tipo && ra[i].id == rb[i].id && ra[i].erro == rb[i].erro
            && ra[i].solucao == rb[i].solucao;
    if (!logIgual)
        d << QStringLiteral("error log");
    // Hidden files are included, and sorting by name lets the two lists compare in order.
    const QStringList nomesA = QDir(pastaA).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const QStringList nomesB = QDir(pastaB).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    if (nomesA != nomesB)
        d << QStringLiteral("file names");
    // Only the names from A are read. A file that exists only in B shows up just under "file
    // names", while one missing from B fails to open and is reported as "bytes of" that file.
    for (const QString& nome : nomesA) {
        QFile fa(QDir(pastaA).filePath(nome));
        QFile fb(QDir(pastaB).filePath(nome));
        if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.readAll() != fb.readAll())
            d << QStringLiteral("bytes of ") + nome;
    }
    return d.join(QStringLiteral(", "));
}

}  // namespace

qint64 picoMemoriaKb()
{
    // Returns 0 when the status file cannot be opened or has no VmHWM line.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

bool zeraPicoMemoria()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Writing "5" resets the peak. A false result means the later readings give the peak of the
    // whole process.
    return f.write("5") == 1;
}

Bancada::Bancada(OpcoesBancada opcoes) : opcoes_(std::move(opcoes))
{
    // The installation folder is set first, so ConfigZorv::le reads that folder's zorv.ini.
    definePastaInstalacao(opcoes_.instalacao);
    const ConfigZorv cfg = ConfigZorv::le();
    const QString pasta = PegaDiretorio(QStringLiteral("B"), cfg);
    conexao_.servidor = cfg.servidor;
    conexao_.caminho = pasta + QStringLiteral("ZORV") + cfg.ano + QStringLiteral(".FDB");
    // When the database folder starts with "server:", that prefix is removed because the server is
    // kept on its own: server "srv" and path "srv:/dados/ZORVaa.FDB" give "/dados/ZORVaa.FDB".
    if (!cfg.servidor.isEmpty() && conexao_.caminho.startsWith(cfg.servidor + QLatin1Char(':')))
        conexao_.caminho = conexao_.caminho.mid(cfg.servidor.size() + 1);
    conexao_.usuario = cfg.usuario;
    conexao_.senha = cfg.senha;
    conexao_.papel = cfg.papel;
    conexao_.bibliotecaCliente = cfg.dll;
    sessao_ = std::make_unique<db::Sessao>(conexao_);

    // Only the first row is read; with an empty table, mexer_ and secn_ stay empty.
    db::Consulta q = sessao_->prepara(QStringLiteral("SELECT MEXER, SECN FROM CADCLI"));
    q.abre();
    if (q.proxima()) {
        mexer_ = q.campo(QStringLiteral("MEXER")).texto().trimmed();
        secn_ = q.campo(QStringLiteral("SECN")).texto().trimmed();
    }
    q.fecha();
    // The first company in alphabetical order is used for every run.
    db::Consulta e = sessao_->prepara(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA"));
    e.abre();
    if (e.proxima())
        empresa_ = e.campo(0).texto().trimmed();
    e.fecha();
    // Ends the transaction opened by these reads before any run starts.
    sessao_->commit();
    QDir().mkpath(opcoes_.saida);
}

Bancada::~Bancada() = default;

// What `virer-cli gerar --mes MM --saida DIR` sends: the month's defaults, consolidated.
FormularioGeracao Bancada::formulario(int mes, const QString& pasta) const
{
    // Starts from the form's defaults for secn_; the month is written with two digits, so 3
    // becomes "03".
    FormularioGeracao f = formularioAoMostrar(secn_);
    escolheMes(f, QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')));
    f.edCaminho = pasta;
    f.edEmpresa = empresa_;
    f.chConsolidado = true;
    return f;
}

void Bancada::execucaoMedida(int mes, const QString& pasta, MedidaMes& m, ResultadoGeracao& r, int anexos,
                             LogErros* log)
{
    // No recording here, so the observer only times the files.
    Cronometro cronometro(m.arquivos, nullptr);
    Geracao geracao(*sessao_, mexer_, opcoes_.instalacao, cronometro);
    geracao.defineAnexos(anexos);
    // Answers every message while the run lasts: questions get Sim and the rest get Ok, so the run
    // never waits for a user.
    CanalTemporario silencio([](const Mensagem& msg) { return msg.pergunta ? Resposta::Sim : Resposta::Ok; });
    const FormularioGeracao f = formulario(mes, pasta);
    // The clocks start after the form is built, so only executa is timed.
    const Relogio::time_point inicio = Relogio::now();
    const qint64 inicioCpu = tempoDeProcessador();
    r = geracao.executa(f);
    m.execucaoNs = nanos(inicio);
    m.execucaoCpuNs = tempoDeProcessador() - inicioCpu;
    // The times are stored before this check, so an abnormal end throws only after they are
    // recorded.
    confereFim(r, mes);
    if (log)
        *log = geracao.log();
}

std::unique_ptr<GravacaoSessao> Bancada::grava(int mes, const QString& pasta, const std::vector<MedidaArquivo>& arquivos,
                                               bool porLinha, ResultadoGeracao& r, LogErros& log)
{
    auto gravacao = std::make_unique<GravacaoSessao>();
    // The recording run's file times go to a copy that is thrown away; only the marks it sets on
    // the recording matter.
    std::vector<MedidaArquivo> descarte = arquivos;
    Cronometro cronometro(descarte, gravacao.get());
    Geracao geracao(*sessao_, mexer_, opcoes_.instalacao, cronometro);
    geracao.defineAnexos(1);  // the listener hears the run's own session only
    geracao.defineConsultasPorLinha(porLinha);
    // The listener is removed on both paths, the exception one included, so later runs on the same
    // session do not feed a recording that grava has already returned.
    sessao_->defineEscuta(gravacao.get());
    try {
        r = geracao.executa(formulario(mes, pasta));
    } catch (...) {
        sessao_->defineEscuta(nullptr);
        throw;
    }
    sessao_->defineEscuta(nullptr);
    confereFim(r, mes);
    log = geracao.log();
    return gravacao;
}

MedidaMes Bancada::mede(int mes)
{
    MedidaMes m;
    m.mes = mes;
    // Maps a file's number to its position in m.arquivos. There are 100 slots, so file numbers
    // must be 0 to 99; numbers not in the table keep -1.
    std::vector<int> indice(100, -1);
    for (const DefinicaoArquivo& def : tabelaArquivos()) {
        indice[static_cast<size_t>(def.numero)] = static_cast<int>(m.arquivos.size());
        m.arquivos.push_back(MedidaArquivo{def.numero, def.nome});
    }
    CanalTemporario silencio([](const Mensagem& msg) { return msg.pergunta ? Resposta::Sim : Resposta::Ok; });

    std::unique_ptr<GravacaoSessao> semente;
    ResultadoGeracao resultadoSemente;
    LogErros logSemente;
    if (opcoes_.piso) {
        // The recording run: untimed, it only tells which statements the run sends.
        ResultadoGeracao r;
        LogErros log;
        auto gravacao = grava(mes, pastaVazia(opcoes_.saida, QStringLiteral("gravacao")), m.arquivos, false, r, log);
        for (const GravacaoSessao::Trecho& t : gravacao->trechos()) {
            // Stretches marked 0 or below belong to the frame, not to a file.
            if (t.trecho <= 0)
                continue;
            MedidaArquivo& a = m.arquivos[static_cast<size_t>(indice[static_cast<size_t>(t.trecho)])];
            a.linhasLidas += t.linhas;
            a.preparos += t.preparos;
            a.execucoes += t.execucoes;
        }
        for (const GravacaoSessao::Repeticao& rep : gravacao->repetidosEntreTrechos())
            m.entreArquivos << QStringLiteral("%1 files: %2").arg(rep.vezes).arg(rep.sql.simplified().left(160));
        for (const GravacaoSessao::Repeticao& rep : gravacao->repetidos())
            m.repetidos << QStringLiteral("file %1: %2x %3").arg(rep.trecho).arg(rep.vezes).arg(rep.sql.simplified().left(160));

        // The floor, each time on an attachment of its own; the least of the repetitions counts
        // (file by file), as the least is the one the machine's other work disturbed least.
        for (int vez = 0; vez < opcoes_.repeticoes; ++vez) {
            MedidaMes p;
            p.arquivos = m.arquivos;
            // Each replay runs on a new session of its own.
            db::Sessao piso(conexao_);
            for (const TempoTrecho& t : reproduz(piso, *gravacao)) {
                p.pisoNs += t.nanossegundos;
                p.pisoCpuNs += t.cpuNanossegundos;
                if (t.trecho > 0) {
                    MedidaArquivo& a = p.arquivos[static_cast<size_t>(indice[static_cast<size_t>(t.trecho)])];
                    a.pisoNs += t.nanossegundos;
                    a.pisoCpuNs += t.cpuNanossegundos;
                } else {
                    p.moldeNs += t.nanossegundos;
                }
            }
            const bool primeira = vez == 0;
            // The least value of all repetitions is kept: times of 5 ms and 4 ms keep 4 ms. Each
            // total and each file takes its own minimum, so the figures may come from different
            // repetitions.
            m.pisoNs = primeira ? p.pisoNs : std::min(m.pisoNs, p.pisoNs);
            m.pisoCpuNs = primeira ? p.pisoCpuNs : std::min(m.pisoCpuNs, p.pisoCpuNs);
            m.moldeNs = primeira ? p.moldeNs : std::min(m.moldeNs, p.moldeNs);
            for (size_t i = 0; i < m.arquivos.size(); ++i) {
                m.arquivos[i].pisoNs = primeira ? p.arquivos[i].pisoNs : std::min(m.arquivos[i].pisoNs, p.arquivos[i].pisoNs);
                m.arquivos[i].pisoCpuNs =
                    primeira ? p.arquivos[i].pisoCpuNs : std::min(m.arquivos[i].pisoCpuNs, p.arquivos[i].pisoCpuNs);
            }
        }
        // The recording is released and its folder emptied before the memory of the real runs is
        // measured.
        gravacao.reset();
        pastaVazia(opcoes_.saida, QStringLiteral("gravacao"));

        if (opcoes_.semente) {
            // The seed floor: the statements as first written, per-row statements included,
            // recorded from a run of their own and replayed the same way.
            semente = grava(mes, pastaVazia(opcoes_.saida, QStringLiteral("semente")), m.arquivos, true, resultadoSemente,
                            logSemente);
            // Adds up how many statements the seed form executed for each file, counting only
            // stretches marked with a file.
            for (const GravacaoSessao::Trecho& t : semente->trechos())
                if (t.trecho > 0)
                    m.arquivos[static_cast<size_t>(indice[static_cast<size_t>(t.trecho)])].sementeExecucoes += t.execucoes;
            for (int vez = 0; vez < opcoes_.repeticoes; ++vez) {
                std::vector<qint64> porArquivo(m.arquivos.size(), 0);
                std::vector<qint64> cpuPorArquivo(m.arquivos.size(), 0);
                qint64 totalNs = 0;
                qint64 totalCpuNs = 0;
                db::Sessao piso(conexao_);
                for (const TempoTrecho& t : reproduz(piso, *semente)) {
                    totalNs += t.nanossegundos;
                    totalCpuNs += t.cpuNanossegundos;
                    if (t.trecho > 0) {
                        const size_t i = static_cast<size_t>(indice[static_cast<size_t>(t.trecho)]);
                        porArquivo[i] += t.nanossegundos;
                        cpuPorArquivo[i] += t.cpuNanossegundos;
                    }
                }
                const bool primeira = vez == 0;
                m.sementeNs = primeira ? totalNs : std::min(m.sementeNs, totalNs);
                m.sementeCpuNs = primeira ? totalCpuNs : std::min(m.sementeCpuNs, totalCpuNs);
                for (size_t i = 0; i < m.arquivos.size(); ++i) {
                    MedidaArquivo& a = m.arquivos[i];
                    a.sementeNs = primeira ? porArquivo[i] : std::min(a.sementeNs, porArquivo[i]);
                    a.sementeCpuNs = primeira ? cpuPorArquivo[i] : std::min(a.sementeCpuNs, cpuPorArquivo[i]);
                }
            }
            semente.reset();
        }
    }

    // The run itself, its peak memory measured from its start (the recording is gone by now);
    // the least time of the repetitions counts, the greatest peak.
    ResultadoGeracao sequencial;
    LogErros logSequencial;
    // Each repetition starts from a copy whose per-file times are zeroed, while the counts
    // gathered by the recording runs are kept.
    for (int vez = 0; vez < opcoes_.repeticoes; ++vez) {
        MedidaMes e;
        e.arquivos = m.arquivos;
        for (MedidaArquivo& a : e.arquivos) {
            a.execucaoNs = 0;
            a.execucaoCpuNs = 0;
        }
        devolveMemoria();
        // Holds the outcome of the last reset, which tells whether picoKb is a per-run peak.
        m.picoDoMes = zeraPicoMemoria();
        execucaoMedida(mes, pastaVazia(opcoes_.saida, QStringLiteral("execucao")), e, sequencial, 1, &logSequencial);
        // The greatest peak of the repetitions is kept.
        m.picoKb = std::max(m.picoKb, picoMemoriaKb());
        const bool primeira = vez == 0;
        m.execucaoNs = primeira ? e.execucaoNs : std::min(m.execucaoNs, e.execucaoNs);
        m.execucaoCpuNs = primeira ? e.execucaoCpuNs : std::min(m.execucaoCpuNs, e.execucaoCpuNs);
        for (size_t i = 0; i < m.arquivos.size(); ++i) {
            MedidaArquivo& a = m.arquivos[i];
            // Lines written come from the last repetition, not from the fastest one.
            a.linhasEscritas = e.arquivos[i].linhasEscritas;
            a.execucaoNs = primeira ? e.arquivos[i].execucaoNs : std::min(a.execucaoNs, e.arquivos[i].execucaoNs);
            a.execucaoCpuNs =
                primeira ? e.arquivos[i].execucaoCpuNs : std::min(a.execucaoCpuNs, e.arquivos[i].execucaoCpuNs);
        }
    }

    if (opcoes_.piso && opcoes_.semente) {
        // Compared only when both the floor and the seed ran, since only then does the seed run
        // leave a result, a log and a folder.
        m.diferencasSemente = diferencas(sequencial, logSequencial, QDir(opcoes_.saida).filePath(QStringLiteral("execucao")),
                                         resultadoSemente, logSemente, QDir(opcoes_.saida).filePath(QStringLiteral("semente")));
        pastaVazia(opcoes_.saida, QStringLiteral("semente"));
    }

    if (opcoes_.paralelo) {
        // The same run over two attachments: timed, and compared with the last sequential one.
        for (int vez = 0; vez < opcoes_.repeticoes; ++vez) {
            MedidaMes p;
            p.arquivos = m.arquivos;
            ResultadoGeracao paralelo;
            LogErros logParalelo;
            devolveMemoria();
            zeraPicoMemoria();
            execucaoMedida(mes, pastaVazia(opcoes_.saida, QStringLiteral("paralelo")), p, paralelo, 2, &logParalelo);
            m.picoParaleloKb = std::max(m.picoParaleloKb, picoMemoriaKb());
            // The processor time comes from the repetition with the least wall time, so the pair
            // comes from one run; that is why this check runs before paraleloNs changes.
            if (vez == 0 || p.execucaoNs < m.paraleloNs)
                m.paraleloCpuNs = p.execucaoCpuNs;
            m.paraleloNs = vez == 0 ? p.execucaoNs : std::min(m.paraleloNs, p.execucaoNs);
            // Only the first parallel repetition is compared, against the last sequential run,
            // whose files are still in "execucao".
            if (vez == 0)
                m.diferencas = diferencas(sequencial, logSequencial, QDir(opcoes_.saida).filePath(QStringLiteral("execucao")),
                                          paralelo, logParalelo, QDir(opcoes_.saida).filePath(QStringLiteral("paralelo")));
        }
        pastaVazia(opcoes_.saida, QStringLiteral("paralelo"));
    }
    // The scratch folder is emptied at the end so the files of one month do not stay behind for
    // the next.
    pastaVazia(opcoes_.saida, QStringLiteral("execucao"));
    return m;
}

}  // namespace virer::bancada

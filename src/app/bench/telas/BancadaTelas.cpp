/*
 * Measures screens of the application against a copy of an installation made by copiaInstalacao,
 * which also points the copy's zorv.ini at the copy. medeGeracaoJanela clicks the generation
 * window's button for one month and times the run. MedidorLaco and registraEvento record the event
 * loop's longest stall and the events handled in it. It then runs the command-line tool with the
 * same form values and compares both output folders byte by byte. medeJanelas opens each
 * relationship window repeatedly, keeps the fastest opening, and compares it with replaying the
 * recorded statements on a bare session. For the two windows with a table it also times the save
 * of every row against a bare UPDATE loop.
 */
#include "app/bench/telas/BancadaTelas.h"

#include "app/bench/Gravacao.h"
#include "core/Configuracao.h"
#include "core/GravacaoAtomica.h"
#include "core/Mensagens.h"
#include "core/ModeloTabela.h"
#include "core/Tdm.h"
#include "core/db/Transacao.h"
#include "ui/geracao/UGeraArquivoTXT.h"
#include "ui/relations/AcertaContas.h"
#include "ui/relations/UM9.h"
#include "ui/relations/URelacionarFonte.h"
#include "ui/relations/USagreEntidade.h"
#include "ui/relations/USagresUnidade.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>

#include <time.h>

namespace virer::bancada {

namespace {

std::runtime_error falha(const QString& texto)
{
    // The text reaches the exception as UTF-8 through toStdString.
    return std::runtime_error(texto.toStdString());
}

QString comBarra(const QString& pasta)
{
    // Always ends with one slash, so prefix tests cannot match a sibling: "/x/copia2" does not
    // start with "/x/copia/". Example: "/a/b/../c" becomes "/a/c/". cleanPath keeps the slash of
    // "/" alone, hence the endsWith check.
    const QString limpa = QDir::cleanPath(QDir(pasta).absolutePath());
    return limpa.endsWith(QLatin1Char('/')) ? limpa : limpa + QLatin1Char('/');
}

QString pastaVazia(const QString& base, const QString& nome)
{
    QDir d(base);
    // Any previous contents are removed entirely, so files from an earlier run cannot pass the
    // comparison. Either step failing throws.
    if (d.exists(nome) && !QDir(d.filePath(nome)).removeRecursively())
        throw falha(QStringLiteral("cannot empty the scratch folder ") + d.filePath(nome));
    if (!d.mkpath(nome))
        throw falha(QStringLiteral("cannot create the scratch folder ") + d.filePath(nome));
    return comBarra(d.filePath(nome));
}

// The database this data module attaches must be the copy's: the saves write to it.
void confereCopia(Tdm& dm, const QString& instalacao)
{
    const QString caminho = QDir::cleanPath(dm.Conexao().opcoes().caminho);
    // A database path outside the copy throws before any window is built.
    if (!caminho.startsWith(comBarra(instalacao)))
        throw falha(QStringLiteral("the copy at %1 still attaches %2; refusing to write to it").arg(instalacao, caminho));
}

void processa()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Declared early because MedidorLaco calls it; its body comes after the shared tally it returns.
std::map<QString, std::pair<int, qint64>>& eventosDoIntervalo();

// Counts the turns of the event loop and keeps the longest gap between two of them: a timer
// of 1 ms that fires late by the time a handler held the loop.
class MedidorLaco {
public:
    explicit MedidorLaco(std::function<QString()> contexto) : contexto_(std::move(contexto))
    {
        timer_.setTimerType(Qt::PreciseTimer);
        // A precise 1 ms timer fires about once per turn of the loop, so any larger gap is time
        // some handler held the loop.
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { volta(); });
    }

    void inicia()
    {
        relogio_.start();
        // Gaps are measured from inicia, and maiorEm is an offset from that start.
        ultimo_ = 0;
        ultimoCpu_ = cpuDaLinha();
        timer_.start();
    }
    void para()
    {
        // A last turn counts the gap up to stopping, which the timer would otherwise never report.
        volta();
        timer_.stop();
    }

    qint64 maior = 0;
    qint64 maiorEm = 0;
    qint64 maiorCpu = 0;  // processor time the loop's thread spent in that gap
    std::map<QString, std::pair<int, qint64>> composicao;  // the events handled in it
    QString durante;
    int acima50 = 0;
    int voltas = 0;

private:
    void volta()
    {
        const qint64 agora = relogio_.nsecsElapsed();
        const qint64 cpu = cpuDaLinha();
        // Example: turns at 10 ms and 75 ms give a 65 ms gap. It counts above 50 ms, and as a new
        // maximum it sets maiorEm to 10 ms.
        const qint64 intervalo = agora - ultimo_;
        if (intervalo > maior) {
            maior = intervalo;
            maiorEm = ultimo_;
            maiorCpu = cpu - ultimoCpu_;
            durante = contexto_();
            // Only the tally of the worst gap is kept. The clear below then runs on every turn, so
            // each gap starts its own tally.
            composicao = eventosDoIntervalo();
        }
        eventosDoIntervalo().clear();
        ultimoCpu_ = cpu;
        acima50 += intervalo > 50'000'000 ? 1 : 0;
        ++voltas;
        ultimo_ = agora;
    }

    std::function<QString()> contexto_;
    QTimer timer_;
    QElapsedTimer relogio_;
    qint64 ultimo_ = 0;
    qint64 ultimoCpu_ = 0;

    static qint64 cpuDaLinha()
    {
        timespec t{};
        // CLOCK_THREAD_CPUTIME_ID measures the calling thread, which is the one that runs the
        // timer's loop.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }
};

template <typename T>
T* filho(QWidget* janela, const char* nome)
{
    // A missing control throws here, so callers never get a null pointer.
    T* w = janela->findChild<T*>(QString::fromLatin1(nome));
    if (!w)
        throw falha(QStringLiteral("the window has no control %1").arg(QString::fromLatin1(nome)));
    return w;
}

QStringList argumentosDaLinhaDeComando(const QString& instalacao, const exporta::FormularioGeracao& f,
                                       const QString& pasta)
{
    // Mirrors each field of the window's form in order, so both runs get the same choices.
    QStringList a{QStringLiteral("--instalacao"), instalacao, QStringLiteral("gerar"), QStringLiteral("--mes"), f.mes,
                  QStringLiteral("--saida"),      pasta,      QStringLiteral("--unidade"), f.edUnidade,
                  QStringLiteral("--nome"),       f.edNome,   QStringLiteral("--cpf"),  f.edCPF,
                  QStringLiteral("--ato"),        f.cbAto};
    // Consolidated runs pass no entity; otherwise the entity box goes as --empresa.
    if (f.chConsolidado)
        a << QStringLiteral("--consolidado");
    else
        a << QStringLiteral("--empresa") << f.edEmpresa;
    // Checked, the box leaves the initial files out.
    a << (f.chINICIAL ? QStringLiteral("--sem-iniciais") : QStringLiteral("--com-iniciais"));
    a << (f.chElenco ? QStringLiteral("--elenco") : QStringLiteral("--sem-elenco"));
    if (f.chFORNECEDOR)
        a << QStringLiteral("--sem-fornecedor");
    if (f.chValidar)
        a << QStringLiteral("--validar");
    return a;
}

QStringList comparaPastas(const QString& a, const QString& b)
{
    QStringList d;
    // Only files directly in each folder are compared, listed by name and including hidden ones.
    const QStringList nomesA = QDir(a).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const QStringList nomesB = QDir(b).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& n : nomesA)
        if (!nomesB.contains(n))
            d << QStringLiteral("only from the window: ") + n;
    for (const QString& n : nomesB)
        if (!nomesA.contains(n))
            d << QStringLiteral("only from the command line: ") + n;
    for (const QString& n : nomesA) {
        if (!nomesB.contains(n))
            continue;
        QFile fa(QDir(a).filePath(n));
        QFile fb(QDir(b).filePath(n));
        // A file that cannot be opened on either side counts as a byte difference.
        if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.readAll() != fb.readAll())
            d << QStringLiteral("bytes of ") + n;
    }
    return d;
}

// Points at the run's list only while a generation click is being measured; null turns
// registraEvento into a no-op.
std::vector<EventoLongo>* eventosLongos = nullptr;
// The events handled since the loop's last turn, by receiver and type: count and time.
std::map<QString, std::pair<int, qint64>> noIntervalo;

}  // namespace

namespace {
std::map<QString, std::pair<int, qint64>>& eventosDoIntervalo()
{
    return noIntervalo;
}
}  // namespace

bool medindoEventos()
{
    return eventosLongos != nullptr;
}

void registraEvento(qint64 ns, const QString& receptor, int tipo)
{
    if (!eventosLongos)
        return;
    // The tally counts every event, including those too short for the top five below.
    auto& soma = noIntervalo[QStringLiteral("%1 (event %2)").arg(receptor).arg(tipo)];
    ++soma.first;
    soma.second += ns;
    auto& v = *eventosLongos;
    // Keeps the five longest, longest first. Example: with five kept and the shortest at 3 ms, a 2
    // ms event stops here, while a 4 ms one is added and sorted, and the 3 ms one is dropped.
    if (v.size() >= 5 && v.back().ns >= ns)
        return;
    v.push_back({ns, receptor, tipo});
    std::sort(v.begin(), v.end(), [](const EventoLongo& a, const EventoLongo& b) { return a.ns > b.ns; });
    if (v.size() > 5)
        v.pop_back();
}

void copiaInstalacao(const QString& origem, const QString& destino)
{
    const QString de = comBarra(origem);
    const QString para = comBarra(destino);
    if (!QFile::exists(de + QStringLiteral("zorv.ini")))
        throw falha(QStringLiteral("no zorv.ini in ") + origem);
    if (QFileInfo::exists(para) && !QDir(para).removeRecursively())
        throw falha(QStringLiteral("cannot empty ") + destino);
    // Each file in every subfolder, hidden ones too, is copied to the same relative path under the
    // destination.
    QDirIterator it(de, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString relativo = arquivo.mid(de.size());
        const QString alvo = para + relativo;
        if (!QDir().mkpath(QFileInfo(alvo).absolutePath()) || !QFile::copy(arquivo, alvo))
            throw falha(QStringLiteral("cannot copy %1 to %2").arg(arquivo, alvo));
    }
    // The copy's zorv.ini names the copy's folders.
    QFile ini(para + QStringLiteral("zorv.ini"));
    if (!ini.open(QIODevice::ReadOnly))
        throw falha(QStringLiteral("cannot read ") + ini.fileName());
    QByteArray texto = ini.readAll();
    ini.close();
    // The form with a slash is replaced first, then the bare one. Example: "/dados/demo/" becomes
    // "/tmp/copia/", and a remaining "/dados/demo" becomes "/tmp/copia".
    texto.replace(de.toLocal8Bit(), para.toLocal8Bit());
    texto.replace(de.chopped(1).toLocal8Bit(), para.chopped(1).toLocal8Bit());
    try {
        // The write error is rethrown as std::runtime_error, like every other failure here.
        gravaArquivoInteiro(ini.fileName(), texto);
    } catch (const ErroGravacao& e) {
        throw falha(e.texto());
    }
}

// ---- the generation window ----

MedidaGeracaoJanela medeGeracaoJanela(const OpcoesGeracaoJanela& o, int mes)
{
    MedidaGeracaoJanela m;
    m.mes = mes;
    // Set before any Tdm is built, so the data module opens the copy's files.
    definePastaInstalacao(o.instalacao);
    // Month 3 gives "03", and with it the folders janela-03 and linha-de-comando-03.
    const QString mm = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    const QString pastaJanela = pastaVazia(o.saida, QStringLiteral("janela-") + mm);
    const QString pastaCli = pastaVazia(o.saida, QStringLiteral("linha-de-comando-") + mm);

    QStringList mensagens;
    // Answers yes to every question, so no dialog stops the run. Carriage returns become spaces so
    // each message stays on one line.
    CanalTemporario canal([&mensagens](const Mensagem& msg) {
        mensagens << QString(msg.texto).replace(QLatin1Char('\r'), QLatin1Char(' '));
        return msg.pergunta ? Resposta::Sim : Resposta::Ok;
    });
    exporta::FormularioGeracao f;
    {
        // The data module and the window are destroyed at the end of this block, before the
        // command-line run starts.
        Tdm dm;
        confereCopia(dm, o.instalacao);
        dm.ConversoesIniciais();
        QString primeiraEmpresa;
        // The first entity's number fills the entity box only when the window left it empty.
        if (const std::vector<Entidade> e = dm.CdsEntidade(); !e.empty())
            primeiraEmpresa = QString::number(e.front().EMPRESA);

        ui::TfrmGeraArquivoTXT janela(dm);
        janela.resize(1280, 800);
        janela.show();
        processa();
        // The combo's index is zero-based, so month 1 is index 0.
        filho<QComboBox>(&janela, "cboMesSAGRES")->setCurrentIndex(mes - 1);
        filho<QLineEdit>(&janela, "edCaminho")->setText(pastaJanela);
        if (auto* empresa = filho<QLineEdit>(&janela, "edEmpresa"); empresa->text().isEmpty())
            empresa->setText(primeiraEmpresa);
        processa();

        auto* status = filho<QLabel>(&janela, "lblStatus");
        MedidorLaco medidor([status] { return status->text(); });
        QEventLoop laco;
        QObject::connect(&janela, &ui::TfrmGeraArquivoTXT::execucaoTerminada, &laco, &QEventLoop::quit);
        QElapsedTimer relogio;
        mensagens.clear();
        // The click runs inside laco.exec, so the clocks start with the loop already running. If
        // the run does not start, quitting at once stops exec from waiting for a signal that will
        // never come.
        QTimer::singleShot(0, &janela, [&] {
            relogio.start();
            medidor.inicia();
            eventosLongos = &m.eventos;
            filho<QPushButton>(&janela, "btnGeraArq")->click();
            if (!janela.emExecucao())
                laco.quit();
        });
        laco.exec();
        // Events are no longer recorded once the run has ended.
        eventosLongos = nullptr;
        m.execucaoNs = relogio.nsecsElapsed();
        medidor.para();
        m.maiorParadaNs = medidor.maior;
        m.paradaEmNs = medidor.maiorEm;
        m.paradaCpuNs = medidor.maiorCpu;
        // Example: three events with one receiver and type totalling 2,450,000 ns give "x3 2.5
        // ms"; a total under 1 ms is left out.
        for (const auto& [quem, soma] : medidor.composicao)
            if (soma.second >= 1'000'000)
                m.composicao << QStringLiteral("%1 x%2 %3 ms").arg(quem).arg(soma.first).arg(double(soma.second) / 1e6, 0, 'f', 1);
        m.paradaDurante = medidor.durante;
        m.paradasAcima50 = medidor.acima50;
        m.voltas = medidor.voltas;
        m.arquivos = filho<QTreeWidget>(&janela, "lstStatus")->topLevelItemCount();
        // With no message, value(-1) yields an empty string.
        m.fim = mensagens.value(mensagens.size() - 1);
        f = janela.formulario();
        janela.close();
        // An empty status list means the window's run never began.
        if (m.arquivos == 0)
            throw falha(QStringLiteral("the window's run of month %1 did not start: %2").arg(mm, m.fim));
    }

    QProcess cli;
    cli.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer relogio;
    relogio.start();
    cli.start(o.cli, argumentosDaLinhaDeComando(o.instalacao, f, pastaCli));
    // Waits with no time limit; any exit code above 1 is a failure.
    if (!cli.waitForFinished(-1) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() > 1)
        throw falha(QStringLiteral("virer-cli gerar --mes %1 failed: %2").arg(mm, QString::fromUtf8(cli.readAll())));
    m.linhaComandoNs = relogio.nsecsElapsed();
    m.diferencas = comparaPastas(pastaJanela, pastaCli);
    // Two empty folders would show no differences, so the window's folder must also hold files.
    m.identicos = m.diferencas.isEmpty() && !QDir(pastaJanela).isEmpty();
    return m;
}

// ---- the relationship windows ----

namespace {

struct TipoJanela {
    const char* classe;
    // Builds a new window on the given data module; the caller owns the result.
    std::function<QDialog*(Tdm&)> cria;
    // The save of every listed row: the table and its key (empty: not measured).
    const char* tabela = nullptr;
    QStringList chaves;
};

int linhasDasGrades(QWidget* janela)
{
    int n = 0;
    // Adds up the rows of every table view in the window, skipping views without a model.
    for (QTableView* g : janela->findChildren<QTableView*>())
        n += g->model() ? g->model()->rowCount() : 0;
    return n;
}

// Construct, show (the window reads its rows then) and paint it once; `fases` gets the time of
// each of the three.
std::unique_ptr<QDialog> abre(const TipoJanela& t, Tdm& dm, qint64* fases = nullptr)
{
    QElapsedTimer relogio;
    relogio.start();
    std::unique_ptr<QDialog> janela(t.cria(dm));
    const qint64 criada = relogio.nsecsElapsed();
    janela->show();
    QApplication::processEvents();
    const qint64 mostrada = relogio.nsecsElapsed();
    // Grabbing forces a full paint, which is timed as the third phase.
    const QPixmap quadro = janela->grab();
    if (quadro.isNull())
        throw falha(QStringLiteral("%1 did not paint").arg(QString::fromLatin1(t.classe)));
    if (fases) {
        fases[0] = criada;
        fases[1] = mostrada - criada;
        fases[2] = relogio.nsecsElapsed() - mostrada;
    }
    return janela;
}

template <typename F>
qint64 cronometra(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed();
}

// "Alterar Todas" with `data` and "&Salvar" on the listed rows; returns the keys it wrote.
qint64 salvaTodas(const TipoJanela& t, Tdm& dm, const QDate& data, const QStringList& mensagens, int& gravadas,
                  std::vector<std::vector<QVariant>>& chaves, QString& falhaTexto)
{
    std::unique_ptr<QDialog> janela = abre(t, dm);
    auto* modelo = janela->findChild<ModeloTabela*>();
    if (!modelo)
        throw falha(QStringLiteral("%1 has no editable table").arg(QString::fromLatin1(t.classe)));
    janela->findChild<QDateEdit*>(QStringLiteral("edData"))->setDate(data);
    auto* alterar = filho<QPushButton>(janela.get(), "BitAlterar");
    auto* salvar = filho<QPushButton>(janela.get(), "btnOK");
    const qint64 ns1 = cronometra([&] {
        alterar->click();
        QApplication::processEvents();
    });
    const TabelaEditavel& tabela = modelo->tabela();
    // Counts the rows that Alterar Todas left pending. The keys collected below come from the rows
    // marked Alterada, in the order of t.chaves, so lacoNu can update the same rows.
    gravadas = tabela.quantasPendentes();
    chaves.clear();
    for (int i = 0; i < tabela.quantasLinhas(); ++i) {
        if (tabela.estado(i) != EstadoLinha::Alterada)
            continue;
        std::vector<QVariant> k;
        for (const QString& c : t.chaves)
            k.push_back(tabela.valor(i, c));
        chaves.push_back(std::move(k));
    }
    // Only a message that arrives after this point is read as the save's answer.
    const qsizetype antes = mensagens.size();
    const qint64 ns2 = cronometra([&] {
        salvar->click();
        QApplication::processEvents();
    });
    const QString ultima = mensagens.size() > antes ? mensagens.last() : QString();
    // A wrong answer or any pending row is kept in falhaTexto instead of thrown, so the timing is
    // still reported.
    if (ultima != QStringLiteral("Informações Salvas Com Sucesso!") || tabela.quantasPendentes() != 0)
        falhaTexto = QStringLiteral("the save ended with \"%1\", %2 rows pending").arg(ultima).arg(tabela.quantasPendentes());
    return ns1 + ns2;
}

// The same updates from a bare loop: one transaction, one prepared statement, one execute a row.
qint64 lacoNu(db::Sessao& sessao, const TipoJanela& t, const QDate& data,
              const std::vector<std::vector<QVariant>>& chaves)
{
    // Any open transaction is committed first, so the timed one below starts fresh.
    if (sessao.emTransacao())
        sessao.commit();
    QStringList condicoes;
    for (const QString& c : t.chaves)
        condicoes << c + QStringLiteral(" = ?");
    // For DESCON this reads "UPDATE DESCON SET DT_INSERIR = ? WHERE CONTA = ?": parameter 0 is the
    // date, and the keys follow from 1.
    const QString sql = QStringLiteral("UPDATE %1 SET DT_INSERIR = ? WHERE %2")
                            .arg(QString::fromLatin1(t.tabela), condicoes.join(QStringLiteral(" AND ")));
    int escritas = 0;
    const qint64 ns = cronometra([&] {
        db::Transacao transacao(sessao);
        db::Consulta c = sessao.prepara(sql);
        for (const std::vector<QVariant>& k : chaves) {
            c.define(0, data);
            for (size_t i = 0; i < k.size(); ++i)
                c.define(static_cast<int>(i + 1), k[i]);
            escritas += c.executa();
        }
        transacao.commit();
    });
    if (escritas != static_cast<int>(chaves.size()))
        throw falha(QStringLiteral("the bare loop wrote %1 rows of %2").arg(escritas).arg(chaves.size()));
    return ns;
}

// Adds made-up accounts to the copy until the chart and the bank accounts hold `linhas` rows
// each: the demo's municipality has a few hundred, a large one thousands.
void aumentaContas(db::Sessao& sessao, int linhas)
{
    auto conta = [&sessao](const QString& sql) {
        db::Consulta c = sessao.prepara(sql);
        c.abre();
        // Returns the first column of the first row, or 0 when there is no row.
        return c.proxima() ? static_cast<int>(c.campo(0).numero()) : 0;
    };
    std::vector<int> empresas;
    {
        db::Consulta c = sessao.prepara(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA"));
        c.abre();
        while (c.proxima())
            empresas.push_back(static_cast<int>(c.campo(0).numero()));
    }
    if (empresas.empty())
        throw falha(QStringLiteral("the copy has no entity to give the new accounts"));
    if (sessao.emTransacao())
        sessao.commit();
    db::Transacao transacao(sessao);
    // Counts whole tables, not rows per entity, and inserts only the shortfall. Both tables are
    // filled in one transaction.
    int faltam = linhas - conta(QStringLiteral("SELECT COUNT(*) FROM CONPLA_ZORV"));
    if (faltam > 0) {
        db::Consulta c = sessao.prepara(QStringLiteral(
            "INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO, D_C) VALUES (?, ?, ?, 'D')"));
        // Six-digit codes from 900000 up: above the demo's chart.
        for (int i = 0; i < faltam; ++i) {
            c.define(0, empresas[size_t(i) % empresas.size()]);
            // With 3 entities, rows 0 to 2 give 900000 to each entity and row 3 gives 900001, so
            // codes never repeat within an entity.
            c.define(1, QString::number(900000 + i / int(empresas.size())));
            c.define(2, QStringLiteral("CONTA DE TESTE %1").arg(i + 1));
            c.executa();
        }
    }
    faltam = linhas - conta(QStringLiteral("SELECT COUNT(*) FROM DESCON"));
    if (faltam > 0) {
        db::Consulta c = sessao.prepara(QStringLiteral(
            "INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, BALCO, EMPRESA) VALUES (?, '001', '1234', ?, '111201', ?)"));
        for (int i = 0; i < faltam; ++i) {
            // Row 0 gets account "T00000000001": a T and eleven padded digits.
            c.define(0, QStringLiteral("T%1").arg(i + 1, 11, 10, QLatin1Char('0')));
            c.define(1, QStringLiteral("CONTA TESTE %1").arg(i + 1));
            c.define(2, empresas[size_t(i) % empresas.size()]);
            c.executa();
        }
    }
    transacao.commit();
}

}  // namespace

std::vector<MedidaJanela> medeJanelas(const OpcoesJanelas& o)
{
    definePastaInstalacao(o.instalacao);
    QStringList mensagens;
    CanalTemporario canal([&mensagens](const Mensagem& msg) {
        mensagens << msg.texto;
        return msg.pergunta ? Resposta::Sim : Resposta::Ok;
    });
    Tdm dm;
    confereCopia(dm, o.instalacao);
    dm.ConversoesIniciais();
    // The year for the save dates is read from the client's MEXER field.
    const int ano = dm.qrCliente().MEXER.trimmed().toInt();
    const db::OpcoesConexao opcoes = dm.Conexao().opcoes();
    db::Sessao nua(opcoes);  // the floor's attachment, open before any clock starts
    if (o.linhas > 0)
        aumentaContas(nua, o.linhas);

    // Only the first two kinds name a table and keys, so only they have their saves measured.
    const std::vector<TipoJanela> tipos = {
        {"TfrmContaContabilPI", [](Tdm& d) { return new ui::TfrmContaContabilPI(d); }, "CONPLA_ZORV",
         {QStringLiteral("EMPRESA"), QStringLiteral("BALCO")}},
        {"TfrmContaCorrentePI", [](Tdm& d) { return new ui::TfrmContaCorrentePI(d); }, "DESCON",
         {QStringLiteral("CONTA")}},
        {"TFSagreEntidade", [](Tdm& d) { return new ui::TFSagreEntidade(d); }, nullptr, {}},
        {"TFSagresUnidade", [](Tdm& d) { return new ui::TFSagresUnidade(d); }, nullptr, {}},
        {"TFM9 09", [](Tdm& d) { return new ui::TFM9(d, relacoes::ModoRelacionamento::ReceitaExtra09); }, nullptr, {}},
        {"TFM9 10", [](Tdm& d) { return new ui::TFM9(d, relacoes::ModoRelacionamento::DespesaExtra10); }, nullptr, {}},
        {"TFM9 11", [](Tdm& d) { return new ui::TFM9(d, relacoes::ModoRelacionamento::ReceitaOrcamentaria11); },
         nullptr, {}},
        {"TFrmRelacionarFonte", [](Tdm& d) { return new ui::TFrmRelacionarFonte(d); }, nullptr, {}},
    };
    std::vector<MedidaJanela> medidas;
    for (const TipoJanela& t : tipos) {
        MedidaJanela m;
        m.classe = QString::fromLatin1(t.classe);

        // An opening recorded: the statements the window sends, for the floor.
        GravacaoSessao gravacao;
        {
            std::unique_ptr<QDialog> janela(t.cria(dm));  // closes the shared connection
            // The listener is attached after construction, so it records the statements sent from
            // show onward.
            dm.Conexao().defineEscuta(&gravacao);
            janela->show();
            QApplication::processEvents();
            m.linhas = linhasDasGrades(janela.get());
            dm.Conexao().defineEscuta(nullptr);
        }
        for (const GravacaoSessao::Trecho& tr : gravacao.trechos())
            m.comandos += static_cast<int>(tr.execucoes);

        // Starting at the maximum lets std::min keep the fastest repetition.
        m.aberturaNs = m.pisoNs = m.conexaoNs = std::numeric_limits<qint64>::max();
        for (int r = 0; r < o.repeticoes; ++r) {
            std::unique_ptr<QDialog> janela;
            qint64 fases[3] = {};
            const qint64 ns = cronometra([&] { janela = abre(t, dm, fases); });
            // The three phases are kept from the same repetition as the fastest opening.
            if (ns < m.aberturaNs) {
                m.aberturaNs = ns;
                m.construcaoNs = fases[0];
                m.mostraNs = fases[1];
                m.pinturaNs = fases[2];
            }
            janela.reset();
            if (nua.emTransacao())
                nua.commit();
            qint64 piso = 0;
            // The floor is the recorded statements replayed on the bare session, with no window
            // involved.
            for (const TempoTrecho& tt : reproduz(nua, gravacao))
                piso += tt.nanossegundos;
            m.pisoNs = std::min(m.pisoNs, piso);
            dm.fechaConexao();
            // Times reopening the shared connection after it is closed on purpose.
            m.conexaoNs = std::min(m.conexaoNs, cronometra([&] { dm.Conexao(); }));
        }

        if (t.tabela) {
            m.gravacaoNs = m.gravacaoPisoNs = std::numeric_limits<qint64>::max();
            for (int r = 0; r < o.repeticoes; ++r) {
                // Dates no row holds yet, so that every listed row changes each time.
                std::vector<std::vector<QVariant>> chaves;
                // r = 0 saves July 1 through the window and August 1 in the bare loop; r = 1 saves
                // July 3 and August 3. gravadas and falha keep the last repetition's values.
                m.gravacaoNs = std::min(
                    m.gravacaoNs, salvaTodas(t, dm, QDate(ano, 7, 1 + 2 * r), mensagens, m.gravadas, chaves, m.falha));
                m.gravacaoPisoNs = std::min(m.gravacaoPisoNs, lacoNu(nua, t, QDate(ano, 8, 1 + 2 * r), chaves));
            }
        }
        medidas.push_back(std::move(m));
    }
    return medidas;
}

}  // namespace virer::bancada

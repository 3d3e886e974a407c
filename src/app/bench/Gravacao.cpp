/*
 * Keeps the statement traffic a database session reports through its listener callbacks as one
 * ordered list of small events, with the SQL texts and parameter lists stored in side vectors that
 * the events index, plus running counts per stretch. marca starts a new stretch, and every later
 * callback is counted in the latest one. repetidos and repetidosEntreTrechos scan the events for
 * texts prepared more than once. Reproducao walks the same events on another session, matching
 * statements by their recorded command id, fetching every row and reading every column, and times
 * each stretch by wall clock and processor time.
 */
#include "app/bench/Gravacao.h"

#include <QHash>

#include <chrono>
#include <ctime>
#include <map>
#include <set>
#include <unordered_map>

namespace virer::bancada {

using db::Consulta;
using db::ErroBanco;
using db::EscutaSessao;
using db::Sessao;
using db::Valor;

// ---- recording -------------------------------------------------------------------------------

GravacaoSessao::Trecho& GravacaoSessao::atual()
{
    // Work reported before any mark creates stretch 0 on demand, so the counts always have an
    // entry to go to.
    if (trechos_.empty())
        trechos_.push_back(Trecho{});
    return trechos_.back();
}

// A mark with a number already used appends a second entry with fresh zero counts rather than
// adding to the first one.
void GravacaoSessao::marca(int trecho)
{
    eventos_.push_back({Tipo::Marca, 0, static_cast<std::uint32_t>(trecho)});
    trechos_.push_back(Trecho{trecho, 0, 0, 0});
}

void GravacaoSessao::preparado(quint64 comando, const QString& sql)
{
    // The index is taken before the push, so it points at the text stored on the next line; the
    // same pattern links Abertura and Execucao events to their parameter lists.
    eventos_.push_back({Tipo::Preparo, comando, static_cast<std::uint32_t>(textos_.size())});
    textos_.push_back(sql);
    ++atual().preparos;
}

void GravacaoSessao::executado(quint64 comando, const std::vector<QVariant>& parametros, bool cursor)
{
    // cursor tells an open, whose rows are fetched later, from a plain execute; replay calls abre
    // or executa to match.
    eventos_.push_back({cursor ? Tipo::Abertura : Tipo::Execucao, comando,
                        static_cast<std::uint32_t>(parametros_.size())});
    parametros_.push_back(parametros);
    ++atual().execucoes;
}

void GravacaoSessao::buscado(quint64 comando, bool linha)
{
    // The fetch that finds no more rows becomes a Fim event, and replay then fetches until the
    // statement is exhausted.
    if (!linha) {
        eventos_.push_back({Tipo::Fim, comando, 0});
        return;
    }
    ++atual().linhas;
    // A run of fetches on one statement is one event.
    if (!eventos_.empty() && eventos_.back().tipo == Tipo::Linhas && eventos_.back().comando == comando) {
        ++eventos_.back().indice;
        return;
    }
    eventos_.push_back({Tipo::Linhas, comando, 1});
}

void GravacaoSessao::liberado(quint64 comando)
{
    eventos_.push_back({Tipo::Liberacao, comando, 0});
}

void GravacaoSessao::fimTransacao(bool commit)
{
    eventos_.push_back({commit ? Tipo::Commit : Tipo::Rollback, 0, 0});
}

void GravacaoSessao::limpa()
{
    // The stretches are cleared as well, so work after limpa counts in a fresh stretch 0 until the
    // next mark.
    eventos_ = {};
    textos_ = {};
    parametros_ = {};
    trechos_ = {};
}

// Counts how often each text is prepared between two marks, including stretch 0 before the first
// mark. A text prepared three times in stretch 5 yields {5, sql, 3}. Stretches are reported in the
// order they were marked, and texts in string order within each.
std::vector<GravacaoSessao::Repeticao> GravacaoSessao::repetidos() const
{
    std::vector<Repeticao> r;
    int trecho = 0;
    std::map<QString, int> vezes;  // ordered: the report reads the same every time
    auto fecha = [&] {
        for (const auto& [sql, n] : vezes)
            if (n > 1)
                r.push_back({trecho, sql, n});
        vezes.clear();
    };
    for (const Evento& e : eventos_) {
        if (e.tipo == Tipo::Marca) {
            fecha();
            trecho = static_cast<int>(e.indice);
        } else if (e.tipo == Tipo::Preparo) {
            ++vezes[textos_[e.indice]];
        }
    }
    fecha();
    return r;
}

// Work before the first mark (stretch 0) is left out, and a text prepared twice in the same
// stretch counts once. A text seen in stretches 2 and 4 yields {0, sql, 2}.
std::vector<GravacaoSessao::Repeticao> GravacaoSessao::repetidosEntreTrechos() const
{
    std::map<QString, std::set<int>> trechos;
    int trecho = 0;
    for (const Evento& e : eventos_) {
        if (e.tipo == Tipo::Marca)
            trecho = static_cast<int>(e.indice);
        else if (e.tipo == Tipo::Preparo && trecho > 0)
            trechos[textos_[e.indice]].insert(trecho);
    }
    std::vector<Repeticao> r;
    for (const auto& [sql, t] : trechos)
        if (t.size() > 1)
            r.push_back({0, sql, static_cast<int>(t.size())});
    return r;
}

// ---- replay ----------------------------------------------------------------------------------

namespace {

// Reads one value in its own type, as a file's code would before formatting it.
std::uint64_t le(const Valor& v)
{
    // Null counts as 1, text and blob count by their byte size, and numbers, dates and date-times
    // by their value cast to unsigned; a Decimal uses its unscaled valor. The cast only has to
    // depend on what was read, not to keep its meaning.
    switch (v.tipo()) {
    case Valor::Tipo::Nulo:
        return 1;
    case Valor::Tipo::Texto:
    case Valor::Tipo::Blob:
        return static_cast<std::uint64_t>(v.bytes().size());
    case Valor::Tipo::Inteiro:
        return static_cast<std::uint64_t>(v.inteiro());
    case Valor::Tipo::Decimal:
        return static_cast<std::uint64_t>(v.decimal().valor);
    case Valor::Tipo::Double:
        return static_cast<std::uint64_t>(v.numero());
    case Valor::Tipo::Data:
        return static_cast<std::uint64_t>(v.data().toJulianDay());
    case Valor::Tipo::DataHora:
        return static_cast<std::uint64_t>(v.dataHora().toMSecsSinceEpoch());
    }
    // Reached only if tipo holds none of the values listed above.
    return 0;
}

}  // namespace

// Declared a friend of GravacaoSessao, so it can read the recorded events, texts and parameters
// directly.
struct Reproducao {
    static std::vector<TempoTrecho> executa(Sessao& sessao, const GravacaoSessao& g);
};

std::vector<TempoTrecho> Reproducao::executa(Sessao& sessao, const GravacaoSessao& g)
{
    using Tipo = GravacaoSessao::Tipo;
    using Relogio = std::chrono::steady_clock;

    std::vector<TempoTrecho> tempos;
    // Maps each recorded command id to the statement prepared on the replay session; a second
    // Preparo for the same id replaces the earlier statement.
    std::unordered_map<quint64, Consulta> consultas;
    volatile std::uint64_t soma = 0;  // what was read, so no read is optimised away

    TempoTrecho trecho;
    bool aberto = false;  // stretch 0 counts only when work came before the first mark
    // The clocks start before the loop, so any work before the first mark is timed as stretch 0.
    Relogio::time_point inicio = Relogio::now();
    qint64 inicioCpu = tempoDeProcessador();
    auto fechaTrecho = [&] {
        trecho.nanossegundos =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Relogio::now() - inicio).count();
        trecho.cpuNanossegundos = tempoDeProcessador() - inicioCpu;
        tempos.push_back(trecho);
    };
    // An event that names a command with no Preparo, or one already released, throws ErroBanco
    // instead of running anything.
    auto consulta = [&](quint64 comando) -> Consulta& {
        const auto it = consultas.find(comando);
        if (it == consultas.end())
            throw ErroBanco(QStringLiteral("Gravação sem o preparo do comando %1.").arg(comando));
        return it->second;
    };
    // Every column of the fetched row is read through le and added to soma, and the row is counted
    // in the current stretch.
    auto buscaLinha = [&](Consulta& c) {
        if (!c.proxima())
            return false;
        std::uint64_t s = 0;
        const int n = c.quantasColunas();
        for (int i = 0; i < n; ++i)
            s += le(c.campo(i));
        soma = soma + s;
        ++trecho.linhas;
        return true;
    };

    for (const auto& e : g.eventos_) {
        if (e.tipo == Tipo::Marca) {
            // A mark closes the stretch that is open and restarts both clocks. Two marks in a row
            // still record the first stretch, with zero rows.
            if (aberto)
                fechaTrecho();
            trecho = TempoTrecho{static_cast<int>(e.indice), 0, 0, 0};
            aberto = true;
            inicio = Relogio::now();
            inicioCpu = tempoDeProcessador();
            continue;
        }
        // Any other event before the first mark opens stretch 0 so that it is recorded at the end.
        aberto = true;
        switch (e.tipo) {
        case Tipo::Marca:
            break;
        case Tipo::Preparo:
            consultas.insert_or_assign(e.comando, sessao.prepara(g.textos_[e.indice]));
            break;
        case Tipo::Abertura:
        case Tipo::Execucao: {
            Consulta& c = consulta(e.comando);
            const std::vector<QVariant>& p = g.parametros_[e.indice];
            // Parameters are bound by position 0..n-1, in the order they were recorded.
            for (size_t i = 0; i < p.size(); ++i)
                c.define(static_cast<int>(i), p[i]);
            if (e.tipo == Tipo::Abertura)
                c.abre();
            else
                c.executa();
            break;
        }
        case Tipo::Linhas: {
            Consulta& c = consulta(e.comando);
            // The replay fetches as many rows as were recorded, stopping early if the replay
            // session returns fewer.
            for (std::uint32_t i = 0; i < e.indice; ++i)
                if (!buscaLinha(c))
                    break;
            break;
        }
        case Tipo::Fim: {
            Consulta& c = consulta(e.comando);
            // After the Linhas events this normally reads the last empty fetch; if the replay
            // session has more rows, they are read and counted too.
            while (buscaLinha(c)) {
            }
            break;
        }
        case Tipo::Liberacao:
            // Removing the entry drops the replayed statement, so any later event on that id needs
            // a new Preparo first.
            consultas.erase(e.comando);
            break;
        case Tipo::Commit:
            sessao.commit();
            break;
        case Tipo::Rollback:
            sessao.rollback();
            break;
        }
    }
    if (aberto)
        fechaTrecho();
    return tempos;
}

qint64 tempoDeProcessador()
{
    // std::clock counts this process's processor time in ticks, and each tick is converted to
    // nanoseconds; with CLOCKS_PER_SEC at 1 000 000, each tick is 1000 ns.
    return static_cast<qint64>(std::clock()) * (1000000000 / CLOCKS_PER_SEC);
}

std::vector<TempoTrecho> reproduz(Sessao& sessao, const GravacaoSessao& gravacao)
{
    return Reproducao::executa(sessao, gravacao);
}

}  // namespace virer::bancada

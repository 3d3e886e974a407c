/*
 * Shared machinery of the demo generator. Insercao prepares one INSERT per table, then for each
 * row binds the values, executes and reports the row to Contexto, which commits every 50 000 rows
 * and prints progress every million. Contexto also clamps dates to the exercise, finds extra
 * fichas and accounts, and books diary and bank-book lines through two inserts that
 * preparaTesouraria must create before lancaDiario or movimentaConta runs. cpfFormatado and
 * cnpjFormatado build documents with valid check digits.
 */
#include "app/cli/Demo.h"

#include <stdexcept>

namespace virer::demo {

namespace {

// Rows per commit in contaLinha; fimDeArea also commits and restarts the count, so a transaction
// never spans two areas.
constexpr qint64 kLinhasPorTransacao = 50000;

// One marker per column, e.g. n = 3 gives "?,?,?".
QString placeholders(int n)
{
    QStringList p;
    for (int i = 0; i < n; ++i)
        p << QStringLiteral("?");
    return p.join(QLatin1Char(','));
}

// Modulo-11 digit over as many leading digits as there are weights; a remainder of 0 or 1 gives 0,
// otherwise 11 minus the remainder (remainder 3 gives 8).
int digitoVerificador(const QString& digitos, const std::vector<int>& pesos)
{
    int soma = 0;
    for (size_t i = 0; i < pesos.size(); ++i)
        soma += (digitos.at(static_cast<qsizetype>(i)).unicode() - '0') * pesos[i];
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

}  // namespace

// ---- Insercao ------------------------------------------------------------------------------

Insercao::Insercao(Contexto& ctx, const QString& tabela, const QStringList& colunas)
    : ctx_(ctx),
      tabela_(tabela),
      consulta_(ctx.sessao.prepara(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(tabela, colunas.join(QLatin1Char(',')), placeholders(int(colunas.size()))))),
      colunas_(int(colunas.size()))
{
}

void Insercao::operator()(std::initializer_list<QVariant> valores)
{
    // Checked before binding, so a row with missing or extra values is never executed.
    if (int(valores.size()) != colunas_)
        throw std::logic_error("demo: wrong number of values for an insert");
    int i = 0;
    for (const QVariant& v : valores)
        consulta_.define(i++, v);
    try {
        consulta_.executa();
    } catch (const db::ErroBanco& e) {
        // Keeps the SQL and GDS codes and puts the table name in front of the message.
        throw db::ErroBanco(tabela_ + QStringLiteral(": ") + e.texto(), e.sqlcode(), e.gdscode());
    }
    // Only rows that were actually inserted reach the counter.
    ctx_.contaLinha();
}

// ---- Contexto ------------------------------------------------------------------------------

Contexto::Contexto(db::Sessao& s, const OpcoesDemo& o, QTextStream& out)
    : sessao(s), opcoes(o), ano(o.ano), escala(o.escala), saida(out)
{
    relogioArea_.start();
}

void Contexto::contaLinha()
{
    ++total_;
    if (++pendentes_ >= kLinhasPorTransacao) {
        sessao.commit();
        pendentes_ = 0;
    }
    // A progress line on each millionth row overall, not per area.
    if (total_ % 1000000 == 0) {
        saida << QStringLiteral("  ... %1 linhas\n").arg(total_);
        saida.flush();
    }
}

void Contexto::fimDeArea(const QString& area)
{
    sessao.commit();
    pendentes_ = 0;
    const double segundos = double(relogioArea_.elapsed()) / 1000.0;
    // Rows since the previous area ended, with the time since then.
    saida << QStringLiteral("%1: %2 linhas (%3 s)\n")
                 .arg(area.leftJustified(14, QLatin1Char(' ')))
                 .arg(total_ - inicioArea_, 9)
                 .arg(segundos, 0, 'f', 1);
    saida.flush();
    inicioArea_ = total_;
    relogioArea_.restart();
}

QDate Contexto::data(int mes, int dia) const
{
    const QDate primeiro(ano, mes, 1);
    // The day is clamped to the month's length: data(2, 31) in 2011 gives 28 February.
    return QDate(ano, mes, std::min(dia, primeiro.daysInMonth()));
}

QDate Contexto::depois(const QDate& d, int dias) const
{
    const QDate r = d.addDays(dias);
    // E.g. 20 December plus 15 days lands in January of the next year and gives an invalid date.
    return r.year() == ano ? r : QDate();
}

int Contexto::fichaExtraDe(const QString& papel, int empresa) const
{
    const auto it = fichaExtra.constFind(papel + QLatin1Char('/') + QString::number(empresa));
    if (it != fichaExtra.constEnd())
        return it.value();
    // Entities without a ficha of their own book on the city hall's.
    return fichaExtra.value(papel + QStringLiteral("/1"), -1);
}

// lancaDiario and movimentaConta dereference these inserts, so this must run first.
void Contexto::preparaTesouraria()
{
    condia_ = std::make_unique<Insercao>(
        *this, QStringLiteral("CONDIA"),
        QStringList{"IE", "IMP", "BALCO", "EMPRESA", "DATAE", "CREDI", "DEBIT"});
    ordcaibanco_ = std::make_unique<Insercao>(
        *this, QStringLiteral("ORDCAIBANCO"),
        QStringList{"ID", "CONTA", "DTLAN", "NOME", "CHEQN", "CREDI", "DEBIT", "DTCONCILIA", "DTCONTABILIZADO"});
}

void Contexto::lancaDiario(int ie, const QDate& data, int empresa, std::initializer_list<Partida> partidas)
{
    // Items are numbered per month and kind of entry, as the diary's entry number shows them.
    int& item = itemDiario_[qint64(data.month()) * 1000 + ie];
    ++item;
    for (const Partida& p : partidas) {
        // Lines with neither debit nor credit are skipped, but the item is still used up.
        if (p.debito == 0 && p.credito == 0)
            continue;
        (*condia_)({ie, item, p.balco, empresa, data, dinheiro(p.credito), dinheiro(p.debito)});
    }
}

void Contexto::movimentaConta(const QString& conta, const QDate& data, const QString& historico, const QString& cheque,
                              qint64 credito, qint64 debito, const QDate& conciliacao, const QDate& contabilizacao)
{
    (*ordcaibanco_)({++idBanco_, conta, data, historico, textoOuNulo(cheque), dinheiro(credito), dinheiro(debito),
                     dataOuNulo(conciliacao), dataOuNulo(contabilizacao)});
}

const ContaBancaria& Contexto::contaPara(int empresa, const QString& vingrupo, Aleatorio& a, bool caixa) const
{
    // With `caixa` true daFonte stays empty, so any cash account of the entity may be chosen.
    std::vector<int> daFonte, daEntidade;
    for (size_t i = 0; i < contas.size(); ++i) {
        const ContaBancaria& c = contas[i];
        if (c.empresa != empresa || c.caixa != caixa)
            continue;
        daEntidade.push_back(int(i));
        if (!caixa && c.vingrupo == vingrupo)
            daFonte.push_back(int(i));
    }
    // Prefers the entity's accounts for that source, otherwise any of the entity's accounts of the
    // same kind.
    const std::vector<int>& escolha = !daFonte.empty() ? daFonte : daEntidade;
    if (escolha.empty())
        throw std::logic_error("demo: an entity without accounts");
    return contas[static_cast<size_t>(a.um(escolha))];
}

// ---- Documents -----------------------------------------------------------------------------

QString cpfFormatado(qint64 base)
{
    // Last nine digits of `base`; the second digit also weighs the first. Base 123456789: sum 210,
    // remainder 1, digit 0; then sum 255, remainder 2, digit 9, giving 123.456.789-09.
    QString d = QStringLiteral("%1").arg(base % 1000000000, 9, 10, QLatin1Char('0'));
    d += QString::number(digitoVerificador(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    d += QString::number(digitoVerificador(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d.mid(0, 3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-') + d.mid(9, 2);
}

QString cnpjFormatado(qint64 base)
{
    // Last eight digits of `base`, branch 0001, then two check digits over twelve and thirteen
    // digits.
    QString d = QStringLiteral("%1").arg(base % 100000000, 8, 10, QLatin1Char('0')) + QStringLiteral("0001");
    d += QString::number(digitoVerificador(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    d += QString::number(digitoVerificador(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d.mid(0, 2) + QLatin1Char('.') + d.mid(2, 3) + QLatin1Char('.') + d.mid(5, 3) + QLatin1Char('/') +
           d.mid(8, 4) + QLatin1Char('-') + d.mid(12, 2);
}

}  // namespace virer::demo

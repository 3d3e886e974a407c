/*
 * Implements the treasury files' per-row rules as small functions over amounts, dates and the
 * suite's account fields, and ContasDoDiario, an index of each entry's accounts. ContasDoDiario is
 * filled by adiciona in the selection's order, frozen by conclui, which sorts it by key, and is
 * then queried by contem and lista through binary search; an adiciona after conclui throws
 * std::logic_error.
 */
#include "export/TesourariaRegras.h"

#include "export/ContasRegras.h"
#include "export/Primitivas.h"

#include <algorithm>
#include <stdexcept>

namespace virer::exporta::tesouraria {

bool valorZero(const Decimal& valor)
{
    // Compared after rounding to two decimals, so a leftover such as 0.001 counts as zero, just as
    // the file would print it.
    return valor.arredondado(2).valor == 0;
}

Decimal absoluto(const Decimal& valor)
{
    return {valor.valor < 0 ? -valor.valor : valor.valor, valor.escala};
}

Decimal soma(const Decimal& a, const Decimal& b)
{
    // Each operand is rounded before adding, so the sum matches the sum of the printed amounts:
    // 1.004 + 1.004 gives 1.00 + 1.00 = 2.00.
    return {a.arredondado(2).valor + b.arredondado(2).valor, 2};
}

QString descricaoConciliacao(const QString& nome)
{
    const QString limpo = LimpaTexto(nome);
    return limpo.isEmpty() ? QStringLiteral("SEM DESCRICAO") : limpo;
}

QDate dataConciliacao(const QDate& dtlan, const QDate& fimPeriodo)
{
    return DataValida(dtlan) ? dtlan : fimPeriodo;
}

Decimal valorConciliacao(const QString& grupo, const Decimal& saldo, const Decimal& valor)
{
    return grupo.trimmed() == QLatin1String(kGrupoSaldo) ? saldo : valor;
}

QString numeroLancamento(const QDate& inicioPeriodo, const QString& ie, const QString& imp)
{
    // Example: a period starting in March, IE "5" and IMP "17" give "03" + "05" + "0017" =
    // "03050017".
    const QString mes = QStringLiteral("%1").arg(inicioPeriodo.month(), 2, 10, QLatin1Char('0'));
    return NumeroZeros(mes, 2) + NumeroZeros(ie, 2) + NumeroZeros(imp, 4);
}

QString contaEntidade(const QString& balco, qint64 empresa)
{
    return contas::contaEmpresa(balco.trimmed(), empresa);
}

static bool ehCaixa(const QString& balco)
{
    return balco.trimmed() == QLatin1String(kBalcoCaixa);
}

QString contaLancamento(const QString& balco, qint64 empresa)
{
    return ehCaixa(balco) ? QString::fromLatin1(kContaCaixa) : contaEntidade(balco, empresa);
}

QString contaDiario(const QString& balco, qint64 empresa)
{
    return ehCaixa(balco) ? QString::fromLatin1(kContaCaixa) : NumeroZeros(contaEntidade(balco, empresa), 8);
}

QString lado(const Decimal& valor)
{
    if (valor.valor > 0)
        return QStringLiteral("2");
    if (valor.valor < 0)
        return QStringLiteral("1");
    return {};
}

std::uint64_t ContasDoDiario::chave(qint64 ie, qint64 imp)
{
    // IE's low 32 bits go in the upper half and IMP's in the lower, so for values that fit in 32
    // bits, sorting by key orders by IE and then IMP.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ie)) << 32) | static_cast<std::uint32_t>(imp);
}

void ContasDoDiario::adiciona(qint64 ie, qint64 imp, const QString& balco, qint64 empresa)
{
    if (concluido_)
        throw std::logic_error("ContasDoDiario::adiciona after conclui");
    // Charts have a few thousand accounts: each row keeps only the index of its text.
    const QString conta = contaDiario(balco, empresa);
    // Each distinct account text is stored once in contas_; repeated texts reuse the index found
    // here.
    auto it = indice_.constFind(conta);
    std::uint32_t n;
    if (it == indice_.constEnd()) {
        n = static_cast<std::uint32_t>(contas_.size());
        contas_.push_back(conta);
        indice_.insert(conta, n);
    } else {
        n = it.value();
    }
    itens_.push_back({chave(ie, imp), n});
}

void ContasDoDiario::conclui()
{
    // Stable: an entry's accounts keep the selection's order.
    std::stable_sort(itens_.begin(), itens_.end(), [](const Item& a, const Item& b) { return a.chave < b.chave; });
    itens_.shrink_to_fit();
    // The hash is only needed to deduplicate while adding; it is freed here because no lookup uses
    // it afterwards.
    indice_.clear();
    concluido_ = true;
}

std::vector<ContasDoDiario::Item>::const_iterator ContasDoDiario::primeiro(std::uint64_t k) const
{
    // lower_bound needs itens_ sorted, which only conclui guarantees, so contem and lista give
    // correct answers only after it.
    return std::lower_bound(itens_.begin(), itens_.end(), k, [](const Item& i, std::uint64_t c) { return i.chave < c; });
}

bool ContasDoDiario::contem(qint64 ie, qint64 imp) const
{
    const std::uint64_t k = chave(ie, imp);
    const auto it = primeiro(k);
    return it != itens_.end() && it->chave == k;
}

QString ContasDoDiario::lista(qint64 ie, qint64 imp) const
{
    const std::uint64_t k = chave(ie, imp);
    QString texto = QStringLiteral("CONTAS: ");
    // Stops adding once the text reaches the width; the final left() cuts any account that crossed
    // it.
    for (auto it = primeiro(k); it != itens_.end() && it->chave == k && texto.size() < kLarguraLista; ++it)
        texto += contas_[it->conta] + QStringLiteral(", ");
    return texto.left(kLarguraLista);
}

}  // namespace virer::exporta::tesouraria

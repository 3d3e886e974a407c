/*
 * Generates the treasury records for one payment of a commitment, and the withholdings that can be
 * deducted from it. descontosPara picks withholding roles and amounts by expense element and
 * creditor kind, keeping only roles the entity has a revenue for. Pagador::paga takes a
 * PedidoPagamento and writes, in this order: the order, one RATEIO_PAGAMENTO share per cheque or
 * cash part, one share and one RECEIT line per discount, the bank-book movements, a diary entry
 * and sometimes a reversal. Order, share and cheque numbers come from counters in the shared
 * Contexto, so the order of calls fixes the numbering.
 */
#include "app/cli/DemoPagamento.h"

namespace virer::demo {

namespace {

// Integer thousandths of valor, truncated: 10 000 at 110 gives 1 100, while 9 at 110 gives 0,
// which descontosPara then drops. The product is formed before dividing, so valor * porMil must
// fit in qint64.
qint64 percentual(qint64 valor, int porMil) { return valor * porMil / 1000; }

// Yields an empty string when receitaDe returns a negative index, meaning the entity has no
// revenue for the role.
QString contaDoPapel(const Contexto& ctx, const QString& papel, int empresa)
{
    const int r = ctx.receitaDe(papel, empresa);
    return r < 0 ? QString() : ctx.receitas[static_cast<size_t>(r)].balco;
}

}  // namespace

// Keyed on the two-digit expense element: 11, 36, 39 and 51 have branches, and any other element
// yields an empty list. A role can appear in a branch yet be missing from the result.
std::vector<Desconto> descontosPara(const Contexto& ctx, const QString& elemento, bool pessoaFisica, int empresa,
                                    qint64 valor, Aleatorio& a)
{
    std::vector<Desconto> d;
    // A discount is added only if the entity has a revenue for the role and the truncated amount
    // is positive, so small values or unregistered roles leave nothing.
    auto soma = [&](const QString& papel, int porMil) {
        if (ctx.receitaDe(papel, empresa) >= 0 && percentual(valor, porMil) > 0)
            d.push_back({papel, percentual(valor, porMil)});
    };
    // Only entity 1 can route to RPPS or RPPS_ORC; every other entity, and entity 1 when the first
    // draw fails, gets INSS at 110 per thousand.
    if (elemento == u"11") {
        // Statutory staff contribute to the municipal fund, contracted staff to the INSS.
        if (empresa == 1 && a.chance(500))
            soma(a.chance(500) ? QStringLiteral("RPPS") : QStringLiteral("RPPS_ORC"), 110);
        else
            soma(QStringLiteral("INSS"), 110);
        // The income tax rate comes from a.entre(20, 75), drawn afresh on each payment.
        if (a.chance(600))
            soma(QStringLiteral("IRRF"), a.entre(20, 75));
    } else if (elemento == u"36") {
        // Element 36 always tries INSS at 110 per thousand, and sometimes adds ISS at 50.
        soma(QStringLiteral("INSS"), 110);
        if (a.chance(700))
            soma(QStringLiteral("ISS"), 50);
    } else if (elemento == u"39") {
        // Element 39 adds IRRF at 15 per thousand only for creditors that are not natural persons.
        if (a.chance(800))
            soma(QStringLiteral("ISS"), a.entre(20, 50));
        if (!pessoaFisica && a.chance(500))
            soma(QStringLiteral("IRRF"), 15);
    } else if (elemento == u"51") {
        // Element 51 tries ISS at 30 per thousand, and sometimes a CAUCAO deposit at 50.
        soma(QStringLiteral("ISS"), 30);
        if (a.chance(600))
            soma(QStringLiteral("CAUCAO"), 50);
    }
    return d;
}

// Each value list written in paga follows the column order given here for its table.
Pagador::Pagador(Contexto& ctx)
    : ctx_(ctx),
      ordpag_(ctx, QStringLiteral("ORDPAG"), {"ORDPG", "COMP", "DTPAG", "FICHA", "VAPAG", "CONTA", "EMPRESA"}),
      rateio_(ctx, QStringLiteral("RATEIO_PAGAMENTO"),
              {"ID", "ORDPG", "ITEM", "PKEMP", "NEMPG", "NUMSUB", "DESCO", "ANULA", "CONTA", "CHEQN", "VALOR", "DTLAN",
               "EMPRESA"}),
      receit_(ctx, QStringLiteral("RECEIT"), {"FICHA", "DTLAN", "VAREC", "PKEMP", "NUMSUB"})
{
}

// Every discount role must have a revenue for p.empresa, because the index receitaDe returns for
// it is used to read ctx_.receitas without a check.
void Pagador::paga(const PedidoPagamento& p, Aleatorio& a)
{
    // The main account; it carries the first cheque and every discount share.
    const ContaBancaria& banco = ctx_.contaPara(p.empresa, p.vingrupo, a);
    // One order number, shared by ORDPAG, every share and any reversal share.
    const int ordem = ctx_.proximaOrdem();
    // ORDPAG records the gross p.valor, discounts included.
    ordpag_({ordem, QStringLiteral("S"), p.data, p.ficha, dinheiro(p.valor), banco.conta, p.empresa});

    qint64 descontos = 0;
    for (const Desconto& d : p.descontos)
        descontos += d.valor;
    // Example: valor 100 000 with discounts of 11 000 and 3 000 leaves 86 000 to pay out.
    const qint64 liquido = p.valor - descontos;

    // The net value: one cheque, or a cheque and cash, or cheques on two accounts.
    struct Parte {
        const ContaBancaria* conta;
        qint64 valor;
        QString cheque;
    };
    std::vector<Parte> partes;
    // A single draw chooses the form. Below 12, with cash allowed, it pays cheque plus cash; below
    // 45 two cheques; below 55 three; otherwise one. A low draw with cash disallowed falls through
    // to the cheque split.
    const int forma = a.entre(0, 99);
    if (p.permiteCaixa && forma < 12 && liquido > 200) {
        // Cash is the smaller of half the net and a drawn 50 to 1 500 reais in cents. With net 86
        // 000 and a draw of 300, cash is min(43 000, 30 000) = 30 000, and the cheque gets 56 000.
        const qint64 emDinheiro = std::min<qint64>(liquido / 2, qint64(a.entre(50, 1500)) * 100);
        partes.push_back({&banco, liquido - emDinheiro, QString::number(ctx_.proximoCheque())});
        // This share uses cheque text "0" and consumes no cheque number.
        partes.push_back({&ctx_.contaPara(p.empresa, p.vingrupo, a, true), emDinheiro, QStringLiteral("0")});
    } else if (forma < 55 && liquido > 300) {
        // Cheques on two or three accounts.
        const int n = forma < 45 ? 2 : 3;
        // The first n-1 shares take liquido / n and the last takes the remainder, so the shares
        // sum to liquido. For example, 100 001 over 3 gives 33 333, 33 333 and 33 335.
        qint64 resto = liquido;
        for (int k = 0; k < n; ++k) {
            // Accounts after the first are drawn without a source group and may repeat the main
            // one.
            const ContaBancaria& conta = k == 0 ? banco : ctx_.contaPara(p.empresa, QString(), a);
            const qint64 valor = k == n - 1 ? resto : liquido / n;
            resto -= valor;
            partes.push_back({&conta, valor, QString::number(ctx_.proximoCheque())});
        }
    } else {
        partes.push_back({&banco, liquido, QString::number(ctx_.proximoCheque())});
    }

    // Item numbers run across cheque shares, then discounts, then a reversal, starting at 1.
    int item = 0;
    for (const Parte& parte : partes) {
        // The discount total is stored in DESCO on the first share only.
        rateio_({ctx_.proximoRateio(), ordem, ++item, p.pkemp, p.nempg, p.numsub, dinheiro(item == 1 ? descontos : 0),
                 QStringLiteral("N"), parte.conta->conta, parte.cheque, dinheiro(parte.valor), p.data, p.empresa});
        // Most cheques clear within days; a few are still out at the end of the month.
        const QDate compensa = p.data.addDays(a.chance(40) ? a.entre(25, 45) : a.entre(0, 3));
        // Cash accounts settle on the payment date, and bank accounts on the drawn clearing date.
        ctx_.movimentaConta(parte.conta->conta, p.data, p.historico, parte.cheque, 0, parte.valor,
                            parte.conta->caixa ? p.data : compensa, p.data);
    }
    // Each discount becomes a share on the main account with cheque text DESCONTO, plus a RECEIT
    // line on the role's revenue ficha.
    for (const Desconto& d : p.descontos) {
        rateio_({ctx_.proximoRateio(), ordem, ++item, p.pkemp, p.nempg, p.numsub, dinheiro(0), QStringLiteral("N"),
                 banco.conta, QStringLiteral("DESCONTO"), dinheiro(d.valor), p.data, p.empresa});
        const int r = ctx_.receitaDe(d.papel, p.empresa);
        // Older entries of a whole liquidation carry no sub-number.
        const QVariant numsub = p.numsub == 0 && a.chance(300) ? QVariant() : QVariant(p.numsub);
        receit_({ctx_.receitas[static_cast<size_t>(r)].ficha, p.data, dinheiro(d.valor), p.pkemp, numsub});
        // For revenues flagged extra, the withheld amount accumulates in ctx_.retido under a role,
        // entity and month key.
        if (ctx_.receitas[static_cast<size_t>(r)].extra)
            ctx_.retido[Contexto::chaveRetido(d.papel, p.empresa, p.data.month())] += d.valor;
    }

    // Diary: the creditor's debt paid by the bank, the cash and the discounts.
    qint64 noBanco = 0;
    qint64 noCaixa = 0;
    // Cash and bank totals feed separate credit lines of the diary.
    for (const Parte& parte : partes)
        (parte.conta->caixa ? noCaixa : noBanco) += parte.valor;
    // Without discounts, liquido equals p.valor, so the debit equals noBanco + noCaixa.
    if (p.descontos.empty()) {
        ctx_.lancaDiario(p.ie, p.data, p.empresa,
                         {{p.debito, p.valor, 0}, {banco.balco, 0, noBanco}, {QStringLiteral("311101"), 0, noCaixa}});
    } else {
        const Desconto& d1 = p.descontos.front();
        // The first discount gets its own credit line, and all other discounts are lumped into one
        // line, so the credits still sum to p.valor. With one discount, outros is 0.
        const qint64 outros = descontos - d1.valor;
        // An empty conta2, either from having no second discount or from a second role with no
        // revenue, puts the lumped line on the first role's account.
        const QString conta2 = p.descontos.size() > 1 ? contaDoPapel(ctx_, p.descontos[1].papel, p.empresa) : QString();
        ctx_.lancaDiario(p.ie, p.data, p.empresa,
                         {{p.debito, p.valor, 0},
                          {banco.balco, 0, noBanco},
                          {QStringLiteral("311101"), 0, noCaixa},
                          {contaDoPapel(ctx_, d1.papel, p.empresa), 0, d1.valor},
                          {conta2.isEmpty() ? contaDoPapel(ctx_, d1.papel, p.empresa) : conta2, 0, outros}});
    }

    // Now and then a cheque comes back and the payment is reversed a few days later.
    if (a.chance(p.estornoPorMil)) {
        // An invalid date from depois skips the reversal entirely.
        const QDate volta = ctx_.depois(p.data, a.entre(1, 12));
        if (volta.isValid()) {
            // Only the first share is reversed, so with several shares the payment is only partly
            // undone.
            const Parte& parte = partes.front();
            // The reversal share has a negative value, ANULA "S" and the return date.
            rateio_({ctx_.proximoRateio(), ordem, ++item, p.pkemp, p.nempg, p.numsub, dinheiro(0), QStringLiteral("S"),
                     parte.conta->conta, parte.cheque, dinheiro(-parte.valor), volta, p.empresa});
            ctx_.movimentaConta(parte.conta->conta, volta, QStringLiteral("ESTORNO DE ") + p.historico, parte.cheque,
                                parte.valor, 0, volta, volta);
            // The reversal's diary kind is p.ie + 1, with the lines swapped: the bank account is
            // debited and the creditor account credited.
            ctx_.lancaDiario(p.ie + 1, volta, p.empresa, {{parte.conta->balco, parte.valor, 0}, {p.debito, 0, parte.valor}});
        }
    }
}

}  // namespace virer::demo

#pragma once

// Payment orders split over commitments, as the suite's treasury writes them: the order, its
// shares (bank cheques, cash, discounts), the withholdings the discounts collect, the bank
// book and the diary. Used for the year's commitments and for the carried-over ones.

#include "app/cli/Demo.h"

namespace virer::demo {

struct Desconto {
    QString papel;   // "INSS", "ISS", "IRRF", "RPPS", "RPPS_ORC", "CAUCAO"
    qint64 valor;
};

struct PedidoPagamento {
    int pkemp;
    int nempg;
    int numsub;
    int empresa;
    QString vingrupo;
    QDate data;
    qint64 valor;           // the liquidated value paid, discounts included
    std::vector<Desconto> descontos;
    bool permiteCaixa;
    int ficha;              // the ficha number, for the order
    int ie;                 // diary entry kind of the payment
    QString debito;         // account debited by the payment (suppliers, carried-over)
    QString historico;
    int estornoPorMil = 8;  // chance that a cheque comes back and the payment is partly reversed
};

class Pagador {
public:
    explicit Pagador(Contexto& ctx);
    // Writes the order and its shares; a small share of orders is partly reversed later.
    void paga(const PedidoPagamento& p, Aleatorio& a);

private:
    Contexto& ctx_;
    Insercao ordpag_;
    Insercao rateio_;
    Insercao receit_;
};

// The discounts the suite withholds on a payment of this element to this kind of creditor.
std::vector<Desconto> descontosPara(const Contexto& ctx, const QString& elemento, bool pessoaFisica, int empresa,
                                    qint64 valor, Aleatorio& a);

}  // namespace virer::demo

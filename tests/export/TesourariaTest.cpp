// Files 30 to 34: bank reconciliation, opening and monthly balances, financial diary and
// accounting entries. The rules as free functions, then whole runs of the five files against
// a suite database, compared byte for byte with the files under golden/tesouraria, written by
// hand from the rows below.

#include "export/Geracao.h"
#include "export/TesourariaRegras.h"
#include "support/BaseTeste.h"
#include "support/ComparaArquivos.h"
#include "support/ExecucaoTeste.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace virer::teste::tesouraria {

namespace {

using namespace virer::exporta::tesouraria;

Decimal dec(std::int64_t centavos)
{
    return {centavos, 2};
}

// ---- rules -------------------------------------------------------------------------------

TEST(Tesouraria, NumeroDoLancamento)
{
    struct Caso {
        int mes;
        const char* ie;
        const char* imp;
        const char* esperado;
    };
    const Caso casos[] = {
        {3, "5", "12", "03050012"},
        {1, "1", "1", "01010001"},
        {12, "36", "9999", "12369999"},
        // A number longer than its field is not cut here; the line's field keeps the first 8.
        {3, "40", "12345", "034012345"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(numeroLancamento(QDate(2011, c.mes, 1), QLatin1String(c.ie), QLatin1String(c.imp)),
                  QLatin1String(c.esperado))
            << c.mes << " " << c.ie << " " << c.imp;
}

TEST(Tesouraria, ContasDoDiarioEDosLancamentos)
{
    EXPECT_EQ(contaDiario(QStringLiteral("311201"), 1), QStringLiteral("31120101"));
    EXPECT_EQ(contaDiario(QStringLiteral("000000"), 0), QStringLiteral("31110199"));
    EXPECT_EQ(contaDiario(QStringLiteral("1111"), 2), QStringLiteral("00111102"));
    EXPECT_EQ(contaDiario(QStringLiteral("2.1.1"), 12), QStringLiteral("00021112"));
    // The entity keeps all its digits: a long code is not cut in the list.
    EXPECT_EQ(contaDiario(QStringLiteral("411101"), 105), QStringLiteral("411101105"));

    EXPECT_EQ(contaLancamento(QStringLiteral("000000"), 0), QStringLiteral("31110199"));
    EXPECT_EQ(contaLancamento(QStringLiteral("411101"), 2), QStringLiteral("41110102"));
    EXPECT_EQ(contaLancamento(QStringLiteral("211101"), 7), QStringLiteral("21110107"));
}

TEST(Tesouraria, LadoEValorDoLancamento)
{
    EXPECT_EQ(lado(dec(1)), QStringLiteral("2"));
    EXPECT_EQ(lado(dec(-25000)), QStringLiteral("1"));
    EXPECT_EQ(lado(dec(0)), QString());
    EXPECT_TRUE(absoluto(dec(-25000)) == dec(25000));
    EXPECT_TRUE((absoluto(Decimal{-1234, 3}) == Decimal{1234, 3}));

    EXPECT_TRUE(valorZero(Decimal{0, 2}));
    EXPECT_TRUE(valorZero(Decimal{-4, 3}));  // -0.004 is written as zero
    EXPECT_FALSE(valorZero(Decimal{5, 3}));  // 0.005 is written as 0,01
    EXPECT_FALSE(valorZero(dec(-1)));

    EXPECT_TRUE(soma(dec(123456), Decimal{-5, 1}) == dec(123406));
    EXPECT_TRUE(soma(Decimal{0, 0}, dec(1)) == dec(1));
}

TEST(Tesouraria, ItemDaConciliacao)
{
    EXPECT_EQ(descricaoConciliacao(QStringLiteral("Tarifa bancária")), QStringLiteral("TARIFA BANCARIA"));
    EXPECT_EQ(descricaoConciliacao(QStringLiteral(" - ")), QStringLiteral("SEM DESCRICAO"));
    EXPECT_EQ(descricaoConciliacao(QString()), QStringLiteral("SEM DESCRICAO"));
    EXPECT_EQ(descricaoConciliacao(QStringLiteral("\r\n")), QStringLiteral("SEM DESCRICAO"));

    const QDate fim(2011, 3, 31);
    EXPECT_EQ(dataConciliacao(QDate(2011, 3, 5), fim), QDate(2011, 3, 5));
    EXPECT_EQ(dataConciliacao(QDate(), fim), fim);
    EXPECT_EQ(dataConciliacao(QDate(1899, 12, 30), fim), fim);

    EXPECT_TRUE(valorConciliacao(QStringLiteral("1"), dec(500), dec(7)) == dec(500));
    EXPECT_TRUE(valorConciliacao(QStringLiteral("5"), dec(500), dec(7)) == dec(7));
    EXPECT_TRUE(valorConciliacao(QString(), dec(500), dec(7)) == dec(7));
}

TEST(Tesouraria, ListaDeContasPorLancamento)
{
    ContasDoDiario contas;
    // Arrival order: two entries share the IMP 12 with different IE, and rows of one entry
    // arrive apart from each other.
    contas.adiciona(5, 12, QStringLiteral("000000"), 0);
    contas.adiciona(35, 12, QStringLiteral("211101"), 1);
    contas.adiciona(5, 12, QStringLiteral("311201"), 1);
    contas.adiciona(35, 12, QStringLiteral("311203"), 1);
    contas.adiciona(5, 12, QStringLiteral("411101"), 1);
    for (int i = 1; i <= 16; ++i)
        contas.adiciona(40, 7, QStringLiteral("5111%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    contas.conclui();

    EXPECT_TRUE(contas.contem(5, 12));
    EXPECT_TRUE(contas.contem(35, 12));
    EXPECT_FALSE(contas.contem(5, 13));
    EXPECT_FALSE(contas.contem(12, 5));
    EXPECT_FALSE(contas.contem(0, 0));

    EXPECT_EQ(contas.lista(5, 12), QStringLiteral("CONTAS: 31110199, 31120101, 41110101, "));
    EXPECT_EQ(contas.lista(35, 12), QStringLiteral("CONTAS: 21110101, 31120301, "));
    EXPECT_EQ(contas.lista(1, 1), QStringLiteral("CONTAS: "));

    const QString longa = contas.lista(40, 7);
    EXPECT_EQ(longa.size(), 150);
    EXPECT_TRUE(longa.startsWith(QStringLiteral("CONTAS: 51110101, 51110201, ")));
    EXPECT_TRUE(longa.endsWith(QStringLiteral("51111401, 51")));
}

// ---- whole runs ---------------------------------------------------------------------------

// Entities 1, 2 and 3; entity 3 has only a cash account.
// Bank book (ORDCAIBANCO): DTCONCILIA is the day the bank cleared a movement, DTCONTABILIZADO
// the day it was booked; CREDI money in, DEBIT money out.
const char* const kScript = R"SQL(
INSERT INTO CADCLI (MEXER, CLNT1, CGC) VALUES ('2011', 'MUNICIPIO DE TESTE', '00000000000191');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'FUNDO DE SAUDE');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'CAMARA');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (9, 'AUTARQUIA SEM MOVIMENTO');

/* 3003 opened in February with a negative balance; 4004 has no opening balance. */
INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, SALDOINICIAL, DTLAN) VALUES ('1001', '001', '311201', 1, 5000.00, '2011-01-01');
INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, SALDOINICIAL, DTLAN) VALUES ('2002-3', '104', '311202', 2, 1234.56, '2011-01-01');
INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, SALDOINICIAL, DTLAN) VALUES ('3003', '001', '311203', 1, -200.00, '2011-02-15');
INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, SALDOINICIAL, DTLAN) VALUES ('4004', '237', '311204', 2, NULL, '2011-01-01');
INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, SALDOINICIAL, DTLAN) VALUES ('CX1', '000', '311101', 1, 300.00, '2011-01-01');
INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, SALDOINICIAL, DTLAN) VALUES ('CX2', '000', '311102', 2, 150.25, '2011-01-01');
INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, SALDOINICIAL, DTLAN) VALUES ('CX3', '000', '311103', 3, 10.00, '2011-01-01');

INSERT INTO ORDCAIBANCO (ID, CONTA, DTLAN, NOME, CHEQN, CREDI, DEBIT, DTCONCILIA, DTCONTABILIZADO)
  VALUES (1, '1001', '2011-01-10', 'Pagamento fornecedor', '000123', 0, 800.00, '2011-01-12', '2011-01-10');
INSERT INTO ORDCAIBANCO (ID, CONTA, DTLAN, NOME, CHEQN, CREDI, DEBIT, DTCONCILIA, DTCONTABILIZADO)
  VALUES (2, '1001', '2011-01-20', 'Cheque não compensado', '000124', 0, 300.00, '2011-02-05', '2011-01-20');
INSERT INTO ORDCAIBANCO (ID, CONTA, DTLAN, NOME, CHEQN, CREDI, DEBIT, DTCONCILIA, DTCONTABILIZADO)
  VALUES (3, '1001', '2011-01-25', 'Tarifa bancária', NULL, 0, 12.50, '2011-01-25', NULL);
INSERT INTO ORDCAIBANCO (ID, CONTA, DTLAN, NOME, CHEQN, CREDI, DEBIT, DTCONCILIA, DTCONTABILIZADO)
  VALUES (4, '1001', '2011-03-05', 'Depósito em trânsito', 'DEP-77', 1500.00, 0, NULL, '2011-03-05');
INSERT INTO ORDCAIBANCO (ID, CONTA, DTLAN, NOME, CHEQN, CREDI, DEBIT, DTCONCILIA, DTCONTABILIZADO)
  VALUES (5, '1001', '2011-03-08', 'Estorno de tarifa', NULL, 0, 0, '2011-03-08', NULL);
INSERT INTO ORDCAIBANCO (ID, CONTA, DTLAN, NOME, CHEQN, CREDI, DEBIT, DTCONCILIA, DTCONTABILIZADO)
  VALUES (6, '1001', '2011-03-20', 'Crédito d''aplicação - juros/março' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'ref. 03',
          NULL, 45.30, 0, '2011-03-20', NULL);
INSERT INTO ORDCAIBANCO (ID, CONTA, DTLAN, NOME, CHEQN, CREDI, DEBIT, DTCONCILIA, DTCONTABILIZADO)
  VALUES (7, '1001', '2011-03-25', ' - ', '55', 0, 99.90, NULL, '2011-03-25');
INSERT INTO ORDCAIBANCO (ID, CONTA, DTLAN, NOME, CHEQN, CREDI, DEBIT, DTCONCILIA, DTCONTABILIZADO)
  VALUES (8, '2002-3', '2011-03-15', 'Transferência recebida', '9', 250.00, 0, '2011-03-16', NULL);
INSERT INTO ORDCAIBANCO (ID, CONTA, DTLAN, NOME, CHEQN, CREDI, DEBIT, DTCONCILIA, DTCONTABILIZADO)
  VALUES (9, '3003', '2011-03-31', 'Cheque 1/2011', '1234567', 0, 10.00, NULL, '2011-03-31');
INSERT INTO ORDCAIBANCO (ID, CONTA, DTLAN, NOME, CHEQN, CREDI, DEBIT, DTCONCILIA, DTCONTABILIZADO)
  VALUES (10, 'CX1', '2011-03-02', 'Suprimento de caixa', NULL, 100.00, 0, '2011-03-02', NULL);
INSERT INTO ORDCAIBANCO (ID, CONTA, DTLAN, NOME, CHEQN, CREDI, DEBIT, DTCONCILIA, DTCONTABILIZADO)
  VALUES (11, 'CX2', '2011-01-05', 'Pagamento de 2010', NULL, 0, 50.25, '2011-01-05', '2010-12-31');
INSERT INTO ORDCAIBANCO (ID, CONTA, DTLAN, NOME, CHEQN, CREDI, DEBIT, DTCONCILIA, DTCONTABILIZADO)
  VALUES (12, '2002-3', '2010-12-20', 'Depósito de 2010', NULL, 999.00, 0, '2010-12-28', NULL);

INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO) VALUES (1, '311101', 'CAIXA');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO) VALUES (1, '311201', 'BANCO 1001');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO) VALUES (1, '311203', 'BANCO 3003');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO) VALUES (1, '211101', 'CONSIGNACOES');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO) VALUES (1, '411101', 'RECEITA');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO) VALUES (2, '311102', 'CAIXA');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO) VALUES (2, '311202', 'BANCO 2002');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO) VALUES (2, '411101', 'RECEITA');

/* January: entry (1,1) opens the year (bank, cash and a liability), (36,2) closes. */
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (1, 1, '311201', 1, '2011-01-02', 0, 5000.00);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (1, 1, '311101', 1, '2011-01-02', 0, 300.00);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (1, 1, '211101', 1, '2011-01-02', 5300.00, 0);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (36, 2, '311202', 2, '2011-01-31', 10.55, 0);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (36, 2, '411101', 2, '2011-01-31', 0, 10.55);

/* February: (6,1), outside every run's period. */
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (6, 1, '311201', 1, '2011-02-10', 0, 1.00);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (6, 1, '411101', 1, '2011-02-10', 1.00, 0);

/* March. (5,12): two cash rows netting to -30; (1,3): entity 1's rows net to zero, entity 2's
   do not; (35,12) shares the IMP of (5,12); (40,7) has 16 accounts, more than the list holds;
   (5,13) is on an account missing from the chart and (5,14) has no account. */
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (5, 12, '311201', 1, '2011-03-10', 0, 800.00);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (5, 12, '411101', 1, '2011-03-10', 830.00, 0);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (5, 12, '311101', 1, '2011-03-10', 0, 50.00);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (5, 12, '311101', 1, '2011-03-11', 20.00, 0);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (1, 3, '211101', 1, '2011-03-01', 100.00, 0);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (1, 3, '211101', 1, '2011-03-01', 0, 100.00);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (1, 3, '311202', 2, '2011-03-01', 0, 40.00);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (1, 3, '411101', 2, '2011-03-01', 40.00, 0);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (35, 12, '311203', 1, '2011-03-31', 0, 15.00);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (35, 12, '211101', 1, '2011-03-31', 15.00, 0);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (40, 7, '211101', 1, '2011-03-15', 120.00, 0);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (5, 13, '999999', 1, '2011-03-12', 10.00, 0);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (5, 14, NULL, 1, '2011-03-12', 10.00, 0);
/* April: one entry whose only account nets to zero, so the diary has an entry and no account. */
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (7, 1, '211101', 1, '2011-04-05', 5.00, 0);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (7, 1, '211101', 1, '2011-04-05', 0, 5.00);

/* May: entries without IE or without IMP beside (0,20), which a missing IE reads as, and (9,21). */
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (NULL, 20, '311201', 1, '2011-05-03', 0, 7.00);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (NULL, 20, '411101', 1, '2011-05-03', 7.00, 0);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (0, 20, '311201', 1, '2011-05-04', 0, 3.00);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (0, 20, '411101', 1, '2011-05-04', 3.00, 0);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (8, NULL, '311101', 1, '2011-05-05', 0, 2.00);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (8, NULL, '411101', 1, '2011-05-05', 2.00, 0);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (9, 21, '311201', 1, '2011-05-06', 0, 4.00);
INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (9, 21, '411101', 1, '2011-05-06', 4.00, 0);
SET TERM ^;
EXECUTE BLOCK AS
DECLARE VARIABLE N INTEGER = 1;
DECLARE VARIABLE B VARCHAR(6);
BEGIN
  WHILE (N <= 15) DO
  BEGIN
    B = '5111' || LPAD(N, 2, '0');
    INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO) VALUES (1, :B, 'DESPESA');
    INSERT INTO CONDIA (IE, IMP, BALCO, EMPRESA, DATAE, CREDI, DEBIT) VALUES (40, 7, :B, 1, '2011-03-15', 0, :N);
    N = N + 1;
  END
END^
SET TERM ;^
COMMIT;
)SQL";

const char* const kArquivos[] = {"ConciliacaoBancaria.txt", "SaldoInicial.txt", "SaldoMensal.txt",
                                 "DiarioFinanceiro.txt", "LancamentoContabil.txt"};

enum class Caso { Janeiro, MarcoConsolidado, MarcoEmpresa1, MarcoEmpresa3, MarcoEmpresa9, Abril, Maio };

using Execucao = ExecucaoTeste;

struct Fixture {
    std::unique_ptr<InstalacaoTeste> instalacao;
    QTemporaryDir saida;
    std::map<Caso, Execucao> execucoes;
    std::map<Caso, Execucao> comoEscritas;  // the same runs with the statements as first written
};

// Only files 30 to 34 run. `inicial`: the "Não Exportar Arquivos Iniciais" box as the clerk
// leaves it after choosing the month.
Execucao executa(Fixture& fx, const QString& mes, int empresa, bool inicial, const QString& subpasta,
                 bool comoEscritas = false)
{
    return executaGeracao(*fx.instalacao,
                          {.mes = mes,
                           .pasta = fx.saida.path() + QLatin1Char('/') + subpasta + QLatin1Char('/'),
                           .consolidado = empresa == 0,
                           .primeiro = 30,
                           .ultimo = 34,
                           .parametros = {{QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("323")},
                                          {QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("3236")}},
                           .ajuste = [empresa, inicial](exporta::FormularioGeracao& f) {
                               f.chINICIAL = inicial;
                               f.edEmpresa = QString::number(empresa == 0 ? 1 : empresa);
                           },
                           .porLinha = comoEscritas});
}

Fixture& fixture()
{
    static Fixture* fx = [] {
        auto* f = new Fixture;
        f->instalacao = std::make_unique<InstalacaoTeste>(2011, QString::fromUtf8(kScript));
        struct {
            Caso caso;
            const char* mes;
            int empresa;
            bool inicial;
            const char* pasta;
        } const casos[] = {{Caso::Janeiro, "01", 0, false, "jan"},    {Caso::MarcoConsolidado, "03", 0, true, "mar"},
                           {Caso::MarcoEmpresa1, "03", 1, false, "mar1"}, {Caso::MarcoEmpresa3, "03", 3, true, "mar3"},
                           {Caso::MarcoEmpresa9, "03", 9, false, "mar9"}, {Caso::Abril, "04", 0, true, "abr"},
                           {Caso::Maio, "05", 0, true, "mai"}};
        for (const auto& c : casos) {
            const QString mes = QLatin1String(c.mes);
            const QString pasta = QLatin1String(c.pasta);
            f->execucoes[c.caso] = executa(*f, mes, c.empresa, c.inicial, pasta);
            f->comoEscritas[c.caso] = executa(*f, mes, c.empresa, c.inicial, pasta + QStringLiteral("-escritas"), true);
        }
        return f;
    }();
    return *fx;
}

const Execucao& execucao(Caso caso)
{
    return fixture().execucoes.at(caso);
}

QString esperado(Caso caso, const char* nome)
{
    static const char* const pastas[] = {"janeiro", "marco_consolidado", "marco_empresa1", "marco_empresa3", ""};
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/golden/tesouraria/")
           + QLatin1String(pastas[static_cast<int>(caso)]) + QLatin1Char('/') + QLatin1String(nome);
}

void comparaArquivos(Caso caso, std::initializer_list<const char*> nomes)
{
    const Execucao& e = execucao(caso);
    ASSERT_NE(e.resultado.fim, exporta::FimGeracao::Falha) << e.resultado.mensagem.toStdString();
    ASSERT_NE(e.resultado.fim, exporta::FimGeracao::Recusada) << e.resultado.mensagem.toStdString();
    for (const char* nome : nomes) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(mesmosBytes(esperado(caso, nome), e.caminho(nome)));
    }
}

// January: reconciliation items of the month with the statement's balance first and a gap where
// an account's balance is zero; opening balances (an account without one gives no line, the
// cash summed); balances from the bank book (an account opened later is zero); the opening and
// closing entries with the cash as 31110199.
TEST(Tesouraria, JaneiroIgualAoEsperado)
{
    comparaArquivos(Caso::Janeiro, {kArquivos[0], kArquivos[1], kArquivos[2], kArquivos[3], kArquivos[4]});
}

// March: codes 5, 4 and 2 of uncleared and unbooked items, gaps for a zero item and a zero
// balance, a description with accents, apostrophe, slash and a line break, one with nothing
// left ("SEM DESCRICAO"), cheques with letters and with seven digits; a negative balance
// without sign; the diary skipping nothing, the long account list cut to 150 characters and
// entries 5 and 35 sharing the IMP 12 each with its own accounts.
TEST(Tesouraria, MarcoConsolidadoIgualAoEsperado)
{
    comparaArquivos(Caso::MarcoConsolidado, {kArquivos[0], kArquivos[1], kArquivos[2], kArquivos[3], kArquivos[4]});
}

// Entity 1: its accounts only, numbered from 1; its opening balances (the box unticked in
// March); entry (1,3), whose accounts of entity 1 net to zero, has no diary line.
TEST(Tesouraria, MarcoDeUmaEntidadeIgualAoEsperado)
{
    comparaArquivos(Caso::MarcoEmpresa1, {kArquivos[0], kArquivos[1], kArquivos[2], kArquivos[3], kArquivos[4]});
}

// Entity 3 has a cash account and no bank account: the monthly balance stays empty.
TEST(Tesouraria, SemContaBancariaSaldoMensalVazio)
{
    comparaArquivos(Caso::MarcoEmpresa3, {kArquivos[2]});
    EXPECT_EQ(execucao(Caso::MarcoEmpresa3).status("SaldoMensal.txt"), QStringLiteral("3"));
}

TEST(Tesouraria, StatusDosArquivos)
{
    for (Caso caso : {Caso::Janeiro, Caso::MarcoConsolidado, Caso::MarcoEmpresa1}) {
        const Execucao& e = execucao(caso);
        EXPECT_TRUE(e.erros.empty());  // none of these files checks its rows
        for (const char* nome : {"ConciliacaoBancaria.txt", "SaldoMensal.txt", "DiarioFinanceiro.txt",
                                 "LancamentoContabil.txt"})
            EXPECT_EQ(e.status(nome), QStringLiteral("1")) << nome;
    }
    EXPECT_EQ(execucao(Caso::Janeiro).status("SaldoInicial.txt"), QStringLiteral("1"));
    EXPECT_EQ(execucao(Caso::MarcoEmpresa1).status("SaldoInicial.txt"), QStringLiteral("1"));
    // "Não Exportar Arquivos Iniciais" ticked: empty, no information.
    EXPECT_EQ(execucao(Caso::MarcoConsolidado).status("SaldoInicial.txt"), QStringLiteral("3"));

    const Execucao& e3 = execucao(Caso::MarcoEmpresa3);
    for (const char* nome : {"ConciliacaoBancaria.txt", "SaldoInicial.txt", "DiarioFinanceiro.txt",
                             "LancamentoContabil.txt"})
        EXPECT_EQ(e3.status(nome), QStringLiteral("3")) << nome;
}

// An entity without accounts or entries: the opening balance's sums over nothing are no rows,
// so every file is empty with "no information" and the run has nothing to export.
TEST(Tesouraria, EntidadeSemDadosNadaParaExportar)
{
    const Execucao& e = execucao(Caso::MarcoEmpresa9);
    EXPECT_EQ(e.resultado.fim, exporta::FimGeracao::NadaExportado) << e.resultado.mensagem.toStdString();
    for (const char* nome : kArquivos) {
        EXPECT_EQ(e.status(nome), QStringLiteral("3")) << nome;
        EXPECT_EQ(QFileInfo(e.caminho(nome)).size(), 0) << nome;
        EXPECT_TRUE(QFileInfo::exists(e.caminho(nome))) << nome;
    }
}

// The diary and the entries share one reading of the entries' accounts; the statements as
// first written (each file its own, the diary also its entries' statement) give the same
// bytes and statuses: with entries and accounts, with entries whose accounts all net to zero
// (April: the diary's status still comes from its entries), with entries missing IE or IMP
// beside the entry a missing IE reads as (May), for one entity and for none.
TEST(Tesouraria, LeituraUnicaIgualAsConsultasComoEscritas)
{
    for (const auto& [caso, e] : fixture().execucoes) {
        SCOPED_TRACE(static_cast<int>(caso));
        const Execucao& escritas = fixture().comoEscritas.at(caso);
        ASSERT_EQ(e.resultado.status.size(), 5u) << e.resultado.mensagem.toStdString();
        EXPECT_EQ(e.resultado.mensagem, escritas.resultado.mensagem);
        for (const char* nome : kArquivos) {
            EXPECT_TRUE(mesmosBytes(escritas.caminho(nome), e.caminho(nome))) << nome;
            const exporta::LinhaStatus* linha = e.linhaStatus(nome);
            const exporta::LinhaStatus* linhaEscritas = escritas.linhaStatus(nome);
            ASSERT_TRUE(linha && linhaEscritas) << nome;
            EXPECT_EQ(linha->codigo() + QString::number(linha->icone) + QString::number(linha->linhas),
                      linhaEscritas->codigo() + QString::number(linhaEscritas->icone)
                          + QString::number(linhaEscritas->linhas))
                << nome;
        }
    }
    // The cases reach what they are for: April's diary has an entry and no line, May's has
    // the entries without IE or IMP.
    EXPECT_EQ(execucao(Caso::Abril).status("DiarioFinanceiro.txt"), QStringLiteral("1"));
    EXPECT_EQ(QFileInfo(execucao(Caso::Abril).caminho("DiarioFinanceiro.txt")).size(), 0);
    EXPECT_EQ(execucao(Caso::Maio).linhaStatus("DiarioFinanceiro.txt")->linhas, 4);
}

}  // namespace

}  // namespace virer::teste::tesouraria

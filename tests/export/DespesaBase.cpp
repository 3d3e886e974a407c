/*
 * Builds the shared fixture for the revenue forecast, commitment and payment file tests. It
 * creates a 2012 test installation loaded from an SQL script, then makes four export runs once and
 * caches them by case. The fixture is built on the first call to execucao, comparaGrupo or
 * execucaoPorLinha, and its runs follow a fixed order. January, March consolidated and March
 * entity 1 run against the full data; then the PARAMORC row is deleted, so the February run alone
 * sees no budget law. Each case writes into its own subfolder of one temporary directory, named by
 * nomeCaso, and comparaGrupo checks every case byte for byte against golden/<grupo>/<caso>/.
 */
#include "DespesaBase.h"

#include "support/BaseTeste.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace virer::teste::despesa {

namespace {

// Units: CODLO 0200101 -> court 20101 (entity 1), 0200201 -> court 20201 (entity 2),
// 9900101 has no court code (power 99, so the run's unit check lets it pass).
// Allocations: 10 and 11 of entity 1 (10 with an initial appropriation, 11 created in the
// year), 20 of entity 2, 30 of entity 1 on the unit without code, 40 extra-budgetary,
// 50 a carried-over commitment allocation (3211).
// Creditors: 1 CNPJ, 2 CPF, 3 without document.
// Sources: 01/001 has the court code 01; 02/002 has none.
// Accounts: 1001 and 2002 banks, CX01 the cash (3111).
const char* const kScript = R"SQL(
INSERT INTO CADCLI (MEXER, CLNT1, CGC) VALUES ('2012', 'MUNICIPIO DE TESTE', '00000000000191');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'FUNDO MUNICIPAL DE SAUDE');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES ('02', '001', '01', '0200101', 'SECRETARIA DE EDUCACAO', 20101);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES ('02', '002', '01', '0200201', 'FUNDO DE SAUDE', 20201);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES ('99', '001', '01', '9900101', 'UNIDADE SEM CODIGO', NULL);
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'PAPELARIA CENTRAL', '12.345.678/0001-90');
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'JOSE DA SILVA', '123.456.789-01');
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (3, 'FORNECEDOR SEM DOCUMENTO', NULL);
INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('01', 'RECURSOS ORDINARIOS');
INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('02', 'SAUDE');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('01', '001', 'LIVRES', '01');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('02', '002', 'SUS', NULL);
INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA) VALUES ('1001', '001', '311201', 1);
INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA) VALUES ('2002', '104', '311202', 2);
INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA) VALUES ('CX01', '000', '311101', 1);

INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CREDITO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DOTAC)
  VALUES (10, 1, 'N', '331903', '0200101', '12', '361', '0001', '2001', 'OR', '3', '3', '90', '39', 10000.00);
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CREDITO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DOTAC)
  VALUES (11, 1, 'N', '344905', '0200101', '12', '361', '1', '1002', 'OR', '4', '4', '90', '52', 0);
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CREDITO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DOTAC)
  VALUES (20, 2, 'N', '331901', '0200201', '10', '301', '0005', '2010', 'OR', '3', '1', '90', '11', 5000.00);
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CREDITO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DOTAC)
  VALUES (30, 1, 'N', '331903', '9900101', '04', '122', '0002', '2002', 'OR', '3', '3', '90', '30', 100.00);
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO) VALUES (40, 1, 'S', '211101', '0200101');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO) VALUES (50, 1, 'N', '321101', '0200101');

/* Budget law and decrees, in date order: 3 of January, 7 (own law) and 8 (no law of its
   own) of March, 9 of February (no law; the February run removes the budget law), 5 of April. */
INSERT INTO PARAMORC (LEI) VALUES ('1100');
INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES (3, '1000', '2012-01-15');
INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES (7, '1234', '2012-03-01');
INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES (8, NULL, '2012-03-31');
INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES (9, NULL, '2012-02-10');
INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES (5, '1300', '2012-04-01');

/* Changes of allocations. March: decree 7 kind 1 on 10 (budget) and 11 (created in the year),
   kind 4 on 20 cancelled out, kind 8 on 20; decree 8 a reduction of kind 1 on 10, kind 6
   (no court code) on 10, kind 3 and kind 9 reductions on 11, kind 2 on 20. */
INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (1, 10, 3, 1, 500.00, '2012-01-15');
INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (2, 10, 7, 1, 1000.00, '2012-03-01');
INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (3, 10, 7, 1, 500.00, '2012-03-02');
INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (4, 11, 7, 1, 800.00, '2012-03-01');
INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (5, 20, 7, 4, 200.00, '2012-03-01');
INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (6, 20, 7, 4, -200.00, '2012-03-05');
INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (7, 20, 7, 8, 60.00, '2012-03-01');
INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (8, 10, 8, 1, -300.00, '2012-03-31');
INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (9, 10, 8, 6, 50.00, '2012-03-31');
INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (10, 11, 8, 3, 100.00, '2012-03-31');
INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (11, 11, 8, 9, -75.50, '2012-03-31');
INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (12, 20, 8, 2, 250.00, '2012-03-31');
INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (13, 10, 5, 1, 999.00, '2012-04-01');

/* Revenue allocations with their initial forecast: 100 and 101 share a code across entities;
   102 has no forecast; 105 has no code; 103, 104, 106 are also the withholdings' revenue. */
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCADA) VALUES (100, 1, 'N', '1112.04.00', 5000.00);
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCADA) VALUES (101, 2, 'N', '1112.04.00', 2500.50);
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCADA) VALUES (102, 1, 'N', '1722.01.01', 0);
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCADA) VALUES (103, 1, 'N', '1113.05.01', 1200.00);
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCADA) VALUES (104, 2, 'N', '1210.29.00', 300.00);
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCADA) VALUES (105, 1, 'N', '', 10.00);
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCADA) VALUES (106, 1, 'N', '1112.02.00', 0);

/* Commitments. 1 of January; 10 to 13 of March (13 on the last day, on the unit without
   code, with a procurement number without year); 14 extra-budgetary; 15 of April; 30 of the
   previous year on the carried-over allocation. 11 and 12 have the creditor without document. */
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, TPEM, DATAE, VADEM, PRODU, LICIT, NUMLIC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, DTLIQ, VINGRUPO, VINCODIGO)
  VALUES (1, 1, 10, 1, 1, 'OR', '2012-01-10', 1500.00, 'Aquisição de material de expediente', 'PREGAO PRESENCIAL', '12/09', '3', '3', '90', '39', '5', '2012-01-20', '01', '001');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, TPEM, DATAE, VADEM, PRODU, LICIT, NUMLIC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, DTLIQ, VINGRUPO, VINCODIGO)
  VALUES (10, 15, 10, 1, 2, 'ES', '2012-03-05', 2000.00, '{PRODU300}', 'TOMADA DE PRECOS', '7/98', '3', '3', '90', '39', '12', NULL, '01', '001');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, TPEM, DATAE, VADEM, PRODU, LICIT, NUMLIC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, DTLIQ, VINGRUPO, VINCODIGO)
  VALUES (11, 16, 11, 1, 3, 'GL', '2012-03-06', 800.00, 'Obra da escola' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'segunda linha', 'CONCORRENCIA', '5/2012', '4', '4', '90', '52', '3', '2012-03-06', '01', '001');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, TPEM, DATAE, VADEM, PRODU, LICIT, NUMLIC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, DTLIQ, VINGRUPO, VINCODIGO)
  VALUES (12, 17, 20, 2, 3, 'OR', '2012-03-07', 1234.56, NULL, '', '', '3', '1', '90', '11', '4', '2012-03-07', '02', '002');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, TPEM, DATAE, VADEM, PRODU, LICIT, NUMLIC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, DTLIQ, VINGRUPO, VINCODIGO)
  VALUES (13, 18, 30, 1, 1, 'XX', '2012-03-31', 99.90, 'Serviço de manutenção', 'DISPENSA', '45', '3', '3', '90', '30', '1', NULL, '01', '001');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, TPEM, DATAE, VADEM, PRODU, LICIT, NUMLIC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO)
  VALUES (14, 19, 40, 1, 1, 'OR', '2012-03-08', 10.00, 'Extra', '', '', '3', '3', '90', '39', '1', '01', '001');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, TPEM, DATAE, VADEM, PRODU, LICIT, NUMLIC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO)
  VALUES (15, 23, 10, 1, 1, 'OR', '2012-04-02', 10.00, 'Abril', '', '', '3', '3', '90', '39', '1', '01', '001');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, TPEM, DATAE, VADEM, PRODU, LICIT, NUMLIC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO)
  VALUES (30, 500, 50, 1, 1, 'OR', '2011-11-10', 700.00, 'Restos', '', '', '3', '3', '90', '39', '1', '01', '001');

/* Commitment reversals of March, in date order: 20 (entity 1, valid creditor), 21 (entity 2,
   creditor without document, liquidated), 22 (entity 1, creditor without document, long text). */
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, EMPRESA, CODIF, TPEM, DATAE, VADEM, PRODU, DTLIQ, VINGRUPO, VINCODIGO)
  VALUES (20, 10, 20, 10, 1, 2, 'ES', '2012-03-25', -150.00, 'Anulação parcial', NULL, '01', '001');
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, EMPRESA, CODIF, TPEM, DATAE, VADEM, PRODU, DTLIQ, VINGRUPO, VINCODIGO)
  VALUES (21, 12, 21, 20, 2, 3, 'OR', '2012-03-26', -34.56, NULL, '2012-03-27', '02', '002');
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, EMPRESA, CODIF, TPEM, DATAE, VADEM, PRODU, DTLIQ, VINGRUPO, VINCODIGO)
  VALUES (22, 11, 22, 11, 1, 3, 'GL', '2012-03-28', -100.00, '{PRODU150}', NULL, '01', '001');

/* Liquidations: 1 (January, whole commitment) and 11, 12 (March) through DTLIQ; 10 in two
   sub-liquidations; 30 (carried-over) in March. Invoices: 1 "NF 000123"; 10/1 "000" (none);
   10/2 4567. */
INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALOR) VALUES (10, 1, '2012-03-10', 1200.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALOR) VALUES (10, 2, '2012-03-15', 800.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALOR) VALUES (30, 1, '2012-03-12', 700.00);
INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, DTLAN) VALUES (1, 0, 'NF 000123', 'A', '2012-01-18');
INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, DTLAN) VALUES (10, 1, '000', 'B', '2012-03-09');
INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, DTLAN) VALUES (10, 2, '4567', 'U', '2012-03-14');

/* Payment shares. January: commitment 1 by bank. March: 15/1 half bank, half cash;
   15/2 by bank with a discount share on the other account; 16/0 in two bank shares on
   different accounts; 17/0 (source without court code, entity 2); 18/0 (unit without code);
   the January payment of 1 reversed in two shares; the carried-over 500 paid and reversed. */
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA) VALUES (1, 1, 1, 0, '1001', '000050', 1500.00, '2012-01-25', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA) VALUES (2, 10, 15, 1, '1001', '000123', 700.00, '2012-03-12', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA) VALUES (3, 10, 15, 1, 'CX01', '', 500.00, '2012-03-12', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA) VALUES (4, 10, 15, 2, '1001', '000200', 750.00, '2012-03-16', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA) VALUES (5, 10, 15, 2, '2002', 'DESCONTO', 50.00, '2012-03-16', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA) VALUES (6, 11, 16, 0, '1001', '000301', 300.00, '2012-03-20', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA) VALUES (7, 11, 16, 0, '2002', '000302', 200.00, '2012-03-21', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA) VALUES (8, 12, 17, 0, '2002', '9001', 1234.56, '2012-03-22', 2);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA) VALUES (9, 13, 18, 0, '1001', '000400', 99.90, '2012-03-31', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA) VALUES (10, 1, 1, 0, '1001', '000050', -50.00, '2012-03-28', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA) VALUES (11, 1, 1, 0, '1001', '000050', -30.00, '2012-03-28', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA) VALUES (12, 30, 500, 1, '1001', '000999', 700.00, '2012-03-13', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA) VALUES (13, 30, 500, 1, '1001', '000999', -100.00, '2012-03-29', 1);

/* Revenue entries: ordinary revenue (no commitment) and withholdings. January: 1113.05 on
   commitment 1. March: 1113.05 on 15/1, 1112.04 on 15 without sub-number, 1210.29 on 17/2
   (entity 2), 1112.02 on 16/0 (creditor without document), an entry without value and
   without revenue code on 18/0. */
INSERT INTO RECEIT (FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (100, '2012-01-05', 1000.00, NULL, NULL);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (103, '2012-01-25', 150.00, 1, 0);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (100, '2012-03-05', 1000.00, NULL, NULL);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (103, '2012-03-12', 45.00, 10, 1);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (100, '2012-03-16', 30.00, 10, NULL);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (104, '2012-03-22', 12.34, 12, 2);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (106, '2012-03-20', 5.00, 11, 0);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (105, '2012-03-31', NULL, 13, 0);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (103, '2012-04-02', 9.00, 10, 1);
COMMIT;
)SQL";

// A description of exactly 300 characters (ten times 30) and one of 150.
QString script()
{
    QString s = QString::fromUtf8(kScript);
    // Each base phrase is 30 characters long, so ten repeats give 300 and five give 150. The
    // 300-character text goes past the 255-character first part of a commitment description and
    // needs a second part; the 150-character one fits in the first part. The placeholders are
    // swapped in the text before it reaches the installation, so the SQL only ever sees the
    // expanded descriptions.
    s.replace(QStringLiteral("{PRODU300}"), QStringLiteral("Serviço de limpeza e conserva.").repeated(10));
    s.replace(QStringLiteral("{PRODU150}"), QStringLiteral("Anulação do saldo da obra.....").repeated(5));
    return s;
}

// Holds the single installation, the temporary directory that receives every case's output folder,
// and the cached runs keyed by case. The tests read the generated files from saida after the runs,
// so it has to stay alive as long as the cached runs are used.
struct Fixture {
    std::unique_ptr<InstalacaoTeste> instalacao;
    QTemporaryDir saida;
    std::map<Caso, Execucao> execucoes;
};

PedidoExecucao pedido(Fixture& fx, Caso caso, const QString& pasta)
{
    // Only January and February have cases of their own; MarcoConsolidado and MarcoEmpresa1 both
    // fall through to "03".
    const QString mes = caso == Caso::JaneiroConsolidado ? QStringLiteral("01")
        : caso == Caso::FevereiroSemLei                  ? QStringLiteral("02")
                                                         : QStringLiteral("03");
    // The folder ends with a slash, for example <saida>/marco_empresa1/. Files 12 to 20 make the
    // nine files whose status count comparaGrupo asserts. Only MarcoEmpresa1 runs unconsolidated.
    return {.mes = mes,
            .pasta = fx.saida.path() + QLatin1Char('/') + pasta + QLatin1Char('/'),
            .consolidado = caso != Caso::MarcoEmpresa1,
            .primeiro = 12,
            .ultimo = 20,
            .parametros = {{QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("323")},
                           {QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("3236")}},
            .ajuste = [caso](exporta::FormularioGeracao& f) {
                // The lambda captures caso by value because it runs later, inside the generation,
                // after pedido has returned. Only MarcoEmpresa1 changes the form. Clearing
                // chINICIAL brings in the opening files, and setting chValidar gives the "only
                // valid creditors" behaviour the header lists for that case. The other three cases
                // keep the form's defaults.
                if (caso == Caso::MarcoEmpresa1) {
                    f.chINICIAL = false;
                    f.chValidar = true;
                }
            }};
}

// The folder name is the case name, so the four cached runs never write into the same directory.
Execucao executa(Fixture& fx, Caso caso)
{
    return executaGeracao(*fx.instalacao, pedido(fx, caso, QLatin1String(nomeCaso(caso))));
}

Fixture& fixture()
{
    // The function-local static runs the initializer exactly once, on first use, and every later
    // call returns the same object. The order of the steps inside is what gives each case its
    // data.
    static Fixture* fx = [] {
        auto* f = new Fixture;
        // The installation year is 2012, matching the dates in the script. The 2011 commitment 30
        // enters only as a carried-over allocation.
        f->instalacao = std::make_unique<InstalacaoTeste>(2012, script());
        // These three runs happen while PARAMORC still holds budget law 1100, so they all see it.
        f->execucoes[Caso::JaneiroConsolidado] = executa(*f, Caso::JaneiroConsolidado);
        f->execucoes[Caso::MarcoConsolidado] = executa(*f, Caso::MarcoConsolidado);
        f->execucoes[Caso::MarcoEmpresa1] = executa(*f, Caso::MarcoEmpresa1);
        {
            // The block keeps the session to the deletion and its commit, and both come before the
            // February run. Every run made after this point, including any later execucaoPorLinha
            // call, works without the budget law. February's own decree 9 has no law of its own
            // either.
            db::Sessao sessao(f->instalacao->opcoes());
            sessao.executa(QStringLiteral("DELETE FROM PARAMORC"));
            sessao.commit();
        }
        // This is the last cached run, so the deletion cannot change the three runs recorded
        // above.
        f->execucoes[Caso::FevereiroSemLei] = executa(*f, Caso::FevereiroSemLei);
        return f;
    }();
    return *fx;
}

}  // namespace

// These strings are both the output folder names and the golden subfolder names, so renaming one
// means renaming the matching expected-file folder as well.
const char* nomeCaso(Caso caso)
{
    switch (caso) {
    case Caso::JaneiroConsolidado: return "janeiro";
    case Caso::MarcoConsolidado: return "marco_consolidado";
    case Caso::MarcoEmpresa1: return "marco_empresa1";
    case Caso::FevereiroSemLei: return "fevereiro_sem_lei";
    }
    // This is reached only for a value outside the four enumerators.
    return "";
}

const Execucao& execucao(Caso caso)
{
    // at would throw for an absent case, but the fixture fills all four. The first call of the
    // test program pays for building the installation and all four runs.
    return fixture().execucoes.at(caso);
}

Execucao execucaoPorLinha(Caso caso, int primeiro, int ultimo)
{
    Fixture& fx = fixture();
    // The "_por_linha" suffix gives a folder of its own, so the extra run does not overwrite the
    // cached run's files. Nothing here is cached, so each call runs the generation again on the
    // shared installation, by then without PARAMORC.
    PedidoExecucao p = pedido(fx, caso, QLatin1String(nomeCaso(caso)) + QStringLiteral("_por_linha"));
    p.primeiro = primeiro;
    p.ultimo = ultimo;
    // Only the file range and the statement mode differ from the cached case. Month,
    // consolidation, parameters and form adjustment all come from pedido.
    p.porLinha = true;
    return executaGeracao(*fx.instalacao, p);
}

QString pastaEsperada(const QString& grupo, Caso caso)
{
    // The expected files are located from this source file's directory, so the tests need the
    // source tree at run time. For example, grupo "empenho" with MarcoEmpresa1 gives <dir of this
    // file>/golden/empenho/marco_empresa1/.
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/golden/") + grupo + QLatin1Char('/')
           + QLatin1String(nomeCaso(caso)) + QLatin1Char('/');
}

void comparaGrupo(const QString& grupo, const std::vector<QString>& arquivos)
{
    // Every case is checked for every file. A group therefore needs expected files in all four
    // case folders.
    for (Caso caso : {Caso::JaneiroConsolidado, Caso::MarcoConsolidado, Caso::MarcoEmpresa1, Caso::FevereiroSemLei}) {
        const Execucao& e = execucao(caso);
        // There is one status per file from 12 to 20. ASSERT_EQ returns only from this helper, so
        // a wrong count fails the test and skips the remaining cases. The run's message is printed
        // to show why it stopped.
        ASSERT_EQ(e.resultado.status.size(), 9u) << nomeCaso(caso) << ": " << e.resultado.mensagem.toStdString();
        // EXPECT_TRUE keeps going after a mismatch, so all differing files of a case are reported
        // in one pass.
        for (const QString& arquivo : arquivos)
            EXPECT_TRUE(mesmosBytes(pastaEsperada(grupo, caso) + arquivo, e.caminho(arquivo))) << nomeCaso(caso);
    }
}

}  // namespace virer::teste::despesa

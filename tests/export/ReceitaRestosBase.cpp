/*
 * Builds one 2011 test installation from the SQL script below and runs the generation of files 21
 * to 29 against it three times: January consolidated, March consolidated, and March not
 * consolidated with an empty ENTE_TRANS. Each run writes into its own subfolder of one temporary
 * directory, and its result is kept in a map keyed by `Caso`. The whole set is built on the first
 * call to `execucao` or `comparaGrupo` and is then reused by every test of the program. The
 * revenue and carried-over-commitment tests read these runs and compare each written file byte for
 * byte with the hand-written file under golden/<grupo>/<caso>/.
 */
#include "ReceitaRestosBase.h"

#include "support/BaseTeste.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace virer::teste::receitarestos {

namespace {

// Entities 1 and 3 are registered; entity 2 is not (its transfer revenue must not count).
// Units: CODLO 0100101 -> court 10101, 0200101 -> court 201.
// Transfer parameters of the runs: CAM_REC_EXTRA "323", CAM_DEP_EXTRA "3236".
const char* const kScript = R"SQL(
INSERT INTO CADCLI (MEXER, CLNT1, CGC) VALUES ('2011', 'MUNICIPIO DE TESTE', '00000000000191');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO MUNICIPAL');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES ('01', '001', '01', '0100101', 'GABINETE', 10101);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES ('02', '001', '01', '0200101', 'FUNDO', 201);
INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR UM');
INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('01', 'RECURSOS ORDINARIOS');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('01', '001', 'LIVRES', '1001');

/* Bank accounts 1001 (entity 1) and 2002 (entity 3); CX01 is the cash (3111). */
INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA) VALUES ('1001', '001', '311201', 1);
INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA) VALUES ('2002', '104', '311202', 3);
INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA) VALUES ('CX01', '000', '311101', 1);

/* Expense fichas: 501/502 carried-over commitments (3211), 510/511 extra-budgetary,
   520/521 transfers to the chamber (3236...), 530 budget expense. */
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (501, 1, 'S', '321101');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (502, 3, 'S', '321102');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (510, 1, 'S', '211101');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (511, 3, 'S', '211101');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (520, 1, 'S', '3236');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (521, 3, 'S', '323601');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (530, 1, 'N', '331901');

/* Revenue fichas: 1 to 7 budget revenue, 20 to 22 extra-budgetary, 30 to 33 transfers
   from the chamber (323...). */
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (1, 1, 'N', '1112.04.00');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (2, 1, 'N', '1113.05.01');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (3, 3, 'N', '1210.29.00');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (4, 1, 'N', '9721.01.00');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (5, 3, 'N', '1722010201');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (6, 1, 'N', '1325.00.00');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (7, 3, 'N', '1112.04.00');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (20, 1, 'S', '211101');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (21, 3, 'S', '211101');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (22, 1, 'S', '211201');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (30, 1, 'S', '323601');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (31, 3, 'S', '323602');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (32, 1, 'S', '323701');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (33, 2, 'S', '323601');

/* Commitments of earlier years on the carried-over fichas. 1003 has a unit without court
   code and a creditor that does not exist. 3001 is a budget commitment of the year. */
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM, DTLIQ, DOCUM, CODLO_ANT, VINGRUPO, VINCODIGO)
  VALUES (1001, 123, 501, 1, 1, '2010-05-10', 1000.00, '2010-06-01', 'NF 55', '0100101', '01', '001');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM, DTLIQ, DOCUM, CODLO_ANT, VINGRUPO, VINCODIGO)
  VALUES (1002, 456, 502, 3, 1, '2009-11-20', 2000.00, NULL, 'NF 66', '0200101', '01', '001');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM, DTLIQ, DOCUM, CODLO_ANT, VINGRUPO, VINCODIGO)
  VALUES (1003, 789, 501, 1, 99, '2010-12-01', 500.00, '2010-12-15', NULL, '9999999', '01', '001');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM, DTLIQ, DOCUM, CODLO_ANT, VINGRUPO, VINCODIGO)
  VALUES (1004, 50, 501, 1, 1, '2010-03-03', 300.00, '2010-04-01', NULL, '0100101', '01', '001');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM, DTLIQ, DOCUM, CODLO_ANT, VINGRUPO, VINCODIGO)
  VALUES (1005, 321, 502, 3, 1, '2010-08-08', 400.00, NULL, NULL, '0200101', '01', '001');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM, CODLO_ANT, VINGRUPO, VINCODIGO)
  VALUES (3001, 900, 530, 1, 1, '2011-03-01', 999.00, '0100101', '01', '001');

/* Cancellations, in ficha order. 2002 cancels a commitment that does not exist;
   2004 is on a budget ficha; 2005 is of February. */
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM, PRODU, CODLO_ANT)
  VALUES (2001, 1001, 15, 501, 1, 1, '2011-03-10', -100.00,
          'Anulação parcial d''empenho - 2011/A' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'saldo', '0100101');
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM, PRODU, CODLO_ANT)
  VALUES (2006, 1004, 3, 501, 1, 1, '2011-01-20', -30.00, 'Cancelamento de saldo', '0100101');
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM, PRODU, CODLO_ANT)
  VALUES (2005, 1004, 4, 501, 1, 1, '2011-02-15', -20.00, 'Fevereiro', '0100101');
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM, PRODU, CODLO_ANT)
  VALUES (2002, 9999, 16, 502, 3, 1, '2011-03-20', -250.50, NULL, '0200101');
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM, PRODU, CODLO_ANT)
  VALUES (2003, 1002, 17, 502, 3, 1, '2011-03-25', -10.00,
          'Cancelamento do saldo do empenho de restos a pagar referente a serviços de manutenção predial não executados no exercício anterior pela contratada',
          '0200101');
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM, PRODU, CODLO_ANT)
  VALUES (2004, 3001, 901, 530, 1, 1, '2011-03-28', -5.00, 'Orcamentario', '0100101');

/* Payment shares. 7002 is a discount share paid through the cash; 7004 and 7005 are
   reversals (7004's commitment has no creditor); 7006 is of February; 7007 pays a budget
   commitment. */
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA)
  VALUES (7001, 1004, 50, 0, '1001', '123456', 150.00, '2011-03-05', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA)
  VALUES (7002, 1001, 123, 0, 'CX01', 'DESCONTO', 45.00, '2011-03-15', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA)
  VALUES (7003, 1002, 456, 0, '2002', '9876543', 700.00, '2011-03-18', 3);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA)
  VALUES (7004, 1003, 789, 0, '1001', '55', -60.00, '2011-03-22', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA)
  VALUES (7005, 1005, 321, 0, '2002', '777', -80.25, '2011-03-25', 3);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA)
  VALUES (7006, 1001, 123, 0, '1001', '111', 955.00, '2011-02-10', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DTLAN, EMPRESA)
  VALUES (7007, 3001, 900, 0, '1001', '222', 999.00, '2011-03-07', 1);

/* Direct payments (not split over commitments). */
INSERT INTO ORDPAG (ORDPG, COMP, DTPAG, FICHA, VAPAG, CONTA, EMPRESA) VALUES (1, 'N', '2011-03-10', 510, 120.00, '1001', 1);
INSERT INTO ORDPAG (ORDPG, COMP, DTPAG, FICHA, VAPAG, CONTA, EMPRESA) VALUES (2, 'N', '2011-03-11', 511, 80.00, '2002', 3);
INSERT INTO ORDPAG (ORDPG, COMP, DTPAG, FICHA, VAPAG, CONTA, EMPRESA) VALUES (3, 'N', '2011-03-12', 520, 300.00, '1001', 1);
INSERT INTO ORDPAG (ORDPG, COMP, DTPAG, FICHA, VAPAG, CONTA, EMPRESA) VALUES (4, 'N', '2011-03-13', 521, 45.50, '2002', 3);
INSERT INTO ORDPAG (ORDPG, COMP, DTPAG, FICHA, VAPAG, CONTA, EMPRESA) VALUES (5, 'N', '2011-03-14', 530, 999.00, '1001', 1);
INSERT INTO ORDPAG (ORDPG, COMP, DTPAG, FICHA, VAPAG, CONTA, EMPRESA) VALUES (6, 'N', '2011-02-14', 510, 11.00, '1001', 1);
INSERT INTO ORDPAG (ORDPG, COMP, DTPAG, FICHA, VAPAG, CONTA, EMPRESA) VALUES (8, 'N', '2011-03-20', 511, -100.00, '2002', 3);

/* Revenue entries. March: budget fichas 1 (with a withholding on the budget commitment
   3001), 2 (two withholdings on 1001), 3 (withholding on 1002), 4 (deduction), 5, 6 (net
   negative, with a withholding on 1004) and 7; extra-budgetary 20 to 22; transfers 30 to 33
   (30 also has a negative entry). January: fichas 1 and 5. */
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (1, '2011-01-10', 50.00);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (5, '2011-01-31', -5.00);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (1, '2011-02-28', 777.00);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (1, '2011-03-05', 1000.00);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (1, '2011-03-20', 234.56);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (1, '2011-03-06', 33.00, 3001, 0);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (1, '2011-04-01', 888.00);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (7, '2011-03-10', 100.00);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (2, '2011-03-15', 45.00, 1001, 0);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (2, '2011-03-16', 5.00, 1001, 0);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (3, '2011-03-15', 80.00, 1002, 0);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (4, '2011-03-31', -300.00);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (5, '2011-03-01', 99.99);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (6, '2011-03-02', 10.00);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (6, '2011-03-03', -25.00);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (6, '2011-03-04', 12.00, 1004, 0);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (20, '2011-03-10', 500.00);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (21, '2011-03-11', 250.75);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (22, '2011-03-12', -30.00);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (30, '2011-03-05', 1000.00);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (30, '2011-03-08', -10.00);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (31, '2011-03-06', 200.50);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (32, '2011-03-07', 40.00);
INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (33, '2011-03-09', 70.00);
COMMIT;
)SQL";

// State shared by all tests. `instalacao` must exist before any run, because `executa`
// dereferences it. `saida` is the root of every run's output folder. `execucoes` is filled once,
// with one entry per `Caso`.
struct Fixture {
    std::unique_ptr<InstalacaoTeste> instalacao;
    QTemporaryDir saida;
    std::map<Caso, Execucao> execucoes;
};

// Runs generation of files 21 to 29 for month `mes` into `<saida>/<subpasta>/`. For example,
// subpasta "mar" gives "<tmp>/mar/". The path ends with a separator so the name is taken as the
// folder itself and not as a file-name prefix, as the window-rules test of `pastaDosArquivos`
// shows.
Execucao executa(Fixture& fx, const QString& mes, bool consolidado, const QString& enteTrans, const QString& subpasta)
{
    // CAM_REC_EXTRA "323" matches the BALCO prefix of revenue fichas 30 to 33, and CAM_DEP_EXTRA
    // "3236" matches expense fichas 520 and 521, so those rows are treated as transfers.
    // `enteTrans` is passed through unchanged. The single-entity run passes an empty one, and the
    // Receita tests expect exactly one logged error for it.
    return executaGeracao(*fx.instalacao, {.mes = mes,
                                           .pasta = fx.saida.path() + QLatin1Char('/') + subpasta + QLatin1Char('/'),
                                           .consolidado = consolidado,
                                           .primeiro = 21,
                                           .ultimo = 29,
                                           .parametros = {{QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("323")},
                                                          {QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("3236")},
                                                          {QStringLiteral("ENTE_TRANS"), enteTrans}}});
}

// Built once by a function-local static, which C++ initialises a single time even if tests run in
// parallel threads. The pointer is never deleted, so the runs and their files stay available to
// every test until the program ends.
Fixture& fixture()
{
    static Fixture* fx = [] {
        auto* f = new Fixture;
        // The installation is created and loaded with the script before any run, since each run
        // reads the rows it inserts.
        f->instalacao = std::make_unique<InstalacaoTeste>(2011, QString::fromUtf8(kScript));
        // Each run gets its own subfolder ("jan", "mar", "mar1"). Because every run writes the
        // same nine file names, a shared folder would let a later run overwrite an earlier one's
        // files.
        f->execucoes[Caso::JaneiroConsolidado] =
            executa(*f, QStringLiteral("01"), true, QStringLiteral("12345"), QStringLiteral("jan"));
        f->execucoes[Caso::MarcoConsolidado] =
            executa(*f, QStringLiteral("03"), true, QStringLiteral("12345"), QStringLiteral("mar"));
        // The same month as the consolidated run, but with `consolidado` false and no ENTE_TRANS.
        // The tests compare this run with the marco_empresa1 golden files.
        f->execucoes[Caso::MarcoEmpresa1] =
            executa(*f, QStringLiteral("03"), false, QString(), QStringLiteral("mar1"));
        return f;
    }();
    return *fx;
}

}  // namespace

// `at` throws `std::out_of_range` for a key that is not in the map. The fixture fills all three
// `Caso` values, so every enumerator is found. The first call here is what triggers building the
// fixture and all three runs.
const Execucao& execucao(Caso caso)
{
    return fixture().execucoes.at(caso);
}

// Builds the expected folder from this source file's directory, so golden files are read from the
// source tree rather than the build folder. For example, grupo "receita" with `MarcoEmpresa1`
// gives "<dir>/golden/receita/marco_empresa1/".
QString pastaEsperada(const QString& grupo, Caso caso)
{
    // Indexed by the enum's underlying value, so the order must match `Caso`: JaneiroConsolidado
    // 0, MarcoConsolidado 1, MarcoEmpresa1 2. A new enumerator needs its name added at the same
    // position.
    static const char* const nomes[] = {"janeiro", "marco_consolidado", "marco_empresa1"};
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/golden/") + grupo + QLatin1Char('/')
           + QLatin1String(nomes[static_cast<int>(caso)]) + QLatin1Char('/');
}

// Compares each named file of the run for `caso` with the file of the same name in the golden
// folder.
void comparaGrupo(const QString& grupo, Caso caso, std::span<const char* const> arquivos)
{
    const Execucao& e = execucao(caso);
    for (const char* nome : arquivos) {
        // Tags any failure with the file name, since the comparison itself reports only the two
        // paths.
        SCOPED_TRACE(nome);
        // Uses EXPECT rather than ASSERT, so a mismatch in one file does not stop the remaining
        // files from being compared.
        EXPECT_TRUE(mesmosBytes(pastaEsperada(grupo, caso) + QLatin1String(nome), e.caminho(QLatin1String(nome))));
    }
}

}  // namespace virer::teste::receitarestos

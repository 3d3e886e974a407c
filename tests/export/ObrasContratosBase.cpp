/*
 * Builds the shared data for the works, procurement and contract file tests. It makes one test
 * installation for exercise 2011, filled by the SQL script, and six generation runs of files 35 to
 * 44 that differ in month, entity, LICITACAO key and supplier option. fixture builds all of it on
 * its first call, running the cases one after another into their own subfolders of one temporary
 * directory, and keeps each result in a map keyed by Caso. execucao hands out those results, and
 * pastaEsperada locates the expected files beside this source. comparaArquivos checks that a run
 * ended normally, then compares each named output byte for byte with its expected copy.
 */
#include "ObrasContratosBase.h"

#include "support/BaseTeste.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace virer::teste::obrascontratos {

namespace {

// Entities 1 and 3. Fichas 100 (entity 1) and 300 (entity 3).
const char* const kScript = R"SQL(
INSERT INTO CADCLI (MEXER, CLNT1, CGC) VALUES ('2011', 'MUNICIPIO DE TESTE', '00000000000191');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO MUNICIPAL DE SAUDE');

/* Works. 1: entity 1, begun in January, a line feed in its description. 2: entity 3, begun
   on 1 March, five-digit number, an estimate of seven digits. 3: entity 1, begun in 2010,
   concluded in March. 4: begun in April. 5: entity 3, begun in February, concluded on
   31 March, no letters, estimate or acceptance date. */
INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, ANO, EMPRESA, DATA, INCORPORAVEL, LOCALIZACAO, DESCRICAO, TIPO, CATEGORIA, FONTE, ESTIMATIVA, DATAINI, DATACON, DATAREC, SITUACAO)
  VALUES (1, 7, 2011, 1, '2011-01-05', 'S', 'Rua São João, nº 10 - Centro',
          'Pavimentação da rua' || ASCII_CHAR(10) || 'em paralelepípedo', '12', '1', '2', '150.000',
          '2011-01-10', NULL, NULL, '1');
INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, ANO, EMPRESA, DATA, INCORPORAVEL, LOCALIZACAO, DESCRICAO, TIPO, CATEGORIA, FONTE, ESTIMATIVA, DATAINI, DATACON, DATAREC, SITUACAO)
  VALUES (2, 12345, 2011, 3, '2011-03-01', 'N', 'Zona rural - Sítio "Boa Vista"', 'Construção de açude',
          '03', '2', '1', '2500000', '2011-03-01', NULL, NULL, '1');
INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, ANO, EMPRESA, DATA, INCORPORAVEL, LOCALIZACAO, DESCRICAO, TIPO, CATEGORIA, FONTE, ESTIMATIVA, DATAINI, DATACON, DATAREC, SITUACAO)
  VALUES (3, 3, 2010, 1, '2010-05-20', 'S', 'Bairro Novo', 'Creche municipal', '05', '1', '1', '80000',
          '2010-06-01', '2011-03-20', '2011-03-25', '3');
INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, ANO, EMPRESA, DATA, INCORPORAVEL, LOCALIZACAO, DESCRICAO, TIPO, CATEGORIA, FONTE, ESTIMATIVA, DATAINI, DATACON, DATAREC, SITUACAO)
  VALUES (4, 9, 2011, 1, '2011-04-02', 'S', 'Praça central', 'Praça', '01', '1', '1', '1000',
          '2011-04-02', NULL, NULL, '1');
INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, ANO, EMPRESA, DATA, DATAINI, DATACON)
  VALUES (5, 21, 2011, 3, '2011-02-01', '2011-02-01', '2011-03-31');

/* Suppliers. 3 has an unformatted CPF, 4 no name, 5 no CPF/CNPJ; 6 and 7 only take part in
   registered procurements; 8 has only an April commitment and an April procurement; 9 has
   commitments and takes part; 10 only in a participant row whose modality was changed. */
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'Papelaria Central Ltda', '12.345.678/0001-90');
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'João da Silva', '123.456.789-01');
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (3, 'Maria Souza', '12345678901');
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (4, '', '98.765.432/0001-10');
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (5, 'Sem Documento', NULL);
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (6, 'Participante Só do Cadastro', '11.222.333/0001-44');
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (7, 'Participante Entidade 3', '55.666.777/0001-88');
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (8, 'Fornecedor Antigo', '22.333.444/0001-55');
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (9, 'Fornecedor Duplo', '33.444.555/0001-66');
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (10, 'Sem Uso', '44.555.666/0001-77');

INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (100, 1, 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (300, 3, 'N');

/* Commitments: 1 and 8 carry contract 12. */
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM, CONTRATO) VALUES (1, 1, 100, 1, 1, '2011-01-15', 100.00, '12');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM) VALUES (2, 2, 100, 1, 2, '2011-03-05', 100.00);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM) VALUES (3, 3, 300, 3, 3, '2011-02-10', 100.00);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM) VALUES (4, 4, 100, 1, 4, '2011-03-10', 100.00);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM) VALUES (5, 5, 300, 3, 5, '2011-01-03', 100.00);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM) VALUES (6, 6, 100, 1, 8, '2011-04-05', 100.00);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM) VALUES (7, 7, 100, 1, 9, '2011-03-20', 100.00);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM, CONTRATO) VALUES (8, 8, 100, 1, 1, '2011-03-06', 100.00, '12');

/* The suite's procurements (period by DATAE). 12/11 in January; 3/2011 and 45 (no year,
   no homologation date, no amount, long description) in March; 7/11 in April; 8/10 of 2010. */
INSERT INTO CADLIC (NUMLIC, LICIT, DATAE, DTHOM, VALOR, DISCR)
  VALUES ('12/11', 'CONVITE', '2011-01-20', '2011-01-25', 15000.50, 'Aquisição de material de expediente');
INSERT INTO CADLIC (NUMLIC, LICIT, DATAE, DTHOM, VALOR, DISCR)
  VALUES ('3/2011', 'TOMADA DE PRECOS - Obras', '2011-03-02', '2011-03-10', 250000.00, 'Reforma da escola "Maria José"');
INSERT INTO CADLIC (NUMLIC, LICIT, DATAE, DTHOM, VALOR, DISCR)
  VALUES ('45', 'CONCORRENCIA - OBRAS', '2011-03-31', NULL, NULL,
          'Contratação de empresa para construção do hospital municipal, com fornecimento de materiais, mão de obra e equipamentos necessários à execução');
INSERT INTO CADLIC (NUMLIC, LICIT, DATAE, DTHOM, VALOR, DISCR)
  VALUES ('7/11', 'PREGAO', '2011-04-01', '2011-04-05', 100.00, 'Fora do periodo');
INSERT INTO CADLIC (NUMLIC, LICIT, DATAE, DTHOM, VALOR, DISCR)
  VALUES ('8/10', 'DISPENSA', '2010-12-31', '2010-12-31', 900.00, 'Dispensa do ano anterior');

/* Participants: supplier 99 does not exist. */
INSERT INTO PROLIC (NUMLIC, CODIF) VALUES ('12/11', 1);
INSERT INTO PROLIC (NUMLIC, CODIF) VALUES ('12/11', 2);
INSERT INTO PROLIC (NUMLIC, CODIF) VALUES ('3/2011', 1);
INSERT INTO PROLIC (NUMLIC, CODIF) VALUES ('3/2011', 2);
INSERT INTO PROLIC (NUMLIC, CODIF) VALUES ('3/2011', 99);
INSERT INTO PROLIC (NUMLIC, CODIF) VALUES ('45', 3);
INSERT INTO PROLIC (NUMLIC, CODIF) VALUES ('7/11', 1);

/* Proposal items: supplier 1 of 12/11 sums 14.755; supplier 2's only item has no value;
   supplier 99 does not exist; 45's item is half a cent. */
INSERT INTO CADPRO (NUMLIC, CODIF, VAUN1) VALUES ('12/11', 1, 10.5000);
INSERT INTO CADPRO (NUMLIC, CODIF, VAUN1) VALUES ('12/11', 1, 4.2550);
INSERT INTO CADPRO (NUMLIC, CODIF, VAUN1) VALUES ('12/11', 2, NULL);
INSERT INTO CADPRO (NUMLIC, CODIF, VAUN1) VALUES ('3/2011', 2, 1000.0000);
INSERT INTO CADPRO (NUMLIC, CODIF, VAUN1) VALUES ('3/2011', 99, 5.0000);
INSERT INTO CADPRO (NUMLIC, CODIF, VAUN1) VALUES ('45', 3, 0.0050);
INSERT INTO CADPRO (NUMLIC, CODIF, VAUN1) VALUES ('7/11', 1, 3.0000);

/* The register (period by DATAHOMO): 00001/2011 in January; 00012/2011 (entity 1) and
   00004/2011 (entity 3, on 31 March, no amount, no proposal count) in March; 00002/2011 in
   February; 00020/2011 in April. Rows in key order. */
INSERT INTO TCEPI_LICIT (EMPRESA, NUMERO, MODALIDADE, TIPO, DATAHOMO, VALOR, PROPOSTA, DESCRICAO)
  VALUES (1, '00001/2011', '3 - Convite', '2 - Compras e Serviços', '2011-01-28', 8000.00, 2, 'Material de limpeza');
INSERT INTO TCEPI_LICIT (EMPRESA, NUMERO, MODALIDADE, TIPO, DATAHOMO, VALOR, PROPOSTA, DESCRICAO)
  VALUES (1, '00002/2011', '9 - Sem Licitação', '2 - Compras e Serviços', '2011-02-28', 10.00, 1, 'Fevereiro');
INSERT INTO TCEPI_LICIT (EMPRESA, NUMERO, MODALIDADE, TIPO, DATAHOMO, VALOR, PROPOSTA, DESCRICAO)
  VALUES (1, '00012/2011', '0 - Pregão (Eletrônico e Press', '2 - Compras e Serviços', '2011-03-15', 12345.678, 3,
          'Aquisição de gêneros alimentícios - merenda' || ASCII_CHAR(10) || 'escolar');
INSERT INTO TCEPI_LICIT (EMPRESA, NUMERO, MODALIDADE, TIPO, DATAHOMO, VALOR, PROPOSTA, DESCRICAO)
  VALUES (1, '00020/2011', '2 - Tomada de Preço', '3 - Alienação', '2011-04-01', 500.00, 1, 'Alienação de veículos');
INSERT INTO TCEPI_LICIT (EMPRESA, NUMERO, MODALIDADE, TIPO, DATAHOMO, VALOR, PROPOSTA, DESCRICAO)
  VALUES (3, '00004/2011', '1 - Concorrência', '1 - Obras e Serviços  de Engen', '2011-03-31', NULL, NULL,
          'Construção de posto de saúde');

/* Participants of the register, in key order. 99.999.999/0001-99 is no supplier of the
   suite; 44.555.666/0001-77 was kept under the modality 00012/2011 had before. */
INSERT INTO TCEPI_PARTICIPANTES (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO, NOME) VALUES (1, '00001/2011', '3 - Convite', '123.456.789-01', 'João da Silva');
INSERT INTO TCEPI_PARTICIPANTES (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO, NOME) VALUES (1, '00012/2011', '0 - Pregão (Eletrônico e Press', '11.222.333/0001-44', 'Participante Só do Cadastro');
INSERT INTO TCEPI_PARTICIPANTES (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO, NOME) VALUES (1, '00012/2011', '0 - Pregão (Eletrônico e Press', '123.456.789-01', 'João da Silva');
INSERT INTO TCEPI_PARTICIPANTES (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO, NOME) VALUES (1, '00012/2011', '0 - Pregão (Eletrônico e Press', '33.444.555/0001-66', 'Fornecedor Duplo');
INSERT INTO TCEPI_PARTICIPANTES (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO, NOME) VALUES (1, '00012/2011', '0 - Pregão (Eletrônico e Press', '99.999.999/0001-99', 'Sem Cadastro no Contas');
INSERT INTO TCEPI_PARTICIPANTES (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO, NOME) VALUES (1, '00012/2011', '1 - Concorrência', '44.555.666/0001-77', 'Sem Uso');
INSERT INTO TCEPI_PARTICIPANTES (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO, NOME) VALUES (1, '00020/2011', '2 - Tomada de Preço', '22.333.444/0001-55', 'Fornecedor Antigo');
INSERT INTO TCEPI_PARTICIPANTES (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO, NOME) VALUES (3, '00004/2011', '1 - Concorrência', '55.666.777/0001-88', 'Participante Entidade 3');

/* Proposals, in key order: 123.456.789-01 of 00012/2011 without amount and outcome;
   88.888.888/0001-88's participant row was deleted. */
INSERT INTO TCEPI_PROPOSTA (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO, VALOR, SITUACAO) VALUES (1, '00001/2011', '3 - Convite', '123.456.789-01', 7999.99, '1');
INSERT INTO TCEPI_PROPOSTA (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO, VALOR, SITUACAO) VALUES (1, '00012/2011', '0 - Pregão (Eletrônico e Press', '11.222.333/0001-44', 12000.00, '2');
INSERT INTO TCEPI_PROPOSTA (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO, VALOR, SITUACAO) VALUES (1, '00012/2011', '0 - Pregão (Eletrônico e Press', '123.456.789-01', NULL, NULL);
INSERT INTO TCEPI_PROPOSTA (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO, VALOR, SITUACAO) VALUES (1, '00012/2011', '0 - Pregão (Eletrônico e Press', '33.444.555/0001-66', 11500.5, '1');
INSERT INTO TCEPI_PROPOSTA (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO, VALOR, SITUACAO) VALUES (1, '00012/2011', '0 - Pregão (Eletrônico e Press', '88.888.888/0001-88', 13000.00, '0');
INSERT INTO TCEPI_PROPOSTA (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO, VALOR, SITUACAO) VALUES (1, '00020/2011', '2 - Tomada de Preço', '22.333.444/0001-55', 400.00, '1');
INSERT INTO TCEPI_PROPOSTA (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO, VALOR, SITUACAO) VALUES (3, '00004/2011', '1 - Concorrência', '55.666.777/0001-88', 99000.00, '1');

/* Contracts (period by DTASSI). 12: two commitments, procurement 3/2011. 123456: six
   characters, no procurement, no end of validity, no amount. 7: January, procurement 45
   (no year). 8: February. 9: supplier missing. 10: procurement of 2010. */
INSERT INTO CONTRATOS (CODIGO, DTASSI, VIGENI, CODIF, NPROLI, VALCON, OBJETO)
  VALUES ('12', '2011-03-05', '2011-12-31', 1, '3/2011', 250000.00, 'Reforma da escola - 1ª etapa');
INSERT INTO CONTRATOS (CODIGO, DTASSI, VIGENI, CODIF, NPROLI, VALCON, OBJETO)
  VALUES ('123456', '2011-03-31', NULL, 2, NULL, NULL, 'Serviços de limpeza urbana');
INSERT INTO CONTRATOS (CODIGO, DTASSI, VIGENI, CODIF, NPROLI, VALCON, OBJETO)
  VALUES ('7', '2011-01-10', '2011-06-30', 3, '45', 5000.00, 'Consultoria');
INSERT INTO CONTRATOS (CODIGO, DTASSI, VIGENI, CODIF, NPROLI, VALCON, OBJETO)
  VALUES ('8', '2011-02-15', '2011-12-31', 1, NULL, 10.00, 'Fevereiro');
INSERT INTO CONTRATOS (CODIGO, DTASSI, VIGENI, CODIF, NPROLI, VALCON, OBJETO)
  VALUES ('9', '2011-03-10', '2011-12-31', 99, NULL, 10.00, 'Sem fornecedor');
INSERT INTO CONTRATOS (CODIGO, DTASSI, VIGENI, CODIF, NPROLI, VALCON, OBJETO)
  VALUES ('10', '2011-03-12', '2011-09-30', 1, '8/10', 900.00, 'Material de consumo');

/* Amendments (period by DTLAN). 12/3 has no amount; 123456/1 no end date; 99 has no contract;
   12/2 is of February. */
INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO, DESCRICAO, VALOR)
  VALUES ('12', 1, '2011-03-20', '2012-03-31', 'Acréscimo de 25% no valor', 62500.00);
INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO, DESCRICAO, VALOR)
  VALUES ('12', 2, '2011-02-20', '2011-12-31', 'Fevereiro', 1.00);
INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO, DESCRICAO, VALOR)
  VALUES ('12', 3, '2011-03-25', '2012-06-30', 'Prorrogação de prazo', NULL);
INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO, DESCRICAO, VALOR)
  VALUES ('123456', 1, '2011-03-31', NULL, 'Reajuste', 10.00);
INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO, DESCRICAO, VALOR)
  VALUES ('7', 2, '2011-01-20', '2011-12-31', 'Segundo termo', 100.00);
INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO, DESCRICAO, VALOR)
  VALUES ('99', 1, '2011-03-20', '2011-12-31', 'Contrato inexistente', 1.00);
COMMIT;
)SQL";

// Everything the runs share. The installation is owned through unique_ptr and exists before any
// run. saida holds one subfolder per run, so outputs of different cases never overwrite each
// other. execucoes gets one result per Caso, in the order the runs are made.
struct Fixture {
    std::unique_ptr<InstalacaoTeste> instalacao;
    QTemporaryDir saida;
    std::map<Caso, Execucao> execucoes;
};

// The options of one run, which executa turns into the generation's parameters and form settings.
struct Opcoes {
    // Folder name under saida, one per run, such as "marcad1".
    const char* subpasta;
    // Month as two-digit text, such as "01" or "03".
    const char* mes;
    // true runs over all entities; false runs over a single entity. The false cases are
    // MarcoCadastroEmpresa1 and MarcoEmpresa1SemFornecedor.
    bool consolidado;
    const char* licitacao;  // nullptr: the key is not written
    // The ajuste callback copies this into the form's chFORNECEDOR.
    bool semFornecedor;
    bool comoEscritas = false;  // the statements as first written
};

// Runs one generation and returns its result. Every run gets CAM_REC_EXTRA 4121 and CAM_DEP_EXTRA
// 2121, so the cases differ only in the options below.
Execucao executa(Fixture& fx, const Opcoes& o)
{
    Parametros parametros = {{QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("4121")},
                             {QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("2121")}};
    // A null licitacao leaves the key out entirely, which is not the same as writing an empty
    // value; only JaneiroTabelas uses this. Any other text goes in unchanged, blanks included, so
    // " 1 " reaches the generation as written.
    if (o.licitacao)
        parametros.emplace_back(QStringLiteral("LICITACAO"), QString::fromLatin1(o.licitacao));
    // Output goes to saida/<subpasta>/, with a trailing slash. primeiro 35 and ultimo 44 select
    // the ten files, 35 to 44 inclusive. porLinha follows comoEscritas, and the ajuste callback
    // sets chFORNECEDOR on the FormularioGeracao it receives.
    return executaGeracao(
        *fx.instalacao,
        {.mes = QString::fromLatin1(o.mes),
         .pasta = fx.saida.path() + QLatin1Char('/') + QString::fromLatin1(o.subpasta) + QLatin1Char('/'),
         .consolidado = o.consolidado,
         .primeiro = 35,
         .ultimo = 44,
         .parametros = parametros,
         .ajuste = [&o](exporta::FormularioGeracao& f) { f.chFORNECEDOR = o.semFornecedor; },
         .porLinha = o.comoEscritas});
}

// Builds the one Fixture of the test program on demand. The static local is initialised once, on
// the first call from any test, and that call pays for the installation and all six runs. Later
// calls return the same object.
Fixture& fixture()
{
    // The fixture is created with new and never destroyed, so the references that execucao hands
    // out stay valid until the program ends.
    static Fixture* fx = [] {
        auto* f = new Fixture;
        // The installation is for exercise 2011. The script is decoded as UTF-8 because its
        // literals hold accented text, such as "Pavimentação".
        f->instalacao = std::make_unique<InstalacaoTeste>(2011, QString::fromUtf8(kScript));
        // One entry per enumerator of Caso, six in all, so execucao finds every case. The
        // licitacao texts give the LICITACAO variants: no key in January, "0" for the suite's
        // tables, "1" consolidated, " 1 " with blanks for a single entity, and "2" with
        // semFornecedor set. MarcoTabelasComoEscritas repeats MarcoTabelas with comoEscritas set.
        const std::pair<Caso, Opcoes> execucoes[] = {
            {Caso::JaneiroTabelas, {"jan", "01", true, nullptr, false}},
            {Caso::MarcoTabelas, {"mar", "03", true, "0", false}},
            {Caso::MarcoCadastroConsolidado, {"marcad", "03", true, "1", false}},
            {Caso::MarcoCadastroEmpresa1, {"marcad1", "03", false, " 1 ", false}},
            {Caso::MarcoEmpresa1SemFornecedor, {"mar1", "03", false, "2", true}},
            {Caso::MarcoTabelasComoEscritas, {"marescritas", "03", true, "0", false, true}},
        };
        // Runs are made one after another, in array order, on the same installation. The map is
        // keyed by Caso, so iterating it does not follow the array order.
        for (const auto& [caso, opcoes] : execucoes)
            f->execucoes[caso] = executa(*f, opcoes);
        return f;
    }();
    return *fx;
}

}  // namespace

// Returns the stored run of a case; the first call from any test triggers fixture and so every
// run. at throws std::out_of_range for a Caso with no entry, which the six-entry table in fixture
// rules out.
const Execucao& execucao(Caso caso)
{
    return fixture().execucoes.at(caso);
}

// The folder is derived from __FILE__, the path the compiler records for this source. For example,
// grupo "obras" and caso "janeiro" give <folder of this source>/golden/obras/janeiro/. The
// trailing slash lets comparaArquivos append a file name directly.
QString pastaEsperada(const QString& grupo, const QString& caso)
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/golden/") + grupo
           + QLatin1Char('/') + caso + QLatin1Char('/');
}

// Compares each listed output of one run with golden/<grupo>/<pasta>/<name>, where pasta plays the
// role the header calls caso.
void comparaArquivos(Caso caso, const QString& grupo, const QString& pasta, const std::vector<const char*>& arquivos)
{
    const Execucao& e = execucao(caso);
    // A run that ended in anything other than Sucesso or ComErros stops this function before any
    // comparison, and the run's message is shown. ComErros counts as normal, so runs that logged
    // data errors are still compared.
    ASSERT_TRUE(e.resultado.fim == exporta::FimGeracao::ComErros || e.resultado.fim == exporta::FimGeracao::Sucesso)
        << "the run did not end normally: " << e.resultado.mensagem.toStdString();
    for (const char* nome : arquivos) {
        // Adds the file name to any failure in this iteration, so a mismatch says which of the
        // files differs.
        SCOPED_TRACE(nome);
        // mesmosBytes takes the expected path first and the run's path for the same file second.
        EXPECT_TRUE(mesmosBytes(pastaEsperada(grupo, pasta) + QLatin1String(nome), e.caminho(QLatin1String(nome))));
    }
}

}  // namespace virer::teste::obrascontratos

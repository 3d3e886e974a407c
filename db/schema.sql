/*
  The suite's year database (ZORV<year>.FDB) as this module reads and writes it.
  Firebird 3, SQL dialect 3.

  Character set: the database default is NONE and text columns carry no
  character set of their own, like the suite's legacy databases. The suite
  stores single-byte Windows-1252 text, the session connects without a
  connection character set and decodes text as Windows-1252, so bytes pass
  through unchanged.

  Types: codes are text wherever the suite compares them with quoted literals,
  entity numbers, ficha numbers and commitment keys are integers, amounts are
  NUMERIC(15,2) (the register's own amounts are DOUBLE PRECISION), dates are
  DATE, long free texts are BLOB SUB_TYPE TEXT.

  The tables keep only what this module uses, the suite's other modules keep
  more. Key columns are those by which the editing windows write rows back.
  Run by a script runner that splits statements on the terminator and honours SET TERM.
*/

/* ---------------------------------------------------------------------- */
/* Installation and entities                                              */
/* ---------------------------------------------------------------------- */

/* Installation record: one row. */
CREATE TABLE CADCLI (
  MEXER      VARCHAR(4),        /* exercise year */
  CLNT1      VARCHAR(35),       /* municipality or body */
  CLNT2      VARCHAR(70),
  ENDERE     VARCHAR(60),
  CGC        VARCHAR(18) NOT NULL,
  SECN       VARCHAR(60),       /* responsible secretary */
  PRE        VARCHAR(40),       /* mayor's title */
  PREN       VARCHAR(60),       /* mayor's name */
  CID        VARCHAR(40),       /* city */
  EMPRESA    INTEGER,           /* the installation's own entity */
  BLOQBANCO  VARCHAR(1),        /* 'S' while blocked for maintenance */
  BLOQNOME   VARCHAR(40),
  BLOQMSG    VARCHAR(200)
);

/* Accounting entities. CODAUDESP: the court's code of the entity. */
CREATE TABLE TABEMPRESA (
  EMPRESA    INTEGER NOT NULL,
  NOME       VARCHAR(80),
  CODAUDESP  INTEGER,
  TIPO       VARCHAR(1),        /* '1': acts are decrees, else ordinances */
  CONSTRAINT PK_TABEMPRESA PRIMARY KEY (EMPRESA)
);

CREATE TABLE TABPODER (
  PODER      VARCHAR(2) NOT NULL,
  NOME       VARCHAR(60),
  CONSTRAINT PK_TABPODER PRIMARY KEY (PODER)
);

CREATE TABLE TABORGAO (
  PODER      VARCHAR(2) NOT NULL,
  ORGAO      VARCHAR(3) NOT NULL,
  NOME       VARCHAR(60),
  CONSTRAINT PK_TABORGAO PRIMARY KEY (PODER, ORGAO)
);

/* ---------------------------------------------------------------------- */
/* Budget structure                                                       */
/* ---------------------------------------------------------------------- */

/* Budget units. CODAUDESP: the court's number of the unit.
   No BALCO column here: statements join this table with DESDIS and name
   DESDIS.BALCO unqualified. */
CREATE TABLE TABUNIDADE (
  PODER      VARCHAR(2) NOT NULL,
  ORGAO      VARCHAR(3) NOT NULL,
  UNIDADE    VARCHAR(2) NOT NULL,
  CODLO      VARCHAR(8),        /* the suite's unit code */
  NOME       VARCHAR(60),
  CODAUDESP  INTEGER,
  DT_INSERIR DATE,              /* month in which the unit is sent */
  CONSTRAINT PK_TABUNIDADE PRIMARY KEY (PODER, ORGAO, UNIDADE)
);
CREATE INDEX IX_TABUNIDADE_CODLO ON TABUNIDADE (CODLO);

CREATE TABLE TABPROGRAMA (
  PROGRAMA   VARCHAR(4) NOT NULL,
  NOME       VARCHAR(80),
  DT_INSERIR DATE,
  CONSTRAINT PK_TABPROGRAMA PRIMARY KEY (PROGRAMA)
);

/* Projects and activities. TIPO: '1' project, '2' activity, '3'/'4' special. */
CREATE TABLE TABPROJATIV (
  PROJATIV   VARCHAR(4) NOT NULL,
  NOME       VARCHAR(80),
  TIPO       VARCHAR(1),
  DT_INSERIR DATE,
  CONSTRAINT PK_TABPROJATIV PRIMARY KEY (PROJATIV)
);

/* Action names, by project/activity code. */
CREATE TABLE TABACAO (
  ACAO       VARCHAR(4) NOT NULL,
  NOME       VARCHAR(80),
  CONSTRAINT PK_TABACAO PRIMARY KEY (ACAO)
);

/* Expense natures (e.g. 3.3.90.39). */
CREATE TABLE TABCATEC (
  CATEC      VARCHAR(20) NOT NULL,
  NOME       VARCHAR(80),
  CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEC)
);

/* Budget lines: which units and actions have appropriations. */
CREATE TABLE DESORC (
  CODLO      VARCHAR(8),
  PROJATIV   VARCHAR(4)
);

/* Planning laws: one row per law and module ('PPA', 'LDO'). */
CREATE TABLE PPA_CADASTRO (
  LEI        VARCHAR(10),
  DTAPROV    DATE,
  TIPO_LANC  VARCHAR(2),        /* 'NV': in force */
  MODULO     VARCHAR(3)
);

/* Programme objectives of the multi-year plan.
   No DT_INSERIR here: the programme look-up names TABPROGRAMA's unqualified. */
CREATE TABLE PPATABPROGRAMAS (
  PROGRAMA   VARCHAR(4) NOT NULL,
  OBJETIVOS  BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_PPATABPROGRAMAS PRIMARY KEY (PROGRAMA)
);

/* Budget parameters: one row, LEI is the budget law. */
CREATE TABLE PARAMORC (
  LEI        VARCHAR(10)
);

CREATE TABLE CADDECRETO (
  DECRETO    INTEGER NOT NULL,
  LEI        VARCHAR(10),       /* authorising law, null: the budget law */
  DTLAN      DATE,
  CONSTRAINT PK_CADDECRETO PRIMARY KEY (DECRETO)
);

/* Changes of an allocation by decree. IE: kind of change (1 to 5, 8, 9). */
CREATE TABLE DESALD (
  NLANC      INTEGER NOT NULL,
  FICHA      INTEGER,
  DECRETO    INTEGER,
  IE         SMALLINT,
  VALOR      NUMERIC(15,2),     /* negative for a reduction */
  DTLAN      DATE,
  CONSTRAINT PK_DESALD PRIMARY KEY (NLANC)
);
CREATE INDEX IX_DESALD_DECRETO ON DESALD (DECRETO);

/* ---------------------------------------------------------------------- */
/* Sources of funds                                                       */
/* ---------------------------------------------------------------------- */

CREATE TABLE VINGRUPO (
  VINGRUPO      VARCHAR(3) NOT NULL,
  VINGRUPONOME  VARCHAR(80),
  CONSTRAINT PK_VINGRUPO PRIMARY KEY (VINGRUPO)
);

/* Application sources. VINCODIGO_TCE: the court's source code. */
CREATE TABLE VINCODIGO (
  VINGRUPO       VARCHAR(3) NOT NULL,
  VINCODIGO      VARCHAR(3) NOT NULL,
  VINCODIGONOME  VARCHAR(80),
  VINCODIGO_TCE  VARCHAR(4),
  CONSTRAINT PK_VINCODIGO PRIMARY KEY (VINGRUPO, VINCODIGO)
);

CREATE TABLE FONINDUSO (
  FONINDUSO  VARCHAR(1) NOT NULL,
  NOME       VARCHAR(80),
  CONSTRAINT PK_FONINDUSO PRIMARY KEY (FONINDUSO)
);

CREATE TABLE FONGRUPO (
  FONGRUPO   VARCHAR(3) NOT NULL,
  NOME       VARCHAR(80),
  CONSTRAINT PK_FONGRUPO PRIMARY KEY (FONGRUPO)
);

CREATE TABLE FONCODIGO (
  FONCODIGO  INTEGER NOT NULL,
  NOME       VARCHAR(80),
  CONSTRAINT PK_FONCODIGO PRIMARY KEY (FONCODIGO)
);

/* ---------------------------------------------------------------------- */
/* Accounts and treasury                                                  */
/* ---------------------------------------------------------------------- */

/* General chart of accounts. */
CREATE TABLE CONPLA (
  BALCO      VARCHAR(6) NOT NULL,
  TITCO      VARCHAR(50),
  D_C        VARCHAR(1),        /* nature of the balance: 'D' or 'C' */
  CONSTRAINT PK_CONPLA PRIMARY KEY (BALCO)
);

/* Chart of accounts per entity. DT_INSERIR: month in which it is sent. */
CREATE TABLE CONPLA_ZORV (
  EMPRESA    INTEGER NOT NULL,
  BALCO      VARCHAR(6) NOT NULL,
  TITCO      VARCHAR(50),
  D_C        VARCHAR(1),
  DT_INSERIR DATE,
  CONSTRAINT PK_CONPLA_ZORV PRIMARY KEY (EMPRESA, BALCO)
);

/* Texts describing an account. */
CREATE TABLE CONPLA_FUNCAO (
  BALCO          VARCHAR(6) NOT NULL,
  FUNCAO         VARCHAR(500),
  FUNCIONAMENTO  VARCHAR(1000),
  CONSTRAINT PK_CONPLA_FUNCAO PRIMARY KEY (BALCO)
);

/* Accounting diary: entry IE, item IMP, one row per account touched. */
CREATE TABLE CONDIA (
  IE         SMALLINT,
  IMP        INTEGER,
  BALCO      VARCHAR(6),
  EMPRESA    INTEGER,
  DATAE      DATE,
  CREDI      NUMERIC(15,2),
  DEBIT      NUMERIC(15,2)
);
CREATE INDEX IX_CONDIA_DATAE ON CONDIA (DATAE);
/* The chart-of-accounts file joins the diary by account. */
CREATE INDEX IX_CONDIA_BALCO ON CONDIA (BALCO);

/* Bank and cash accounts (cash: BALCO beginning '3111').
   No GRUPO column here: the reconciliation statement names CONCILIA's GRUPO
   unqualified. */
CREATE TABLE DESCON (
  CONTA         VARCHAR(12) NOT NULL,
  BANCO         VARCHAR(3) NOT NULL,
  AGENCIA       VARCHAR(6),
  RECUR         VARCHAR(16),    /* account title */
  BALCO         VARCHAR(6) NOT NULL,
  EMPRESA       INTEGER,
  CONTAC        VARCHAR(20),
  DATA_ENCERRA  DATE,           /* closing date */
  FONCODIGO     INTEGER,        /* paying source */
  VINGRUPO      VARCHAR(3),
  VINCODIGO     VARCHAR(3),
  SALDOINICIAL  NUMERIC(15,2),  /* opening balance */
  DTLAN         DATE,           /* date of the opening balance */
  DT_INSERIR    DATE,           /* month in which the account is sent */
  CONSTRAINT PK_DESCON PRIMARY KEY (CONTA)
);

/* Bank and cash book: the movements of each account with the date the bank
   cleared them (DTCONCILIA) and the date they were booked (DTCONTABILIZADO).
   CREDI: money in, DEBIT: money out. Read through PROCEDURE_ORDCAIBANCO and
   CONCILIA. */
CREATE TABLE ORDCAIBANCO (
  ID               INTEGER NOT NULL,
  CONTA            VARCHAR(12) NOT NULL,
  DTLAN            DATE,
  NOME             VARCHAR(150), /* history */
  CHEQN            VARCHAR(10),
  CREDI            NUMERIC(15,2) DEFAULT 0,
  DEBIT            NUMERIC(15,2) DEFAULT 0,
  DTCONCILIA       DATE,
  DTCONTABILIZADO  DATE,
  CONSTRAINT PK_ORDCAIBANCO PRIMARY KEY (ID)
);
CREATE INDEX IX_ORDCAIBANCO_CONTA ON ORDCAIBANCO (CONTA);

/* ---------------------------------------------------------------------- */
/* Expenditure                                                            */
/* ---------------------------------------------------------------------- */

/* Expense fichas (allocations), budget (EXTRA 'N') and extra-budgetary ('S').
   COD_TCE/EXP_TCE: court code and send flag, BALCO_TCE: the old court code
   column, moved into COD_TCE once. */
CREATE TABLE DESDIS (
  FICHA       INTEGER NOT NULL,
  EMPRESA     INTEGER,
  EXTRA       VARCHAR(1),
  BALCO       VARCHAR(6),
  CODLO       VARCHAR(8),
  PODER       VARCHAR(2),
  ORGAO       VARCHAR(3),
  UNIDADE     VARCHAR(2),
  FUNCAO      VARCHAR(2),
  SUBFUNCAO   VARCHAR(3),
  PROGRAMA    VARCHAR(4),
  PROJATIV    VARCHAR(4),
  CFPRO       VARCHAR(20),      /* function-programme code */
  CATEC       VARCHAR(20),      /* expense nature */
  CATEGORIA   VARCHAR(1),
  GRUPO       VARCHAR(1),
  MODALIDADE  VARCHAR(2),
  ELEMENTO    VARCHAR(2),
  CREDITO     VARCHAR(2),       /* 'OR' ordinary, 'EX' extraordinary */
  ESPECIAL    VARCHAR(1),
  DOTAC       NUMERIC(15,2),    /* initial appropriation */
  FONINDUSO   VARCHAR(1),
  FONGRUPO    VARCHAR(3),
  FONCODIGO   INTEGER,
  VINGRUPO    VARCHAR(3),
  VINCODIGO   VARCHAR(3),
  COD_TCE     VARCHAR(18),
  EXP_TCE     VARCHAR(1),
  BALCO_TCE   VARCHAR(18),
  DT_INSERIR  DATE,
  CONSTRAINT PK_DESDIS PRIMARY KEY (FICHA)
);
CREATE INDEX IX_DESDIS_CODLO ON DESDIS (CODLO);

/* Creditors and suppliers. INSMF: CPF or CNPJ as typed, punctuation kept. */
CREATE TABLE DESFOR (
  CODIF      INTEGER NOT NULL,
  NOME       VARCHAR(80),
  NOM_FANT   VARCHAR(80),
  INSMF      VARCHAR(18),
  CEPCI      VARCHAR(30),       /* city */
  CONSTRAINT PK_DESFOR PRIMARY KEY (CODIF)
);
CREATE INDEX IX_DESFOR_INSMF ON DESFOR (INSMF);

/* Public works. */
CREATE TABLE CADOBRA (
  SEQUENCIAL    INTEGER NOT NULL,
  NUMERO        INTEGER,
  ANO           INTEGER,
  EMPRESA       INTEGER,
  DATA          DATE,
  INCORPORAVEL  VARCHAR(1),
  LOCALIZACAO   VARCHAR(150),
  DESCRICAO     VARCHAR(255),
  TIPO          VARCHAR(2),
  CATEGORIA     VARCHAR(1),
  FONTE         VARCHAR(1),
  ESTIMATIVA    VARCHAR(10),
  DATAINI       DATE,
  DATACON       DATE,
  DATAREC       DATE,
  SITUACAO      VARCHAR(1),
  CONSTRAINT PK_CADOBRA PRIMARY KEY (SEQUENCIAL)
);

/* Commitments. A positive VADEM is a commitment (REFORCO 'S': a
   reinforcement of PKEMPA), a negative one reverses PKEMPA. Carried-over
   commitments sit on fichas whose BALCO begins '3211', CODLO_ANT, CFPRO_ANT
   and CATEC_ANT keep the classification they were made with. */
CREATE TABLE DESPES (
  PKEMP       INTEGER NOT NULL,
  PKEMPA      INTEGER,
  NEMPG       INTEGER,
  FICHA       INTEGER,
  EMPRESA     INTEGER,
  CODIF       INTEGER,
  TPEM        VARCHAR(2),       /* 'OR','AD','ES','RD','GL' */
  DATAE       DATE,
  VADEM       NUMERIC(15,2),
  PRODU       BLOB SUB_TYPE TEXT,
  LICIT       VARCHAR(40),      /* procurement modality, as text */
  NUMLIC      VARCHAR(20),      /* procurement number, e.g. 12/09 */
  CATEGORIA   VARCHAR(1),
  GRUPO       VARCHAR(1),
  MODALIDADE  VARCHAR(2),
  ELEMENTO    VARCHAR(2),
  DESDOBRO    VARCHAR(2),
  CATEC       VARCHAR(20),
  DTLIQ       DATE,             /* liquidation of the whole commitment */
  DOCUM       VARCHAR(20),
  CODOBRA     INTEGER,          /* CADOBRA.SEQUENCIAL */
  CONTRATO    VARCHAR(10),      /* CONTRATOS.CODIGO */
  CODLO_ANT   VARCHAR(8),
  CFPRO_ANT   VARCHAR(20),
  CATEC_ANT   VARCHAR(20),
  VINGRUPO    VARCHAR(3),
  VINCODIGO   VARCHAR(3),
  REFORCO     VARCHAR(1),
  CONSTRAINT PK_DESPES PRIMARY KEY (PKEMP)
);
CREATE INDEX IX_DESPES_PKEMPA ON DESPES (PKEMPA);
CREATE INDEX IX_DESPES_FICHA ON DESPES (FICHA);
CREATE INDEX IX_DESPES_DATAE ON DESPES (DATAE);
/* The budget-unit window asks, unit by unit, whether a commitment names it. */
CREATE INDEX IX_DESPES_CODLO_ANT ON DESPES (CODLO_ANT);

/* Sub-commitments: partial liquidations of a commitment, numbered from 1
   (sub-number 0 stands for the whole commitment). */
CREATE TABLE DESSUB (
  PKEMP      INTEGER NOT NULL,
  NUMSUB     INTEGER NOT NULL,
  DOC        VARCHAR(20),
  DTLIQ      DATE,
  VALOR      NUMERIC(15,2),
  CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB)
);

/* Invoice of a liquidation. */
CREATE TABLE NOTA (
  PKEMP      INTEGER NOT NULL,
  NUMSUB     INTEGER NOT NULL,
  NOTA       VARCHAR(20),
  SERIE      VARCHAR(12),
  DTLAN      DATE
);
CREATE INDEX IX_NOTA_PKEMP ON NOTA (PKEMP, NUMSUB);

/* Payment orders. COMP 'S': pays commitments, split over them in
   RATEIO_PAGAMENTO, otherwise it pays the expense ficha FICHA directly.
   No ID column here: the split check names RATEIO_PAGAMENTO's unqualified. */
CREATE TABLE ORDPAG (
  ORDPG      INTEGER NOT NULL,
  COMP       VARCHAR(1),
  DTPAG      DATE,
  FICHA      INTEGER,
  VAPAG      NUMERIC(15,2),
  CONTA      VARCHAR(12),
  EMPRESA    INTEGER,
  CONSTRAINT PK_ORDPAG PRIMARY KEY (ORDPG)
);

/* Shares of a payment over commitments. CHEQN 'DESCONTO' marks a discount
   share, a negative VALOR is a payment reversal. */
CREATE TABLE RATEIO_PAGAMENTO (
  ID         INTEGER NOT NULL,
  ORDPG      INTEGER,
  ITEM       INTEGER,
  PKEMP      INTEGER,
  NEMPG      INTEGER,
  NUMSUB     INTEGER DEFAULT 0,
  DESCO      NUMERIC(15,2),
  ANULA      VARCHAR(1),
  CONTA      VARCHAR(12),
  CHEQN      VARCHAR(10),
  VALOR      NUMERIC(15,2),
  DTLAN      DATE,
  EMPRESA    INTEGER,
  CONSTRAINT PK_RATEIO_PAGAMENTO PRIMARY KEY (ID)
);
CREATE INDEX IX_RATEIO_PKEMP ON RATEIO_PAGAMENTO (PKEMP);
CREATE INDEX IX_RATEIO_ORDPG ON RATEIO_PAGAMENTO (ORDPG);
CREATE INDEX IX_RATEIO_DTLAN ON RATEIO_PAGAMENTO (DTLAN);
/* The payment file totals the shares of one commitment per line. */
CREATE INDEX IX_RATEIO_NEMPG ON RATEIO_PAGAMENTO (NEMPG);

/* ---------------------------------------------------------------------- */
/* Revenue                                                                */
/* ---------------------------------------------------------------------- */

CREATE TABLE RECTAB (
  CODRE      VARCHAR(13) NOT NULL, /* with dots, e.g. 1112.04.00 */
  NOMRE      VARCHAR(60),
  CONSTRAINT PK_RECTAB PRIMARY KEY (CODRE)
);

/* Revenue fichas, budget (EXTRA 'N') and extra-budgetary ('S').
   ORCADA: initial forecast, read through RECEITA_NIVEL. */
CREATE TABLE RECDIS (
  FICHA      INTEGER NOT NULL,
  EMPRESA    INTEGER,
  EXTRA      VARCHAR(1),
  CODRE      VARCHAR(13),
  BALCO      VARCHAR(6),
  ORCADA     NUMERIC(15,2),
  VINGRUPO   VARCHAR(3),
  VINCODIGO  VARCHAR(3),
  COD_TCE    VARCHAR(18),
  EXP_TCE    VARCHAR(1),
  BALCO_TCE  VARCHAR(18),
  CONSTRAINT PK_RECDIS PRIMARY KEY (FICHA)
);

/* Revenue entries, with PKEMP/NUMSUB set, a withholding on that payment. */
CREATE TABLE RECEIT (
  FICHA      INTEGER,
  DTLAN      DATE,
  VAREC      NUMERIC(15,2),
  PKEMP      INTEGER,
  NUMSUB     INTEGER
);
CREATE INDEX IX_RECEIT_FICHA ON RECEIT (FICHA);
CREATE INDEX IX_RECEIT_PKEMP ON RECEIT (PKEMP);
/* The withholding and transfer files read the month's entries. */
CREATE INDEX IX_RECEIT_DTLAN ON RECEIT (DTLAN);

/* ---------------------------------------------------------------------- */
/* Procurement and contracts                                              */
/* ---------------------------------------------------------------------- */

CREATE TABLE CADLIC (
  NUMLIC     VARCHAR(20) NOT NULL,
  LICIT      VARCHAR(40),
  DATAE      DATE,
  DTHOM      DATE,
  VALOR      NUMERIC(15,2),
  DISCR      VARCHAR(500),
  CONSTRAINT PK_CADLIC PRIMARY KEY (NUMLIC)
);

/* Participants of the suite's procurements. */
CREATE TABLE PROLIC (
  NUMLIC     VARCHAR(20) NOT NULL,
  CODIF      INTEGER NOT NULL,
  CONSTRAINT PK_PROLIC PRIMARY KEY (NUMLIC, CODIF)
);

/* Proposal items of the suite's procurements. */
CREATE TABLE CADPRO (
  NUMLIC     VARCHAR(20),
  CODIF      INTEGER,
  VAUN1      NUMERIC(15,4)      /* unit value */
);

CREATE TABLE CONTRATOS (
  CODIGO     VARCHAR(10) NOT NULL,
  DTASSI     DATE,
  VIGENI     DATE,
  CODIF      INTEGER,
  NPROLI     VARCHAR(20),       /* CADLIC.NUMLIC */
  VALCON     NUMERIC(15,2),
  OBJETO     VARCHAR(500),
  CONSTRAINT PK_CONTRATOS PRIMARY KEY (CODIGO)
);

CREATE TABLE CONTRATOSADITAMENTO (
  CONTRATO          VARCHAR(10) NOT NULL,
  TERMO             INTEGER NOT NULL,
  DTLAN             DATE,
  DATAENCERRAMENTO  DATE,
  DESCRICAO         VARCHAR(500),
  VALOR             NUMERIC(15,2),
  CONSTRAINT PK_CONTRATOSADITAMENTO PRIMARY KEY (CONTRATO, TERMO)
);

/* This module's register of homologated procurements. MODALIDADE and TIPO
   hold the chosen entry's text (first character: the court's code). No
   foreign keys: deleting a procurement leaves its participants and
   proposals in place. */
CREATE TABLE TCEPI_LICIT (
  EMPRESA     INTEGER NOT NULL,
  NUMERO      VARCHAR(10) NOT NULL, /* NNNNN/AAAA */
  MODALIDADE  VARCHAR(30) NOT NULL,
  TIPO        VARCHAR(30),
  DATAHOMO    DATE,
  VALOR       DOUBLE PRECISION,
  PROPOSTA    INTEGER,
  DESCRICAO   VARCHAR(250),
  CONSTRAINT PK_TCEPI_LICIT PRIMARY KEY (EMPRESA, NUMERO, MODALIDADE)
);

/* DOCUMENTO equals DESFOR.INSMF character for character. */
CREATE TABLE TCEPI_PARTICIPANTES (
  EMPRESA     INTEGER NOT NULL,
  NUMERO      VARCHAR(10) NOT NULL,
  MODALIDADE  VARCHAR(30) NOT NULL,
  DOCUMENTO   VARCHAR(30) NOT NULL,
  NOME        VARCHAR(80),
  CONSTRAINT PK_TCEPI_PARTICIPANTES PRIMARY KEY (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO)
);

/* SITUACAO: '0' researched, '1' winner, '2' loser. */
CREATE TABLE TCEPI_PROPOSTA (
  EMPRESA     INTEGER NOT NULL,
  NUMERO      VARCHAR(10) NOT NULL,
  MODALIDADE  VARCHAR(30) NOT NULL,
  DOCUMENTO   VARCHAR(30) NOT NULL,
  VALOR       DOUBLE PRECISION,
  SITUACAO    VARCHAR(1),
  CONSTRAINT PK_TCEPI_PROPOSTA PRIMARY KEY (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO)
);

/* ---------------------------------------------------------------------- */
/* Assets                                                                 */
/* ---------------------------------------------------------------------- */

CREATE TABLE PT_CADPATD (
  CODIGO_DES   INTEGER NOT NULL,
  EMPRESA_DES  INTEGER,
  CONSTRAINT PK_PT_CADPATD PRIMARY KEY (CODIGO_DES)
);

CREATE TABLE PT_CADPATS (
  CODIGO_SET      INTEGER NOT NULL,
  CODIGO_DES_SET  INTEGER,
  CONSTRAINT PK_PT_CADPATS PRIMARY KEY (CODIGO_SET)
);

CREATE TABLE PT_CADPAT (
  CODIGO_PAT          INTEGER NOT NULL,
  BALCO_PAT           VARCHAR(6),  /* '3312...': real estate */
  DISCR_PAT           VARCHAR(250),
  CHAPA_PAT           VARCHAR(20),
  CODIGO_SET_ATU_PAT  INTEGER,
  CONSTRAINT PK_PT_CADPAT PRIMARY KEY (CODIGO_PAT)
);

/* Asset movements: TIPO_MOV 'A' acquisition, 'B' disposal. */
CREATE TABLE PT_MOVBEM (
  CODIGO_PAT_MOV  INTEGER,
  DATA_MOV        DATE,
  TIPO_MOV        VARCHAR(1),
  VALOR_MOV       NUMERIC(15,2)
);
CREATE INDEX IX_PT_MOVBEM_PAT ON PT_MOVBEM (CODIGO_PAT_MOV);

/* ---------------------------------------------------------------------- */
/* Generators: new keys come from these when the row brings none.          */
/* ---------------------------------------------------------------------- */

CREATE SEQUENCE GEN_DESPES;
CREATE SEQUENCE GEN_DESALD;
CREATE SEQUENCE GEN_CADOBRA;
CREATE SEQUENCE GEN_ORDPAG;
CREATE SEQUENCE GEN_RATEIO_PAGAMENTO;
CREATE SEQUENCE GEN_ORDCAIBANCO;

SET TERM ^ ;

CREATE TRIGGER DESPES_BI FOR DESPES ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.PKEMP IS NULL) THEN NEW.PKEMP = NEXT VALUE FOR GEN_DESPES;
END^

CREATE TRIGGER DESALD_BI FOR DESALD ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.NLANC IS NULL) THEN NEW.NLANC = NEXT VALUE FOR GEN_DESALD;
END^

CREATE TRIGGER CADOBRA_BI FOR CADOBRA ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.SEQUENCIAL IS NULL) THEN NEW.SEQUENCIAL = NEXT VALUE FOR GEN_CADOBRA;
END^

CREATE TRIGGER ORDPAG_BI FOR ORDPAG ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ORDPG IS NULL) THEN NEW.ORDPG = NEXT VALUE FOR GEN_ORDPAG;
END^

CREATE TRIGGER RATEIO_PAGAMENTO_BI FOR RATEIO_PAGAMENTO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_RATEIO_PAGAMENTO;
END^

CREATE TRIGGER ORDCAIBANCO_BI FOR ORDCAIBANCO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_ORDCAIBANCO;
END^

SET TERM ; ^

/* ---------------------------------------------------------------------- */
/* Views                                                                  */
/* ---------------------------------------------------------------------- */

/* Liquidations: a whole commitment liquidated at DESPES.DTLIQ (sub-number 0,
   only while it has no sub-commitments) and each liquidated sub-commitment. */
CREATE VIEW VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) AS
SELECT D.PKEMP, CAST(0 AS INTEGER), D.DTLIQ, D.VADEM
  FROM DESPES D
 WHERE D.DTLIQ IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM DESSUB S WHERE S.PKEMP = D.PKEMP)
UNION ALL
SELECT S.PKEMP, S.NUMSUB, S.DTLIQ, S.VALOR
  FROM DESSUB S
 WHERE S.DTLIQ IS NOT NULL;

/* Payments by expense ficha: orders that pay a ficha directly, and the
   shares of orders split over commitments (on the commitment's ficha). */
CREATE VIEW VIEWVAPAG (FICHA, DTPAG, VAPAG) AS
SELECT O.FICHA, O.DTPAG, O.VAPAG
  FROM ORDPAG O
 WHERE COALESCE(O.COMP, 'N') <> 'S'
UNION ALL
SELECT D.FICHA, R.DTLAN, R.VALOR
  FROM RATEIO_PAGAMENTO R
 INNER JOIN DESPES D ON D.PKEMP = R.PKEMP;

/* ---------------------------------------------------------------------- */
/* Selectable procedures                                                  */
/* ---------------------------------------------------------------------- */

SET TERM ^ ;

/* RECEITA_NIVEL(start, end): one row per budget revenue ficha (EXTRA 'N'):
   FICHA, N6 = its revenue code cut to the sixth level (first 10
   characters), ORCADA_INICIAL = its initial forecast, MES = what it
   collected between start and end. */
CREATE PROCEDURE RECEITA_NIVEL (DTINI DATE, DTFIM DATE)
RETURNS (FICHA INTEGER, N6 VARCHAR(10), ORCADA_INICIAL NUMERIC(15,2), MES NUMERIC(15,2))
AS
BEGIN
  FOR SELECT R.FICHA,
             SUBSTRING(COALESCE(R.CODRE, '') FROM 1 FOR 10),
             COALESCE(R.ORCADA, 0),
             (SELECT COALESCE(SUM(A.VAREC), 0) FROM RECEIT A
               WHERE A.FICHA = R.FICHA AND A.DTLAN >= :DTINI AND A.DTLAN <= :DTFIM)
        FROM RECDIS R
       WHERE R.EXTRA = 'N'
        INTO :FICHA, :N6, :ORCADA_INICIAL, :MES
  DO
    SUSPEND;
END^

/* CALCULA_APAGAR(date): one row per commitment (positive, not a
   reinforcement) dated up to that date with something still to pay on it:
   FICHA, PKEMP, NEMPG and VADEM = committed + reinforcements - reversals -
   payments (of it and of its reinforcements), all counted up to that date. */
CREATE PROCEDURE CALCULA_APAGAR (DATA DATE)
RETURNS (FICHA INTEGER, PKEMP INTEGER, NEMPG INTEGER, VADEM NUMERIC(15,2))
AS
DECLARE VARIABLE AJUSTE NUMERIC(15,2);
DECLARE VARIABLE PAGO NUMERIC(15,2);
BEGIN
  FOR SELECT D.FICHA, D.PKEMP, D.NEMPG, COALESCE(D.VADEM, 0)
        FROM DESPES D
       WHERE D.VADEM > 0 AND COALESCE(D.REFORCO, 'N') <> 'S' AND D.DATAE <= :DATA
        INTO :FICHA, :PKEMP, :NEMPG, :VADEM
  DO
  BEGIN
    /* reinforcements add, reversals (negative) subtract */
    SELECT COALESCE(SUM(Z.VADEM), 0) FROM DESPES Z
     WHERE Z.PKEMPA = :PKEMP AND Z.DATAE <= :DATA
       AND (Z.VADEM < 0 OR Z.REFORCO = 'S')
      INTO :AJUSTE;
    SELECT COALESCE(SUM(R.VALOR), 0) FROM RATEIO_PAGAMENTO R
     WHERE R.DTLAN <= :DATA
       AND (R.PKEMP = :PKEMP
            OR R.PKEMP IN (SELECT Y.PKEMP FROM DESPES Y WHERE Y.PKEMPA = :PKEMP AND Y.REFORCO = 'S'))
      INTO :PAGO;
    VADEM = VADEM + AJUSTE - PAGO;
    IF (VADEM <> 0) THEN
      SUSPEND;
  END
END^

/* PROCEDURE_ORDCAIBANCO(account, start, end): the account's bank book up to
   end: first its opening balance (DESCON.SALDOINICIAL, cleared on 1 January
   of the year of start, not an entry of the year), then each movement of
   ORDCAIBANCO dated up to end. Columns DTLAN, NOME, CHEQN, CREDI, DEBIT,
   DTCONCILIA, DTCONTABILIZADO. */
CREATE PROCEDURE PROCEDURE_ORDCAIBANCO (CONTA VARCHAR(12), DTINI DATE, DTFIM DATE)
RETURNS (DTLAN DATE, NOME VARCHAR(150), CHEQN VARCHAR(10), CREDI NUMERIC(15,2),
         DEBIT NUMERIC(15,2), DTCONCILIA DATE, DTCONTABILIZADO DATE)
AS
DECLARE VARIABLE SALDO NUMERIC(15,2);
BEGIN
  FOR SELECT C.DTLAN, COALESCE(C.SALDOINICIAL, 0)
        FROM DESCON C
       WHERE C.CONTA = :CONTA AND (C.DTLAN IS NULL OR C.DTLAN <= :DTFIM)
        INTO :DTLAN, :SALDO
  DO
  BEGIN
    NOME = 'SALDO INICIAL';
    CHEQN = NULL;
    CREDI = IIF(SALDO > 0, SALDO, 0);
    DEBIT = IIF(SALDO < 0, -SALDO, 0);
    DTCONCILIA = CAST('01.01.' || EXTRACT(YEAR FROM :DTINI) AS DATE);
    DTCONTABILIZADO = NULL;
    SUSPEND;
  END
  FOR SELECT M.DTLAN, M.NOME, M.CHEQN, COALESCE(M.CREDI, 0), COALESCE(M.DEBIT, 0),
             M.DTCONCILIA, M.DTCONTABILIZADO
        FROM ORDCAIBANCO M
       WHERE M.CONTA = :CONTA AND M.DTLAN <= :DTFIM
       ORDER BY M.DTLAN, M.ID
        INTO :DTLAN, :NOME, :CHEQN, :CREDI, :DEBIT, :DTCONCILIA, :DTCONTABILIZADO
  DO
    SUSPEND;
END^

/* CONCILIA(end): reconciliation items of every account at end.
   GRUPO 0: the balance per bank statement (opening balance plus every
   movement cleared up to end), in SALDO, dated end, GRUPO 1: booked
   payments the bank had not cleared, 2: booked receipts the bank had not
   cleared, 3: bank debits not yet booked, 4: bank credits not yet booked.
   Items carry their own date, history, document and CREDI/DEBIT. */
CREATE PROCEDURE CONCILIA (DTFIM DATE)
RETURNS (CONTA VARCHAR(12), GRUPO SMALLINT, NOME VARCHAR(150), DTLAN DATE,
         CHEQN VARCHAR(10), CREDI NUMERIC(15,2), DEBIT NUMERIC(15,2), SALDO NUMERIC(15,2))
AS
DECLARE VARIABLE CLEARED DATE;
DECLARE VARIABLE BOOKED DATE;
BEGIN
  FOR SELECT C.CONTA, COALESCE(C.SALDOINICIAL, 0)
        FROM DESCON C
       WHERE C.DTLAN IS NULL OR C.DTLAN <= :DTFIM
       ORDER BY C.CONTA
        INTO :CONTA, :SALDO
  DO
  BEGIN
    SALDO = SALDO + (SELECT COALESCE(SUM(COALESCE(M.CREDI, 0) - COALESCE(M.DEBIT, 0)), 0)
                       FROM ORDCAIBANCO M
                      WHERE M.CONTA = :CONTA AND M.DTCONCILIA <= :DTFIM);
    GRUPO = 0;
    NOME = 'SALDO CONFORME EXTRATO BANCARIO';
    DTLAN = DTFIM;
    CHEQN = NULL;
    CREDI = 0;
    DEBIT = 0;
    SUSPEND;

    SALDO = 0;
    FOR SELECT M.DTLAN, M.NOME, M.CHEQN, COALESCE(M.CREDI, 0), COALESCE(M.DEBIT, 0),
               M.DTCONCILIA, M.DTCONTABILIZADO
          FROM ORDCAIBANCO M
         WHERE M.CONTA = :CONTA AND M.DTLAN <= :DTFIM
         ORDER BY M.DTLAN, M.ID
          INTO :DTLAN, :NOME, :CHEQN, :CREDI, :DEBIT, :CLEARED, :BOOKED
    DO
    BEGIN
      GRUPO = NULL;
      IF (BOOKED IS NOT NULL AND BOOKED <= DTFIM AND (CLEARED IS NULL OR CLEARED > DTFIM)) THEN
        GRUPO = IIF(DEBIT > 0, 1, 2);
      ELSE IF (CLEARED IS NOT NULL AND CLEARED <= DTFIM AND (BOOKED IS NULL OR BOOKED > DTFIM)) THEN
        GRUPO = IIF(DEBIT > 0, 3, 4);
      IF (GRUPO IS NOT NULL) THEN
        SUSPEND;
    END
  END
END^

/* RAZAO_EXTRA(group pattern, code pattern, start, end): ledger of the
   extra-budgetary fichas whose source group and code match the LIKE
   patterns. Per ficha (EXTRA = the ficha number), a 'SALDO ANTERIOR' row
   with SALDO_INICIAL = its balance before start (only when not zero), then
   one row per movement between start and end: receipts of revenue fichas
   in CREDI, payments of expense fichas in DEBIT. SALDO is each row's own
   effect (SALDO_INICIAL + CREDI - DEBIT), so its sum is the final balance.
   TITCO: title of the ficha's account in the entity's chart. */
CREATE PROCEDURE RAZAO_EXTRA (VINGRUPO_LIKE VARCHAR(10), VINCODIGO_LIKE VARCHAR(10),
                              DTINI DATE, DTFIM DATE)
RETURNS (EMPRESA INTEGER, EXTRA INTEGER, BALCO VARCHAR(6), TITCO VARCHAR(50),
         DTLAN DATE, NOME VARCHAR(80), SALDO_INICIAL NUMERIC(15,2),
         CREDI NUMERIC(15,2), DEBIT NUMERIC(15,2), SALDO NUMERIC(15,2))
AS
DECLARE VARIABLE VALOR NUMERIC(15,2);
BEGIN
  /* extra-budgetary revenue */
  FOR SELECT R.EMPRESA, R.FICHA, R.BALCO, P.TITCO
        FROM RECDIS R
        LEFT JOIN CONPLA_ZORV P ON P.BALCO = R.BALCO AND P.EMPRESA = R.EMPRESA
       WHERE R.EXTRA = 'S'
         AND COALESCE(R.VINGRUPO, '') LIKE :VINGRUPO_LIKE
         AND COALESCE(R.VINCODIGO, '') LIKE :VINCODIGO_LIKE
       ORDER BY R.FICHA
        INTO :EMPRESA, :EXTRA, :BALCO, :TITCO
  DO
  BEGIN
    SELECT COALESCE(SUM(A.VAREC), 0) FROM RECEIT A
     WHERE A.FICHA = :EXTRA AND A.DTLAN < :DTINI
      INTO :VALOR;
    IF (VALOR <> 0) THEN
    BEGIN
      DTLAN = DTINI; NOME = 'SALDO ANTERIOR';
      SALDO_INICIAL = VALOR; CREDI = 0; DEBIT = 0; SALDO = VALOR;
      SUSPEND;
    END
    FOR SELECT A.DTLAN, COALESCE(A.VAREC, 0) FROM RECEIT A
         WHERE A.FICHA = :EXTRA AND A.DTLAN >= :DTINI AND A.DTLAN <= :DTFIM
         ORDER BY A.DTLAN
          INTO :DTLAN, :VALOR
    DO
    BEGIN
      NOME = 'RECEBIMENTO';
      SALDO_INICIAL = 0; CREDI = VALOR; DEBIT = 0; SALDO = VALOR;
      SUSPEND;
    END
  END

  /* extra-budgetary expense */
  FOR SELECT D.EMPRESA, D.FICHA, D.BALCO, P.TITCO
        FROM DESDIS D
        LEFT JOIN CONPLA_ZORV P ON P.BALCO = D.BALCO AND P.EMPRESA = D.EMPRESA
       WHERE D.EXTRA = 'S'
         AND COALESCE(D.VINGRUPO, '') LIKE :VINGRUPO_LIKE
         AND COALESCE(D.VINCODIGO, '') LIKE :VINCODIGO_LIKE
       ORDER BY D.FICHA
        INTO :EMPRESA, :EXTRA, :BALCO, :TITCO
  DO
  BEGIN
    SELECT COALESCE(SUM(V.VAPAG), 0) FROM VIEWVAPAG V
     WHERE V.FICHA = :EXTRA AND V.DTPAG < :DTINI
      INTO :VALOR;
    IF (VALOR <> 0) THEN
    BEGIN
      DTLAN = DTINI; NOME = 'SALDO ANTERIOR';
      SALDO_INICIAL = -VALOR; CREDI = 0; DEBIT = 0; SALDO = -VALOR;
      SUSPEND;
    END
    FOR SELECT V.DTPAG, COALESCE(V.VAPAG, 0) FROM VIEWVAPAG V
         WHERE V.FICHA = :EXTRA AND V.DTPAG >= :DTINI AND V.DTPAG <= :DTFIM
         ORDER BY V.DTPAG
          INTO :DTLAN, :VALOR
    DO
    BEGIN
      NOME = 'PAGAMENTO';
      SALDO_INICIAL = 0; CREDI = 0; DEBIT = VALOR; SALDO = -VALOR;
      SUSPEND;
    END
  END
END^

SET TERM ; ^

COMMIT;

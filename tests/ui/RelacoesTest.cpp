// The relationship and adjustment windows on a test installation: load, edit, save, and the
// database read back; what the clerk is told when a save cannot write a row.

#include "core/Configuracao.h"
#include "core/Ini.h"
#include "core/Tdm.h"
#include "support/AmbienteJanelas.h"
#include "support/BaseTeste.h"
#include "support/ExecucaoTeste.h"
#include "ui/relations/AcertaContas.h"
#include "ui/relations/LocalizaEmpresa.h"
#include "ui/relations/UAcerto.h"
#include "ui/relations/UEnte.h"
#include "ui/relations/USagreEntidade.h"
#include "ui/relations/USagresUnidade.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace virer;
using namespace virer::ui;
using relacoes::GrupoAcerto;
using teste::InstalacaoTeste;
using teste::edita;

namespace {

// Drives each relationship and adjustment window against a test database seeded by the SQL below.
// Each test presses buttons and edits models the way a clerk would, then checks the message boxes
// the window raised and reads the tables back. Every test builds its own Ambiente, so each starts
// from these rows with an empty list of recorded boxes. Edits go through edita, which returns
// false when the model refuses a value, and the boxes shown are kept in caixas. Two tests save new
// dates, close the connection and run a file generation to see the moved accounts reach the court
// files.
const char* kDados = R"SQL(
INSERT INTO CADCLI (MEXER, CLNT1, CGC) VALUES ('2011', 'PREFEITURA', '08.778.326/0001-56');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', 201001);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA', 201002);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES ('10', '01', '01', '10101', 'GABINETE', 1001);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('10', '02', '01', '10201', 'FINANÇAS');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('10', '09', '01', '10901', 'SEM USO');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO) VALUES (1, 1, 'N', '10101');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO) VALUES (2, 1, 'N', '10201');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO) VALUES (3, 1, 'N', '10201');
INSERT INTO DESCON (CONTA, BANCO, AGENCIA, BALCO, RECUR, EMPRESA) VALUES ('1001', '001', '1234', '311201', 'MOVIMENTO', 1);
INSERT INTO DESCON (CONTA, BANCO, AGENCIA, BALCO, RECUR, EMPRESA) VALUES ('1002', '001', '1234', '311201', 'FPM', 1);
INSERT INTO DESCON (CONTA, BANCO, AGENCIA, BALCO, RECUR, EMPRESA) VALUES ('2001', '104', '0045', '311201', 'CAMARA', 2);
INSERT INTO DESCON (CONTA, BANCO, AGENCIA, BALCO, RECUR, EMPRESA, DT_INSERIR) VALUES ('2002', '104', '0045', '311101', 'CAIXA', 2, '2011-01-01');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO, D_C) VALUES (1, '311101', 'CAIXA', 'D');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO, D_C) VALUES (2, '311101', 'CAIXA', 'D');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO, D_C) VALUES (1, '311201', 'BANCOS', 'D');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO, D_C) VALUES (1, '411101', 'IPTU', 'C');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0012', 'EDUCAÇÃO');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0120', 'SAÚDE');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0300', 'OBRAS');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2001', 'MANUTENÇÃO');
)SQL";

// The windows environment seeded with kDados; each test constructs one, so every test starts from
// the same rows and an empty box list.
struct Ambiente : teste::AmbienteJanelas {
    Ambiente() : AmbienteJanelas(QString::fromUtf8(kDados)) {}
};

}  // namespace

// Saving with no edits still reports success. Edited codes and an emptied one reach TABEMPRESA,
// and a row changed elsewhere makes the whole save write nothing.
TEST(TFSagreEntidade, GravaOCodigoEAvisaQuandoOutroUsuarioMudouARegistro)
{
    Ambiente a;
    TFSagreEntidade w(a.dm);
    w.show();
    ModeloTabela* m = w.cdsEntidade();
    // TABEMPRESA holds two entities in kDados, so the grid has one row per entity.
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Relacionamento das Entidades Contábeis (ZORV - SAGRES)"));
    EXPECT_EQ(w.DBGrid1()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Código SAGRES"));
    // The first two columns are read-only; only the code column, titled in the header check above,
    // takes edits.
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);

    // Saving with no edits still says so.
    w.btnOKClick();
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Alteração Salva Com Sucesso!"));

    ASSERT_TRUE(edita(m, 0, "CODAUDESP", QStringLiteral("201009")));
    // An empty QString clears the field, which is stored as NULL and read back as "<nulo>".
    ASSERT_TRUE(edita(m, 1, "CODAUDESP", QString()));
    w.btnOKClick();
    // The success box carries the "Atenção" title too; only its text tells success from failure.
    EXPECT_EQ(a.caixas.back().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Alteração Salva Com Sucesso!"));
    EXPECT_EQ(a.le("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1"), QStringLiteral("201009"));
    EXPECT_EQ(a.le("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 2"), QStringLiteral("<nulo>"));

    // A second copy of the program changes entity 1 in the meantime: this save writes
    // nothing, names the row and keeps both edits.
    a.executa("UPDATE TABEMPRESA SET CODAUDESP = 555 WHERE EMPRESA = 1");
    ASSERT_TRUE(edita(m, 0, "CODAUDESP", QStringLiteral("201010")));
    ASSERT_TRUE(edita(m, 1, "CODAUDESP", QStringLiteral("201002")));
    // Clearing first lets the size check prove that the failed save raised exactly one box.
    a.caixas.clear();
    w.btnOKClick();
    ASSERT_EQ(a.caixas.size(), 1u);
    EXPECT_EQ(a.caixas[0].icone, Icone::Aviso);
    // The box names the failing row by key field and value, "EMPRESA 1: ", before the shared
    // changed-row text.
    EXPECT_TRUE(a.caixas[0].texto.contains(QStringLiteral("EMPRESA 1: ") + QString::fromUtf8(kTextoRegistroAlterado)));
    EXPECT_FALSE(a.caixas[0].texto.contains(QStringLiteral("Sucesso")));
    // Neither row is written: entity 1 keeps the outside value 555 and entity 2 stays null, even
    // though only entity 1 was changed elsewhere.
    EXPECT_EQ(a.le("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1"), QStringLiteral("555"));
    EXPECT_EQ(a.le("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 2"), QStringLiteral("<nulo>"));
    // Both edits stay pending after the refused save, so a later save can send them again.
    EXPECT_EQ(m->tabela().quantasPendentes(), 2);
}

// After a save the clerk stays on the cell being worked on; a refused court code is named by
// the grid's title and a negative one is refused in words.
TEST(TFSagreEntidade, SalvarMantemACelulaERecusaNomeiaATitulo)
{
    Ambiente a;
    TFSagreEntidade w(a.dm);
    w.show();
    ModeloTabela* m = w.cdsEntidade();
    ASSERT_EQ(m->rowCount(), 2);
    QTableView* grade = w.DBGrid1();
    // Row 1, column 2 is the second entity's code cell; after the save the grid must come back to
    // this same cell.
    grade->setCurrentIndex(grade->model()->index(1, 2));
    ASSERT_TRUE(edita(m, 1, "CODAUDESP", QStringLiteral("201020")));
    w.btnOKClick();
    ASSERT_EQ(a.ultimaCaixa(), QStringLiteral("Alteração Salva Com Sucesso!"));
    EXPECT_EQ(grade->currentIndex().row(), 1);
    EXPECT_EQ(grade->currentIndex().column(), 2);
    EXPECT_EQ(grade->currentIndex().data().toString(), QStringLiteral("201020"));

    struct Recusa {
        const char* digitado;
        const char* motivo;
    };
    // A non-integer and a negative value. Each must make edita return false and raise one
    // "Atenção" box whose text names the column by its grid title.
    for (const Recusa& r : {Recusa{"12a", "'12a' não é um número inteiro válido para o campo 'Código SAGRES'."},
                            Recusa{"-5", "O campo 'Código SAGRES' não aceita valores negativos: '-5'."}}) {
        a.caixas.clear();
        EXPECT_FALSE(edita(m, 0, "CODAUDESP", QString::fromUtf8(r.digitado))) << r.digitado;
        ASSERT_EQ(a.caixas.size(), 1u) << r.digitado;
        EXPECT_EQ(a.caixas[0].texto, QString::fromUtf8(r.motivo));
        EXPECT_EQ(a.caixas[0].titulo, QStringLiteral("Atenção"));
    }
    // After both refusals, row 0 still shows its seeded 201001 and nothing is left pending.
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), QStringLiteral("201001"));
    EXPECT_EQ(m->tabela().quantasPendentes(), 0);
}

// Only units that some DESDIS row points to are listed, and the code is then saved to TABUNIDADE.
TEST(TFSagresUnidade, ListaAsUnidadesEmUsoEGravaONumero)
{
    Ambiente a;
    TFSagresUnidade w(a.dm);
    w.show();
    ModeloTabela* m = w.cdsUnidade();
    // 10901 has no DESDIS row and is left out; 10201 is used by fichas 2 and 3 but must appear
    // only once.
    ASSERT_EQ(m->rowCount(), 2);  // the unit nobody uses is not listed; 10201 once
    QStringList codigos;
    for (int i = 0; i < m->rowCount(); ++i)
        codigos << m->data(m->index(i, 0)).toString();
    codigos.sort();
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("10101"), QStringLiteral("10201")}));
    // The row order is not fixed, so this finds which row holds 10201: 0 if it comes first, else
    // 1.
    const int financas = m->data(m->index(0, 0)).toString() == QStringLiteral("10201") ? 0 : 1;
    // The background is checked by row position while the unit in each row may vary, so the colour
    // follows the row index, not the unit.
    EXPECT_EQ(m->data(m->index(0, 0), ModeloTabela::PapelCorFundo).toUInt(), 0xDADAC5u);
    EXPECT_EQ(m->data(m->index(1, 0), ModeloTabela::PapelCorFundo).toUInt(), 0xF9F9F7u);

    // A court code is never negative: refused in the cell, the unit's code as it was.
    EXPECT_FALSE(edita(m, financas, "CODAUDESP", QStringLiteral("-3")));
    EXPECT_TRUE(a.ultimaCaixa().contains(QStringLiteral("não aceita valores negativos: '-3'"))) << a.ultimaCaixa().toStdString();
    ASSERT_TRUE(edita(m, financas, "CODAUDESP", QStringLiteral("1002")));
    w.btnOKClick();
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Alteração Salva Com Sucesso!"));
    EXPECT_EQ(a.le("SELECT CODAUDESP FROM TABUNIDADE WHERE CODLO = '10201'"), QStringLiteral("1002"));

    // Someone deleted the other unit meanwhile: the save says so and writes nothing.
    a.executa("DELETE FROM TABUNIDADE WHERE CODLO = '10101'");
    ASSERT_TRUE(edita(m, 1 - financas, "CODAUDESP", QStringLiteral("1009")));
    ASSERT_TRUE(edita(m, financas, "CODAUDESP", QStringLiteral("1003")));
    w.btnOKClick();
    // The save is all or nothing: the count of failed rows is reported, and 10201 keeps 1002
    // instead of the newly typed 1003.
    EXPECT_TRUE(a.ultimaCaixa().startsWith(QStringLiteral("Nenhuma alteração foi gravada: 1 registro(s)")));
    EXPECT_EQ(a.le("SELECT CODAUDESP FROM TABUNIDADE WHERE CODLO = '10201'"), QStringLiteral("1002"));
}

TEST(TFSagresUnidade, SemUnidadeEmUsoAvisaEDeixaAGradeVazia)
{
    Ambiente a;
    // With DESDIS empty no unit is in use, so the window opens with an empty grid and a box.
    a.executa("DELETE FROM DESDIS");
    TFSagresUnidade w(a.dm);
    w.show();
    EXPECT_EQ(w.cdsUnidade()->rowCount(), 0);
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Nenhuma Unidade Orçamentária foi Encontrada Nessa Base de Dados!"));
}

TEST(TfrmContaCorrentePI, EntidadeAlterarTodasESalvar)
{
    Ambiente a;
    TfrmContaCorrentePI w(a.dm);
    w.show();
    ModeloTabela* m = w.cdsConta();
    // All four DESCON rows are shown before any filter is applied.
    EXPECT_EQ(m->rowCount(), 4);
    // Entry 0 is the consolidated view and each entity follows by number, so index 2 is entity 2.
    ASSERT_EQ(w.cboEnt()->count(), 3);
    EXPECT_EQ(w.cboEnt()->itemText(0), QStringLiteral("00 - CONSOLIDADO"));
    EXPECT_EQ(w.cboEnt()->itemText(2), QStringLiteral("02 - CÂMARA"));
    // An account without a date is marked red; the one with a date is not.
    const int data = m->colunaDoCampo(QStringLiteral("DT_INSERIR"));
    EXPECT_EQ(m->data(m->index(0, data), ModeloTabela::PapelCorFundo).toUInt(), corWindows(8421631));
    EXPECT_EQ(m->data(m->index(3, data), ModeloTabela::PapelCorFundo).toUInt(), corWindows(16251385));

    // Choosing entity 2 and applying keeps its two accounts, 2001 and 2002.
    w.cboEnt()->setCurrentIndex(2);
    w.BitAplicarClick();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->data(m->index(0, m->colunaDoCampo(QStringLiteral("NOME")))).toString(), QStringLiteral("CÂMARA"));

    // Alterar with no date entered is refused and marks no row pending.
    w.BitAlterarClick();
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Data Inválida!"));
    EXPECT_EQ(m->tabela().quantasPendentes(), 0);

    // A required column cannot be emptied; the box names it as the grid titles it.
    a.caixas.clear();
    // BANCO is required; the box names the column by its grid title "BC", not by the field name.
    EXPECT_FALSE(edita(m, 0, "BANCO", QString()));
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("O campo 'BC' precisa ter um valor."));

    // With a date set, Alterar marks every shown row, including 2002 that already had a date, so
    // both are pending.
    w.edData()->setDate(QDate(2011, 3, 15));
    w.BitAlterarClick();
    EXPECT_EQ(m->tabela().quantasPendentes(), 2);
    w.btnOKClick();
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Informações Salvas Com Sucesso!"));
    EXPECT_EQ(a.le("SELECT LIST(CONTA, ',') FROM (SELECT CONTA FROM DESCON WHERE DT_INSERIR = '2011-03-15' ORDER BY CONTA)"),
              QStringLiteral("2001,2002"));
    // The two accounts of entity 1 were outside the filter and keep a null date.
    EXPECT_EQ(a.le("SELECT COUNT(*) FROM DESCON WHERE DT_INSERIR IS NULL"), QStringLiteral("2"));

    // Going back to the consolidated entry shows all four accounts again.
    w.cboEnt()->setCurrentIndex(0);
    w.BitAplicarClick();
    EXPECT_EQ(m->rowCount(), 4);
}

// The lines of a court file of a run.
QList<QByteArray> linhas(const teste::ExecucaoTeste& e, const char* arquivo)
{
    QFile f(e.caminho(QLatin1String(arquivo)));
    // A missing file yields one placeholder line, which fails the size checks and shows up in the
    // failure output.
    if (!f.open(QIODevice::ReadOnly))
        return {QByteArray("(sem arquivo)")};
    // Splitting after a trailing newline leaves an empty last piece; removing empty pieces keeps
    // only lines with content.
    QList<QByteArray> l = f.readAll().split('\n');
    l.removeAll(QByteArray());
    return l;
}

// The accounts of entity 1 moved to March are exactly the bank accounts of March's files 7 and 8.
TEST(TfrmContaCorrentePI, AlterarTodasEmMarcoEntraNosArquivos7e8DeMarco)
{
    Ambiente a;
    // Gives each unit a code from its orgão, e.g. '02' becomes 1000 + 2 = 1002, and '09' becomes
    // 1009.
    a.executa("UPDATE TABUNIDADE SET CODAUDESP = 1000 + CAST(ORGAO AS INTEGER)");
    {
        TfrmContaCorrentePI w(a.dm);
        w.show();
        // Index 1 is entity 1, whose accounts are 1001 and 1002.
        w.cboEnt()->setCurrentIndex(1);
        w.BitAplicarClick();
        ASSERT_EQ(w.cdsConta()->rowCount(), 2);
        w.edData()->setDate(QDate(2011, 3, 10));
        w.BitAlterarClick();
        w.btnOKClick();
        ASSERT_EQ(a.ultimaCaixa(), QStringLiteral("Informações Salvas Com Sucesso!"));
    }
    a.dm.fechaConexao();
    QTemporaryDir saida;
    // Generates March, files 7 through 8 only, into a temporary folder given with a trailing
    // slash, with the two parameters set.
    const teste::ExecucaoTeste marco = teste::executaGeracao(
        a.inst, {.mes = QStringLiteral("03"), .pasta = saida.path() + QStringLiteral("/"), .primeiro = 7, .ultimo = 8,
                 .parametros = {{QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("3236")},
                                {QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("3236")}}});
    // Both files must list exactly the two accounts moved to March, 1001 then 1002. Entity 2's
    // accounts were not moved there, so they are absent. The run's message count is printed to
    // help read a failure.
    for (const char* arquivo : {"CadastroContas.txt", "RelacionamentoCCorrenteFontePagadora.txt"}) {
        const QList<QByteArray> l = linhas(marco, arquivo);
        ASSERT_EQ(l.size(), 2) << arquivo << " " << marco.mensagens.size();
        EXPECT_TRUE(l[0].contains("1001")) << arquivo;
        EXPECT_TRUE(l[1].contains("1002")) << arquivo;
    }
}

// The cash accounts moved to May are exactly the accounts of May's chart file.
TEST(TfrmContaContabilPI, CaixaEmMaioEntraNoElencoDeMaio)
{
    Ambiente a;
    a.executa("UPDATE TABUNIDADE SET CODAUDESP = 1000 + CAST(ORGAO AS INTEGER)");
    {
        TfrmContaContabilPI w(a.dm);
        w.show();
        // The prefix 3111 picks the seeded 311101 accounts of both entities.
        w.edConta()->setText(QStringLiteral("3111"));
        w.BitAplicarClick();
        w.edData()->setDate(QDate(2011, 5, 20));
        w.BitAlterarClick();
        w.btnOKClick();
        ASSERT_EQ(a.ultimaCaixa(), QStringLiteral("Informações Salvas Com Sucesso!"));
    }
    a.dm.fechaConexao();
    QTemporaryDir saida;
    // Generates May, file 6 only; the ajuste hook ticks chElenco on the generation form before it
    // runs.
    const teste::ExecucaoTeste maio = teste::executaGeracao(
        a.inst, {.mes = QStringLiteral("05"), .pasta = saida.path() + QStringLiteral("/"), .primeiro = 6, .ultimo = 6,
                 .parametros = {{QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("3236")},
                                {QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("3236")}},
                 .ajuste = [](exporta::FormularioGeracao& f) { f.chElenco = true; }});
    // The account code of each line (the file adds the group account and the court's cash line).
    QStringList contas;
    // The account code sits at byte 17 of each line and is 8 characters long.
    for (const QByteArray& linha : linhas(maio, "ElencoContaContabil.txt"))
        contas << QString::fromLatin1(linha.mid(17, 8));
    EXPECT_TRUE(contas.contains(QStringLiteral("31110101"))) << contas.join(' ').toStdString();
    EXPECT_TRUE(contas.contains(QStringLiteral("31110102"))) << contas.join(' ').toStdString();
    // The bank account 311201 and the revenue account 411101 kept no date, so they must not be
    // listed.
    EXPECT_FALSE(contas.contains(QStringLiteral("31120101"))) << contas.join(' ').toStdString();
    EXPECT_FALSE(contas.contains(QStringLiteral("41110101"))) << contas.join(' ').toStdString();
}

TEST(TfrmContaContabilPI, FiltraPeloPrefixoEMoveParaMaio)
{
    Ambiente a;
    TfrmContaContabilPI w(a.dm);
    w.show();
    ModeloTabela* m = w.cdsConta();
    // All four CONPLA_ZORV rows are shown before filtering.
    EXPECT_EQ(m->rowCount(), 4);

    w.edConta()->setText(QStringLiteral("3111"));
    w.BitAplicarClick();
    // Only the two 311101 rows, one per entity, match the prefix 3111.
    ASSERT_EQ(m->rowCount(), 2);
    QStringList contas;
    for (int i = 0; i < m->rowCount(); ++i)
        contas << m->data(m->index(i, m->colunaDoCampo(QStringLiteral("CONTA")))).toString();
    contas.sort();
    EXPECT_EQ(contas, (QStringList{QStringLiteral("31110101"), QStringLiteral("31110102")}));

    w.edData()->setDate(QDate(2011, 5, 1));
    w.BitAlterarClick();
    w.btnOKClick();
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Informações Salvas Com Sucesso!"));
    // BALCO || EMPRESA joins account and entity, e.g. '311101' with entity 1 gives 3111011, which
    // tells the two rows apart.
    EXPECT_EQ(a.le("SELECT LIST(BALCO || EMPRESA, ',') FROM (SELECT * FROM CONPLA_ZORV WHERE DT_INSERIR = '2011-05-01' "
                   "ORDER BY EMPRESA)"),
              QStringLiteral("3111011,3111012"));
    // 311201 and 411101 were filtered out and keep a null date.
    EXPECT_EQ(a.le("SELECT COUNT(*) FROM CONPLA_ZORV WHERE DT_INSERIR IS NULL"), QStringLiteral("2"));

    // A filter of spaces only acts as no filter and shows all four rows again.
    w.edConta()->setText(QStringLiteral("  "));
    w.BitAplicarClick();
    EXPECT_EQ(m->rowCount(), 4);
}

TEST(TfrmAcerto, MesesDoAnoDoExercicioEValoresDigitadosSaoSoValores)
{
    Ambiente a;
    TfrmAcerto w(a.dm);
    w.show();
    QComboBox* ref = w.referencia(GrupoAcerto::Programa);
    // Each reference list has twelve entries, 01.2011 through 12.2011.
    ASSERT_EQ(ref->count(), 12);  // 2011: outside the years the lists once knew
    EXPECT_EQ(ref->itemText(0), QStringLiteral("01.2011"));
    EXPECT_EQ(ref->itemText(11), QStringLiteral("12.2011"));
    EXPECT_EQ(w.referencia(GrupoAcerto::Unidade)->count(), 12);

    w.codigo(GrupoAcerto::Programa)->setText(QStringLiteral("0012"));
    w.executa(GrupoAcerto::Programa);
    // The reference is checked before the code: the code is filled but no month is chosen.
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Selecione um Referência Antes de Executar ..."));

    // Index 2 is 03.2011; the date written is the first day of that month, 01/03/2011.
    ref->setCurrentIndex(2);
    w.codigo(GrupoAcerto::Programa)->clear();
    w.executa(GrupoAcerto::Programa);
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Digite um Programa Antes de Executar ..."));

    w.codigo(GrupoAcerto::Programa)->setText(QStringLiteral("0012"));
    w.executa(GrupoAcerto::Programa);
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Operação Efetuada Com Sucesso!"));
    EXPECT_EQ(a.le("SELECT DT_INSERIR FROM TABPROGRAMA WHERE PROGRAMA = '0012'"), QStringLiteral("01/03/2011"));

    // A quote in a code is a character like any other: no such programme.
    w.codigo(GrupoAcerto::Programa)->setText(QStringLiteral("0' OR ''='"));
    // The quote is matched literally, so no programme is found and only 0012 keeps a date.
    w.executa(GrupoAcerto::Programa);
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Programa Não Encontrada, Verifique a Existencia dessa Conta"));
    EXPECT_EQ(a.le("SELECT COUNT(*) FROM TABPROGRAMA WHERE DT_INSERIR IS NOT NULL"), QStringLiteral("1"));

    QComboBox* refUnidade = w.referencia(GrupoAcerto::Unidade);
    // Index 4 is 05.2011, so the unit found below gets 01/05/2011.
    refUnidade->setCurrentIndex(4);
    w.codigo(GrupoAcerto::Unidade)->setText(QStringLiteral("99999"));
    w.executa(GrupoAcerto::Unidade);
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Ação Não Encontrada, Verifique a Existencia dessa Conta"));
    w.codigo(GrupoAcerto::Unidade)->setText(QStringLiteral("10201"));
    w.executa(GrupoAcerto::Unidade);
    EXPECT_EQ(a.le("SELECT DT_INSERIR FROM TABUNIDADE WHERE CODLO = '10201'"), QStringLiteral("01/05/2011"));

    // A typed reference that names no month writes nothing.
    QComboBox* refAcao = w.referencia(GrupoAcerto::Acao);
    // The reference combo accepts typed text; 13.2011 names no month, so the run is cancelled and
    // the action keeps a null date.
    refAcao->setEditText(QStringLiteral("13.2011"));
    w.codigo(GrupoAcerto::Acao)->setText(QStringLiteral("2001"));
    w.executa(GrupoAcerto::Acao);
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Ocorreram Alguns Erros, Operação Cancelada"));
    EXPECT_EQ(a.le("SELECT DT_INSERIR FROM TABPROJATIV WHERE PROJATIV = '2001'"), QStringLiteral("<nulo>"));
}

// The look-ups: the list is read once and the code box filters it as the clerk types (the
// text anywhere in the code, a quote a plain character); the code chosen goes into the
// group's field.
TEST(TfrmAcerto, ConsultaFiltraEDevolveOCodigo)
{
    Ambiente a;
    TfrmAcerto w(a.dm);
    w.show();
    struct Caso {
        GrupoAcerto grupo;
        const char* texto;
        QStringList esperados;
    };
    const Caso casos[] = {
        {GrupoAcerto::Programa, "12", {QStringLiteral("0012"), QStringLiteral("0120")}},
        {GrupoAcerto::Programa, "1'2", {}},
        {GrupoAcerto::Acao, "", {QStringLiteral("2001")}},
        {GrupoAcerto::Unidade, "0201", {QStringLiteral("10201")}},
    };
    for (const Caso& caso : casos) {
        QStringList achados;
        bool vista = false;
        // The abre hook replaces the modal run of the look-up: the lambda drives the dialog and
        // returns its result.
        w.abre = [&](QDialog* janela) {
            auto* c = static_cast<TfrmCosulta*>(janela);
            c->show();
            // The grid must already hold the whole list before any text is typed.
            vista = c->grade()->model()->rowCount() > 0;  // the whole list before any text
            c->ED()->setText(QString::fromUtf8(caso.texto));
            const QAbstractItemModel* grade = c->grade()->model();
            for (int i = 0; i < grade->rowCount(); ++i)
                achados << grade->index(i, 0).data().toString();
            // "Pesquisar" takes the clerk to the rows found, the first one current.
            c->findChild<QPushButton*>(QStringLiteral("btnPesquisar"))->click();
            EXPECT_EQ(c->focusWidget(), c->grade()) << caso.texto;
            if (!achados.isEmpty()) {
                EXPECT_EQ(c->grade()->currentIndex().row(), 0) << caso.texto;
            }
            // Accepted only when rows were found; the current first row then supplies the code
            // written back.
            return achados.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
        };
        // The field is cleared first, so an empty expected list also proves nothing was written to
        // it.
        w.codigo(caso.grupo)->clear();
        w.consulta(caso.grupo);
        achados.sort();
        EXPECT_TRUE(vista) << caso.texto;
        EXPECT_EQ(achados, caso.esperados) << caso.texto;
        EXPECT_EQ(w.codigo(caso.grupo)->text(), caso.esperados.isEmpty() ? QString() : caso.esperados.first())
            << caso.texto;
    }
    // No case, not even the one with no match, may raise a box.
    EXPECT_TRUE(a.caixas.empty());
}

// The two look-ups read their list once: with the connection closed after they are shown,
// typing filters, Enter ends with OK on the row found and Esc with Cancel, and nothing
// attached the database again.
TEST(Seletor, JanelasFiltramSemVoltarAoBanco)
{
    struct Caso {
        const char* janela;
        const char* titulo;  // of the code column
        std::function<std::unique_ptr<QDialog>(Tdm&)> cria;
        const char* descricao;
        QStringList esperados;
        std::function<QString(QDialog&)> escolha;
    };
    const std::vector<Caso> casos = {
        {"TFrmPesquisaEmpresa", "Empresa", [](Tdm& dm) { return std::make_unique<TFrmPesquisaEmpresa>(dm); }, "câm",
         {QStringLiteral("2")},
         [](QDialog& j) { return QString::number(static_cast<TFrmPesquisaEmpresa&>(j).escolha().EMPRESA); }},
        {"TfrmCosulta", "Programa", [](Tdm& dm) { return std::make_unique<TfrmCosulta>(dm, GrupoAcerto::Programa); }, "saú",
         {QStringLiteral("0120")},
         [](QDialog& j) { return static_cast<TfrmCosulta&>(j).valorEscolhido(QStringLiteral("PROGRAMA")); }},
    };
    for (const Caso& caso : casos) {
        // Each window gets a fresh environment because the loop below closes its connection.
        Ambiente a;
        for (const bool aceita : {true, false}) {
            std::unique_ptr<QDialog> j = caso.cria(a.dm);
            j->show();
            auto* seletor = j->findChild<Seletor*>();
            ASSERT_NE(seletor, nullptr) << caso.janela;
            // At least two rows must be loaded while the connection is still open, so the filters
            // below have something to narrow.
            EXPECT_GE(seletor->vista()->model()->rowCount(), 2) << caso.janela;
            // Titles in words, every column in view.
            const auto* tabela = static_cast<QTableView*>(seletor->vista());
            EXPECT_EQ(tabela->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8(caso.titulo));
            // Each column's right edge must fall inside the viewport, so every column is visible
            // without scrolling.
            for (int c = 0; c < tabela->model()->columnCount(); ++c)
                EXPECT_LE(tabela->columnViewportPosition(c) + tabela->columnWidth(c), tabela->viewport()->width())
                    << caso.janela << " " << c;
            // From here on, any return to the database would show up in the connection check at
            // the end.
            a.dm.fechaConexao();
            // "x" matches nothing in either list, so the view must empty.
            QTest::keyClicks(seletor->edPesquisa(), QStringLiteral("x"));
            EXPECT_EQ(seletor->vista()->model()->rowCount(), 0) << caso.janela;
            // Lower-case text with an accent, "câm" or "saú", must match the upper-case names and
            // leave exactly one row.
            seletor->edPesquisa()->setText(QString::fromUtf8(caso.descricao));
            QStringList vistos;
            for (int i = 0; i < seletor->vista()->model()->rowCount(); ++i)
                vistos << seletor->vista()->model()->index(i, 0).data().toString();
            EXPECT_EQ(vistos, caso.esperados) << caso.janela;
            // Return in the search box accepts; Escape on the grid rejects. The dialog hides
            // either way.
            QTest::keyClick(aceita ? static_cast<QWidget*>(seletor->edPesquisa()) : seletor->vista(),
                            aceita ? Qt::Key_Return : Qt::Key_Escape);
            EXPECT_FALSE(j->isVisible()) << caso.janela;
            EXPECT_EQ(j->result(), aceita ? QDialog::Accepted : QDialog::Rejected) << caso.janela;
            if (aceita) {
                EXPECT_EQ(caso.escolha(*j), caso.esperados.first()) << caso.janela;
            }
            EXPECT_FALSE(a.dm.conectado()) << caso.janela;
        }
    }
}

TEST(TFrmEnte, LeEGravaOsParametros)
{
    Ambiente a;
    // The parameters are written before the window is built, so its fields must show the stored
    // values.
    gravaParametro(QStringLiteral("ENTE_TRANS"), QStringLiteral("201002"));
    gravaParametro(QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("3236"));
    {
        TFrmEnte w;
        w.show();
        EXPECT_EQ(w.edEnte()->text(), QStringLiteral("201002"));
        EXPECT_EQ(w.edReceita()->text(), QStringLiteral("3236"));
        // CAM_DEP_EXTRA was never written, so its field starts empty.
        EXPECT_EQ(w.edDespesa()->text(), QString());
        EXPECT_FALSE(w.chLicita()->isChecked());  // no LICITACAO key
        w.edDespesa()->setText(QStringLiteral(" 4120 "));
        w.edEnte()->setText(QStringLiteral("999"));
        // Closing with reject keeps the typed changes out of the file.
        w.reject();  // "&Voltar": nothing written
        EXPECT_EQ(leParametro(QStringLiteral("ENTE_TRANS")), QStringLiteral("201002"));
        // OK writes every field: the new ENTE_TRANS, "0" for the unticked box, and the typed
        // expense value.
        w.btnOKClick();
    }
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Parâmetro Salvo Com Sucesso!"));
    EXPECT_EQ(a.caixas.back().titulo, QStringLiteral("ATENÇÃO"));
    const ArquivoIni ini(caminhoParametros());
    EXPECT_EQ(ini.le(QStringLiteral("PCEPB"), QStringLiteral("ENTE_TRANS")), QStringLiteral("999"));
    EXPECT_EQ(ini.le(QStringLiteral("PCEPB"), QStringLiteral("LICITACAO")), QStringLiteral("0"));
    // Only containment is checked for 4120, so surrounding spaces from the typed " 4120 " may or
    // may not be kept.
    EXPECT_TRUE(ini.le(QStringLiteral("PCEPB"), QStringLiteral("CAM_DEP_EXTRA")).contains(QStringLiteral("4120")));
}

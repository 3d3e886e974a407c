// The procurement register's windows on a test installation: a procurement typed, checked,
// saved, changed and deleted; its participants chosen from the suppliers and their proposals;
// and what the clerk typed reaching the court's files.

#include "core/Configuracao.h"
#include "core/Tdm.h"
#include "export/Conferencia.h"
#include "support/AmbienteJanelas.h"
#include "support/BaseTeste.h"
#include "support/ExecucaoTeste.h"
#include "ui/procurement/PesqFornecedor.h"
#include "ui/procurement/UTCEIPropostas.h"
#include "ui/procurement/UTCELicitacao.h"
#include "ui/procurement/UTCEParticipantes.h"
#include "ui/relations/LocalizaEmpresa.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QAccessible>
#include <QHeaderView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace virer;
using namespace virer::ui;
using licitacao::ChaveLicitacao;
using licitacao::FiltroPesquisa;
using licitacao::OpcaoPesquisa;
using teste::InstalacaoTeste;

namespace {

// Seed rows for every test: one client, entities 1 and 12 with their codes, three suppliers,
// entity 1's invitation 00001/2011 with all three suppliers as participants and a proposal from
// BETA only, and entity 12's 00002/2011 with no participants. GAMA's name holds "_" and "%", and
// its document has the shorter 333.333.333-33 shape.
const char* kDados = R"SQL(
INSERT INTO CADCLI (MEXER, CLNT1, CGC) VALUES ('2011', 'PREFEITURA', '08.778.326/0001-56');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', 201001);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (12, 'FUNDO MUNICIPAL DE SAUDE', 201012);
INSERT INTO DESFOR (CODIF, NOME, NOM_FANT, INSMF, CEPCI) VALUES (1, 'ALFA COMERCIO LTDA', 'LOJA ALFA', '11.111.111/0001-11', 'PATOS');
INSERT INTO DESFOR (CODIF, NOME, NOM_FANT, INSMF, CEPCI) VALUES (2, 'BETA SERVICOS LTDA', 'BETA', '22.222.222/0001-22', 'SOUSA');
INSERT INTO DESFOR (CODIF, NOME, NOM_FANT, INSMF, CEPCI) VALUES (3, 'GAMA_100% ME', 'GAMA', '333.333.333-33', 'POMBAL');
INSERT INTO TCEPI_LICIT (EMPRESA, NUMERO, MODALIDADE, TIPO, DATAHOMO, VALOR, PROPOSTA, DESCRICAO)
  VALUES (1, '00001/2011', '3 - Convite', '2 - Compras e Serviços', '2011-02-10', 800, 2, 'PAPEL');
INSERT INTO TCEPI_LICIT (EMPRESA, NUMERO, MODALIDADE, TIPO, DATAHOMO, VALOR, PROPOSTA, DESCRICAO)
  VALUES (12, '00002/2011', '6 - Dispensa por Valor', '2 - Compras e Serviços', '2011-02-11', 300, 1, 'REMEDIOS');
INSERT INTO TCEPI_PARTICIPANTES VALUES (1, '00001/2011', '3 - Convite', '11.111.111/0001-11', 'ALFA COMERCIO LTDA');
INSERT INTO TCEPI_PARTICIPANTES VALUES (1, '00001/2011', '3 - Convite', '22.222.222/0001-22', 'BETA SERVICOS LTDA');
INSERT INTO TCEPI_PARTICIPANTES VALUES (1, '00001/2011', '3 - Convite', '333.333.333-33', 'GAMA_100% ME');
INSERT INTO TCEPI_PROPOSTA VALUES (1, '00001/2011', '3 - Convite', '22.222.222/0001-22', 790, '1');
)SQL";

// Key of the seeded invitation: number, entity 1 and modality. The participants and proposals
// windows open on it.
const ChaveLicitacao kConvite{QStringLiteral("00001/2011"), 1, QStringLiteral("3 - Convite")};

// The windows' test environment seeded with kDados. Questions are answered "Sim" until a test
// changes aPerguntas; caixas records every message shown, and dm is the data module each window is
// built on.
struct Ambiente : teste::AmbienteJanelas {
    Ambiente() : AmbienteJanelas(QString::fromUtf8(kDados), Resposta::Sim) {}

    // The rows of a statement on an attachment of its own, columns joined by "|".
    QStringList linhas(const QString& sql) const
    {
        // Opens a session from the installation's options, apart from the dm the windows use, so
        // each check reads what the tables hold rather than what a window's model shows.
        db::Sessao s(inst.opcoes());
        db::Consulta c = s.prepara(sql);
        c.abre();
        QStringList r;
        while (c.proxima()) {
            QStringList l;
            for (int i = 0; i < c.quantasColunas(); ++i)
                l << (c.campo(i).nulo() ? QStringLiteral("<nulo>") : c.campo(i).texto());
            // One string per row, such as "1|00012/2011|...". A count query gives a single element
            // like "2".
            r << l.join(QLatin1Char('|'));
        }
        // With no rows the list is empty, which the first test reads as "not stored yet".
        return r;
    }
};

// What a clerk types into the form.
void preenche(TFrmLicitacao& w, const QString& numero, int modalidade, int tipo, const QString& empresa,
              QDate data, const QString& valor, const QString& propostas, const QString& descricao)
{
    // The controls are set directly, with no key events, so the Enter-to-next handling and the
    // entity search are not run.
    w.edNumero()->setText(numero);
    // Modality and type are combo positions, not codes. Position 0 is shown as "0 - Pregão
    // (Eletrônico e Press" in the first test.
    w.cbModalidade()->setCurrentIndex(modalidade);
    // Position 1 is stored as "2 - Compras e Serviços", as the first test's saved row shows.
    w.cbTipo()->setCurrentIndex(tipo);
    w.edEmpresa()->setText(empresa);
    w.edData()->setDate(data);
    w.edValor()->setText(valor);
    w.edProposta()->setText(propostas);
    w.mmDescricao()->setPlainText(descricao);
}

// The supplier search, as the clerk uses it: an option, a text, "Pesquisar", the row.
std::function<int(TFrmPesqFornecedor*)> escolheFornecedor(const QString& nome)
{
    // The window's abre hook receives the search dialog instead of running it, so no event loop is
    // needed. nome is captured by value because the function outlives this call.
    return [nome](TFrmPesqFornecedor* p) {
        // With a name option the default "starts with" filter applies, so "alfa" matches "ALFA
        // COMERCIO LTDA" in spite of its case.
        p->opcao(OpcaoPesquisa::RazaoSocial)->setChecked(true);
        p->edPesquisa()->setText(nome);
        p->btnPesquisarClick();
        // Accepted only when exactly one supplier matched; any other count makes the window see a
        // cancelled search.
        return p->quantos() == 1 ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

// Looks up an entity's position by its text, not by a fixed index, because the list opens with
// "TODAS".
int linhaDoEntidade(const QComboBox* combo, const QString& prefixo)
{
    // Returns the first match. The caller's " - " in the prefix keeps "1 - " from matching "12 -
    // FUNDO MUNICIPAL DE SAUDE".
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(prefixo))
            return i;
    }
    // -1 when no item begins with the prefix.
    return -1;
}

}  // namespace

// Each check of "Salvar" in its order, with its message and the control that gets the focus;
// once all pass, the number is stored with its slash and the modality cut to 30 characters.
TEST(TFrmLicitacao, SalvarVerificaCadaCampoEGravaONumeroEAModalidade)
{
    // Each test builds its own environment, so it starts from kDados alone.
    Ambiente a;
    TFrmLicitacao w(a.dm);
    // Shown so the focus checks below can see which control holds the focus.
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Cadastro de Licitações Homologadas"));
    EXPECT_FALSE(w.emEdicao());
    // In browse mode, before Incluir, every editor is disabled.
    for (QWidget* e : w.editores())
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
    // Incluir enters edit mode, puts the focus on the number and fills the value with "0,00".
    w.btnIncluirClick();
    ASSERT_TRUE(w.emEdicao());
    EXPECT_EQ(w.focusWidget(), w.edNumero());
    EXPECT_EQ(w.edValor()->text(), QStringLiteral("0,00"));

    // Message for a number not in the NNNNN/AAAA shape, both when empty and with six digits typed.
    const QString numero = QStringLiteral("O Campo Número da Licitação deve ser formatado assim: NNNNNAAAA");
    const QString vazio = QStringLiteral("O Campo deve ser Preenchido !");
    // One refused save: the message expected, the control that must get the focus, and the
    // correction that clears this check so the next save stops at the following one.
    struct Passo {
        QString mensagem;
        QWidget* foco;
        std::function<void()> corrige;
    };
    // The order is the order in which Salvar checks. The value's initial "0,00" still counts as
    // unfilled at the seventh step, and the modality and type combos start with nothing chosen.
    const std::vector<Passo> passos = {
        {numero, w.edNumero(), [&] { w.edNumero()->setText(QStringLiteral("00012/2")); }},  // six digits typed
        {numero, w.edNumero(), [&] { w.edNumero()->setText(QStringLiteral("00012/2011")); }},
        {vazio, w.cbModalidade(), [&] { w.cbModalidade()->setCurrentIndex(0); }},
        {vazio, w.cbTipo(), [&] { w.cbTipo()->setCurrentIndex(1); }},
        {vazio, w.edEmpresa(), [&] { w.edEmpresa()->setText(QStringLiteral("1")); }},
        {vazio, w.edData(), [&] { w.edData()->setDate(QDate(2011, 3, 15)); }},
        {vazio, w.edValor(), [&] { w.edValor()->setText(QStringLiteral("12.345,67")); }},
        {vazio, w.edProposta(), [&] { w.edProposta()->setText(QStringLiteral("2")); }},
        {vazio, w.mmDescricao(), [&] { w.mmDescricao()->setPlainText(QStringLiteral("MERENDA ESCOLAR")); }},
    };
    // SCOPED_TRACE names the failing step. Clearing caixas before each save means a size of 1
    // proves exactly one message per refusal.
    for (size_t i = 0; i < passos.size(); ++i) {
        SCOPED_TRACE(i);
        a.caixas.clear();
        w.btnSalvarClick();
        ASSERT_EQ(a.caixas.size(), 1u);
        EXPECT_EQ(a.caixas[0].texto, passos[i].mensagem);
        EXPECT_EQ(a.caixas[0].titulo, QStringLiteral("ATENÇÃO"));
        EXPECT_EQ(a.caixas[0].icone, Icone::Informacao);
        EXPECT_EQ(w.focusWidget(), passos[i].foco);
        EXPECT_TRUE(w.emEdicao());
        // A refused save writes nothing under the number being typed.
        EXPECT_TRUE(a.linhas(QStringLiteral("SELECT NUMERO FROM TCEPI_LICIT WHERE NUMERO = '00012/2011'")).isEmpty());
        passos[i].corrige();
    }
    // All nine corrections made, the save shows no message.
    a.caixas.clear();
    w.btnSalvarClick();
    EXPECT_TRUE(a.caixas.empty()) << a.ultimaCaixa().toStdString();
    // Worked row: the number keeps its slash, the modality text is cut to 30 characters, the date
    // comes back as "15/03/2011", and "12.345,67" is stored as 12345.67.
    EXPECT_EQ(a.linhas(QStringLiteral("SELECT EMPRESA, NUMERO, MODALIDADE, TIPO, DATAHOMO, VALOR, PROPOSTA, DESCRICAO "
                                      "FROM TCEPI_LICIT WHERE NUMERO = '00012/2011'")),
              QStringList{QStringLiteral("1|00012/2011|0 - Pregão (Eletrônico e Press|2 - Compras e Serviços|"
                                         "15/03/2011|12345.67|2|MERENDA ESCOLAR")});
    // Back in browse mode, the stored row on show and the list of every procurement.
    EXPECT_FALSE(w.emEdicao());
    // After the save every editor is disabled again and greyed with #E8E8E8.
    for (QWidget* e : w.editores()) {
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
        EXPECT_TRUE(e->styleSheet().contains(QStringLiteral("#E8E8E8"))) << e->objectName().toStdString();
    }
    EXPECT_TRUE(w.edData()->isReadOnly());
    EXPECT_EQ(w.cbModalidade()->currentText(), QStringLiteral("0 - Pregão (Eletrônico e Press"));
    // The form's model holds no pending change once the row is written.
    EXPECT_EQ(w.cdsLicitacao()->tabela().quantasPendentes(), 0);
    // Three rows: the two seeded procurements of both entities plus the new one.
    EXPECT_EQ(w.cdsLista()->rowCount(), 3);
    EXPECT_TRUE(w.cbEntidade()->isEnabled());
    EXPECT_EQ(w.cbEntidade()->property("tag").toInt(), 99);
}

// A procurement chosen in the list, changed, and deleted with the question answered both
// ways; a changed modality takes the participants and proposals along, a deletion too.
TEST(TFrmLicitacao, AlterarEExcluirLevamParticipantesEPropostas)
{
    Ambiente a;
    TFrmLicitacao w(a.dm);
    w.show();
    // Item 0 lists every entity's procurements.
    ASSERT_EQ(w.cbEntidade()->itemText(0), QStringLiteral("TODAS"));
    w.cbEntidade()->setCurrentIndex(0);
    // The handler is called directly, since choosing the item already current emits no change.
    w.cbEntidadeChange();
    // Both seeded procurements, entities 1 and 12.
    ASSERT_EQ(w.cdsLista()->rowCount(), 2);
    // Column 4 shows the seeded 800 as currency.
    EXPECT_EQ(w.dbgLicitacao()->model()->index(0, 4).data().toString(), QStringLiteral("R$ 800,00"));
    // Starting from tab 1, the double click must bring the form's tab 0 forward and load row 0
    // without entering edit mode.
    w.paginas()->setCurrentIndex(1);
    w.dbgLicitacaoDblClick(0);
    EXPECT_EQ(w.paginas()->currentIndex(), 0);
    EXPECT_FALSE(w.emEdicao());
    ASSERT_EQ(w.edNumero()->text(), QStringLiteral("00001/2011"));
    EXPECT_EQ(w.cbModalidade()->currentText(), QStringLiteral("3 - Convite"));
    EXPECT_EQ(w.edData()->date(), QDate(2011, 2, 10));
    // 800 shown in the editor as "800,00".
    EXPECT_EQ(w.edValor()->text(), QStringLiteral("800,00"));

    w.btnAlterarClick();
    ASSERT_TRUE(w.emEdicao());
    // The modality is part of the key, so changing it tests that the related rows follow.
    w.cbModalidade()->setCurrentIndex(2);  // "2 - Tomada de Preço"
    w.edValor()->setText(QStringLiteral("850,25"));
    w.btnSalvarClick();
    EXPECT_TRUE(a.caixas.empty()) << a.ultimaCaixa().toStdString();
    // %1 takes the table, %2 the modality.
    const QString doConvite = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MODALIDADE = '%2'");
    // No table keeps "3 - Convite". All three seeded participants moved to the new modality, and
    // the proposal went with them.
    for (const char* tabela : {"TCEPI_LICIT", "TCEPI_PARTICIPANTES", "TCEPI_PROPOSTA"}) {
        EXPECT_EQ(a.linhas(doConvite.arg(QLatin1String(tabela), QStringLiteral("3 - Convite"))), QStringList{"0"}) << tabela;
    }
    EXPECT_EQ(a.linhas(doConvite.arg(QStringLiteral("TCEPI_PARTICIPANTES"), QStringLiteral("2 - Tomada de Preço"))),
              QStringList{"3"});
    // "850,25" typed, 850.25 stored.
    EXPECT_EQ(a.linhas(QStringLiteral("SELECT VALOR FROM TCEPI_LICIT WHERE NUMERO = '00001/2011'")),
              QStringList{"850.25"});

    // "Não": nothing deleted, the form emptied.
    a.aPerguntas = Resposta::Nao;
    // Answered "Não": the question is shown and nothing is deleted, but the record leaves the
    // form.
    w.btnExcluirClick();
    ASSERT_FALSE(a.caixas.empty());
    EXPECT_EQ(a.caixas.back().texto, QStringLiteral("Deseja excluir a Licitação ?"));
    EXPECT_EQ(a.caixas.back().titulo, QStringLiteral("Aviso"));
    EXPECT_TRUE(a.caixas.back().pergunta);
    EXPECT_EQ(w.cdsLicitacao()->rowCount(), 0);
    // The number field may keep a slash when empty, so it is stripped before the check.
    EXPECT_TRUE(w.edNumero()->text().remove(QLatin1Char('/')).isEmpty());
    EXPECT_FALSE(w.emEdicao());
    // Both seeded procurements are still stored.
    EXPECT_EQ(a.linhas(QStringLiteral("SELECT COUNT(*) FROM TCEPI_LICIT")), QStringList{"2"});
    // Excluir with nothing chosen asks nothing.
    a.caixas.clear();
    // With no record loaded, Excluir shows no question.
    w.btnExcluirClick();
    EXPECT_TRUE(a.caixas.empty());

    // "Sim": the procurement goes, and its participants and proposals with it.
    w.dbgLicitacaoDblClick(0);
    // Row 0 reloaded before the deletion that is confirmed.
    ASSERT_EQ(w.edNumero()->text(), QStringLiteral("00001/2011"));
    a.aPerguntas = Resposta::Sim;
    // "Sim": the procurement is removed, and with it every participant and proposal, since all of
    // them belonged to it.
    w.btnExcluirClick();
    EXPECT_EQ(a.linhas(QStringLiteral("SELECT COUNT(*) FROM TCEPI_LICIT")), QStringList{"1"});
    EXPECT_EQ(a.linhas(QStringLiteral("SELECT COUNT(*) FROM TCEPI_PARTICIPANTES")), QStringList{"0"});
    EXPECT_EQ(a.linhas(QStringLiteral("SELECT COUNT(*) FROM TCEPI_PROPOSTA")), QStringList{"0"});
    // The list is refreshed to the one procurement left, entity 12's.
    EXPECT_EQ(w.cdsLista()->rowCount(), 1);
}

// A procurement whose key exists already: the database's refusal is translated, nothing is
// written, and the new row stays pending so it can be corrected or cancelled.
TEST(TFrmLicitacao, ChaveRepetidaTraduzidaEPendente)
{
    Ambiente a;
    TFrmLicitacao w(a.dm);
    w.show();
    w.btnIncluirClick();
    // Modality position 3, entity 1 and the seeded number repeat the invitation's key, so the
    // insert collides with the stored row.
    preenche(w, QStringLiteral("00001/2011"), 3, 1, QStringLiteral("1"), QDate(2011, 2, 10), QStringLiteral("5,00"),
             QStringLiteral("1"), QStringLiteral("REPETIDA"));
    w.btnSalvarClick();
    ASSERT_EQ(a.caixas.size(), 1u);
    // The database's refusal reaches the clerk translated, under the title "Erro".
    EXPECT_TRUE(a.caixas[0].texto.contains(QStringLiteral("Violação de Chave Primária"))) << a.caixas[0].texto.toStdString();
    EXPECT_EQ(a.caixas[0].titulo, QStringLiteral("Erro"));
    // The stored row keeps its description "PAPEL".
    EXPECT_EQ(a.linhas(QStringLiteral("SELECT DESCRICAO FROM TCEPI_LICIT WHERE NUMERO = '00001/2011'")),
              QStringList{QStringLiteral("PAPEL")});
    // The new row stays pending in the model even though edit mode is left, so it can still be
    // corrected or dropped.
    EXPECT_EQ(w.cdsLicitacao()->tabela().quantasPendentes(), 1);
    EXPECT_FALSE(w.emEdicao());
    // Cancelar drops the pending row, and the model empties.
    w.btnCancelarClick();
    EXPECT_EQ(w.cdsLicitacao()->rowCount(), 0);
}

// The viewing tab: entity 12 lists only its own procurements, not those of entity 1.
TEST(TFrmLicitacao, EntidadeDozeListaSoAsSuas)
{
    Ambiente a;
    TFrmLicitacao w(a.dm);
    w.show();
    // Found by text. The position must be above 0 because item 0 is "TODAS".
    const int doze = linhaDoEntidade(w.cbEntidade(), QStringLiteral("12 - "));
    ASSERT_GT(doze, 0);
    EXPECT_EQ(w.cbEntidade()->itemText(doze), QStringLiteral("12 - FUNDO MUNICIPAL DE SAUDE"));
    w.cbEntidade()->setCurrentIndex(doze);
    w.cbEntidadeChange();
    ASSERT_EQ(w.cdsLista()->rowCount(), 1);
    // Only entity 12's 00002/2011 appears.
    EXPECT_EQ(w.cdsLista()->tabela().valor(0, QStringLiteral("NUMERO")).toString(), QStringLiteral("00002/2011"));
    // "1 - " with its dash picks entity 1 and not entity 12.
    const int um = linhaDoEntidade(w.cbEntidade(), QStringLiteral("1 - "));
    w.cbEntidade()->setCurrentIndex(um);
    w.cbEntidadeChange();
    ASSERT_EQ(w.cdsLista()->rowCount(), 1);
    EXPECT_EQ(w.cdsLista()->tabela().valor(0, QStringLiteral("NUMERO")).toString(), QStringLiteral("00001/2011"));
}

// Cancelar drops what was typed; "Participantes" with no procurement asks for one; Enter in
// the memo goes to the next control instead of breaking the line; the entity search fills
// the entity.
TEST(TFrmLicitacao, CancelarSemLicitacaoEnterEEntidade)
{
    Ambiente a;
    TFrmLicitacao w(a.dm);
    w.show();
    // Participantes before any procurement is loaded only asks for one.
    w.btnParticipantesClick();
    ASSERT_EQ(a.caixas.size(), 1u);
    EXPECT_EQ(a.caixas[0].texto, QStringLiteral("Selecione uma licitação ..."));
    EXPECT_EQ(a.caixas[0].titulo, QStringLiteral("ATENÇÃO"));

    w.btnIncluirClick();
    // The entity is left empty so the search can fill it.
    preenche(w, QStringLiteral("00099/2011"), 3, 1, QString(), QDate(2011, 5, 2), QStringLiteral("10,00"),
             QStringLiteral("1"), QStringLiteral("LINHA"));
    // Only the entity search is answered. Typing "FUNDO" lets temEscolha decide between accepting
    // and cancelling, and any other dialog is cancelled.
    w.abre = [](QDialog* janela) {
        auto* p = dynamic_cast<TFrmPesquisaEmpresa*>(janela);
        if (!p)
            return int(QDialog::Rejected);
        p->show();
        p->seletor()->edPesquisa()->setText(QStringLiteral("FUNDO"));
        return p->temEscolha() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    w.btnEmpresaClick();
    // The chosen entity's code, 12, lands in the field, and the focus returns to it.
    EXPECT_EQ(w.edEmpresa()->text(), QStringLiteral("12"));
    EXPECT_EQ(w.focusWidget(), w.edEmpresa());

    w.mmDescricao()->setFocus();
    // Return in the memo adds no line break, keeping "LINHA", and moves the focus on.
    QTest::keyClick(w.mmDescricao(), Qt::Key_Return);
    EXPECT_EQ(w.mmDescricao()->toPlainText(), QStringLiteral("LINHA"));
    EXPECT_NE(w.focusWidget(), w.mmDescricao());
    w.edNumero()->setFocus();
    // Return in the number goes to the next control, the modality.
    QTest::keyClick(w.edNumero(), Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.cbModalidade());

    // Cancelar leaves edit mode and stores nothing, so the seeded count of 2 stands.
    w.btnCancelarClick();
    EXPECT_FALSE(w.emEdicao());
    EXPECT_EQ(w.cdsLicitacao()->rowCount(), 0);
    EXPECT_EQ(a.linhas(QStringLiteral("SELECT COUNT(*) FROM TCEPI_LICIT")), QStringList{"2"});
}

// F2 on a new row adds the supplier chosen; F2 on an existing row replaces it; F8 deletes a
// row and, with the save, its proposal.
TEST(TFrmParticipantes, F2AcrescentaESubstituiF8ExcluiComAProposta)
{
    Ambiente a;
    {
        // Before the window opens, BETA is left as the invitation's only participant. The commit
        // makes the deletion stored before the window reads.
        db::Sessao s(a.inst.opcoes());
        s.executa(QStringLiteral("DELETE FROM TCEPI_PARTICIPANTES WHERE DOCUMENTO <> '22.222.222/0001-22'"));
        s.commit();
    }
    TFrmParticipantes w(a.dm, kConvite);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lista de Participantes"));
    EXPECT_EQ(w.edLicitacao()->text(), QStringLiteral("00001/2011"));
    EXPECT_EQ(w.edModalidade()->text(), QStringLiteral("3 - Convite"));
    // Number and modality come from kConvite and cannot be edited.
    EXPECT_FALSE(w.edLicitacao()->isEnabled());
    // The header names the keys, F2 to search and F8 to delete, in bold.
    EXPECT_EQ(w.grade()->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral(" PROPONENTES                        F2 Pesquisa - F8 Excluir"));
    EXPECT_TRUE(w.grade()->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    ModeloTabela* m = w.cdsParticipantes();
    // Only BETA's row.
    ASSERT_EQ(m->rowCount(), 1);
    {
        // Closed without saving: the tables stay as they were.
        TFrmParticipantes outra(a.dm, kConvite);
        outra.show();
        outra.abre = escolheFornecedor(QStringLiteral("alfa"));
        QTest::keyClick(outra.grade(), Qt::Key_F8);
        QTest::keyClick(outra.grade(), Qt::Key_F2);
        EXPECT_EQ(outra.cdsParticipantes()->tabela().quantasPendentes(), 2);
        outra.reject();
    }
    // The rejected window wrote nothing: BETA and its proposal remain.
    EXPECT_EQ(a.linhas(QStringLiteral("SELECT DOCUMENTO FROM TCEPI_PARTICIPANTES")),
              QStringList{QStringLiteral("22.222.222/0001-22")});
    EXPECT_EQ(a.linhas(QStringLiteral("SELECT COUNT(*) FROM TCEPI_PROPOSTA")), QStringList{"1"});

    // A new row (Down on the last one), then F2.
    w.grade()->setCurrentIndex(w.grade()->model()->index(0, 0));
    QTest::keyClick(w.grade(), Qt::Key_Down);
    ASSERT_EQ(m->rowCount(), 2);
    w.abre = escolheFornecedor(QStringLiteral("alfa"));
    // F2 on the new row copies the chosen supplier's document and name.
    QTest::keyClick(w.grade(), Qt::Key_F2);
    EXPECT_EQ(m->tabela().valor(1, QStringLiteral("DOCUMENTO")).toString(), QStringLiteral("11.111.111/0001-11"));
    EXPECT_EQ(m->tabela().valor(1, QStringLiteral("NOME")).toString(), QStringLiteral("ALFA COMERCIO LTDA"));

    // F2 on the stored row replaces BETA by GAMA.
    w.grade()->setCurrentIndex(w.grade()->model()->index(0, 0));
    // With "starts with", "gama_100%" matches GAMA alone, so the search is accepted.
    w.abre = escolheFornecedor(QStringLiteral("gama_100%"));
    // F2 on the stored row overwrites BETA, and the row count stays at two.
    QTest::keyClick(w.grade(), Qt::Key_F2);
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->tabela().valor(0, QStringLiteral("DOCUMENTO")).toString(), QStringLiteral("333.333.333-33"));

    a.caixas.clear();
    // A successful save shows one confirmation.
    w.btnSalvarClick();
    ASSERT_EQ(a.caixas.size(), 1u);
    EXPECT_EQ(a.caixas[0].texto, QStringLiteral("Operação Concluída Com Sucesso!"));
    EXPECT_EQ(a.caixas[0].titulo, QStringLiteral("ATENÇÃO"));
    const QString participantes = QStringLiteral("SELECT DOCUMENTO FROM TCEPI_PARTICIPANTES ORDER BY DOCUMENTO");
    // ALFA and GAMA are stored. BETA was replaced, so its proposal was deleted with the save.
    EXPECT_EQ(a.linhas(participantes),
              (QStringList{QStringLiteral("11.111.111/0001-11"), QStringLiteral("333.333.333-33")}));
    // BETA's proposal went with BETA.
    EXPECT_EQ(a.linhas(QStringLiteral("SELECT COUNT(*) FROM TCEPI_PROPOSTA")), QStringList{"0"});

    // A new row left without a supplier is refused, and nothing is written.
    QTest::keyClick(w.grade(), Qt::Key_Insert);
    a.caixas.clear();
    w.btnSalvarClick();
    ASSERT_FALSE(a.caixas.empty());
    EXPECT_TRUE(a.caixas[0].texto.contains(QStringLiteral("CPF/CNPJ"))) << a.caixas[0].texto.toStdString();
    // F8 on it and on ALFA; the save deletes ALFA only.
    w.grade()->setCurrentIndex(w.grade()->model()->index(m->rowCount() - 1, 0));
    QTest::keyClick(w.grade(), Qt::Key_F8);
    const int alfa = m->tabela().valor(0, QStringLiteral("NOME")).toString().startsWith(QStringLiteral("ALFA")) ? 0 : 1;
    w.grade()->setCurrentIndex(w.grade()->model()->index(alfa, 0));
    QTest::keyClick(w.grade(), Qt::Key_F8);
    a.caixas.clear();
    // Saving removes ALFA and leaves GAMA.
    w.btnSalvarClick();
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Operação Concluída Com Sucesso!"));
    EXPECT_EQ(a.linhas(participantes), QStringList{QStringLiteral("333.333.333-33")});
}

// Three participants and one stored proposal: three rows, two of them new and empty. Closing
// without saving leaves the proposals as they were; "1 - Vencedora" stores "1".
TEST(TFrmPropostas, UmaLinhaPorParticipanteESituacaoGravaOCodigo)
{
    Ambiente a;
    const QString propostas =
        QStringLiteral("SELECT DOCUMENTO, VALOR, SITUACAO FROM TCEPI_PROPOSTA ORDER BY DOCUMENTO");
    // Snapshot of the proposals, which only BETA has.
    const QStringList antes = a.linhas(propostas);
    ASSERT_EQ(antes.size(), 1);
    {
        TFrmPropostas w(a.dm, kConvite);
        w.show();
        ModeloTabela* m = w.cdsPropostas();
        // One row per participant. ALFA and GAMA have no stored proposal, so their rows are
        // pending inserts.
        ASSERT_EQ(m->rowCount(), 3);
        EXPECT_EQ(m->tabela().quantasPendentes(), 2);
        EXPECT_EQ(w.grade()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Situação"));
        int beta = -1;
        // Every row but BETA's has a null value.
        for (int i = 0; i < 3; ++i) {
            if (m->tabela().valor(i, QStringLiteral("DOCUMENTO")).toString() == QStringLiteral("22.222.222/0001-22"))
                beta = i;
            else
                EXPECT_TRUE(m->tabela().valor(i, QStringLiteral("VALOR")).isNull());
        }
        ASSERT_GE(beta, 0);
        // BETA's 790 shown as currency, and its stored "1" shown as "1 - Vencedora".
        EXPECT_EQ(w.grade()->model()->index(beta, 2).data().toString(), QStringLiteral("R$ 790,00"));
        EXPECT_EQ(w.grade()->model()->index(beta, 3).data().toString(), QStringLiteral("1 - Vencedora"));
        // No row is added by hand once the window is shown.
        EXPECT_FALSE(m->insere({{QStringLiteral("DOCUMENTO"), QStringLiteral("X")}}).isEmpty());
        EXPECT_EQ(m->rowCount(), 3);
        // The first column cannot be edited.
        EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    }
    // Closing without saving writes neither the two pending rows nor any change.
    EXPECT_EQ(a.linhas(propostas), antes);

    TFrmPropostas w(a.dm, kConvite);
    w.show();
    ModeloTabela* m = w.cdsPropostas();
    ASSERT_EQ(m->rowCount(), 3);
    // ALFA's position is taken from the first row's document and checked on the next line.
    const int alfa =
        m->tabela().valor(0, QStringLiteral("DOCUMENTO")).toString() == QStringLiteral("11.111.111/0001-11") ? 0 : 1;
    ASSERT_EQ(m->tabela().valor(alfa, QStringLiteral("DOCUMENTO")).toString(), QStringLiteral("11.111.111/0001-11"));
    // The outcome through the grid's pick list.
    QAbstractItemModel* vista = w.grade()->model();
    const QModelIndex situacao = vista->index(alfa, 3);
    // The grid's own delegate supplies the pick list and writes the choice, as a clerk's edit
    // would.
    QAbstractItemDelegate* delegado = w.grade()->itemDelegateForIndex(situacao);
    std::unique_ptr<QWidget> editor(delegado->createEditor(w.grade()->viewport(), {}, situacao));
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(combo, nullptr);
    // Three outcomes to choose from.
    EXPECT_EQ(combo->count(), 3);
    combo->setCurrentText(QStringLiteral("1 - Vencedora"));
    delegado->setModelData(combo, vista, situacao);
    // The value is accepted in the Brazilian "1.234,56" form.
    ASSERT_TRUE(vista->setData(vista->index(alfa, 2), QStringLiteral("1.234,56")));
    w.btnSalvarClick();
    EXPECT_EQ(a.ultimaCaixa(), QStringLiteral("Operação Concluída Com Sucesso!"));
    // ALFA stored as 1234.56 with the code "1", not the label. BETA is unchanged. GAMA's pending
    // row is written with nothing filled, hence the two nulls.
    EXPECT_EQ(a.linhas(propostas), (QStringList{QStringLiteral("11.111.111/0001-11|1234.56|1"),
                                                QStringLiteral("22.222.222/0001-22|790|1"),
                                                QStringLiteral("333.333.333-33|<nulo>|<nulo>")}));
    // The save leaves no pending change.
    EXPECT_EQ(m->tabela().quantasPendentes(), 0);
}

// The search's options: the filter group only for the names, first/previous/next/last and the
// record number in the status bar, Enter on the grid as OK.
TEST(TFrmPesqFornecedor, OpcoesNavegacaoERegistro)
{
    Ambiente a;
    TFrmPesqFornecedor w(a.dm);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pesquisa Fornecedor"));
    // The search opens on Codigo with "starts with", and the filter group is disabled because
    // filters serve only the name options.
    EXPECT_TRUE(w.opcao(OpcaoPesquisa::Codigo)->isChecked());
    EXPECT_TRUE(w.filtro(FiltroPesquisa::ComecaCom)->isChecked());
    EXPECT_FALSE(w.grupoFiltro()->isEnabled());
    EXPECT_EQ(w.quantos(), 0);
    // The group follows the option both ways.
    w.opcao(OpcaoPesquisa::NomeFantasia)->setChecked(true);
    EXPECT_TRUE(w.grupoFiltro()->isEnabled());
    w.opcao(OpcaoPesquisa::Codigo)->setChecked(true);
    EXPECT_FALSE(w.grupoFiltro()->isEnabled());

    // An empty code lists every supplier in name order.
    w.btnPesquisarClick();
    ASSERT_EQ(w.quantos(), 3);
    // The status bar counts from 1 and the focus goes to the grid.
    EXPECT_EQ(w.painelRegistro()->text(), QStringLiteral(" Registro 1 de 3"));
    EXPECT_EQ(w.focusWidget(), w.grade());
    w.ultimo();
    EXPECT_EQ(w.painelRegistro()->text(), QStringLiteral(" Registro 3 de 3"));
    EXPECT_EQ(w.nome(), QStringLiteral("GAMA_100% ME"));
    w.anterior();
    EXPECT_EQ(w.documento(), QStringLiteral("22.222.222/0001-22"));
    w.primeiro();
    // First, then next, gives record 2 of 3.
    w.proximo();
    EXPECT_EQ(w.painelRegistro()->text(), QStringLiteral(" Registro 2 de 3"));

    // "Contém" with the clerk's "%" and "_" as plain characters, typed in lower case.
    w.opcao(OpcaoPesquisa::RazaoSocial)->setChecked(true);
    // Clicking a filter moves the focus to the text.
    w.filtro(FiltroPesquisa::Contem)->click();
    EXPECT_EQ(w.focusWidget(), w.edPesquisa());
    // Lower case with "_" and "%" matches GAMA alone, and Return in the text runs the search.
    w.edPesquisa()->setText(QStringLiteral("a_100%"));
    QTest::keyClick(w.edPesquisa(), Qt::Key_Return);
    ASSERT_EQ(w.quantos(), 1);
    EXPECT_EQ(w.documento(), QStringLiteral("333.333.333-33"));
    // A text with quotes finds nothing, and the bar shows 0 of 0.
    w.edPesquisa()->setText(QStringLiteral("' OR '1'='1"));
    w.btnPesquisarClick();
    EXPECT_EQ(w.quantos(), 0);
    EXPECT_EQ(w.painelRegistro()->text(), QStringLiteral(" Registro 0 de 0"));
    w.edPesquisa()->setText(QStringLiteral("servicos"));
    w.btnPesquisarClick();
    ASSERT_EQ(w.quantos(), 1);
    // Return on the grid accepts the dialog with the single match.
    QTest::keyClick(w.grade(), Qt::Key_Return);
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    // No search above shows a message.
    EXPECT_TRUE(a.caixas.empty());
}

// A procurement with two participants and their proposals, typed through the windows, is in
// March's files 39, 40, 41 and 44 with the register selected, and the files pass the check.
TEST(TFrmLicitacao, DigitadaChegaAosArquivosDoMesDaHomologacao)
{
    Ambiente a;
    {
        TFrmLicitacao w(a.dm);
        w.show();
        w.btnIncluirClick();
        // Modality position 0, type position 1, entity 1, approved 21 March 2011 and two
        // proposals.
        preenche(w, QStringLiteral("00034/2011"), 0, 1, QStringLiteral("1"), QDate(2011, 3, 21),
                 QStringLiteral("4.321,09"), QStringLiteral("2"), QStringLiteral("AQUISICAO DE PNEUS"));
        w.btnSalvarClick();
        ASSERT_TRUE(a.caixas.empty()) << a.ultimaCaixa().toStdString();

        // The hook drives both windows in place and returns Rejected. Each window saves for
        // itself, so the form's result is not needed.
        w.abre = [&](QDialog* janela) {
            if (auto* p = dynamic_cast<TFrmParticipantes*>(janela)) {
                p->show();
                for (const char* nome : {"alfa", "beta"}) {
                    p->abre = escolheFornecedor(QString::fromLatin1(nome));
                    // The first F2 goes on the empty grid. Once ALFA is there, Insert opens a new
                    // row so BETA is added instead of replacing ALFA.
                    if (p->cdsParticipantes()->rowCount() > 0)
                        QTest::keyClick(p->grade(), Qt::Key_Insert);
                    QTest::keyClick(p->grade(), Qt::Key_F2);
                }
                p->btnSalvarClick();
            } else if (auto* q = dynamic_cast<TFrmPropostas*>(janela)) {
                q->show();
                ModeloTabela* m = q->cdsPropostas();
                // ALFA wins with code "1" and the same 4.321,09. BETA gets 4.500,00 with code "2".
                for (int i = 0; i < m->rowCount(); ++i) {
                    const bool alfa = m->tabela().valor(i, QStringLiteral("NOME")).toString().startsWith(QStringLiteral("ALFA"));
                    m->define(i, QStringLiteral("VALOR"), alfa ? QStringLiteral("4.321,09") : QStringLiteral("4.500,00"));
                    m->define(i, QStringLiteral("SITUACAO"), alfa ? QStringLiteral("1") : QStringLiteral("2"));
                }
                q->btnSalvarClick();
            }
            return int(QDialog::Rejected);
        };
        w.btnParticipantesClick();
        w.btnPropostasClick();
        // One confirmation from each window's save. The second, from the proposals, is checked.
        ASSERT_EQ(a.caixas.size(), 2u);
        EXPECT_EQ(a.caixas[1].texto, QStringLiteral("Operação Concluída Com Sucesso!"));
    }
    // The windows' connection is closed before the run, which works from the installation itself.
    a.dm.fechaConexao();
    // The output folder is removed when the test ends.
    QTemporaryDir saida;
    // March only, files 39 to 44. "LICITACAO" set to "1" selects the register.
    const teste::ExecucaoTeste marco = teste::executaGeracao(
        a.inst, {.mes = QStringLiteral("03"), .pasta = saida.path() + QStringLiteral("/"), .primeiro = 39,
                 .ultimo = 44,
                 .parametros = {{QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("3236")},
                                {QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("3236")},
                                {QStringLiteral("LICITACAO"), QStringLiteral("1")}}});
    // The run's messages are printed with any failing comparison below.
    std::string caixas;
    for (const Mensagem& m : marco.mensagens)
        caixas += m.texto.toStdString() + "\n";
    // A file's lines in byte order (the statements have no ORDER BY), each with its line end.
    auto le = [&](const char* arquivo) {
        QFile f(marco.caminho(QLatin1String(arquivo)));
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray("(sem arquivo)");
        // Split on '\n' only, so each line keeps its "\r". Empty pieces are dropped, and sorting
        // makes row order irrelevant.
        QList<QByteArray> linhas = f.readAll().split('\n');
        linhas.removeAll(QByteArray());
        std::sort(linhas.begin(), linhas.end());
        return linhas.join('\n') + '\n';
    };
    // The unit of the run's context ("000000": the layouts' UnidadeGestora) opens and closes
    // every line.
    const QByteArray ug("000000");
    // The number loses its slash ("00034/2011" becomes "000342011"), the date becomes "21032011",
    // the value is zero-padded to 16 characters with a comma, and the description is padded to
    // 120.
    EXPECT_EQ(le("Licitacao.txt"), ug + "000342011" + "0 " + "21032011" + "002" + "2" + "0000000004321,09"
                                       + QByteArray("AQUISICAO DE PNEUS").leftJustified(120, ' ') + ug + "\r\n")
        << caixas;
    // One line per participant: the key, then the document's digits without punctuation.
    EXPECT_EQ(le("Participantes.txt"), ug + "0003420110 11111111000111" + ug + "\r\n" + ug + "0003420110 22222222000122"
                                           + ug + "\r\n");
    const QByteArray zeros(29, '0');
    // Each proposal line ends with its value and the outcome code typed in the proposals window.
    EXPECT_EQ(le("Propostas.txt"), ug + "0003420110 11111111000111" + zeros + "0000000004321,09" + "1" + ug + "\r\n" + ug
                                       + "0003420110 22222222000122" + zeros + "0000000004500,00" + "2" + ug + "\r\n");
    // ALFA and BETA took part and appear. GAMA took no part and does not.
    const QByteArray fornecedores = le("Fornecedores.txt");
    EXPECT_TRUE(fornecedores.contains("11111111000111")) << fornecedores.toStdString();
    EXPECT_TRUE(fornecedores.contains("22222222000122")) << fornecedores.toStdString();
    EXPECT_FALSE(fornecedores.contains("33333333333")) << fornecedores.toStdString();

    // Only the definitions of the files generated, 39 to 44, are checked.
    std::vector<exporta::DefinicaoArquivo> tabela;
    for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos())
        if (d.numero >= 39 && d.numero <= 44)
            tabela.push_back(d);
    // "201001" is entity 1's seeded code, checked for March 2011.
    const exporta::ResultadoConferencia conf = exporta::confereArquivos(marco.pasta, QStringLiteral("201001"), 3, 2011, tabela);
    // On failure the first problem is printed with its file.
    EXPECT_TRUE(conf.ok()) << (conf.problemas.empty() ? std::string()
                                                      : (conf.problemas[0].arquivo + QLatin1Char(' ')
                                                         + conf.problemas[0].descricao).toStdString());
}

// Screen readers and tests find every control of the four windows by its label or role.
TEST(TFrmLicitacao, ControlesTemNomeAcessivel)
{
    Ambiente a;
    TFrmLicitacao licitacao(a.dm);
    TFrmParticipantes participantes(a.dm, kConvite);
    TFrmPropostas propostas(a.dm, kConvite);
    TFrmPesqFornecedor fornecedor(a.dm);
    // Each window is shown so visibility can be tested against it.
    for (QDialog* janela : std::initializer_list<QDialog*>{&licitacao, &participantes, &propostas, &fornecedor}) {
        janela->show();
        int vistos = 0;
        for (QWidget* c : janela->findChildren<QWidget*>()) {
            // Controls are buttons, combos, item views, memos and spin boxes such as the date
            // edit. Line edits count too, except the inner editors of combos and spin boxes.
            const bool controle = qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c)
                                  || qobject_cast<QAbstractItemView*>(c) || qobject_cast<QPlainTextEdit*>(c)
                                  || qobject_cast<QAbstractSpinBox*>(c)
                                  || (qobject_cast<QLineEdit*>(c) && !qobject_cast<QComboBox*>(c->parentWidget())
                                      && !qobject_cast<QAbstractSpinBox*>(c->parentWidget()));
            // Headers, controls hidden in their window and editors living in an item view's
            // viewport are skipped.
            if (!controle || qobject_cast<QHeaderView*>(c) || !c->isVisibleTo(janela) || c->parentWidget() == nullptr
                || qobject_cast<QAbstractItemView*>(c->parentWidget()->parentWidget()))
                continue;
            ++vistos;
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(c);
            // Failures name the window, the control and its class.
            EXPECT_TRUE(i && !i->text(QAccessible::Name).isEmpty())
                << janela->objectName().toStdString() << " " << c->objectName().toStdString() << " "
                << c->metaObject()->className();
        }
        // More than three controls per window, so a walk that found nothing cannot pass.
        EXPECT_GT(vistos, 3) << janela->objectName().toStdString();
    }
}

// Hostile input typed into every text input and grid cell of every window, from one table of
// values (support/ValoresHostis): each is stored and read back as plain text (with "?" for what
// Windows-1252 cannot hold), searched as plain text, or refused in words; never a changed
// statement, never the engine's own error in a box, never a crash, never a path that leaves the
// folder the clerk gave nor a value that becomes an option.

#include "core/Configuracao.h"
#include "core/Ini.h"
#include "core/Tdm.h"
#include "export/Geracao.h"
#include "export/TabelaArquivos.h"
#include "reports/Anexos.h"
#include "support/AmbienteJanelas.h"
#include "support/BaseTeste.h"
#include "support/ValoresHostis.h"
#include "ui/geracao/UGeraArquivoTXT.h"
#include "ui/principal/CaminhoNotas.h"
#include "ui/principal/Seletor.h"
#include "ui/procurement/PesqFornecedor.h"
#include "ui/procurement/UTCEIPropostas.h"
#include "ui/procurement/UTCELicitacao.h"
#include "ui/procurement/UTCEParticipantes.h"
#include "ui/relations/AcertaContas.h"
#include "ui/relations/LocalizaEmpresa.h"
#include "ui/relations/UAcerto.h"
#include "ui/relations/UEnte.h"
#include "ui/relations/ULista.h"
#include "ui/relations/UM9.h"
#include "ui/relations/URelacionarFonte.h"
#include "ui/relations/USagreEntidade.h"
#include "ui/relations/USagresUnidade.h"
#include "ui/reports/UAnexosTCE.h"

#include <QAbstractItemDelegate>
#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

using namespace virer;
using namespace virer::ui;
using relacoes::GrupoAcerto;
using relacoes::ModoRelacionamento;
using teste::comoGravado;
using teste::InstalacaoTeste;
using teste::textoDoMotor;
using teste::valoresHostis;

namespace {

// Rows for every window: entities, units, accounts, fichas, sources, suppliers and a
// procurement; some names hold the characters a search must take literally.
const char* kDados = R"SQL(
INSERT INTO CADCLI (MEXER, CLNT1, CGC) VALUES ('2011', 'PREFEITURA', '08.778.326/0001-56');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', 201001);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA 100% LEGAL', 201002);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (3, 'FUNDO_SAUDE D''ÁVILA', 201003);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES ('10', '01', '01', '10101', 'GABINETE', 1001);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES ('10', '02', '01', '10201', 'FINANÇAS', 1002);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES ('99', '01', '01', '99101', 'EXTRA', 9901);
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO) VALUES (1, 1, 'N', '10101');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO) VALUES (2, 1, 'N', '10201');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO, EXP_TCE) VALUES (20, 1, 'S', '99101', '211201', 'S');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO, EXP_TCE) VALUES (22, 2, 'S', '99101', '323602', 'S');
INSERT INTO DESCON (CONTA, BANCO, AGENCIA, BALCO, RECUR, EMPRESA) VALUES ('1001', '001', '1234', '311201', 'MOVIMENTO', 1);
INSERT INTO DESCON (CONTA, BANCO, AGENCIA, BALCO, RECUR, EMPRESA) VALUES ('2001', '104', '0045', '311201', 'CAMARA', 2);
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO, D_C) VALUES (1, '311101', 'CAIXA', 'D');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO, D_C) VALUES (1, '311201', 'BANCOS', 'D');
INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO, D_C) VALUES (1, '411101', 'IPTU 50%', 'C');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0012', 'EDUCAÇÃO 50%');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0120', 'SAÚDE_BÁSICA');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0300', 'OBRAS');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2001', 'MANUTENÇÃO');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.1.1.2.02.00', 'IPTU');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('2.1.8.8.01', 'INSS RETIDO');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, EXP_TCE) VALUES (1, 1, 'N', '1.1.1.2.02.00', '411101', 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, EXP_TCE) VALUES (10, 1, 'S', '2.1.8.8.01', '211101', 'S');
INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('001', 'PRÓPRIOS');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('001', '001', 'ORDINÁRIOS', '00');
UPDATE RECDIS SET VINGRUPO = '001', VINCODIGO = '001' WHERE FICHA = 1;
INSERT INTO DESFOR (CODIF, NOME, NOM_FANT, INSMF, CEPCI) VALUES (1, 'ALFA COMERCIO LTDA', 'LOJA ALFA', '11.111.111/0001-11', 'PATOS');
INSERT INTO DESFOR (CODIF, NOME, NOM_FANT, INSMF, CEPCI) VALUES (2, 'GAMA_100% ME', 'GAMA', '333.333.333-33', 'POMBAL');
INSERT INTO DESFOR (CODIF, NOME, NOM_FANT, INSMF, CEPCI) VALUES (3, 'D''ÁVILA "FILHOS" C:\TEMP\', 'DAVILA', '44.444.444/0001-44', 'SOUSA');
INSERT INTO TCEPI_LICIT (EMPRESA, NUMERO, MODALIDADE, TIPO, DATAHOMO, VALOR, PROPOSTA, DESCRICAO)
  VALUES (1, '00001/2011', '3 - Convite', '2 - Compras e Serviços', '2011-02-10', 800, 2, 'PAPEL');
INSERT INTO TCEPI_PARTICIPANTES VALUES (1, '00001/2011', '3 - Convite', '11.111.111/0001-11', 'ALFA COMERCIO LTDA');
INSERT INTO TCEPI_PARTICIPANTES VALUES (1, '00001/2011', '3 - Convite', '333.333.333-33', 'GAMA_100% ME');
INSERT INTO TCEPI_PROPOSTA VALUES (1, '00001/2011', '3 - Convite', '11.111.111/0001-11', 790, '1');
)SQL";

const licitacao::ChaveLicitacao kConvite{QStringLiteral("00001/2011"), 1, QStringLiteral("3 - Convite")};

struct Ambiente : teste::AmbienteJanelas {
    Ambiente() : AmbienteJanelas(QString::fromUtf8(kDados), Resposta::Sim) {}

    // Runs a one-value query and reads it as a number; a query with no value gives -1, so a
    // missing row never passes for a count of zero.
    int conta(const QString& sql) const { return valor(sql).value_or(QStringLiteral("-1")).toInt(); }

    // The boxes shown since `desde`, each checked: words of the program, never the engine's.
    ::testing::AssertionResult caixasLimpas(size_t desde) const
    {
        // `caixas` grows across a whole test, so each case checks only the boxes from its own
        // `desde` on; the first bad box ends the check.
        for (size_t i = desde; i < caixas.size(); ++i) {
            // A box whose text is empty or only spaces tells the clerk nothing, so it fails like a
            // raw engine message.
            if (caixas[i].texto.trimmed().isEmpty())
                return ::testing::AssertionFailure() << "caixa vazia (" << caixas[i].titulo.toStdString() << ")";
            if (textoDoMotor(caixas[i].texto))
                return ::testing::AssertionFailure() << "erro do banco mostrado cru: " << caixas[i].texto.left(300).toStdString();
        }
        return ::testing::AssertionSuccess();
    }
};

// A case's name for a failure: the window, the input, the value.
std::string caso(const char* janela, const QString& entrada, const teste::ValorHostil& v)
{
    // For example "TFrmEnte / ENTE_TRANS / " followed by the value's own name, so a failure points
    // at one window, one input and one value.
    return std::string(janela) + " / " + entrada.toStdString() + " / " + v.nome;
}

// What the clerk does in a text box: types (or pastes) the value and leaves the box.
void digita(QLineEdit* campo, const QString& texto)
{
    // Focus and select-all first, so the typed keys replace what the box held instead of being
    // added to it.
    campo->setFocus();
    campo->selectAll();
    // Only short text of printable ASCII (0x20 to 0x7E) is typed key by key. A tab, an accented
    // letter or a value of 80 characters or more goes in as a paste.
    const bool simples = texto.size() < 80 && std::all_of(texto.begin(), texto.end(), [](QChar c) {
                             return c.unicode() >= 0x20 && c.unicode() < 0x7F;
                         });
    // A box with an input mask is always filled by setText, even when the text is simple.
    if (simples && campo->inputMask().isEmpty()) {
        campo->clear();
        QTest::keyClicks(campo, texto);
    } else {
        campo->setText(texto);  // a paste: what no key can type
    }
    // Neither setText nor keyClicks without Enter emits editingFinished, so it is emitted by hand
    // to run whatever the window does when the clerk leaves the box.
    emit campo->editingFinished();
}

// The view's index of a cell of the model under it (a grid may show it through proxies).
QModelIndex naVista(const QTableView* vista, const QModelIndex& celula)
{
    // Walks from the view's model down through source models until it reaches the cell's model,
    // keeping the proxies in order from the outermost to the innermost.
    std::vector<const QAbstractProxyModel*> cadeia;
    for (const QAbstractItemModel* m = vista->model(); m && m != celula.model();) {
        const auto* p = qobject_cast<const QAbstractProxyModel*>(m);
        // A model that is neither a proxy nor the cell's model cannot lead to the cell, so an
        // invalid index is returned and the caller reports it.
        if (!p)
            return {};
        cadeia.push_back(p);
        m = p->sourceModel();
    }
    // Mapping starts at the innermost proxy. With view → sort proxy → filter proxy → model, the
    // chain is [sort, filter], and the index goes through filter first and then sort.
    QModelIndex i = celula;
    for (auto it = cadeia.rbegin(); it != cadeia.rend(); ++it)
        i = (*it)->mapFromSource(i);
    return i;
}

// The characters of `texto` a key can type, at most 40 of them.
QString teclasImprimiveis(const QString& texto)
{
    // Keeps only printable ASCII and drops the rest, up to 40 characters. For example
    // "12/03\t2011é" gives "12/032011", because the tab and the "é" are dropped.
    QString teclas;
    for (QChar c : texto)
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && teclas.size() < 40)
            teclas += c;
    return teclas;
}

// Types `texto` into a grid cell through the view's own editor and commits it, as Enter does;
// `lista` gets the items of an editor that is a closed list.
void digitaNaCelula(QTableView* vista, const QModelIndex& celulaDoModelo, const QString& texto,
                    QStringList* lista = nullptr)
{
    // The cell arrives as an index of the bottom model and must become an index of the view before
    // the view can open its editor.
    const QModelIndex celula = naVista(vista, celulaDoModelo);
    // An ASSERT inside a void helper returns only from the helper. The caller goes on and sees the
    // cell unchanged.
    ASSERT_TRUE(celula.isValid()) << "célula fora da grade";
    vista->setFocus();
    vista->setCurrentIndex(celula);
    vista->edit(celula);
    // A guarded pointer, because typing or committing can destroy the editor. It reads null
    // afterwards and is checked before each later use.
    QPointer<QWidget> editor = vista->indexWidget(celula);
    ASSERT_TRUE(editor) << "a célula não abriu editor";
    if (auto* linha = qobject_cast<QLineEdit*>(editor.data())) {
        // A line editor gets the whole value at once, control characters and all, as a paste
        // would.
        linha->setText(texto);
    } else if (auto* data = qobject_cast<QDateEdit*>(editor.data())) {
        // A date box takes keys, not text: the printable ones are typed.
        QTest::keyClicks(data, teclasImprimiveis(texto));
    } else if (auto* combo = qobject_cast<QComboBox*>(editor.data())) {
        // An editable list takes free text in its line edit, like a text cell.
        if (combo->isEditable()) {
            combo->lineEdit()->setText(texto);
        } else {
            // A closed list: the keys look for an item, nothing else gets in.
            QStringList itens;
            // The items are recorded before typing, so the caller can check that whatever ends up
            // in the cell is one of them.
            for (int i = 0; i < combo->count(); ++i)
                itens << combo->itemText(i);
            if (lista)
                *lista = itens;
            // In a closed list the keys only move the selection to a matching item.
            QTest::keyClicks(combo, teclasImprimiveis(texto));
        }
    } else {
        // Any other editor type fails the case and returns from the helper without committing.
        FAIL() << "editor inesperado: " << editor->metaObject()->className();
    }
    // Committing needs the editor alive, since typing may have closed it.
    ASSERT_TRUE(editor);
    QAbstractItemDelegate* delegado = vista->itemDelegateForIndex(celula);
    // The delegate's commitData signal makes the view write the editor's data into the model, as
    // Enter does. The signal is emitted directly so the commit happens at once.
    emit delegado->commitData(editor);
    // The editor is closed only if the commit left it alive. NoHint keeps the current cell where
    // it is.
    if (editor)
        emit delegado->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// One grid of a window opened afresh: the window, its view, its model and its "Salvar".
struct Grade {
    // The window owns everything. `vista` and `modelo` are borrowed pointers into it and are valid
    // only while `janela` lives, and `salva` presses the window's save button.
    std::unique_ptr<QWidget> janela;
    QTableView* vista = nullptr;
    ModeloTabela* modelo = nullptr;
    std::function<void()> salva;
};
using AbreGrade = std::function<Grade()>;

// Every editable cell of the grid's first row, every hostile value, each in a window opened
// afresh: refused in words (the cell as it was), or written and read back on another
// attachment as plain text; the row is then put back as it was for the next case.
int varreGrade(Ambiente& a, const char* nomeJanela, const AbreGrade& abre)
{
    // This first block opens the window once, only to list the editable columns of row 0. The
    // window is destroyed at the end of the block, before any case runs.
    int tentativas = 0;
    std::vector<int> colunas;
    {
        Grade g = abre();
        g.janela->show();
        EXPECT_GT(g.modelo->rowCount(), 0) << nomeJanela;
        // An empty grid stops the sweep with zero attempts, after the expectation above has
        // recorded the failure.
        if (g.modelo->rowCount() == 0)
            return 0;
        for (int coluna = 0; coluna < g.modelo->columnCount(); ++coluna)
            if (g.modelo->flags(g.modelo->index(0, coluna)) & Qt::ItemIsEditable)
                colunas.push_back(coluna);
    }
    EXPECT_FALSE(colunas.empty()) << nomeJanela;
    // Each column and each value gets a freshly opened window, so a refused or still-pending edit
    // never carries over into the next case.
    for (const int coluna : colunas) {
        for (const teste::ValorHostil& v : valoresHostis()) {
            Grade g = abre();
            g.janela->show();
            ModeloTabela* m = g.modelo;
            const TabelaEditavel& t = m->tabela();
            EXPECT_GT(m->rowCount(), 0) << nomeJanela;
            // If a later opening shows no rows, the attempts made so far are returned.
            if (m->rowCount() == 0)
                return tentativas;
            // The view column is turned into the field index of the editable table, and every
            // later read and the key search use that index.
            const int campo = m->campoDaColuna(coluna);
            const CampoTabela& c = t.campo(campo);
            const std::string nome = caso(nomeJanela, c.nome, v);
            ++tentativas;
            // The value before typing serves two purposes: it is the yardstick for a refusal and
            // the value written back after the case.
            const QVariant antes = t.valor(0, campo);
            const size_t caixasAntes = a.caixas.size();
            // Stays empty unless the cell's editor was a closed list.
            QStringList itens;
            digitaNaCelula(g.vista, m->index(0, coluna), v.texto, &itens);
            const QVariant depois = t.valor(0, campo);
            EXPECT_TRUE(a.caixasLimpas(caixasAntes)) << nome;
            // After a choice from a closed list, the cell must be unchanged or a non-empty prefix
            // of an item. For example, an item "3 - Convite" lets the cell hold "3".
            if (!itens.isEmpty()) {
                // Chosen from a closed list: the cell holds one of its items (or its code).
                const QString d = depois.toString();
                EXPECT_TRUE(depois == antes || std::any_of(itens.begin(), itens.end(), [&](const QString& i) {
                                return !d.isEmpty() && i.startsWith(d);
                            }))
                    << nome << ": " << d.toStdString();
                continue;
            }
            // A number or date cell must stay unchanged or hold a QDate. If it stayed unchanged
            // although the typed text, trimmed, differs from the old value's text, a box is
            // required. Typing "10 " over 10 needs no box.
            if (c.tipo != TipoCampo::Texto) {
                // A number or a date: the text never gets in; a date box gives a date.
                EXPECT_TRUE(depois == antes || depois.typeId() == QMetaType::QDate) << nome;
                if (depois == antes && v.texto.trimmed() != textoDoValor(antes)) {
                    EXPECT_GT(a.caixas.size(), caixasAntes) << nome << ": recusado sem aviso";
                }
                continue;
            }
            // In a text cell, anything other than the exact typed text counts as a refusal. The
            // old value must then still be there, and a box must explain.
            if (depois.toString() != v.texto) {
                EXPECT_EQ(depois, antes) << nome;
                EXPECT_GT(a.caixas.size(), caixasAntes) << nome << ": recusado sem aviso";
                continue;
            }
            // Taken: the window saves it, and the row holds exactly the text (or "?").
            std::vector<QVariant> chave;
            QStringList condicao;
            // Builds the row's key from every key field of row 0, for example "EMPRESA = ? AND
            // BALCO = ?" with the values in the same order. It is read before saving, so the row
            // can be found afterwards.
            for (int k = 0; k < t.quantosCampos(); ++k) {
                if (t.campo(k).chave) {
                    condicao << t.campo(k).nome + QStringLiteral(" = ?");
                    chave.push_back(t.valor(0, k));
                }
            }
            const size_t antesDeSalvar = a.caixas.size();
            g.salva();
            EXPECT_TRUE(a.caixasLimpas(antesDeSalvar)) << nome;
            // Edits still pending after the save mean nothing was written. The case ends once a
            // box has said why.
            if (m->tabela().quantasPendentes() > 0) {
                // Not written: the clerk was told why and the edit waits.
                EXPECT_GT(a.caixas.size(), antesDeSalvar) << nome;
                continue;
            }
            const QString onde = condicao.join(QStringLiteral(" AND "));
            // Reads the column through the environment's own query, with the key values bound in
            // the order of the condition.
            const std::optional<QString> gravado =
                a.valor(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(c.nome, t.tabela(), onde), chave);
            EXPECT_TRUE(gravado) << nome << ": linha não encontrada";
            if (!gravado)
                continue;
            QString lido = *gravado;
            // CHAR columns come back padded with spaces. Trailing spaces are cut only when the
            // stored form of the value does not itself end in a space: "AB" read as "AB        "
            // becomes "AB".
            while (lido.endsWith(QLatin1Char(' ')) && !comoGravado(v.texto).endsWith(QLatin1Char(' ')))
                lido.chop(1);  // CHAR columns
            // The comparison is against the stored form of the value, not the raw typed text.
            EXPECT_EQ(lido, comoGravado(v.texto)) << nome;
            // The row as it was, for the next case.
            std::vector<QVariant> volta{antes};
            volta.insert(volta.end(), chave.begin(), chave.end());
            // A separate session puts the old value back and commits it, so the next case opens a
            // window on the original row. Exactly one row must change.
            db::Sessao s(a.inst.opcoes());
            EXPECT_EQ(s.executa(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(t.tabela(), c.nome, onde), volta), 1)
                << nome;
            s.commit();
        }
    }
    return tentativas;
}

}  // namespace

// ---- grids -----------------------------------------------------------------------------------

template <class Janela, class... Args>
std::unique_ptr<Janela> cria(Args&&... args)
{
    // Forwards the arguments to make_unique, so each window can be handed to a Grade as a
    // unique_ptr.
    return std::make_unique<Janela>(std::forward<Args>(args)...);
}

TEST(Hostil, GradesDasJanelasDeRelacionamento)
{
    Ambiente a;
    int tentativas = 0;
    tentativas += varreGrade(a, "TFSagreEntidade", [&] {
        // The raw pointer is taken before `w` moves into the Grade. The save lambda uses it, and
        // it stays valid while the Grade's window lives.
        auto w = cria<TFSagreEntidade>(a.dm);
        auto* p = w.get();
        return Grade{std::move(w), p->DBGrid1(), p->cdsEntidade(), [p] { p->btnOKClick(); }};
    });
    tentativas += varreGrade(a, "TFSagresUnidade", [&] {
        auto w = cria<TFSagresUnidade>(a.dm);
        auto* p = w.get();
        return Grade{std::move(w), p->DBGrid1(), p->cdsUnidade(), [p] { p->btnOKClick(); }};
    });
    tentativas += varreGrade(a, "TfrmContaCorrentePI", [&] {
        auto w = cria<TfrmContaCorrentePI>(a.dm);
        auto* p = w.get();
        return Grade{std::move(w), p->grade(), p->cdsConta(), [p] { p->btnOKClick(); }};
    });
    tentativas += varreGrade(a, "TfrmContaContabilPI", [&] {
        auto w = cria<TfrmContaContabilPI>(a.dm);
        auto* p = w.get();
        return Grade{std::move(w), p->grade(), p->cdsConta(), [p] { p->btnOKClick(); }};
    });
    tentativas += varreGrade(a, "TFrmRelacionarFonte", [&] {
        auto w = cria<TFrmRelacionarFonte>(a.dm);
        auto* p = w.get();
        return Grade{std::move(w), p->DBGrid1(), p->cdsFonte(), [p] { p->btnOKClick(); }};
    });
    // TFM9 is swept once for each of three modes, each as a full sweep, and all their attempts add
    // up.
    for (const ModoRelacionamento modo : {ModoRelacionamento::ReceitaExtra09, ModoRelacionamento::DespesaExtra10,
                                          ModoRelacionamento::ReceitaOrcamentaria11}) {
        tentativas += varreGrade(a, "TFM9", [&] {
            auto w = cria<TFM9>(a.dm, modo);
            auto* p = w.get();
            // Any dialog the window opens through `abre` gets Rejected back at once, so a case
            // never waits on it.
            p->abre = [](QDialog*) { return int(QDialog::Rejected); };
            return Grade{std::move(w), p->grade(), p->fichas(), [p] { p->btnOKClick(); }};
        });
    }
    // Zero attempts would mean no grid was swept at all.
    EXPECT_GT(tentativas, 0);
    std::cout << "[ hostis ] grades de relacionamento: " << tentativas << " valores digitados\n";
}

TEST(Hostil, GradesDaLicitacao)
{
    Ambiente a;
    int tentativas = 0;
    tentativas += varreGrade(a, "TFrmParticipantes", [&] {
        // Both procurement grids open on kConvite, the procurement seeded in kDados, so they have
        // rows. The supplier search hook answers Rejected.
        auto w = cria<TFrmParticipantes>(a.dm, kConvite);
        auto* p = w.get();
        p->abre = [](TFrmPesqFornecedor*) { return int(QDialog::Rejected); };
        return Grade{std::move(w), p->grade(), p->cdsParticipantes(), [p] { p->btnSalvarClick(); }};
    });
    tentativas += varreGrade(a, "TFrmPropostas", [&] {
        auto w = cria<TFrmPropostas>(a.dm, kConvite);
        auto* p = w.get();
        return Grade{std::move(w), p->grade(), p->cdsPropostas(), [p] { p->btnSalvarClick(); }};
    });
    {
        // The register's list is for reading: no cell of it takes text.
        TFrmLicitacao w(a.dm);
        // The list fills only after an entity is chosen and its change handler runs. Asserting
        // rows first makes sure the trigger check is made on a filled grid.
        w.show();
        w.cbEntidade()->setCurrentIndex(0);
        w.cbEntidadeChange();
        ASSERT_GT(w.cdsLista()->rowCount(), 0);
        // NoEditTriggers means no click or key opens an editor, so no hostile text can reach a
        // cell.
        EXPECT_EQ(w.dbgLicitacao()->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
    EXPECT_GT(tentativas, 0);
    std::cout << "[ hostis ] grades da licitação: " << tentativas << " valores digitados\n";
}

// ---- forms -----------------------------------------------------------------------------------

// The procurement register's form: each input takes a hostile value while the others hold a
// valid procurement; "Salvar" refuses it in words or the row holds it as plain text.
TEST(Hostil, FormularioDaLicitacao)
{
    Ambiente a;
    TFrmLicitacao w(a.dm);
    // A dialog opened through the window's hook answers Rejected, so saving never stops on one.
    w.abre = [](QDialog*) { return int(QDialog::Rejected); };
    w.show();
    // One input of the form. `digita` puts the value in, `mostrado` reads the control back, and
    // `coluna` names the TCEPI_LICIT column where a text input is stored.
    struct Entrada {
        const char* nome;
        std::function<void(const QString&)> digita;
        std::function<QString()> mostrado;  // what the control shows once typed into
        const char* coluna;                 // where a taken text is stored; null: never a text column
    };
    // Pre-incremented for each case, so the first case uses "100000001". Each insert then has its
    // own NUMERO, and the row can be found by the number shown.
    int numero = 100000000;
    QString prefixo;  // nine digits of the number, another for each case
    const std::vector<Entrada> entradas = {
        {"edNumero", [&](const QString& t) { digita(w.edNumero(), prefixo + t); }, [&] { return w.edNumero()->text(); },
         "NUMERO"},
        {"cbModalidade", [&](const QString& t) { digita(w.cbModalidade()->lineEdit(), t); },
         [&] { return w.cbModalidade()->currentText(); }, "MODALIDADE"},
        {"cbTipo", [&](const QString& t) { digita(w.cbTipo()->lineEdit(), t); }, [&] { return w.cbTipo()->currentText(); },
         "TIPO"},
        {"edEmpresa", [&](const QString& t) { digita(w.edEmpresa(), t); }, [&] { return w.edEmpresa()->text(); }, nullptr},
        {"edValor", [&](const QString& t) { digita(w.edValor(), t); }, [&] { return w.edValor()->text(); }, nullptr},
        {"edProposta", [&](const QString& t) { digita(w.edProposta(), t); }, [&] { return w.edProposta()->text(); },
         nullptr},
        {"mmDescricao",
         [&](const QString& t) {
             // The memo has no editingFinished, so it gets focus and its text set directly.
             w.mmDescricao()->setFocus();
             w.mmDescricao()->setPlainText(t);
         },
         [&] { return w.mmDescricao()->toPlainText(); }, "DESCRICAO"},
        {"edData",
         [&](const QString& t) {
             // The date box's inner line edit is used only to select everything, so the printable
             // keys replace the whole date.
             QLineEdit* linha = w.edData()->findChild<QLineEdit*>();
             ASSERT_TRUE(linha);
             QString teclas;
             for (QChar c : t)
                 if (c.unicode() >= 0x20 && c.unicode() < 0x7F && teclas.size() < 40)
                     teclas += c;
             linha->selectAll();
             QTest::keyClicks(w.edData(), teclas);
         },
         [&] { return w.edData()->text(); }, nullptr},
    };
    int tentativas = 0;
    for (const Entrada& e : entradas) {
        for (const teste::ValorHostil& v : valoresHostis()) {
            const std::string nome = caso("TFrmLicitacao", QString::fromLatin1(e.nome), v);
            ++tentativas;
            // Counting the rows before and after the save tells an insert from a refusal.
            const int antes = a.conta(QStringLiteral("SELECT COUNT(*) FROM TCEPI_LICIT"));
            // Each case starts a new record. Without editing mode the form's inputs would not be
            // saved.
            w.btnIncluirClick();
            ASSERT_TRUE(w.emEdicao()) << nome;
            prefixo = QString::number(++numero);
            // Every input first gets a valid value; then exactly one is overwritten by the hostile
            // value.
            w.edNumero()->setText(prefixo);
            w.cbModalidade()->setCurrentIndex(2);
            w.cbTipo()->setCurrentIndex(1);
            w.edEmpresa()->setText(QStringLiteral("1"));
            w.edData()->setDate(QDate(2011, 3, 1));
            w.edValor()->setText(QStringLiteral("10,00"));
            w.edProposta()->setText(QStringLiteral("1"));
            w.mmDescricao()->setPlainText(QStringLiteral("OBJETO"));
            e.digita(v.texto);
            // Both are read before saving, since a save may clear or reload the form.
            const QString mostrado = e.mostrado();
            const QString numeroMostrado = w.edNumero()->text();
            const size_t caixasAntes = a.caixas.size();
            w.btnSalvarClick();
            EXPECT_TRUE(a.caixasLimpas(caixasAntes)) << nome;
            const int depois = a.conta(QStringLiteral("SELECT COUNT(*) FROM TCEPI_LICIT"));
            // No new row: a box must have said why, and Cancelar leaves editing so the next
            // Incluir starts clean.
            if (depois == antes) {
                EXPECT_GT(a.caixas.size(), caixasAntes) << nome << ": não gravou e não disse por quê";
                w.btnCancelarClick();
                continue;
            }
            // Exactly one row, so a value that duplicated or split the insert would fail here.
            ASSERT_EQ(depois, antes + 1) << nome;
            // Inputs with no column only had to be accepted as a number or a date. Nothing is read
            // back for them.
            if (!e.coluna)
                continue;  // a number or a date that was taken as one
            // A text box with a mask keeps the characters the mask takes, and the clerk sees them;
            // any other box stores what was typed.
            // any other box stores what was typed (the memo keeps a line break as its own "\n").
            if (QString::fromLatin1(e.nome) == QLatin1String("mmDescricao")) {
                // A memo line break comes back as "\n". "A\r\nB" typed is expected to show as
                // "A\nB".
                EXPECT_EQ(mostrado, QString(v.texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))) << nome;
            } else if (QString::fromLatin1(e.nome) != QLatin1String("edNumero")) {
                EXPECT_EQ(mostrado, v.texto) << nome;
            }
            // The row is found by the number as shown, in its stored form. Both sides are trimmed
            // because of CHAR padding.
            const std::optional<QString> lido = a.valor(
                QStringLiteral("SELECT %1 FROM TCEPI_LICIT WHERE NUMERO = ?").arg(QString::fromLatin1(e.coluna)),
                {comoGravado(numeroMostrado)});
            ASSERT_TRUE(lido) << nome;
            EXPECT_EQ(lido->trimmed(), comoGravado(mostrado).trimmed()) << nome;
        }
    }
    std::cout << "[ hostis ] formulário da licitação: " << tentativas << " valores digitados\n";
}

// Parameter forms: the value goes to the parameter file as typed (or "?"), or is refused in
// words; a line break never splits it into a key of its own.
TEST(Hostil, ParametrosGravamTextoSimplesOuRecusam)
{
    Ambiente a;
    struct Entrada {
        const char* janela;
        const char* chave;
        std::function<QLineEdit*()> campo;
        std::function<void()> salva;
    };
    // Both windows are opened once and reused; each case retypes the field before saving.
    TFrmEnte ente;
    ente.show();
    TfrmCaminhoNotas notas;
    notas.show();
    const std::vector<Entrada> entradas = {
        {"TFrmEnte", "ENTE_TRANS", [&] { return ente.edEnte(); }, [&] { ente.btnOKClick(); }},
        {"TFrmEnte", "CAM_REC_EXTRA", [&] { return ente.edReceita(); }, [&] { ente.btnOKClick(); }},
        {"TFrmEnte", "CAM_DEP_EXTRA", [&] { return ente.edDespesa(); }, [&] { ente.btnOKClick(); }},
        {"TfrmCaminhoNotas", "BLOCO_NOTAS", [&] { return notas.edCaminho(); }, [&] { notas.btnSalvarClick(); }},
    };
    int tentativas = 0;
    for (const Entrada& e : entradas) {
        for (const teste::ValorHostil& v : valoresHostis()) {
            const std::string nome = caso(e.janela, QString::fromLatin1(e.chave), v);
            ++tentativas;
            // The key is reset to "ANTES" before each case, so a refusal shows as the old value
            // still in place.
            gravaParametro(QString::fromLatin1(e.chave), QStringLiteral("ANTES"));
            // The section list is taken before saving, to see whether the value added a section
            // header to the file.
            const QStringList secoesAntes = ArquivoIni(caminhoParametros()).secoes();
            digita(e.campo(), v.texto);
            const size_t caixasAntes = a.caixas.size();
            e.salva();
            EXPECT_TRUE(a.caixasLimpas(caixasAntes)) << nome;
            // Every save must show a box, whether for success or for refusal.
            ASSERT_GT(a.caixas.size(), caixasAntes) << nome;
            const QString lido = leParametro(QString::fromLatin1(e.chave));
            // The last box's icon decides the outcome: anything other than Informacao counts as a
            // refusal, and the file must still hold "ANTES".
            const bool recusado = a.caixas.back().icone != Icone::Informacao;
            if (recusado) {
                EXPECT_EQ(lido, QStringLiteral("ANTES")) << nome;
            } else {
                EXPECT_EQ(lido, comoGravado(v.texto)) << nome;
            }
            // The same sections afterwards means no line of the value was read back as a header of
            // its own.
            EXPECT_EQ(ArquivoIni(caminhoParametros()).secoes(), secoesAntes) << nome;
        }
    }
    std::cout << "[ hostis ] parâmetros: " << tentativas << " valores digitados\n";
}

// ---- searches --------------------------------------------------------------------------------

namespace {

// The rows a picker shows, each as its code and its descriptions joined.
QStringList linhasVistas(const Seletor* s, int colunaCodigo, bool codigo)
{
    // In code mode only the code column is taken. Otherwise the other columns are joined with "|":
    // a row ("0012", "EDUCAÇÃO 50%") gives "0012" or "EDUCAÇÃO 50%".
    QStringList r;
    const QAbstractItemModel* m = s->vista()->model();
    for (int i = 0; i < m->rowCount(); ++i) {
        if (codigo) {
            r << m->index(i, colunaCodigo).data().toString();
            continue;
        }
        QStringList partes;
        for (int c = 0; c < m->columnCount(); ++c)
            if (c != colunaCodigo)
                partes << m->index(i, c).data().toString();
        r << partes.join(QLatin1Char('|'));
    }
    return r;
}

// A picker filtered by each hostile value, in the code box and in the description box: only
// rows holding the text as typed, never more (a wildcard is a character like any other).
int varreSeletor(Ambiente& a, const char* janela, Seletor* s)
{
    int tentativas = 0;
    // The unfiltered count, which every case must see again once both boxes are cleared.
    const int total = s->vista()->model()->rowCount();
    EXPECT_GT(total, 0) << janela;
    for (QLineEdit* campo : {s->edCodigo(), s->edPesquisa()}) {
        const bool codigo = campo == s->edCodigo();
        for (const teste::ValorHostil& v : valoresHostis()) {
            const std::string nome = caso(janela, campo->objectName(), v);
            ++tentativas;
            const size_t caixasAntes = a.caixas.size();
            s->edCodigo()->clear();
            s->edPesquisa()->clear();
            // Clearing both boxes must bring every row back, so one case's filter cannot carry
            // over into the next.
            EXPECT_EQ(s->vista()->model()->rowCount(), total) << nome;
            digita(campo, v.texto);
            EXPECT_TRUE(a.caixasLimpas(caixasAntes)) << nome;
            // Each visible row must contain what the box now holds, which is not always the value
            // typed, ignoring case. A filter that shows no rows passes this check.
            for (const QString& linha : linhasVistas(s, 0, codigo))
                EXPECT_TRUE(linha.contains(campo->text(), Qt::CaseInsensitive)) << nome << ": " << linha.toStdString();
        }
        // The box is cleared after its sweep, so the other box starts from an unfiltered list.
        campo->clear();
    }
    // The literal wildcard finds the rows holding it, and only them.
    s->edPesquisa()->setText(QStringLiteral("%"));
    const int comPorcento = s->vista()->model()->rowCount();
    s->edPesquisa()->clear();
    // Taken as a wildcard, "%" would keep every row. Taken as a character, it keeps only names
    // like "IPTU 50%" or "EDUCAÇÃO 50%".
    EXPECT_LT(comPorcento, total) << janela;
    return tentativas;
}

}  // namespace

TEST(Hostil, SeletoresFiltramTextoSimples)
{
    Ambiente a;
    int tentativas = 0;
    {
        TFrmPesquisaEmpresa w(a.dm);
        w.show();
        tentativas += varreSeletor(a, "TFrmPesquisaEmpresa", w.seletor());
    }
    {
        TfrmCosulta w(a.dm, GrupoAcerto::Programa);
        w.show();
        tentativas += varreSeletor(a, "TfrmCosulta", w.seletor());
    }
    {
        // This list comes from the table folder rather than the database, and it is checked only
        // if it has rows.
        TFLista w(a.pastaTabelas(), QStringLiteral("09"));
        w.show();
        if (w.seletor()->vista()->model()->rowCount() > 0) {
            // The court's list has no "%": only the typing is checked here.
            for (QLineEdit* campo : {w.edCodigo(), w.edPesquisa()}) {
                for (const teste::ValorHostil& v : valoresHostis()) {
                    const size_t caixasAntes = a.caixas.size();
                    digita(campo, v.texto);
                    ++tentativas;
                    EXPECT_TRUE(a.caixasLimpas(caixasAntes)) << caso("TFLista", campo->objectName(), v);
                    // Every visible row must contain the box's text, as in varreSeletor.
                    for (const QString& linha : linhasVistas(w.seletor(), 0, campo == w.edCodigo()))
                        EXPECT_TRUE(linha.contains(campo->text(), Qt::CaseInsensitive));
                }
                campo->clear();
            }
        }
    }
    std::cout << "[ hostis ] seletores: " << tentativas << " valores digitados\n";
}

// The supplier search reads the database: a wildcard, a quote or a statement's tail is a
// character of the name like any other, for every option and filter.
TEST(Hostil, PesquisaDeFornecedorBuscaTextoSimples)
{
    Ambiente a;
    using licitacao::FiltroPesquisa;
    using licitacao::OpcaoPesquisa;
    struct Fornecedor {
        const char* nome;
        const char* fantasia;
    };
    // The same names and trade names as the DESFOR rows in kDados, used to work out what each
    // search should find.
    const Fornecedor fornecedores[] = {{"ALFA COMERCIO LTDA", "LOJA ALFA"},
                                       {"GAMA_100% ME", "GAMA"},
                                       {"D'ÁVILA \"FILHOS\" C:\\TEMP\\", "DAVILA"}};
    TFrmPesqFornecedor w(a.dm);
    w.show();
    int tentativas = 0;
    // Each of the three options is tried with each of the two filters, and every value runs under
    // each pair.
    for (const OpcaoPesquisa o : {OpcaoPesquisa::Codigo, OpcaoPesquisa::RazaoSocial, OpcaoPesquisa::NomeFantasia}) {
        for (const FiltroPesquisa f : {FiltroPesquisa::ComecaCom, FiltroPesquisa::Contem}) {
            w.opcao(o)->setChecked(true);
            w.filtro(f)->setChecked(true);
            for (const teste::ValorHostil& v : valoresHostis()) {
                const std::string nome =
                    caso("TFrmPesqFornecedor", QStringLiteral("edPesquisa %1/%2").arg(int(o)).arg(int(f)), v);
                ++tentativas;
                const size_t caixasAntes = a.caixas.size();
                digita(w.edPesquisa(), v.texto);
                w.btnPesquisarClick();
                EXPECT_TRUE(a.caixasLimpas(caixasAntes)) << nome;
                QStringList esperados;
                // A search by code is expected to find nothing for any hostile value, so the
                // expected list stays empty.
                if (o != OpcaoPesquisa::Codigo) {
                    // The expected list is built in the test: the stored form of the value,
                    // upper-cased, matched against the upper-cased name or trade name. "%" with
                    // Contem on the company name gives only "GAMA_100% ME".
                    const QString procurado = comoGravado(v.texto).toUpper();
                    for (const Fornecedor& p : fornecedores) {
                        const QString campo =
                            QString::fromUtf8(o == OpcaoPesquisa::RazaoSocial ? p.nome : p.fantasia).toUpper();
                        if (f == FiltroPesquisa::Contem ? campo.contains(procurado) : campo.startsWith(procurado))
                            esperados << QString::fromUtf8(p.nome);
                    }
                }
                // The window's results are walked one by one. Both lists are sorted, so only the
                // set of names matters, not their order.
                QStringList achados;
                for (int i = 0; i < w.quantos(); ++i) {
                    w.vaiPara(i);
                    achados << w.nome();
                }
                esperados.sort();
                achados.sort();
                EXPECT_EQ(achados, esperados) << nome;
            }
        }
    }
    // The wildcards alone: only the supplier whose name holds them.
    w.opcao(OpcaoPesquisa::RazaoSocial)->setChecked(true);
    w.filtro(FiltroPesquisa::Contem)->setChecked(true);
    // Of the three suppliers, only "GAMA_100% ME" holds either "%" or "_", so each wildcard alone
    // must find exactly it.
    for (const char* curinga : {"%", "_"}) {
        w.edPesquisa()->setText(QString::fromLatin1(curinga));
        w.btnPesquisarClick();
        // ASSERT, so vaiPara(0) is never called on an empty result.
        ASSERT_EQ(w.quantos(), 1) << curinga;
        w.vaiPara(0);
        EXPECT_EQ(w.nome(), QStringLiteral("GAMA_100% ME"));
    }
    // As many wildcards as the column is wide: every one escaped still fits the pattern.
    const size_t caixasAntes = a.caixas.size();
    // No name holds 80 percent signs in a row, so nothing is found. The search must also show no
    // raw engine error.
    w.edPesquisa()->setText(QString(80, QLatin1Char('%')));
    w.btnPesquisarClick();
    EXPECT_TRUE(a.caixasLimpas(caixasAntes));
    EXPECT_EQ(w.quantos(), 0);
    std::cout << "[ hostis ] pesquisa de fornecedor: " << tentativas << " valores digitados\n";
}

// The adjustment windows: the chart's filter shows only accounts beginning with the text, the
// reference date boxes take no text, and a hostile code or reference changes no row.
TEST(Hostil, AcertosNaoMudamNadaComTextoHostil)
{
    Ambiente a;
    int tentativas = 0;
    {
        TfrmContaContabilPI w(a.dm);
        w.show();
        for (const teste::ValorHostil& v : valoresHostis()) {
            const std::string nome = caso("TfrmContaContabilPI", QStringLiteral("edConta"), v);
            ++tentativas;
            const size_t caixasAntes = a.caixas.size();
            // Each row left by the filter must have an account that starts with the raw typed
            // value. An empty result passes.
            digita(w.edConta(), v.texto);
            w.BitAplicarClick();
            EXPECT_TRUE(a.caixasLimpas(caixasAntes)) << nome;
            for (int i = 0; i < w.cdsConta()->rowCount(); ++i)
                EXPECT_TRUE(textoDoValor(w.cdsConta()->tabela().valor(i, QStringLiteral("CONTA"))).startsWith(v.texto))
                    << nome;
        }
        // Clearing the filter must bring the rows back, so a hostile filter cannot leave the chart
        // empty.
        w.edConta()->clear();
        w.BitAplicarClick();
        ASSERT_GT(w.cdsConta()->rowCount(), 0);
    }
    // Both windows share the AcertaMesEnvio interface, so the same date check runs on each of
    // them.
    for (int janela = 0; janela < 2; ++janela) {
        std::unique_ptr<AcertaMesEnvio> w;
        if (janela == 0)
            w = std::make_unique<TfrmContaCorrentePI>(a.dm);
        else
            w = std::make_unique<TfrmContaContabilPI>(a.dm);
        w->show();
        ASSERT_GT(w->cdsConta()->rowCount(), 0);
        QLineEdit* linha = w->edData()->findChild<QLineEdit*>();
        ASSERT_TRUE(linha);
        for (const teste::ValorHostil& v : valoresHostis()) {
            const std::string nome = caso(janela == 0 ? "TfrmContaCorrentePI" : "TfrmContaContabilPI", QStringLiteral("edData"), v);
            ++tentativas;
            // The same printable filter as teclasImprimiveis: at most 40 ASCII keys go into the
            // date box.
            QString teclas;
            for (QChar c : v.texto)
                if (c.unicode() >= 0x20 && c.unicode() < 0x7F && teclas.size() < 40)
                    teclas += c;
            w->edData()->setFocus();
            linha->selectAll();
            QTest::keyClicks(w->edData(), teclas);
            const size_t caixasAntes = a.caixas.size();
            // After Alterar, row 0's DT_INSERIR must be empty or a real date. reverteTodas then
            // undoes the row's pending changes, so the next value starts from the original.
            w->BitAlterarClick();
            EXPECT_TRUE(a.caixasLimpas(caixasAntes)) << nome;
            const QVariant data = w->cdsConta()->tabela().valor(0, QStringLiteral("DT_INSERIR"));
            EXPECT_TRUE(data.isNull() || data.typeId() == QMetaType::QDate) << nome;
            w->cdsConta()->reverteTodas();
        }
    }
    {
        TfrmAcerto w(a.dm);
        w.abre = [](QDialog*) { return int(QDialog::Rejected); };
        w.show();
        // DT_INSERIR is empty in all the seeded rows, so any count above zero means a hostile case
        // changed a row.
        const QString todas = QStringLiteral(
            "SELECT COUNT(*) FROM TABPROGRAMA WHERE DT_INSERIR IS NOT NULL");
        for (const GrupoAcerto g : {GrupoAcerto::Programa, GrupoAcerto::Acao, GrupoAcerto::Unidade}) {
            for (const teste::ValorHostil& v : valoresHostis()) {
                for (const bool noCodigo : {true, false}) {
                    const std::string nome = caso("TfrmAcerto",
                                                  (noCodigo ? static_cast<QWidget*>(w.codigo(g)) : w.referencia(g))->objectName()
                                                      + QString::number(int(g)),
                                                  v);
                    ++tentativas;
                    // A valid code from kDados for each group and a fixed reference entry, set
                    // before one of the two is replaced by the hostile value.
                    w.codigo(g)->setText(g == GrupoAcerto::Programa ? QStringLiteral("0012")
                                         : g == GrupoAcerto::Acao   ? QStringLiteral("2001")
                                                                    : QStringLiteral("10101"));
                    w.referencia(g)->setCurrentIndex(2);
                    if (noCodigo)
                        digita(w.codigo(g), v.texto);
                    else
                        digita(w.referencia(g)->lineEdit(), v.texto);
                    const size_t caixasAntes = a.caixas.size();
                    w.executa(g);
                    EXPECT_TRUE(a.caixasLimpas(caixasAntes)) << nome;
                    // Every run must answer with a box, and that box must not be the success
                    // message.
                    ASSERT_GT(a.caixas.size(), caixasAntes) << nome;
                    EXPECT_NE(a.caixas.back().texto, QStringLiteral("Operação Efetuada Com Sucesso!")) << nome;
                    EXPECT_EQ(a.conta(todas), 0) << nome;
                    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM TABPROJATIV WHERE DT_INSERIR IS NOT NULL")), 0)
                        << nome;
                    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM TABUNIDADE WHERE DT_INSERIR IS NOT NULL")), 0)
                        << nome;
                }
            }
        }
    }
    std::cout << "[ hostis ] acertos: " << tentativas << " valores digitados\n";
}

// ---- the generation window ------------------------------------------------------------------

namespace {

std::vector<exporta::DefinicaoArquivo> umArquivo()
{
    // A single export file whose layout is 10 wide, split into CODIGO 4 and NOME 6. Its generator
    // writes one line, "1" and "LINHA", so a run has exactly one file to make.
    exporta::DefinicaoArquivo a;
    a.numero = 1;
    a.nome = QStringLiteral("Primeiro.txt");
    a.rotulo = QStringLiteral("1. PRIMEIRO");
    a.layout = exporta::Layout(10, {{"CODIGO", 4, exporta::Formato::Codigo}, {"NOME", 6, exporta::Formato::Limpo}});
    a.gerar = [](exporta::Arquivo& arq) { arq.escreve({QStringLiteral("1"), QStringLiteral("LINHA")}); };
    return {a};
}

// Every file under `pasta`, with its path from there.
QStringList arquivosEm(const QString& pasta)
{
    QStringList r;
    // Walks every subfolder, hidden and system files included, and returns each path relative to
    // `pasta`, sorted.
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(pasta).relativeFilePath(it.next());
    r.sort();
    return r;
}

}  // namespace

// Each of the form's inputs takes a hostile value while the others are valid: the run is
// refused in words, or it runs with the value kept as plain text; the files never land
// outside the folder the clerk gave (a relative folder, "..", or a leading "-" included).
TEST(Hostil, GeracaoRecusaOuGuardaTextoSimples)
{
    Ambiente a;
    // `saida` is the folder the clerk gives. `fora` becomes the working folder, so a relative or
    // escaping path would leave its files there.
    QTemporaryDir saida;
    QTemporaryDir fora;  // the program's working folder while the window runs
    struct VoltaPasta {
        QString antes = QDir::currentPath();
        // The destructor restores the working folder on any exit, a failed ASSERT included.
        ~VoltaPasta() { QDir::setCurrent(antes); }
    } volta;
    ASSERT_TRUE(QDir::setCurrent(fora.path()));
    // Both parameters are written before the window is created.
    gravaParametro(QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("4121"));
    gravaParametro(QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("2121"));
    TfrmGeraArquivoTXT w(a.dm);
    w.defineTabela(umArquivo());
    w.show();
    struct Entrada {
        const char* nome;
        const char* parametro;  // where an accepted run keeps it
    };
    // The second name is the parameter where an accepted run keeps the value. edEmpresa keeps
    // none.
    const Entrada entradas[] = {{"edNome", "NOME"},       {"edCPF", "CPF"},         {"cbAto", "TIPO"},
                                {"edEmpresa", nullptr},   {"edUnidade", "UNIDADE"}, {"edCaminho", "CAMINHO"}};
    auto campo = [&](const char* nome) -> QLineEdit* {
        // cbAto is a combo box, so its line edit is the input that is typed into.
        if (QString::fromLatin1(nome) == QLatin1String("cbAto"))
            return w.findChild<QComboBox*>(QStringLiteral("cbAto"))->lineEdit();
        return w.findChild<QLineEdit*>(QString::fromLatin1(nome));
    };
    int tentativas = 0;
    for (const Entrada& e : entradas) {
        for (const teste::ValorHostil& v : valoresHostis()) {
            const std::string nome = caso("TfrmGeraArquivoTXT", QString::fromLatin1(e.nome), v);
            ++tentativas;
            // Every input is reset to a valid value before each case, so only the hostile one can
            // cause a refusal.
            w.findChild<QComboBox*>(QStringLiteral("cboMesSAGRES"))->setCurrentIndex(2);
            w.findChild<QCheckBox*>(QStringLiteral("chINICIAL"))->setChecked(false);  // the test's file is one
            campo("edNome")->setText(QStringLiteral("MARIA DAS GRAÇAS"));
            campo("edCPF")->setText(QStringLiteral("123.456.789-09"));
            campo("cbAto")->setText(QStringLiteral("2 - Decreto"));
            campo("edEmpresa")->setText(QStringLiteral("1"));
            campo("edUnidade")->setText(QStringLiteral("201001"));
            campo("edCaminho")->setText(saida.path() + QLatin1Char('/'));
            digita(campo(e.nome), v.texto);
            // The output folder is emptied, so any "Primeiro.txt" found later comes from this run.
            for (const QString& f : arquivosEm(saida.path()))
                QFile::remove(QDir(saida.path()).filePath(f));
            const size_t caixasAntes = a.caixas.size();
            bool terminou = false;
            // Connected before the click, so a quick finish is not missed. It is disconnected
            // after the case, because the lambda refers to this iteration's local `terminou`.
            const QMetaObject::Connection fim =
                QObject::connect(&w, &TfrmGeraArquivoTXT::execucaoTerminada, [&] { terminou = true; });
            w.btnGeraArqClick();
            // The test waits only when the run went on in the background, for up to 60 seconds.
            if (w.emExecucao()) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return terminou; }, 60000)) << nome;
            }
            QObject::disconnect(fim);
            EXPECT_TRUE(a.caixasLimpas(caixasAntes)) << nome;
            ASSERT_GT(a.caixas.size(), caixasAntes) << nome;
            // Nothing may land in the working folder, whatever path the value formed.
            EXPECT_TRUE(arquivosEm(fora.path()).isEmpty())
                << nome << ": arquivo fora da pasta de saída: " << arquivosEm(fora.path()).join(QStringLiteral(", ")).toStdString();
            // Taken: the run went to its end and said how it ended.
            const QString fimDaExecucao = a.caixas.back().texto;
            // The run counts as taken only if the finish signal came and the last box is one of
            // the three end messages.
            const bool rodou = terminou
                && (fimDaExecucao == QStringLiteral("Arquivos Gerados Com Sucesso!")
                    || fimDaExecucao.startsWith(QStringLiteral("Arquivos Gerados Com Erro"))
                    || fimDaExecucao == QStringLiteral("Nenhum Arquivo para Ser Exportado....!"));
            if (rodou) {
                EXPECT_TRUE(arquivosEm(saida.path()).join(QLatin1Char(' ')).contains(QStringLiteral("Primeiro.txt")))
                    << nome;
            }
            // Every hostile value typed as the folder must be refused.
            if (QString::fromLatin1(e.nome) == QLatin1String("edCaminho")) {
                EXPECT_FALSE(rodou) << nome << ": pasta relativa aceita";
            }
            // An accepted run must have kept the value in its parameter, in stored form.
            if (rodou && e.parametro) {
                EXPECT_EQ(leParametro(QString::fromLatin1(e.parametro)), comoGravado(v.texto)) << nome;
            }
            // No file name may contain "/", so the value never created a subfolder under the
            // output folder.
            for (const QString& f : arquivosEm(saida.path()))
                EXPECT_FALSE(f.contains(QLatin1Char('/'))) << nome << ": " << f.toStdString();
        }
    }
    std::cout << "[ hostis ] geração: " << tentativas << " valores digitados\n";
}

// ---- the annex launcher ---------------------------------------------------------------------

TEST(Hostil, LancadorDeAnexosRecusaOuImprime)
{
    Ambiente a;
    // The same year as the CADCLI row seeded in kDados.
    a.dm.MEXER = QStringLiteral("2011");
    TfrmAnexosTCE w(a.dm);
    int produzidos = 0;
    // Each annex produced is only counted, so a case can tell an annex from a refusal.
    w.defineDestino([&](relatorios::ModeloPaginas) { ++produzidos; });
    w.show();
    int tentativas = 0;
    for (const char* nome : {"edDtIni", "edDtFim", "edVinGrupo", "edVinCodigo"}) {
        QLineEdit* campo = w.findChild<QLineEdit*>(QString::fromLatin1(nome));
        ASSERT_TRUE(campo) << nome;
        for (const teste::ValorHostil& v : valoresHostis()) {
            const std::string caso_ = caso("TfrmAnexosTCE", QString::fromLatin1(nome), v);
            ++tentativas;
            // All four inputs are cleared and the month is set. The other date of the pair is then
            // filled in, so only the hostile input can be wrong.
            for (const char* outro : {"edDtIni", "edDtFim", "edVinGrupo", "edVinCodigo"})
                w.findChild<QLineEdit*>(QString::fromLatin1(outro))->clear();
            w.findChild<QComboBox*>(QStringLiteral("cboMes"))->setCurrentIndex(2);
            if (QString::fromLatin1(nome) == QLatin1String("edDtFim"))
                w.findChild<QLineEdit*>(QStringLiteral("edDtIni"))->setText(QStringLiteral("01/03/2011"));
            if (QString::fromLatin1(nome) == QLatin1String("edDtIni"))
                w.findChild<QLineEdit*>(QStringLiteral("edDtFim"))->setText(QStringLiteral("31/03/2011"));
            digita(campo, v.texto);
            const size_t caixasAntes = a.caixas.size();
            const int antes = produzidos;
            bool terminou = false;
            const QMetaObject::Connection fim =
                QObject::connect(&w, &TfrmAnexosTCE::anexoTerminado, [&] { terminou = true; });
            // Starts the first annex of the list. The same annex runs for every case.
            w.lvAnexosClick(0);
            if (w.emExecucao()) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return terminou; }, 60000)) << caso_;
            }
            QObject::disconnect(fim);
            EXPECT_TRUE(a.caixasLimpas(caixasAntes)) << caso_;
            // A refusal in words, or the annex (no error box).
            EXPECT_TRUE(a.caixas.size() > caixasAntes || produzidos == antes + 1) << caso_;
            // A refusal may inform or warn, but no box may carry the error icon.
            for (size_t i = caixasAntes; i < a.caixas.size(); ++i)
                EXPECT_NE(a.caixas[i].icone, Icone::Erro) << caso_ << ": " << a.caixas[i].texto.toStdString();
        }
    }
    std::cout << "[ hostis ] lançador de anexos: " << tentativas << " valores digitados\n";
}

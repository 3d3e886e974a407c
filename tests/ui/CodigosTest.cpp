// The windows that relate fichas and sources to the court's code lists, on a test
// installation: what each mode lists, the codes filled at opening, F2 with the picker, the
// colours, the saves read back on another attachment, and the source search's tree.

#include "core/Configuracao.h"
#include "core/PacoteXml.h"
#include "core/Tdm.h"
#include "export/ListaCodigos.h"
#include "support/AmbienteJanelas.h"
#include "support/BaseTeste.h"
#include "support/CliTeste.h"
#include "ui/relations/LocalizaVinculo.h"
#include "ui/relations/ULista.h"
#include "ui/relations/UM9.h"
#include "ui/relations/URelacionarFonte.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace virer;
using namespace virer::ui;
using relacoes::ModoRelacionamento;
using teste::InstalacaoTeste;

namespace {

const char* kDados = R"SQL(
INSERT INTO CADCLI (MEXER, CLNT1, CGC) VALUES ('2011', 'PREFEITURA', '08.778.326/0001-56');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', 201001);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA', 201002);
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.1.1.2.02.00', 'IPTU');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.7.2.1.01.02', 'FPM');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('2.1.8.8.01', 'INSS RETIDO');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('2.1.8.8.02', 'DUODÉCIMO');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, EXP_TCE) VALUES (1, 1, 'N', '1.1.1.2.02.00', '411101', 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, EXP_TCE, COD_TCE) VALUES (2, 2, 'N', '1.7.2.1.01.02', '411201', 'S', '');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, EXP_TCE) VALUES (10, 1, 'S', '2.1.8.8.01', '211101', 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, EXP_TCE) VALUES (11, 2, 'S', '2.1.8.8.01', '211102', 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, EXP_TCE) VALUES (12, 1, 'S', '2.1.8.8.02', '323601', 'S');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('99', '01', '01', '99101', 'EXTRA');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO, EXP_TCE) VALUES (20, 1, 'S', '99101', '211201', 'S');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO, EXP_TCE, COD_TCE) VALUES (21, 1, 'S', '99101', '211202', 'N', '20000012');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO, EXP_TCE) VALUES (22, 2, 'S', '99101', '323602', 'S');
INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('001', 'PRÓPRIOS');
INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('005', 'CONVÊNIOS');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('001', '001', 'ORDINÁRIOS', '00');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('005', '001', 'MERENDA');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('005', '002', 'PAVIMENTAÇÃO');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('009', '001', 'SEM GRUPO');
UPDATE RECDIS SET VINGRUPO = '001', VINCODIGO = '001' WHERE FICHA = 1;
UPDATE DESDIS SET VINGRUPO = '005', VINCODIGO = '002' WHERE FICHA = 20;
)SQL";

const QString kSucesso = QStringLiteral("Informações Salvas Com Sucesso!");

struct Ambiente : teste::AmbienteJanelas {
    Ambiente() : AmbienteJanelas(QString::fromUtf8(kDados)) {}
};

QString valor(const ModeloTabela* m, int linha, const char* campo)
{
    return m->tabela().valor(linha, QString::fromLatin1(campo)).toString();
}

// The row of a ficha in the grid (-1 when not listed).
int linhaDaFicha(const ModeloTabela* m, int ficha)
{
    for (int i = 0; i < m->rowCount(); ++i)
        if (m->tabela().valor(i, QStringLiteral("FICHA")).toInt() == ficha)
            return i;
    return -1;
}

QStringList fichasListadas(const ModeloTabela* m)
{
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i)
        r << valor(m, i, "FICHA");
    r.sort();
    return r;
}

QStringList colunas(const QTableView* grade)
{
    QStringList r;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        r << grade->model()->headerData(c, Qt::Horizontal).toString();
    return r;
}

// The codes the picker shows, in order.
QStringList codigosVistos(const TFLista& l)
{
    QStringList r;
    const QAbstractItemModel* m = l.grade()->model();
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->index(i, 0).data().toString();
    return r;
}

}  // namespace

// Mode 11: a ficha without a court code gets its revenue code as digits, the note says so,
// and the opening saves it; an empty code (not null) stays empty and is flagged.
TEST(TFM9, ReceitaOrcamentariaCorrigeEGravaAoAbrir)
{
    Ambiente a;
    TFM9 w(a.dm, ModoRelacionamento::ReceitaOrcamentaria11);
    EXPECT_FALSE(w.lblCorrigido()->isVisibleTo(&w));
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Relacionamento da Receita Orçamentária"));
    EXPECT_EQ(w.pNome()->text(), QStringLiteral("   11 - Relacionamento da Receita Orçamentária"));
    ASSERT_EQ(w.abas()->count(), 1);
    EXPECT_EQ(w.abas()->widget(0)->objectName(), QStringLiteral("tabOrcamentaria"));
    EXPECT_EQ(w.abas()->tabText(0), QStringLiteral("RECEITA ORÇAMENTÁRIA"));
    EXPECT_EQ(w.grade()->objectName(), QStringLiteral("wwDBGrid4"));
    EXPECT_EQ(colunas(w.grade()),
              (QStringList{"TCE", "PLANO TCE [F2]", "COD RECEITA", "FICHA", "NOME RECEITA"}));
    ASSERT_NE(w.QRRECDIS(), nullptr);
    EXPECT_EQ(w.QRDESDIS(), nullptr);

    ModeloTabela* m = w.QRRECDIS();
    ASSERT_EQ(fichasListadas(m), (QStringList{"1", "2"}));
    const int iptu = linhaDaFicha(m, 1);
    EXPECT_EQ(valor(m, iptu, "COD_TCE"), QStringLiteral("11120200"));
    EXPECT_EQ(valor(m, iptu, "NOMRE"), QStringLiteral("IPTU"));
    EXPECT_TRUE(w.lblCorrigido()->isVisibleTo(&w));
    EXPECT_EQ(w.lblCorrigido()->text(),
              QStringLiteral("Algumas Receitas foram Corrigidas Automáticamente, Clique em \"Salvar\""));
    EXPECT_EQ(a.le("SELECT COD_TCE FROM RECDIS WHERE FICHA = 1"), QStringLiteral("11120200"));
    EXPECT_EQ(a.le("SELECT COD_TCE FROM RECDIS WHERE FICHA = 2"), QString());
    EXPECT_EQ(m->tabela().quantasPendentes(), 0);
    EXPECT_EQ(a.textos(), QStringList{kSucesso});
    EXPECT_EQ(a.caixas.back().titulo, QStringLiteral("Atenção"));

    // The tick box is EXP_TCE: "S" ticked; clearing it writes "N".
    const int tce = m->colunaDoCampo(QStringLiteral("EXP_TCE"));
    EXPECT_EQ(m->data(m->index(iptu, tce), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_TRUE(m->flags(m->index(iptu, tce)) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(m->setData(m->index(iptu, tce), int(Qt::Unchecked), Qt::CheckStateRole));
    EXPECT_TRUE(w.btnOKClick());
    EXPECT_EQ(a.le("SELECT EXP_TCE FROM RECDIS WHERE FICHA = 1"), QStringLiteral("N"));

    // "Filtrar" fills a code that went missing meanwhile the same way: digits, saved at once (a
    // revenue code with its dots would reach the court as nine digits, not the court's code).
    a.executa("UPDATE RECDIS SET COD_TCE = NULL WHERE FICHA = 1");
    w.lblCorrigido()->setVisible(false);
    w.cboEnt()->setCurrentIndex(1);
    w.BitAplicarClick();
    EXPECT_EQ(fichasListadas(m), QStringList{"1"});
    EXPECT_EQ(valor(m, 0, "COD_TCE"), QStringLiteral("11120200"));
    EXPECT_EQ(a.le("SELECT COD_TCE FROM RECDIS WHERE FICHA = 1"), QStringLiteral("11120200"));
    EXPECT_FALSE(w.lblCorrigido()->isVisibleTo(&w));
}

// Mode 09 leaves out the chamber's transfer (CAM_REC_EXTRA), saves at opening while some code
// is null, and "Filtrar" narrows the same list to one entity; "00 - CONSOLIDADO" lists all.
TEST(TFM9, ReceitaExtraExcluiTransferenciaEFiltraPorEntidade)
{
    Ambiente a;
    gravaParametro(QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("3236"));
    TFM9 w(a.dm, ModoRelacionamento::ReceitaExtra09);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Relacionamento da Receita Extra Orçamentária"));
    EXPECT_EQ(w.abas()->widget(0)->objectName(), QStringLiteral("tReceita"));
    EXPECT_EQ(colunas(w.grade()),
              (QStringList{"TCE", "PLANO TCE [F2]", "BALCO", "FICHA", "NOME RECEITA", "COD RECEITA"}));
    ModeloTabela* m = w.QRRECDIS();
    EXPECT_EQ(fichasListadas(m), (QStringList{"10", "11"}));
    EXPECT_EQ(a.textos(), QStringList{kSucesso});
    ASSERT_EQ(w.cboEnt()->count(), 3);
    EXPECT_EQ(w.cboEnt()->itemText(0), QStringLiteral("00 - CONSOLIDADO"));
    EXPECT_EQ(w.cboEnt()->itemText(2), QStringLiteral("02 - CÂMARA"));

    w.cboEnt()->setCurrentIndex(2);
    w.BitAplicarClick();
    EXPECT_EQ(fichasListadas(m), QStringList{"11"});
    EXPECT_EQ(valor(m, 0, "NOMRE"), QStringLiteral("INSS RETIDO"));
    w.cboEnt()->setCurrentIndex(0);
    w.BitAplicarClick();
    EXPECT_EQ(fichasListadas(m), (QStringList{"10", "11"}));

    // Without the transfer code nothing is left out.
    gravaParametro(QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("  "));
    w.BitAplicarClick();
    EXPECT_EQ(fichasListadas(m), (QStringList{"10", "11", "12"}));

    // An entity item that names no entity is refused.
    w.cboEnt()->setEditable(true);
    w.cboEnt()->setEditText(QStringLiteral("  "));
    a.caixas.clear();
    w.BitAplicarClick();
    EXPECT_EQ(a.textos(), QStringList{QStringLiteral("Selecione uma Entidade ...")});
    EXPECT_EQ(a.caixas.back().titulo, QStringLiteral("ATENÇÃO"));
}

// Mode 10: F2 opens the picker on the court's list (the default list written when missing),
// the code picked goes into the ficha and "&Salvar" writes it; an expense ficha changed by
// someone else meanwhile is not overwritten, the save says which and keeps it pending.
TEST(TFM9, DespesaExtraF2ESalvar)
{
    Ambiente a;
    gravaParametro(QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("3236"));
    TFM9 w(a.dm, ModoRelacionamento::DespesaExtra10);
    QString titulo, status;
    w.abre = [&](QDialog* janela) {
        auto* lista = static_cast<TFLista*>(janela);
        lista->show();
        titulo = lista->pNome()->text();
        status = lista->lblStatus()->text();
        lista->edCodigo()->setText(QStringLiteral("20000013"));
        return int(QDialog::Accepted);
    };
    w.show();
    EXPECT_EQ(w.abas()->widget(0)->objectName(), QStringLiteral("tDespesa"));
    EXPECT_EQ(w.grade()->objectName(), QStringLiteral("wwDBGrid2"));
    EXPECT_EQ(colunas(w.grade()), (QStringList{"TCE", "PLANO TCE [F2]", "BALCO", "FICHA", "NOME", "COD DESPESA"}));
    ModeloTabela* m = w.QRDESDIS();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(fichasListadas(m), (QStringList{"20", "21"}));
    const int f20 = linhaDaFicha(m, 20);
    EXPECT_EQ(w.textoFaixa(), QString());  // no list file yet

    w.grade()->setFocus();
    w.grade()->setCurrentIndex(m->index(f20, 1));
    QTest::keyClick(w.grade(), Qt::Key_F2);
    EXPECT_EQ(titulo, QStringLiteral("10 - Código da Despesa Extra"));
    EXPECT_EQ(status, QStringLiteral("99101 - EXTRA"));
    EXPECT_TRUE(QFileInfo::exists(QDir(a.pastaTabelas()).filePath(QStringLiteral("VIRER_DESPESAEXT_2010.XML"))));
    EXPECT_EQ(valor(m, f20, "COD_TCE"), QStringLiteral("20000013"));
    EXPECT_EQ(w.textoFaixa(), QString(17, u' ') + QStringLiteral("20000013  Consignações – INSS"));
    EXPECT_EQ(a.le("SELECT COD_TCE FROM DESDIS WHERE FICHA = 20"), QStringLiteral("<nulo>"));  // not saved yet

    a.caixas.clear();
    EXPECT_TRUE(w.btnOKClick());
    EXPECT_EQ(a.textos(), QStringList{kSucesso});
    EXPECT_EQ(a.le("SELECT COD_TCE FROM DESDIS WHERE FICHA = 20"), QStringLiteral("20000013"));

    // Someone else changes ficha 21's account meanwhile: nothing is written, the row is named.
    a.executa("UPDATE DESDIS SET BALCO = '211299' WHERE FICHA = 21");
    const int f21 = linhaDaFicha(m, 21);
    ASSERT_TRUE(m->define(f21, QStringLiteral("COD_TCE"), QStringLiteral("20000016")).isEmpty());
    ASSERT_TRUE(m->define(f20, QStringLiteral("EXP_TCE"), QStringLiteral("N")).isEmpty());
    a.caixas.clear();
    EXPECT_FALSE(w.btnOKClick());
    ASSERT_EQ(a.caixas.size(), 1u);
    EXPECT_TRUE(a.caixas[0].texto.contains(QStringLiteral("FICHA 21")));
    EXPECT_FALSE(a.caixas[0].texto.contains(QStringLiteral("Sucesso")));
    EXPECT_EQ(m->tabela().quantasPendentes(), 2);
    EXPECT_EQ(a.le("SELECT COD_TCE FROM DESDIS WHERE FICHA = 21"), QStringLiteral("20000012"));
    EXPECT_EQ(a.le("SELECT EXP_TCE FROM DESDIS WHERE FICHA = 20"), QStringLiteral("S"));

    // "&Voltar" drops the edits and ends the transaction.
    w.reject();
    EXPECT_FALSE(a.dm.emTransacao());
    EXPECT_EQ(a.le("SELECT EXP_TCE FROM DESDIS WHERE FICHA = 20"), QStringLiteral("S"));
}

// Marking all sets EXP_TCE in memory; the context menu's items also save.
TEST(TFM9, MarcarTodosEMenuDeContexto)
{
    Ambiente a;
    TFM9 w(a.dm, ModoRelacionamento::DespesaExtra10);
    w.show();
    ModeloTabela* m = w.QRDESDIS();
    ASSERT_EQ(m->rowCount(), 3);
    w.marcaTodos(false);
    for (int i = 0; i < m->rowCount(); ++i)
        EXPECT_EQ(valor(m, i, "EXP_TCE"), QStringLiteral("N"));
    EXPECT_EQ(a.le("SELECT COUNT(*) FROM DESDIS WHERE EXP_TCE = 'N'"), QStringLiteral("1"));
    QAction* marcar = nullptr;
    for (QAction* acao : w.grade()->actions())
        if (acao->text() == QStringLiteral("Marcar Todos os Itens"))
            marcar = acao;
    ASSERT_NE(marcar, nullptr);
    a.caixas.clear();
    marcar->trigger();
    EXPECT_EQ(a.textos(), QStringList{kSucesso});
    EXPECT_EQ(a.le("SELECT COUNT(*) FROM DESDIS WHERE EXTRA = 'S' AND EXP_TCE = 'S'"), QStringLiteral("3"));
}

// With the court's list "11" present: "Classificação Automática" gives an empty code the
// first court code of its revenue code's prefix; the court-code cell of an empty or unknown
// code carries the mark, and a selected cell of such a row the strong red.
TEST(TFM9, ClassificacaoAutomaticaECores)
{
    Ambiente a;
    exporta::ListaCodigos onze;
    for (const char* c : {"17210102", "17210101", "11120200"})
        onze.acrescenta({QString::fromLatin1(c), QStringLiteral("RECEITA ") + QString::fromLatin1(c)});
    onze.salva(a.pastaTabelas(), QStringLiteral("11"));
    a.executa("UPDATE RECDIS SET COD_TCE = '99999999' WHERE FICHA = 1");

    TFM9 w(a.dm, ModoRelacionamento::ReceitaOrcamentaria11);
    w.show();
    ModeloTabela* m = w.QRRECDIS();
    const int f1 = linhaDaFicha(m, 1);
    const int f2 = linhaDaFicha(m, 2);
    ASSERT_GE(f1, 0);
    ASSERT_GE(f2, 0);
    EXPECT_FALSE(w.lblCorrigido()->isVisibleTo(&w));
    const int cod = m->colunaDoCampo(QStringLiteral("COD_TCE"));
    const int ficha = m->colunaDoCampo(QStringLiteral("FICHA"));
    auto fundo = [&](int linha, int coluna) { return m->data(m->index(linha, coluna), ModeloTabela::PapelCorFundo).toUInt(); };
    auto selecao = [&](int linha, int coluna) {
        return m->data(m->index(linha, coluna), ModeloTabela::PapelCorSelecao).toUInt();
    };
    const unsigned alternada[] = {0xDADAC5, 0xF9F9F7};
    EXPECT_EQ(fundo(f1, cod), 0xFF8080u);  // not in the list
    EXPECT_EQ(fundo(f2, cod), 0xFF8080u);  // empty
    EXPECT_EQ(fundo(f1, ficha), alternada[f1 % 2]);
    EXPECT_EQ(selecao(f1, ficha), 0xFF0000u);

    w.BitClassificarClick();
    EXPECT_EQ(valor(m, f2, "COD_TCE"), QStringLiteral("17210101"));
    EXPECT_EQ(valor(m, f1, "COD_TCE"), QStringLiteral("99999999"));  // had a code
    EXPECT_EQ(fundo(f2, cod), alternada[f2 % 2]);
    EXPECT_EQ(selecao(f2, cod), 0xFFB66Cu);
    EXPECT_EQ(a.le("SELECT COD_TCE FROM RECDIS WHERE FICHA = 2"), QString());  // not saved yet

    w.grade()->setCurrentIndex(m->index(f2, cod));
    EXPECT_EQ(w.textoFaixa(), QString(17, u' ') + QStringLiteral("17210101  RECEITA 17210101"));
    ASSERT_TRUE(m->define(f1, QStringLiteral("COD_TCE"), QStringLiteral("1112.02-00")).isEmpty());
    EXPECT_EQ(fundo(f1, cod), alternada[f1 % 2]);  // its digits are a court code
    EXPECT_TRUE(w.btnOKClick());
    EXPECT_EQ(a.le("SELECT COD_TCE FROM RECDIS WHERE FICHA = 2"), QStringLiteral("17210101"));

    // F2 starts the picker on the codes of the revenue code's first four digits.
    QString codigo, status;
    QStringList vistos;
    w.abre = [&](QDialog* janela) {
        auto* lista = static_cast<TFLista*>(janela);
        lista->show();
        codigo = lista->edCodigo()->text();
        status = lista->lblStatus()->text();
        vistos = codigosVistos(*lista);
        return int(QDialog::Accepted);
    };
    w.grade()->setCurrentIndex(m->index(f2, cod));
    w.abreLista();
    EXPECT_EQ(codigo, QStringLiteral("1721"));
    EXPECT_EQ(status, QStringLiteral("1.7.2.1.01.02 - FPM"));
    EXPECT_EQ(vistos, (QStringList{"17210102", "17210101"}));
    EXPECT_EQ(valor(m, f2, "COD_TCE"), QStringLiteral("17210102"));  // the first one shown
}

// The picker writes the court's default lists "01", "09" and "10" once, as data packets the
// list reader reads back row for row; a list file already there is never replaced; "11" has
// no default.
TEST(TFLista, ListasPadraoGravadasUmaVez)
{
    Ambiente a;
    const QDir tabelas(a.pastaTabelas());
    for (const char* codigo : {"01", "09", "10"}) {
        const QString lista = QString::fromLatin1(codigo);
        const QString arquivo = tabelas.filePath(exporta::ListaCodigos::nomeArquivo(lista));
        ASSERT_FALSE(QFileInfo::exists(arquivo)) << codigo;
        const exporta::ListaCodigos padrao = exporta::ListaCodigos::padrao(lista);
        {
            TFLista l(a.pastaTabelas(), lista);
            l.show();
            EXPECT_EQ(l.windowTitle(), QStringLiteral("LISTA"));
            EXPECT_EQ(codigosVistos(l).size(), qsizetype(padrao.itens().size())) << codigo;
        }
        ASSERT_TRUE(QFileInfo::exists(arquivo)) << codigo;
        const PacoteXml pacote = PacoteXml::carrega(arquivo);
        ASSERT_EQ(pacote.campos.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(pacote.campos[i].nome, i == 0 ? QStringLiteral("CODIGO") : QStringLiteral("DESCRICAO"));
            EXPECT_EQ(pacote.campos[i].tipo, QStringLiteral("string"));
            EXPECT_EQ(pacote.campos[i].largura, 256);
        }
        const std::optional<exporta::ListaCodigos> lida = exporta::ListaCodigos::carrega(a.pastaTabelas(), lista);
        ASSERT_TRUE(lida) << codigo;
        ASSERT_EQ(lida->itens().size(), padrao.itens().size()) << codigo;
        for (size_t i = 0; i < padrao.itens().size(); ++i) {
            EXPECT_EQ(lida->itens()[i].codigo, padrao.itens()[i].codigo);
            EXPECT_EQ(lida->itens()[i].descricao, padrao.itens()[i].descricao);
        }

        // The installation's own list stays as it is.
        exporta::ListaCodigos propria = padrao;
        propria.acrescenta({QStringLiteral("77"), QStringLiteral("Própria")});
        propria.salva(a.pastaTabelas(), lista);
        TFLista l(a.pastaTabelas(), lista);
        l.show();
        EXPECT_EQ(codigosVistos(l).size(), qsizetype(padrao.itens().size() + 1)) << codigo;
        EXPECT_EQ(codigosVistos(l).last(), QStringLiteral("77"));
    }
    EXPECT_EQ(exporta::ListaCodigos::padrao(QStringLiteral("01")).itens().size(), 23u);
    EXPECT_TRUE(a.caixas.empty());

    TFLista onze(a.pastaTabelas(), QStringLiteral("11"));
    onze.show();
    EXPECT_TRUE(codigosVistos(onze).isEmpty());
    EXPECT_FALSE(onze.codigoEscolhido());
    EXPECT_EQ(a.textos(), QStringList{QStringLiteral(
                              "Arquivo XML não encontrado, faça o Download do Módulo:\r\rArquivos Auxiliares "
                              "(Tabdef)\r\rInstale a Atualização ")});
    EXPECT_FALSE(QFileInfo::exists(tabelas.filePath(QStringLiteral("VIRER_RECEITAORC_2010.XML"))));
}

// The boxes filter the list in memory: the code from its start, the description anywhere and
// without regard to case; what the clerk types is plain text. Enter takes the row shown.
TEST(TFLista, FiltrosComTextoLiteral)
{
    Ambiente a;
    TFLista l(a.pastaTabelas(), QStringLiteral("10"));
    l.show();
    struct Caso {
        const char* codigo;
        const char* descricao;
        QStringList esperados;
    };
    const Caso casos[] = {
        {"2000001", "", {"20000010", "20000011", "20000012", "20000013", "20000014", "20000015", "20000016",
                         "20000017", "20000018", "20000019"}},
        {"2%", "", {}},
        {"_", "", {}},
        {"2' OR ''='", "", {}},
        {"", "consignações – ", {"20000013", "20000014", "20000016", "20000017"}},
        {"", "consignações - ", {"20000015"}},
        {"", "%", {}},
        {"", "sa_de", {}},
        {"", "SAÚDE", {"20000022", "20000026"}},
        {"2000002", "saúde", {"20000022", "20000026"}},
    };
    for (const Caso& c : casos) {
        l.edCodigo()->setText(QString::fromUtf8(c.codigo));
        l.edPesquisa()->setText(QString::fromUtf8(c.descricao));
        EXPECT_EQ(codigosVistos(l), c.esperados) << c.codigo << " | " << c.descricao;
    }
    l.edCodigo()->setText(QStringLiteral("2000002"));
    l.edPesquisa()->setText(QStringLiteral("empr"));
    QTest::keyClick(l.edPesquisa(), Qt::Key_Return);
    EXPECT_EQ(l.result(), QDialog::Accepted);
    EXPECT_EQ(l.codigoEscolhido(), std::optional(QStringLiteral("20000025")));
    EXPECT_TRUE(a.caixas.empty());
}

// The source window: a court code typed as 1-2 is the court's 12; a code not in the list is
// marked but saved; F2 picks from list "01".
TEST(TFrmRelacionarFonte, CodigoPorDigitosF2ESalvar)
{
    Ambiente a;
    TFrmRelacionarFonte w(a.dm);
    QString status;
    w.abre = [&](QDialog* janela) {
        auto* lista = static_cast<TFLista*>(janela);
        lista->show();
        status = lista->lblStatus()->text();
        EXPECT_EQ(lista->pNome()->text(), QStringLiteral("01 - Relação de Vinculos de Aplicação"));
        lista->edPesquisa()->setText(QStringLiteral("merenda"));  // nothing: the list is the court's
        if (!codigosVistos(*lista).isEmpty())
            return int(QDialog::Rejected);
        lista->edPesquisa()->setText(QStringLiteral("FNDE"));
        return int(QDialog::Accepted);
    };
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Relacionamento dos Vinculos de Aplicação com a Tabelas do SAGRES"));
    EXPECT_EQ(colunas(w.DBGrid1()), (QStringList{" SAGRES ", " Código", " Descrição"}));
    ModeloTabela* m = w.cdsFonte();
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_EQ(valor(m, 2, "CODIGO"), QStringLiteral("005 002"));
    EXPECT_EQ(valor(m, 2, "DESCRICAO"), QStringLiteral("PAVIMENTAÇÃO"));
    auto fundo = [&](int linha) { return m->data(m->index(linha, 0), ModeloTabela::PapelCorFundo).toUInt(); };
    // No list file yet: only the empty codes are marked.
    EXPECT_EQ(fundo(0), 0xDADAC5u);
    EXPECT_EQ(fundo(1), 0xFF8080u);

    w.DBGrid1()->setFocus();
    w.DBGrid1()->setCurrentIndex(m->index(2, 0));
    QTest::keyClick(w.DBGrid1(), Qt::Key_F2);
    EXPECT_EQ(status, QStringLiteral("005 002 - PAVIMENTAÇÃO"));
    EXPECT_EQ(valor(m, 2, "VINCODIGO_TCE"), QStringLiteral("15"));
    EXPECT_EQ(w.lblTitulo2()->text(), QString(17, u' ') + QStringLiteral("Transferência de Recursos do FNDE"));

    // The list file now exists (the picker wrote it): codes are checked by their digits.
    ASSERT_TRUE(m->define(1, QStringLiteral("VINCODIGO_TCE"), QStringLiteral("1-2")).isEmpty());
    w.DBGrid1()->setCurrentIndex(m->index(1, 0));
    EXPECT_EQ(w.lblTitulo2()->text(), QString(17, u' ') + QStringLiteral("Serviços de Saúde"));
    EXPECT_EQ(fundo(1), 0xF9F9F7u);
    ASSERT_TRUE(m->define(3, QStringLiteral("VINCODIGO_TCE"), QStringLiteral("9999")).isEmpty());
    EXPECT_EQ(fundo(3), 0xFF8080u);
    EXPECT_EQ(m->data(m->index(3, 2), ModeloTabela::PapelCorSelecao).toUInt(), 0xFF0000u);
    EXPECT_EQ(m->data(m->index(1, 2), ModeloTabela::PapelCorSelecao).toUInt(), 0xFFB66Cu);

    a.caixas.clear();
    EXPECT_TRUE(w.btnOKClick());
    EXPECT_EQ(a.textos(), QStringList{kSucesso});
    EXPECT_EQ(a.le("SELECT LIST(VINCODIGO_TCE, ',') FROM (SELECT VINCODIGO_TCE FROM VINCODIGO "
                   "ORDER BY VINGRUPO, VINCODIGO)"),
              QStringLiteral("00,1-2,15,9999"));
}

// The search's tree: groups and their codes, with and without "Só Vinculos com ficha ou
// conta"; a click on a group takes its first code; OK hands the group and code to the caller.
TEST(TFrmPesquisaVinculo, ArvoreGruposECodigos)
{
    Ambiente a;
    a.executa("INSERT INTO DESCON (CONTA, BANCO, BALCO, VINGRUPO, VINCODIGO) VALUES ('9', '001', '311201', '009', '001')");
    TFrmPesquisaVinculo w(a.dm);
    w.show();
    auto arvore = [&] {
        QStringList r;
        const QStandardItemModel* m = w.arvore();
        for (int g = 0; g < m->rowCount(); ++g) {
            const QModelIndex grupo = m->index(g, 0);
            r << grupo.data().toString();
            for (int c = 0; c < m->rowCount(grupo); ++c)
                r << QStringLiteral("  ") + m->index(c, 0, grupo).data().toString();
        }
        return r;
    };
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pesquisa de Vínculos"));
    EXPECT_TRUE(w.CHECK()->isChecked());
    // Source 009/001 is used by an account but has no group row: an inner join leaves it out.
    EXPECT_EQ(arvore(), (QStringList{"001   PRÓPRIOS", "  001 001   ORDINÁRIOS", "005   CONVÊNIOS",
                                     "  005 002   PAVIMENTAÇÃO"}));
    const QModelIndex grupo = w.arvore()->index(1, 0);
    EXPECT_EQ(grupo.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0x33, 0x62, 0x73));
    EXPECT_EQ(grupo.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_TRUE(grupo.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(w.TreeView1()->isExpanded(grupo));

    // The first code is current: Enter takes it.
    EXPECT_EQ(w.TreeView1()->currentIndex().data().toString(), QStringLiteral("001 001   ORDINÁRIOS"));
    EXPECT_EQ(w.VINGRUPO(), QStringLiteral("001"));
    EXPECT_EQ(w.VINCODIGO(), QStringLiteral("001"));

    w.CHECK()->click();
    EXPECT_EQ(arvore(), (QStringList{"001   PRÓPRIOS", "  001 001   ORDINÁRIOS", "005   CONVÊNIOS",
                                     "  005 001   MERENDA", "  005 002   PAVIMENTAÇÃO", "009   ",
                                     "  009 001   SEM GRUPO"}));
    w.TreeView1()->setCurrentIndex(w.arvore()->index(1, 0));
    EXPECT_EQ(w.TreeView1()->currentIndex().data().toString(), QStringLiteral("005 001   MERENDA"));
    w.TreeView1()->setCurrentIndex(w.arvore()->index(1, 0, w.arvore()->index(1, 0)));
    QTest::keyClick(w.TreeView1(), Qt::Key_Return);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.VINGRUPO(), QStringLiteral("005"));
    EXPECT_EQ(w.VINCODIGO(), QStringLiteral("002"));
}

// With no source in use there is nothing to take: OK says what to do and the window stays.
TEST(TFrmPesquisaVinculo, OkSemVinculoEscolhidoAvisa)
{
    Ambiente a;
    a.executa("UPDATE RECDIS SET VINGRUPO = NULL, VINCODIGO = NULL");
    a.executa("UPDATE DESDIS SET VINGRUPO = NULL, VINCODIGO = NULL");
    TFrmPesquisaVinculo w(a.dm);
    w.show();
    EXPECT_EQ(w.arvore()->rowCount(), 0);
    w.btnOkClick();
    EXPECT_EQ(a.textos(), QStringList{QStringLiteral("Clique duas vezes sobre o grupo e escolha o vínculo!")});
    EXPECT_EQ(a.caixas.back().titulo, QStringLiteral("Atenção"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.VINCODIGO(), QString());
}

namespace {

// The picker as the clerk uses it: the code typed in its code box, OK.
std::function<int(QDialog*)> escolheCodigo(const QString& codigo)
{
    return [codigo](QDialog* janela) {
        auto* lista = static_cast<TFLista*>(janela);
        lista->show();
        lista->edCodigo()->setText(codigo);
        return int(QDialog::Accepted);
    };
}

// F2 with `codigo` on every row of a grid whose code is empty.
void relacionaVazios(QTableView* grade, ModeloTabela* m, const char* campo, std::function<void()> f2)
{
    for (int i = 0; i < m->rowCount(); ++i) {
        if (!valor(m, i, campo).trimmed().isEmpty())
            continue;
        grade->setCurrentIndex(m->index(i, 1));
        f2();
    }
}

}  // namespace

// On the demo: March logs the payments whose source has no court code; relating the source in
// its window clears them. With every ficha's court code gone January refuses to run; relating
// the fichas in the three modes lets it run, and the relationship files carry the codes chosen.
TEST(RelacionamentosNoDemo, JanelasLimpamOsErrosDaGeracao)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("demo"));
    ASSERT_EQ(teste::executaCli({QStringLiteral("demo"), dir}).codigo, 0);
    const QString saida = tmp.filePath(QStringLiteral("saida"));
    ASSERT_TRUE(QDir().mkpath(saida));
    auto gera = [&](const char* mes) {
        return teste::executaCli({QStringLiteral("--instalacao"), dir, QStringLiteral("gerar"), QStringLiteral("--mes"),
                                  QString::fromLatin1(mes), QStringLiteral("--saida"), saida});
    };
    auto errosVinculo = [&] {
        const PacoteXml log = PacoteXml::carrega(QDir(dir).filePath(QStringLiteral("LOG_ERROS.XML")));
        int n = 0;
        for (size_t i = 0; i < log.linhas.size(); ++i)
            n += log.valor(i, QStringLiteral("ERRO")) == QStringLiteral("RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS");
        return n;
    };
    ASSERT_EQ(gera("03").codigo, 1);
    EXPECT_EQ(errosVinculo(), 15);

    definePastaInstalacao(dir);
    std::vector<Mensagem> caixas;
    CanalTemporario canal([&](const Mensagem& m) {
        caixas.push_back(m);
        return Resposta::Ok;
    });
    {
        Tdm dm;
        TFrmRelacionarFonte w(dm);
        w.abre = escolheCodigo(QStringLiteral("24"));
        w.show();
        relacionaVazios(w.DBGrid1(), w.cdsFonte(), "VINCODIGO_TCE", [&] { w.abreLista(); });
        EXPECT_TRUE(w.btnOKClick());
    }
    const teste::SaidaCli marco = gera("03");
    EXPECT_EQ(errosVinculo(), 0) << marco.texto.toStdString();

    // An installation where nothing is related yet.
    {
        Tdm dm;
        dm.qrAtualiza.defineSql(QStringLiteral("UPDATE RECDIS SET COD_TCE = NULL"));
        dm.qrAtualiza.executa();
        dm.qrAtualiza.defineSql(QStringLiteral("UPDATE DESDIS SET COD_TCE = NULL WHERE EXTRA = 'S'"));
        dm.qrAtualiza.executa();
    }
    const teste::SaidaCli recusada = gera("01");
    EXPECT_EQ(recusada.codigo, 2);
    EXPECT_TRUE(recusada.erros.contains(QStringLiteral("Existem Registro Sem Relacionamento de Receita Orçamentária")))
        << recusada.erros.toStdString();

    caixas.clear();
    {
        Tdm dm;
        {
            TFM9 w(dm, ModoRelacionamento::ReceitaOrcamentaria11);
            w.show();  // every revenue code, as digits, saved at once
            EXPECT_GT(w.QRRECDIS()->rowCount(), 0);
        }
        const std::pair<ModoRelacionamento, const char*> extras[] = {{ModoRelacionamento::ReceitaExtra09, "10000017"},
                                                                    {ModoRelacionamento::DespesaExtra10, "20000019"}};
        for (const auto& [modo, codigo] : extras) {
            TFM9 w(dm, modo);
            w.abre = escolheCodigo(QString::fromLatin1(codigo));
            w.show();
            EXPECT_GT(w.fichas()->rowCount(), 0);
            relacionaVazios(w.grade(), w.fichas(), "COD_TCE", [&] { w.abreLista(); });
            EXPECT_TRUE(w.btnOKClick());
        }
    }
    for (const Mensagem& m : caixas)
        EXPECT_EQ(m.texto, kSucesso);
    definePastaInstalacao({});

    const teste::SaidaCli janeiro = gera("01");
    EXPECT_NE(janeiro.codigo, 2) << janeiro.erros.toStdString();
    auto linhas = [&](const char* arquivo) {
        QFile f(QDir(saida).filePath(QStringLiteral("201001012011") + QString::fromLatin1(arquivo)));
        if (!f.open(QIODevice::ReadOnly))
            return QList<QByteArray>{};
        QList<QByteArray> l = f.readAll().split('\n');
        l.removeAll(QByteArray());
        return l;
    };
    const QList<QByteArray> receitaExtra = linhas("RelacionamentoReceitaExtra.txt");
    const QList<QByteArray> despesaExtra = linhas("RelacionamentoDespesaExtra.txt");
    const QList<QByteArray> orcamentaria = linhas("RelacionamentoReceitaOrcamentaria.txt");
    EXPECT_FALSE(receitaExtra.isEmpty());
    EXPECT_FALSE(despesaExtra.isEmpty());
    EXPECT_FALSE(orcamentaria.isEmpty());
    for (const QByteArray& l : receitaExtra)
        EXPECT_TRUE(l.contains("10000017")) << l.toStdString();
    for (const QByteArray& l : despesaExtra)
        EXPECT_TRUE(l.contains("20000019")) << l.toStdString();
    // Budget revenue: the court code is the revenue code's digits (position 96, 9 wide).
    for (const QByteArray& l : orcamentaria)
        EXPECT_EQ(l.mid(95, 8), l.mid(6, 8)) << l.toStdString();
}

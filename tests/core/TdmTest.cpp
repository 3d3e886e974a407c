// The data module over a real installation: zorv.ini, the year's folder and database.

#include "core/Tdm.h"
#include "core/db/Transacao.h"
#include "support/BaseTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using virer::ConfigZorv;
using virer::ErroBaseNaoEncontrada;
using virer::Icone;
using virer::Mensagem;
using virer::Resposta;
using virer::Tdm;
using virer::db::Consulta;
using virer::db::ErroBanco;
using virer::db::Sessao;
using virer::teste::InstalacaoTeste;

namespace {

// A data module over the test installation's own zorv.ini (read afresh at each connect).
std::unique_ptr<Tdm> dmDe(const InstalacaoTeste& inst)
{
    const QString ini = inst.zorvIni();
    return std::make_unique<Tdm>([ini] { return ConfigZorv::le(ini); });
}

// Collects the boxes instead of showing them.
struct Caixas {
    QList<Mensagem> vistas;
    virer::CanalTemporario canal{[this](const Mensagem& m) {
        vistas << m;
        return Resposta::Ok;
    }};
};

qint64 conta(Sessao& s, const QString& sql)
{
    Consulta c = s.prepara(sql);
    c.abre();
    EXPECT_TRUE(c.proxima());
    return c.campo(0).inteiro();
}

const char* kCliente = R"SQL(
INSERT INTO CADCLI (MEXER, CLNT1, ENDERE, CGC, SECN, PRE, PREN, CID, BLOQBANCO, BLOQNOME, BLOQMSG)
VALUES ('2011', 'PREFEITURA MUNICIPAL DE JOÃO PESSOA', 'RUA DAS TRINCHEIRAS, 1', '08.778.326/0001-56',
        'MARIA DA CONCEIÇÃO', 'PREFEITO', 'JOSÉ', 'JOÃO PESSOA', 'S', 'SUPORTE', 'Cópia de segurança');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO MUNICIPAL DE SAÚDE');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA');
)SQL";

}  // namespace

TEST(Tdm, ConectaNaBaseDoAnoNoPrimeiroUso)
{
    InstalacaoTeste inst(2011, QString::fromUtf8(kCliente));
    auto dm = dmDe(inst);
    EXPECT_FALSE(dm->conectado());
    Sessao& s = dm->Conexao();
    EXPECT_TRUE(dm->conectado());
    EXPECT_EQ(QDir::cleanPath(s.opcoes().caminho), QDir::cleanPath(inst.caminhoBase()));
    // The fixture's folders are where the installation file says they are.
    const ConfigZorv config = ConfigZorv::le(inst.zorvIni());
    EXPECT_EQ(QDir::cleanPath(virer::PegaDiretorio("D", config)), QDir::cleanPath(inst.pastaAno()));
    EXPECT_EQ(QDir::cleanPath(virer::PegaDiretorio("TD", config)), QDir::cleanPath(inst.pastaTabelas()));
    // The role the suite passes is the literal "RoleName", granted or not.
    EXPECT_EQ(s.opcoes().papel, "RoleName");
    EXPECT_EQ(conta(s, "SELECT COUNT(*) FROM TABEMPRESA"), 3);
}

TEST(Tdm, ContaFixaDaSuite)
{
    ConfigZorv c;
    c.ano = "2011";
    c.servidor = "srv01";
    c.soServidor = "WINDOWS";
    c.caminhoBaseDados = "C:\\ZORV_8\\CIDADES\\X\\";
    c.diretorioServidor = "\\\\srv01\\zorv\\ZORV_8\\CIDADES\\X\\";
    c.usuario = virer::kUsuarioPadrao;
    c.senha = virer::kSenhaPadrao;
    c.papel = virer::kPapelPadrao;
    c.dll = "fbclient.dll";
    auto o = virer::opcoesDaBase(c, "B", "ZORV2011.FDB");
    EXPECT_EQ(o.servidor, "srv01");
    EXPECT_EQ(o.caminho, "C:\\ZORV_8\\CIDADES\\X\\ARQ2011\\ZORV2011.FDB");
    EXPECT_EQ(o.usuario, "RTPLIAB7");
    EXPECT_EQ(o.senha, "qerv");
    EXPECT_EQ(o.papel, "RoleName");
    EXPECT_EQ(o.bibliotecaCliente, "fbclient.dll");
    c.soServidor = "LINUX";
    c.caminhoBaseDados = "/zorv/ZORV_8/X/";
    o = virer::opcoesDaBase(c, "B", "ZORV2011.FDB");
    EXPECT_EQ(o.servidor, "srv01");
    EXPECT_EQ(o.caminho, "/zorv/ZORV_8/X/ARQ2011/ZORV2011.FDB");
}

TEST(Tdm, SondaDaBase)
{
    InstalacaoTeste inst(2011);
    const ConfigZorv config = ConfigZorv::le(inst.zorvIni());
    EXPECT_TRUE(virer::TestaConexao("ZORV2011.FDB", "D", config));
    EXPECT_FALSE(virer::TestaConexao("ZORV2012.FDB", "D", config));
    // "DA": the previous year's folder, as the server sees it.
    EXPECT_FALSE(virer::TestaConexao("ZORV2010.FDB", "DA", config));
    ASSERT_TRUE(QDir(inst.pasta()).mkdir("ARQ2010"));
    ASSERT_TRUE(QFile::copy(inst.caminhoBase(), inst.pasta() + "/ARQ2010/ZORV2010.FDB"));
    // Open to a server that runs as another user.
    QFile::setPermissions(inst.pasta() + "/ARQ2010", QFileDevice::Permissions(0x7777));
    QFile::setPermissions(inst.pasta() + "/ARQ2010/ZORV2010.FDB", QFileDevice::Permissions(0x6666));
    EXPECT_TRUE(virer::TestaConexao("ZORV2010.FDB", "DA", config));
    // A file that is there but is no database.
    QFile lixo(inst.pastaAno() + "/ZORV2099.FDB");
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write(QByteArray(100000, 'x'));
    lixo.close();
    EXPECT_FALSE(virer::TestaConexao("ZORV2099.FDB", "D", config));
}

// No database for the year: the box, then the program ends; the session is never opened.
TEST(Tdm, BaseNaoEncontradaEncerraOPrograma)
{
    InstalacaoTeste inst(2011);
    inst.escreveZorvIni({{"Ano", "2012"}});
    auto dm = dmDe(inst);
    Caixas caixas;
    try {
        dm->Conexao();
        FAIL() << "connected without a database";
    } catch (const ErroBaseNaoEncontrada& e) {
        EXPECT_TRUE(e.mensagem().texto.startsWith(
            QString::fromUtf8("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.\r")));
    }
    ASSERT_EQ(caixas.vistas.size(), 1);
    // The Part's text, then the path and the cause on the next line (a server reads the
    // folder itself and only finds the file missing).
    const QString linha2 = caixas.vistas[0].texto.section(QLatin1Char('\r'), 1);
    EXPECT_TRUE(linha2.endsWith(inst.pasta() + "/ARQ2012/ZORV2012.FDB: pasta inexistente")
                || linha2.endsWith(inst.pasta() + "/ARQ2012/ZORV2012.FDB: arquivo não encontrado"))
        << linha2.toStdString();
    EXPECT_EQ(caixas.vistas[0].titulo, "Erro na Base de Dados");
    EXPECT_EQ(caixas.vistas[0].icone, Icone::Erro);
    EXPECT_FALSE(dm->conectado());
    // The same with no installation file at all.
    QFile::remove(inst.zorvIni());
    EXPECT_THROW(dm->Conexao(), ErroBaseNaoEncontrada);
}

TEST(Tdm, ConsultasCompartilhadasCommitamCadaComando)
{
    InstalacaoTeste inst(2011, QString::fromUtf8(kCliente));
    auto dm = dmDe(inst);
    auto outra = std::make_unique<Sessao>(inst.opcoes());

    dm->qrAux.fecha();
    dm->qrAux.defineSql("UPDATE TABEMPRESA SET CODAUDESP = 101 WHERE EMPRESA = 1");
    EXPECT_EQ(dm->qrAux.executa(), 1);
    EXPECT_EQ(conta(*outra, "SELECT COUNT(*) FROM TABEMPRESA WHERE CODAUDESP = 101"), 1);

    dm->qrVerifica2.fecha();
    dm->qrVerifica2.defineSql("SELECT COUNT(*) AS TOT FROM TABEMPRESA WHERE EMPRESA > ?");
    dm->qrVerifica2.define(0, 1);
    dm->qrVerifica2.abre();
    EXPECT_FALSE(dm->qrVerifica2.eof());
    EXPECT_EQ(dm->qrVerifica2.campo("TOT").texto(), "2");
    EXPECT_FALSE(dm->qrVerifica2.proxima());
    EXPECT_TRUE(dm->qrVerifica2.eof());

    dm->qrAtualiza.defineSql("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA > 100");
    dm->qrAtualiza.abre();
    EXPECT_TRUE(dm->qrAtualiza.eof());
    EXPECT_TRUE(dm->qrAtualiza.campo("EMPRESA").nulo());

    // An explicit transaction keeps the changes together until commit or rollback.
    dm->iniciaTransacao();
    dm->qrAux.defineSql("UPDATE TABEMPRESA SET CODAUDESP = 202 WHERE EMPRESA = 2");
    dm->qrAux.executa();
    EXPECT_EQ(conta(*outra, "SELECT COUNT(*) FROM TABEMPRESA WHERE CODAUDESP = 202"), 0);
    dm->rollback();
    EXPECT_FALSE(dm->emTransacao());
    EXPECT_EQ(conta(*outra, "SELECT COUNT(*) FROM TABEMPRESA WHERE CODAUDESP = 202"), 0);
    dm->iniciaTransacao();
    dm->qrAux.executa();
    dm->commit();
    EXPECT_EQ(conta(*outra, "SELECT COUNT(*) FROM TABEMPRESA WHERE CODAUDESP = 202"), 1);

    // A unit of work begun on the session is the data module's transaction too: a shared
    // query run inside it does not commit it behind its owner's back.
    {
        virer::db::Transacao unidade(dm->Conexao());
        EXPECT_TRUE(dm->emTransacao());
        dm->qrAux.defineSql("UPDATE TABEMPRESA SET CODAUDESP = 303 WHERE EMPRESA = 3");
        dm->qrAux.executa();
        EXPECT_EQ(conta(*outra, "SELECT COUNT(*) FROM TABEMPRESA WHERE CODAUDESP = 303"), 0);
    }
    EXPECT_FALSE(dm->emTransacao());
    EXPECT_EQ(conta(*outra, "SELECT COUNT(*) FROM TABEMPRESA WHERE CODAUDESP = 303"), 0);
}

// The editing windows close the connection; the next query reconnects, probe included.
TEST(Tdm, FecharEReconectar)
{
    InstalacaoTeste inst(2011, QString::fromUtf8(kCliente));
    auto dm = dmDe(inst);
    dm->qrAux.defineSql("SELECT COUNT(*) AS TOT FROM TABEMPRESA");
    dm->qrAux.abre();
    EXPECT_EQ(dm->qrAux.campo("TOT").inteiro(), 3);
    Consulta propria = dm->Conexao().prepara("SELECT COUNT(*) FROM TABPODER");

    dm->fechaConexao();
    EXPECT_FALSE(dm->conectado());
    EXPECT_THROW(propria.abre(), ErroBanco);
    EXPECT_TRUE(dm->qrAux.eof());

    dm->qrAux.abre();
    EXPECT_TRUE(dm->conectado());
    EXPECT_EQ(dm->qrAux.campo("TOT").inteiro(), 3);

    // The reconnect probes again: with the year's database gone it ends the program.
    dm->fechaConexao();
    inst.escreveZorvIni({{"Ano", "2013"}});
    Caixas caixas;
    EXPECT_THROW(dm->qrAux.abre(), ErroBaseNaoEncontrada);
    EXPECT_EQ(caixas.vistas.size(), 1);
}

TEST(Tdm, RegistroDaInstalacaoEEntidades)
{
    InstalacaoTeste inst(2011, QString::fromUtf8(kCliente));
    auto dm = dmDe(inst);
    const virer::RegistroCliente r = dm->qrCliente();
    ASSERT_TRUE(r.encontrado);
    EXPECT_EQ(r.MEXER, "2011");
    EXPECT_EQ(r.CLNT1, QString::fromUtf8("PREFEITURA MUNICIPAL DE JOÃO PESSOA"));
    EXPECT_EQ(r.ENDERE, "RUA DAS TRINCHEIRAS, 1");
    EXPECT_EQ(r.CGC, "08.778.326/0001-56");
    EXPECT_EQ(r.SECN, QString::fromUtf8("MARIA DA CONCEIÇÃO"));
    EXPECT_EQ(r.PRE, "PREFEITO");
    EXPECT_EQ(r.PREN, QString::fromUtf8("JOSÉ"));
    EXPECT_EQ(r.CID, QString::fromUtf8("JOÃO PESSOA"));
    EXPECT_EQ(r.campos.value("BLOQNOME"), "SUPORTE");

    const auto entidades = dm->CdsEntidade();
    ASSERT_EQ(entidades.size(), 3u);
    EXPECT_EQ(entidades[0].EMPRESA, 1);
    EXPECT_EQ(entidades[1].EMPRESA, 2);
    EXPECT_EQ(entidades[1].NOME, QString::fromUtf8("CÂMARA"));
    EXPECT_EQ(entidades[2].campos.value("NOME"), QString::fromUtf8("FUNDO MUNICIPAL DE SAÚDE"));

    InstalacaoTeste vazia(2011);
    EXPECT_FALSE(dmDe(vazia)->qrCliente().encontrado);
}

// BALCO_TCE moves into COD_TCE only while no ficha has a court code yet.
TEST(Tdm, ConversoesIniciaisDosCodigosTce)
{
    struct Caso {
        const char* nome;
        const char* dados;        // rows of FICHA, COD_TCE, BALCO_TCE
        bool converte;
        const char* esperado;     // FICHA=COD_TCE/BALCO_TCE after the conversion
    } casos[] = {
        {"nenhum código ainda", "(1, NULL, '111'), (2, '', '222'), (3, NULL, NULL)", true, "1=111/,2=222/,3=/"},
        {"um código já feito", "(1, NULL, '111'), (2, '9', '222')", false, "1=/111,2=9/222"},
        {"tabela vazia", "", true, ""},
    };
    for (const Caso& caso : casos) {
        for (const char* tabela : {"DESDIS", "RECDIS"}) {
            InstalacaoTeste inst(2011);
            QString script;
            const QString valores = QString::fromLatin1(caso.dados);
            for (const QString& linha : valores.split("), ", Qt::SkipEmptyParts)) {
                QString l = linha;
                if (!l.endsWith(')'))
                    l += ')';
                script += QString("INSERT INTO %1 (FICHA, COD_TCE, BALCO_TCE) VALUES %2;\n").arg(tabela, l);
            }
            if (!script.isEmpty()) {
                Sessao s(inst.opcoes());
                s.executaScript(script);
            }
            auto dm = dmDe(inst);
            const bool converteu = QString(tabela) == "DESDIS" ? dm->ConverteCodigosTceDespesa()
                                                               : dm->ConverteCodigosTceReceita();
            EXPECT_EQ(converteu, caso.converte) << caso.nome << " " << tabela;
            dm->fechaConexao();  // the conversion is committed, nothing is left pending

            Sessao s(inst.opcoes());
            Consulta c = s.prepara(QString("SELECT FICHA, COD_TCE, BALCO_TCE FROM %1 ORDER BY FICHA").arg(tabela));
            c.abre();
            QStringList linhas;
            while (c.proxima())
                linhas << c.campo(0).texto() + "=" + c.campo(1).texto() + "/" + c.campo(2).texto();
            EXPECT_EQ(linhas.join(','), caso.esperado) << caso.nome << " " << tabela;
        }
    }
}

// TrataErro's blocked-database row asks the year's database who blocked it.
TEST(Tdm, BancoBloqueadoConsultaCadcli)
{
    InstalacaoTeste inst(2011, QString::fromUtf8(kCliente));
    auto dm = dmDe(inst);
    const QString erro = QString::fromUtf8("exception 7\n-E_BLOQ\n-Operação não permitida, banco de dados bloqueado!");
    const virer::TraducaoErro t = virer::TraduzErro(erro, dm->consultaBloqueio());
    EXPECT_TRUE(t.explicou);
    ASSERT_EQ(t.caixas.size(), 1);
    EXPECT_TRUE(t.caixas[0].texto.contains(QString::fromUtf8("Usuário responsável pelo bloqueio: SUPORTE\rMensagem do usuário: Cópia de segurança")))
        << t.caixas[0].texto.toStdString();

    const auto info = virer::LeBloqueio(ConfigZorv::le(inst.zorvIni()));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->bloqBanco, "S");

    // No database to ask: no explanation from this row.
    inst.escreveZorvIni({{"Ano", "2030"}});
    EXPECT_FALSE(virer::LeBloqueio(ConfigZorv::le(inst.zorvIni())).has_value());
    EXPECT_FALSE(dm->consultaBloqueio()().has_value());
}

// The embedded engine's lock folder under a hostile account: a folder planted before the clerk's
// first run (writable by all, another account's, a link, a file) is refused, and the engine never
// writes through it; a folder of the clerk's own is created private and shared by the clerk's
// programs.

#include "core/db/PastaDeTravas.h"
#include "support/BaseTeste.h"
#include "support/CliTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

namespace virer::teste {
namespace {

using db::escolhePastaDeTravas;

constexpr uid_t kOutraConta = 65534;  // nobody

struct Plantada {
    const char* nome;
    bool precisaDeRoot;  // only root can give a folder to another account
    std::function<void(const QString& pasta, const QString& vitima)> planta;
    const char* motivo;
};

void pastaComModo(const QString& pasta, mode_t modo)
{
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), modo), 0);
}

// Links named like the engine's files, all pointing at the victim: the trace file's name is fixed and
// the engine writes 4 KB of shared memory through it.
void lincaArquivosDoMotor(const QString& pasta, const QString& vitima)
{
    for (const char* nome : {"fb_init", "fb12_trace", "fb12_monitor_00fe0000000000002322a70000000000"})
        ASSERT_TRUE(QFile::link(vitima, pasta + QLatin1Char('/') + QLatin1String(nome)));
}

const Plantada kPlantadas[] = {
    {"gravavel por todos", false,
     [](const QString& p, const QString& v) {
         pastaComModo(p, 0777);
         lincaArquivosDoMotor(p, v);
     },
     "qualquer conta pode gravar nela"},
    {"de outra conta", true,
     [](const QString& p, const QString& v) {
         pastaComModo(p, 0755);
         lincaArquivosDoMotor(p, v);
         ASSERT_EQ(::chown(QFile::encodeName(p).constData(), kOutraConta, kOutraConta), 0);
     },
     "pertence à conta"},
    {"link para pasta gravavel", false,
     [](const QString& p, const QString& v) {
         const QString alvo = p + QStringLiteral(".alvo");
         pastaComModo(alvo, 0777);
         lincaArquivosDoMotor(alvo, v);
         ASSERT_TRUE(QFile::link(alvo, p));
     },
     "é um link simbólico"},
    {"arquivo", false,
     [](const QString& p, const QString&) {
         QFile f(p);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
     },
     "não é uma pasta"},
    {"gravavel pelo grupo", false,
     [](const QString& p, const QString& v) {
         pastaComModo(p, 0770);
         lincaArquivosDoMotor(p, v);
     },
     "as contas do grupo"},
};

class PastaPlantada : public testing::TestWithParam<Plantada> {
protected:
    void SetUp() override
    {
        if (GetParam().precisaDeRoot && ::getuid() != 0)
            GTEST_SKIP() << "only root can give a folder to another account";
        ASSERT_TRUE(tmp_.isValid());
        vitima_ = tmp_.filePath(QStringLiteral("documento.txt"));
        QFile f(vitima_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kConteudo);
        f.close();
        pasta_ = tmp_.filePath(QStringLiteral("virer-firebird-%1").arg(::getuid()));
        GetParam().planta(pasta_, vitima_);
    }

    QByteArray vitima() const
    {
        QFile f(vitima_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ilegível)");
    }

    static constexpr const char* kConteudo = "documento do escriturário\n";
    QTemporaryDir tmp_;
    QString vitima_, pasta_;
};

// Whether it comes as the private folder or as FIREBIRD_LOCK, a planted folder is refused with
// its name and the reason; the system's folder does not stand in for a named one.
TEST_P(PastaPlantada, ERecusadaComONomeEOMotivo)
{
    const QString inexistente = tmp_.filePath(QStringLiteral("nao-ha"));
    for (const db::EscolhaDeTravas& e : {escolhePastaDeTravas({}, inexistente, pasta_),
                                         escolhePastaDeTravas(pasta_, inexistente, inexistente)}) {
        EXPECT_TRUE(e.pasta.isEmpty()) << e.pasta.toStdString();
        EXPECT_TRUE(e.recusa.contains(QStringLiteral("\"%1\" não é segura").arg(pasta_))) << e.recusa.toStdString();
        EXPECT_TRUE(e.recusa.contains(QString::fromUtf8(GetParam().motivo))) << e.recusa.toStdString();
    }
}

// The attack itself: the clerk's run with the planted folder as its lock folder stops before
// the engine opens anything in it, and the document the links point at is untouched.
TEST_P(PastaPlantada, ARodadaNaoGravaAtravesDela)
{
    InstalacaoTeste inst(2011, QStringLiteral("INSERT INTO CADCLI (MEXER, CGC) VALUES ('2011', '08.000.000/0001-00');\nCOMMIT;\n"));
    if (alvoTeste().servidorReal())
        GTEST_SKIP() << "the embedded engine's lock folder";
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), pasta_);
    const SaidaCli s = executaCli({QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("gerar"),
                                   QStringLiteral("--mes"), QStringLiteral("3")},
                                  OpcoesCli{.ambiente = ambiente});
    EXPECT_EQ(s.codigo, 3) << s.erros.toStdString();
    EXPECT_TRUE(s.erros.contains(QStringLiteral("A pasta de travas do banco de dados \"%1\" não é segura").arg(pasta_)))
        << s.erros.toStdString();
    EXPECT_EQ(vitima(), QByteArray(kConteudo));
}

INSTANTIATE_TEST_SUITE_P(Travas, PastaPlantada, testing::ValuesIn(kPlantadas),
                         [](const testing::TestParamInfo<Plantada>& i) {
                             QString n = QString::fromUtf8(i.param.nome);
                             n.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return n.toStdString();
                         });

// The clerk's own folder: made private when missing, and the same folder next time (the clerk's
// programs share the database through it). A safe system folder this account may write wins.
TEST(Travas, PastaPropriaCriadaPrivadaEPastaDoSistemaSeguraPreferida)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString privada = tmp.filePath(QStringLiteral("virer-firebird"));
    const QString inexistente = tmp.filePath(QStringLiteral("nao-ha"));
    const mode_t mascara = ::umask(0);  // a lax umask must not loosen the folder
    const db::EscolhaDeTravas primeira = escolhePastaDeTravas({}, inexistente, privada);
    ::umask(mascara);
    EXPECT_EQ(primeira.pasta, privada) << primeira.recusa.toStdString();
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(privada).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(escolhePastaDeTravas({}, inexistente, privada).pasta, privada);

    const QString sistema = tmp.filePath(QStringLiteral("sistema"));
    pastaComModo(sistema, 0755);
    EXPECT_EQ(escolhePastaDeTravas({}, sistema, privada).pasta, sistema);
    pastaComModo(sistema, 0777);
    EXPECT_EQ(escolhePastaDeTravas({}, sistema, privada).pasta, privada);
}

}  // namespace
}  // namespace virer::teste

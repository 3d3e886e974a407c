// The files the command line writes for itself when the disk or the file's owner says no: the
// old file stays as it was, the clerk reads which file and why, and the exit code is 3.

#include "core/Configuracao.h"
#include "export/LogErros.h"
#include "support/ComparaArquivos.h"
#include "support/BaseTeste.h"
#include "support/CliTeste.h"
#include "support/DiscoRecusa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace virer::teste {
namespace {


const QString kParametros = QStringLiteral("TCEPBPARAM.INI");

// The size limit of `gerar`: the database engine maps a lock table of about 1 MB and dies of
// SIGBUS when it cannot make that file, so the limit leaves room for it.
constexpr long kLimiteGerar = 2 * 1024 * 1024;

// The parameter file as a clerk's installation holds it: the transfer codes, the last run's
// form, and lines of other modules that make it larger than the size limit.
QByteArray parametrosAntigos()
{
    QByteArray p = "[PCEPB]\r\nCAM_REC_EXTRA=4121\r\nCAM_DEP_EXTRA=2121\r\nNOME=Maria Antiga\r\nCPF=12345678909\r\n"
                   "TIPO=2 - Decreto\r\nUNIDADE=201001\r\n\r\n[OUTRO_MODULO]\r\n";
    for (int i = 0; p.size() < kLimiteGerar + 64 * 1024; ++i)
        p += "CHAVE" + QByteArray::number(i) + "=valor que outro módulo guarda aqui\r\n";
    return p;
}

// An installation with nothing to export in March 2011: the run gets past its checks, where
// --gravar keeps the form, and ends at once.
class InstalacaoMinima {
public:
    InstalacaoMinima()
        : inst(2011, QStringLiteral("INSERT INTO CADCLI (MEXER, CGC, SECN) VALUES ('2011', '08.000.000/0001-00', "
                                    "'José da Silva');\n"
                                    "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'Prefeitura');\n"
                                    "COMMIT;\n"))
    {
    }

    QStringList gerarGravando(const QString& saida) const
    {
        return {QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("gerar"), QStringLiteral("--mes"),
                QStringLiteral("03"), QStringLiteral("--saida"), saida, QStringLiteral("--nome"),
                QStringLiteral("Maria Nova"), QStringLiteral("--gravar")};
    }

    InstalacaoTeste inst;
};

// `gerar --gravar` on a disk that refuses the new parameter file: it used to be left at 0 bytes
// with every parameter lost.
TEST(GravacaoArquivos, GerarGravarSemEspacoMantemOsParametrosESaiComTres)
{
    for (const auto& recusa : DiscoRecusa::disponiveis(kLimiteGerar, 16 * 1024 * 1024)) {
        SCOPED_TRACE(recusa->nome());
        InstalacaoMinima m;
        QString pastaAno = m.inst.pastaAno();
        if (recusa->tipo() == DiscoRecusa::Tipo::DiscoCheio) {
            // The year's folder on the small disk: the database and its parameter file.
            pastaAno = recusa->pasta() + QStringLiteral("/ARQ2011");
            ASSERT_TRUE(QDir().mkdir(pastaAno));
            ASSERT_TRUE(QFile::copy(m.inst.caminhoBase(), pastaAno + QStringLiteral("/ZORV2011.FDB")));
            m.inst.escreveZorvIni({{QStringLiteral("Caminho_Base_Dados"), recusa->pasta() + QLatin1Char('/')},
                                   {QStringLiteral("Diretorio_Servidor"), recusa->pasta() + QLatin1Char('/')}});
        }
        const QString parametros = pastaAno + QLatin1Char('/') + kParametros;
        const QByteArray antigos = parametrosAntigos();
        escreveBytes(parametros, antigos);
        recusa->ativa();

        QTemporaryDir saida;
        const SaidaCli s = executaCli(m.gerarGravando(saida.path()), OpcoesCli{.noFilho = recusa->noFilho()});
        recusa->desativa();

        EXPECT_EQ(s.codigo, 3) << s.texto.toStdString() << s.erros.toStdString();
        EXPECT_EQ(leBytes(parametros), antigos);
        EXPECT_TRUE(s.erros.contains(QStringLiteral("Não foi possível gravar o arquivo %1: %2; o arquivo anterior "
                                                    "continua como estava.")
                                         .arg(parametros, recusa->motivo())))
            << s.erros.toStdString();
        EXPECT_FALSE(s.texto.contains(QStringLiteral("Nenhum Arquivo para Ser Exportado"))) << s.texto.toStdString();
        EXPECT_TRUE(QDir(pastaAno).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// `erros --pdf` on a disk that refuses the report: it used to say "gravado" for a 0-byte PDF.
TEST(GravacaoArquivos, ErrosPdfSemEspacoMantemOPdfAnteriorESaiComTres)
{
    QTemporaryDir inst;
    exporta::LogErros log;
    for (int i = 1; i <= 30; ++i)
        log.escreve(i, QStringLiteral("Fornecedor"), QString::number(i), QStringLiteral("CPF/CNPJ DO FORNECEDOR INVALIDO"),
                    QStringLiteral("Corrija o cadastro do fornecedor."));
    log.salva(QDir(inst.path()).filePath(QStringLiteral("LOG_ERROS.XML")));
    const QByteArray antigo = "%PDF-1.4\n% relatório da geração anterior\n%%EOF\n";

    for (const auto& recusa : DiscoRecusa::disponiveis(1024)) {
        SCOPED_TRACE(recusa->nome());
        const QString pdf = recusa->pasta() + QStringLiteral("/erros.pdf");
        escreveBytes(pdf, antigo);
        recusa->ativa();
        const SaidaCli s = executaCli({QStringLiteral("--instalacao"), inst.path(), QStringLiteral("erros"),
                                       QStringLiteral("--pdf"), pdf},
                                      OpcoesCli{.noFilho = recusa->noFilho()});
        recusa->desativa();

        EXPECT_EQ(s.codigo, 3) << s.texto.toStdString() << s.erros.toStdString();
        EXPECT_EQ(leBytes(pdf), antigo);
        EXPECT_FALSE(s.texto.contains(QStringLiteral("Relatório de erros gravado"))) << s.texto.toStdString();
        EXPECT_TRUE(s.erros.contains(QStringLiteral("Não foi possível gravar o arquivo %1: %2; o arquivo anterior "
                                                    "continua como estava.")
                                         .arg(pdf, recusa->motivo())))
            << s.erros.toStdString();
    }
}

// After an administrator ran `gerar --gravar` as root, the clerk's next save met a file it may
// not change and read "Não é possível gravar o arquivo" with no reason.
TEST(GravacaoArquivos, ParametrosDeOutraContaDizemDeQuemSaoEOQueFazer)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can leave a file owned by another account and run as that account";
    constexpr uid_t kNobody = 65534;
    InstalacaoMinima m;
    const QString parametros = m.inst.pastaAno() + QLatin1Char('/') + kParametros;
    const QByteArray antigos = parametrosAntigos();
    escreveBytes(parametros, antigos);
    // Everything the clerk's account needs is its own, but the parameter file stays root's.
    QTemporaryDir saida;
    for (const QString& raiz : {m.inst.pasta(), saida.path()}) {
        QStringList pendentes{raiz};
        while (!pendentes.isEmpty()) {
            const QString atual = pendentes.takeFirst();
            ASSERT_EQ(::chown(QFile::encodeName(atual).constData(), kNobody, kNobody), 0);
            for (const QFileInfo& i : QDir(atual).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                if (i.isDir())
                    pendentes << i.absoluteFilePath();
                else
                    ASSERT_EQ(::chown(QFile::encodeName(i.absoluteFilePath()).constData(), kNobody, kNobody), 0);
            }
        }
    }
    ASSERT_EQ(::chown(QFile::encodeName(parametros).constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(parametros).constData(), 0644), 0);

    OpcoesCli opcoes;
    opcoes.noFilho = [] {
        // After fork, before exec: the clerk's account, without root's groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(120);
    };
    const SaidaCli s = executaCli(m.gerarGravando(saida.path()), opcoes);

    EXPECT_EQ(s.codigo, 3) << s.texto.toStdString() << s.erros.toStdString();
    EXPECT_EQ(leBytes(parametros), antigos);
    EXPECT_TRUE(s.erros.contains(QStringLiteral("Não foi possível gravar o arquivo %1: o arquivo pertence à conta "
                                                "\"root\" e esta conta (\"nobody\") não tem permissão para alterá-lo; "
                                                "peça ao administrador que devolva o arquivo a esta conta ou que o apague.")
                                     .arg(parametros)))
        << s.erros.toStdString();
}

// A folder where the parameter file should be used to be answered with the advice for a
// transfer code never filled in.
TEST(GravacaoArquivos, ParametrosIlegiveisDizemPorqueESaemComTres)
{
    InstalacaoMinima m;
    const QString parametros = m.inst.pastaAno() + QLatin1Char('/') + kParametros;
    ASSERT_TRUE(QDir().mkdir(parametros));
    QTemporaryDir saida;
    const SaidaCli s = executaCli(m.gerarGravando(saida.path()));
    EXPECT_EQ(s.codigo, 3) << s.texto.toStdString() << s.erros.toStdString();
    EXPECT_TRUE(s.erros.contains(QStringLiteral("Não foi possível ler o arquivo %1: há uma pasta com esse nome no lugar "
                                                "do arquivo; renomeie ou remova a pasta e coloque o arquivo no lugar dela.")
                                     .arg(parametros)))
        << s.erros.toStdString();
    EXPECT_FALSE(s.erros.contains(QStringLiteral("Antes de Relacionar"))) << s.erros.toStdString();
    EXPECT_TRUE(QFileInfo(parametros).isDir());
}

}  // namespace
}  // namespace virer::teste

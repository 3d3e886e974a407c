// The engine's errors met while working, as the clerk reads them: the database named, what
// happened and what to do, never the engine's English alone. The texts are the engine's own
// (status vectors as formatStatus writes them).

#include "core/DiagnosticoConexao.h"
#include "core/db/ErroBanco.h"

#include <firebird/Interface.h>

#include <gtest/gtest.h>

namespace virer {
namespace {

struct Caso {
    const char* nome;
    const char* texto;
    long gdscode;
    const char* inicio;  // how the explanation starts
    const char* conselho;
};

const Caso kCasos[] = {
    {"base cortada",
     "I/O error during \"read\" operation for file \"/dados/ARQ2011/ZORV2011.FDB\"\n"
     "-File size is less than expected",
     isc_io_error, "A base de dados \"/dados/ARQ2011/ZORV2011.FDB\" está incompleta",
     "Restaure a cópia de segurança mais recente"},
    {"sem permissao",
     "I/O error during \"open\" operation for file \"/dados/ARQ2011/ZORV2011.FDB\"\n"
     "-Error while trying to open file\n-Permission denied",
     isc_io_error, "Erro de leitura no arquivo da base de dados \"/dados/ARQ2011/ZORV2011.FDB\": permissão negada.",
     "Verifique o disco e as permissões do arquivo"},
    {"disco cheio",
     "I/O error during \"write\" operation for file \"/dados/ARQ2011/ZORV2011.FDB\"\n"
     "-Error while trying to write to file\n-No space left on device",
     isc_io_error, "Erro de gravação no arquivo da base de dados \"/dados/ARQ2011/ZORV2011.FDB\": sem espaço em disco.",
     "Verifique o disco"},
    {"servidor morto", "Error reading data from the connection.", isc_net_read_err,
     "A conexão com o banco de dados \"srv:/dados/Z.FDB\" foi perdida no meio do trabalho",
     "Verifique se o servidor está em execução"},
    {"conexao perdida", "connection lost to database", isc_lost_db_connection,
     "A conexão com o banco de dados \"srv:/dados/Z.FDB\" foi perdida", "tente de novo"},
    {"desligada", "connection shutdown", isc_att_shutdown, "O banco de dados \"srv:/dados/Z.FDB\" foi desligado",
     "Espere que ele seja religado"},
};

TEST(ExplicaErroBanco, CadaFalhaComABaseEOQueFazer)
{
    for (const Caso& c : kCasos) {
        const QString e = explicaErroBanco(db::ErroBanco(QString::fromUtf8(c.texto), -902, c.gdscode),
                                           QStringLiteral("srv:/dados/Z.FDB"));
        EXPECT_TRUE(e.startsWith(QString::fromUtf8(c.inicio))) << c.nome << ": " << e.toStdString();
        EXPECT_TRUE(e.contains(QString::fromUtf8(c.conselho))) << c.nome << ": " << e.toStdString();
        for (const char* ingles : {"I/O error", "Error reading", "Permission denied", "No space", "connection"})
            EXPECT_FALSE(e.contains(QLatin1String(ingles))) << c.nome << ": " << e.toStdString();
    }
}

// What has no words of ours keeps the engine's text (a constraint, a statement error: the
// windows translate those); our own errors pass as they are.
TEST(ExplicaErroBanco, SemPalavrasNossasFicaOTextoDoMotor)
{
    const QString violacao = QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_X\" on table \"X\"");
    EXPECT_EQ(explicaErroBanco(db::ErroBanco(violacao, -803, isc_unique_key_violation), {}), violacao);
    const QString nosso = QStringLiteral("A conexão com o banco de dados está fechada.");
    EXPECT_EQ(explicaErroBanco(db::ErroBanco(nosso), QStringLiteral("x")), nosso);
    // Without the database's name the sentence still reads.
    EXPECT_TRUE(explicaErroBanco(db::ErroBanco(QStringLiteral("Error reading data from the connection."), -902,
                                               isc_net_read_err),
                                 {})
                    .startsWith(QStringLiteral("A conexão com o banco de dados foi perdida")));
}

}  // namespace
}  // namespace virer

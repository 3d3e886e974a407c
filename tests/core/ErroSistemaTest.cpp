// The operating system's refusals in the clerk's words, from the errno and from the text Qt
// keeps (the C library's own, in whatever language the system speaks).

#include "core/ErroSistema.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

TEST(ErroSistema, MotivosEmPortugues)
{
    struct Caso {
        int numero;
        const char* motivo;
    };
    const Caso casos[] = {
        {ENOSPC, "sem espaço em disco"},   {EROFS, "disco ou pasta somente leitura"},
        {EACCES, "permissão negada"},      {EPERM, "permissão negada"},
        {ENOENT, "pasta inexistente"},     {EDQUOT, "cota de disco esgotada"},
        {ENOTDIR, "um dos nomes do caminho não é uma pasta"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(virer::motivoErroSistema(c.numero), QString::fromUtf8(c.motivo)) << c.numero;
        // The same from the system's text, as QFile::errorString gives it.
        EXPECT_EQ(virer::motivoErroSistema(QString::fromLocal8Bit(std::strerror(c.numero))), QString::fromUtf8(c.motivo))
            << c.numero;
    }
    // Qt's text when it kept no reason; a text of no errno comes back as it is.
    EXPECT_EQ(virer::motivoErroSistema(QStringLiteral("Unknown error")), QStringLiteral("erro desconhecido do sistema"));
    EXPECT_EQ(virer::motivoErroSistema(QStringLiteral("algo que o Qt disse")), QStringLiteral("algo que o Qt disse"));
    EXPECT_EQ(virer::falhaDeArquivo(QStringLiteral("gravar"), QStringLiteral("/x/a.txt"), QStringLiteral("sem espaço em disco")),
              QStringLiteral("Não foi possível gravar o arquivo /x/a.txt: sem espaço em disco."));
}

}  // namespace

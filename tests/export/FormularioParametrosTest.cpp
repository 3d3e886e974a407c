// The generation form kept in the parameter file: the five fields in one replacement of the
// file, so a run stopped at that moment never leaves some of them new and the others old.

#include "core/Configuracao.h"
#include "export/Geracao.h"
#include "support/ContaSubstituicoes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace virer::exporta {
namespace {

TEST(FormularioParametros, GravaOsCincoCamposNumaSoSubstituicaoEMantemORestante)
{
    QTemporaryDir inst;
    const QString pastaAno = inst.filePath(QStringLiteral("ARQ2011"));
    ASSERT_TRUE(QDir().mkdir(pastaAno));
    QFile zorv(inst.filePath(QStringLiteral("zorv.ini")));
    ASSERT_TRUE(zorv.open(QIODevice::WriteOnly));
    zorv.write("[ZORV]\r\nAno=2011\r\nCaminho_Base_Dados=" + QFile::encodeName(inst.path()) + "/\r\n");
    zorv.close();
    QFile parametros(pastaAno + QStringLiteral("/TCEPBPARAM.INI"));
    ASSERT_TRUE(parametros.open(QIODevice::WriteOnly));
    parametros.write("[PCEPB]\r\nCAM_DEP_EXTRA=2121\r\nNOME=Antiga\r\nUNIDADE=201002\r\n\r\n[VIRER]\r\nPNLERRO=35\r\n");
    parametros.close();

    definePastaInstalacao(inst.path());
    FormularioGeracao f;
    f.edNome = QStringLiteral("Maria José");
    f.edCPF = QStringLiteral("12345678909");
    f.cbAto = QStringLiteral("2 - Decreto");
    f.edCaminho = QStringLiteral("/saida/");
    f.edUnidade = QStringLiteral("201001");
    const int vezes = teste::contaSubstituicoes(pastaAno, QStringLiteral("TCEPBPARAM.INI"), [&] { gravaFormulario(f); });
    definePastaInstalacao({});

    EXPECT_EQ(vezes, 1);
    ASSERT_TRUE(parametros.open(QIODevice::ReadOnly));
    EXPECT_EQ(parametros.readAll(),
              QByteArray("[PCEPB]\r\nCAM_DEP_EXTRA=2121\r\nNOME=Maria Jos\xE9\r\nUNIDADE=201001\r\nCPF=12345678909\r\n"
                         "TIPO=2 - Decreto\r\nCAMINHO=/saida/\r\n\r\n[VIRER]\r\nPNLERRO=35\r\n"));
}

}  // namespace
}  // namespace virer::exporta

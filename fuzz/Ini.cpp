// The INI reader on any file, and a write into any file: the written key reads back as written
// and every other section stays where it was.
#include "Apoio.h"

#include "core/Ini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace virer;

namespace {
QString caminho;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static QTemporaryDir pasta;
    caminho = pasta.filePath(QStringLiteral("zorv.ini"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    {
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(dados), static_cast<qint64>(tamanho));
    }
    const ArquivoIni ini(caminho);
    const QStringList antes = ini.secoes();
    for (const QString& s : antes) {
        const SecaoIni secao = ini.leSecao(s);
        for (const auto& [chave, valor] : secao.pares())
            FUZZ_EXIGE(ini.le(s, chave) == valor, s + QLatin1Char('/') + chave);
    }
    QString motivo;
    FUZZ_EXIGE(ini.grava(QStringLiteral("Fuzz"), QStringLiteral("Chave"), QStringLiteral("valor ç 1"), &motivo), motivo);
    FUZZ_EXIGE(ini.le(QStringLiteral("fuzz"), QStringLiteral("CHAVE")) == QStringLiteral("valor ç 1"), ini.le(QStringLiteral("fuzz"), QStringLiteral("CHAVE")));
    const QStringList depois = ini.secoes();
    for (const QString& s : antes)
        FUZZ_EXIGE(depois.contains(s), s);
    return 0;
}

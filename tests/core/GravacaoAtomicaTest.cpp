// The one writer of the program's own files: a new file whole, or the old one untouched and the
// file's name with the cause in Portuguese.

#include "core/GravacaoAtomica.h"

#include "support/ComparaArquivos.h"
#include "support/DiscoRecusa.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace virer {
namespace {

using teste::escreveBytes;
using teste::leBytes;


// Everything in the folder but the given names: a temporary file left behind shows here.
QStringList sobras(const QString& pasta, const QStringList& esperados)
{
    // Hidden and system entries are listed too, so a temporary file left behind shows up whatever
    // its name. Every occurrence of each expected name is then removed, leaving only stray files.
    QStringList r = QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : esperados)
        r.removeAll(e);
    return r;
}

struct stat estado(const QString& caminho)
{
    // The struct is zero-initialized and the return of ::stat is not checked, so a path that
    // cannot be read yields inode 0 and mode 0 rather than garbage.
    struct stat s {};
    ::stat(QFile::encodeName(caminho).constData(), &s);
    return s;
}

TEST(GravacaoAtomica, SubstituiOArquivoInteiroComAsPermissoesDoAnterior)
{
    QTemporaryDir dir;
    const QString alvo = dir.filePath(QStringLiteral("TCEPBPARAM.INI"));
    escreveBytes(alvo, "antigo");
    // A distinctive mode is set first so the check below can prove the replacement took the old
    // file's permissions rather than a default.
    ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0640), 0);
    // A file rewritten in place keeps its inode number. A different number after the write shows
    // the new content arrived as another file renamed over the old one.
    const ino_t inodeAntigo = estado(alvo).st_ino;

    gravaArquivoInteiro(alvo, "novo conteúdo");
    EXPECT_EQ(leBytes(alvo), QByteArray("novo conteúdo"));
    // The mask keeps only the permission, setuid, setgid and sticky bits and drops the file-type
    // bits of st_mode, so the mode compares against 0640 alone.
    EXPECT_EQ(estado(alvo).st_mode & 07777, 0640u);
    EXPECT_NE(estado(alvo).st_ino, inodeAntigo) << "replaced by a rename, never rewritten in place";
    // Only the target may remain in the folder; any temporary file the write used must be gone.
    EXPECT_EQ(sobras(dir.path(), {QStringLiteral("TCEPBPARAM.INI")}), QStringList());

    // A new file is created; a link keeps pointing at the file it names, which is replaced.
    const QString novo = dir.filePath(QStringLiteral("novo.xml"));
    gravaArquivoInteiro(novo, "<x/>");
    EXPECT_EQ(leBytes(novo), QByteArray("<x/>"));
    const QString link = dir.filePath(QStringLiteral("atalho.ini"));
    // The link points at alvo. Writing through it must replace the file it names, so the link
    // stays a link and alvo holds the new bytes.
    ASSERT_TRUE(QFile::link(alvo, link));
    gravaArquivoInteiro(link, "pelo atalho");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(leBytes(alvo), QByteArray("pelo atalho"));
}

TEST(GravacaoAtomica, DiscoQueRecusaOsBytesDeixaOArquivoAnteriorIntacto)
{
    const QByteArray antigo = "[PCEPB]\r\nNOME=Maria\r\nCPF=12345678909\r\n";
    const QByteArray novo(64 * 1024, 'n');  // beyond the limit and the small disk
    // Each refusing disk offered by the support code is tried in turn. When none are available the
    // loop runs zero times.
    for (const auto& recusa : teste::DiscoRecusa::disponiveis()) {
        SCOPED_TRACE(recusa->nome());
        const QString alvo = recusa->pasta() + QStringLiteral("/TCEPBPARAM.INI");
        escreveBytes(alvo, antigo);
        // The refusal is switched on only after the old content is on disk, and switched off again
        // before any check, once the write has thrown or returned.
        recusa->ativa();
        // This stays empty when no ErroGravacao is thrown, so the text comparison below fails in
        // that case.
        QString texto;
        try {
            gravaArquivoInteiro(alvo, novo);
        } catch (const ErroGravacao& e) {
            texto = e.texto();
        }
        recusa->desativa();
        EXPECT_EQ(leBytes(alvo), antigo);
        EXPECT_EQ(texto, QStringLiteral("Não foi possível gravar o arquivo %1: %2; o arquivo anterior continua como estava.")
                             .arg(alvo, recusa->motivo()));
        // Besides the target, only the name enchimento is allowed here; any other file is a
        // leftover of the failed write.
        EXPECT_EQ(sobras(recusa->pasta(), {QStringLiteral("TCEPBPARAM.INI"), QStringLiteral("enchimento")}), QStringList());
    }
}

TEST(GravacaoAtomica, RecusasAntesDeGravarDizemOMotivo)
{
    QTemporaryDir dir;
    // Each case sets up a refusal the writer must report before writing anything; soSemRoot marks
    // the cases that only hold for an account that is not root.
    struct Caso {
        const char* descricao;
        QString alvo;
        std::function<void()> prepara;
        QString trecho;
        bool soSemRoot;
    };
    const QString protegido = dir.filePath(QStringLiteral("protegido.ini"));
    const Caso casos[] = {
        {"a folder in its place", dir.filePath(QStringLiteral("pasta.ini")),
         [&] { QDir(dir.path()).mkdir(QStringLiteral("pasta.ini")); }, QStringLiteral("o nome é de uma pasta"), false},
        {"missing folder", dir.filePath(QStringLiteral("falta/a.ini")), [] {}, QStringLiteral("pasta inexistente"), false},
        {"own file without write permission", protegido,
         [&] {
             // Mode 0444 lets the file be read but not written, so the writer meets its own target
             // without write permission.
             escreveBytes(protegido, "x");
             ::chmod(QFile::encodeName(protegido).constData(), 0444);
         },
         QStringLiteral("protegido contra gravação"), true},
    };
    for (const Caso& c : casos) {
        if (c.soSemRoot && ::geteuid() == 0)
            continue;  // permissions do not stop root; the other account's case is in tests/app
        c.prepara();
        // The content before the attempt is the baseline that the refused write must leave
        // unchanged, whatever the case.
        const QByteArray antes = leBytes(c.alvo);
        try {
            gravaArquivoInteiro(c.alvo, "novo");
            ADD_FAILURE() << c.descricao << ": written";
        } catch (const ErroGravacao& e) {
            // The whole text must start with the fixed sentence, the full target path and a colon,
            // while motivo() alone must hold the case's phrase. This checks the path and the cause
            // separately.
            EXPECT_TRUE(e.texto().startsWith(QStringLiteral("Não foi possível gravar o arquivo ") + c.alvo + ':'))
                << c.descricao << ": " << e.texto().toStdString();
            EXPECT_TRUE(e.motivo().contains(c.trecho)) << c.descricao << ": " << e.motivo().toStdString();
        }
        EXPECT_EQ(leBytes(c.alvo), antes) << c.descricao;
    }
    // pasta.ini is a folder and sobras lists only files, so protegido.ini is the one name
    // expected.
    EXPECT_EQ(sobras(dir.path(), {QStringLiteral("protegido.ini")}), QStringList());
}

}  // namespace
}  // namespace virer

/*
 * Finds Qt's Brazilian Portuguese translation file, loads it into a translator and installs it in
 * the application; the loader returns null on failure, so the installer gives up without touching
 * the application.
 */
#include "ui/principal/TraducaoQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace virer::ui {

QString arquivoTraducaoQt()
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_pt_BR.qm"));
}

std::unique_ptr<QTranslator> carregaTraducaoQt()
{
    auto tradutor = std::make_unique<QTranslator>();
    if (!tradutor->load(arquivoTraducaoQt()))
        return nullptr;
    return tradutor;
}

bool instalaTraducaoQt()
{
    std::unique_ptr<QTranslator> tradutor = carregaTraducaoQt();
    if (!tradutor || !QCoreApplication::installTranslator(tradutor.get()))
        return false;
    // Ownership passes to the application object, so the translator outlives this function.
    tradutor.release()->setParent(QCoreApplication::instance());
    return true;
}

}  // namespace virer::ui

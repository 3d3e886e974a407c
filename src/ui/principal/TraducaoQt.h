#pragma once

// Qt's own texts (the folder chooser, the print dialog, an edit box's context menu) in the
// clerk's Portuguese: Qt's Brazilian Portuguese translations, as the system installs them.

#include <QString>

#include <memory>

class QTranslator;

namespace virer::ui {

// The file Qt's translations are read from (qtbase_pt_BR.qm in QLibraryInfo's translations
// folder); it may be absent when the package that ships it is not installed.
QString arquivoTraducaoQt();

// The translations loaded, or null when the file is absent or unreadable.
std::unique_ptr<QTranslator> carregaTraducaoQt();

// Loads and installs them in the application, which keeps them; false (and Qt's English) when
// they cannot be loaded.
bool instalaTraducaoQt();

}  // namespace virer::ui

// virer: the clerk's desktop program. It only wires the window library: the suite's main
// module starts it for a user who has already logged in.

#include "core/Configuracao.h"
#include "core/ModuloLiberado.h"
#include "core/Tdm.h"
#include "core/Utilidades.h"
#include "ui/principal/AbreModal.h"
#include "ui/principal/CanalCaixas.h"
#include "ui/principal/InfoPacotes.h"
#include "ui/principal/PrincipalPB.h"
#include "ui/principal/SaidaPorSinal.h"
#include "ui/principal/TraducaoQt.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <cstdio>
#include <cstring>

namespace {
// Before main, before any thread: see preparaSaidaPorSinal.
const bool g_sinais = (virer::ui::preparaSaidaPorSinal(), true);
}  // namespace

int main(int argc, char* argv[])
{
    (void)g_sinais;
    // Answered before anything else: it needs neither a screen nor the main module.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("virer %s\n", qPrintable(virer::GetBuildInfo()));
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("virer"));
    QApplication::setApplicationDisplayName(QStringLiteral("VIR-ER"));
    // The package's desktop entry and icon (share/applications/virer.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("virer"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("virer")));
    // The clerk's regional settings: short dates "dd/mm/yyyy", the decimal comma.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    virer::ui::instalaTraducaoQt();
    virer::ui::instalaCanalCaixas();

    const QStringList args = virer::tiraOpcaoInstalacao(app.arguments());

    virer::ui::TFrmPrincipalPB2011 principal(args, virer::ConfigLiberacao::le());
    if (!principal.liberado())
        return 1;
    virer::Tdm dm;
    principal.defineDm(&dm);
    if (args.size() > 1 && args.at(1) == QLatin1String(virer::kChaveVitral)) {
        virer::ui::TfrmInfoPacotes pacotes(QStringLiteral(VIRER_UNIDADES));
        pacotes.exec();
    }
    virer::ui::instalaSaidaPorSinal(&principal);
    principal.showMaximized();
    const int codigo = app.exec();
    return principal.codigoSaida() != 0 ? principal.codigoSaida() : codigo;
}

// virer-listas DIR: writes the court's default code lists ("01", "09", "10") into DIR, as the
// shared tables folder holds them; the package ships them for a new installation's TABDEF.

#include "export/ListaCodigos.h"

#include <QDir>
#include <QString>

#include <exception>
#include <iostream>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "Uso: virer-listas PASTA\n";
        return 2;
    }
    const QString pasta = QString::fromLocal8Bit(argv[1]);
    try {
        if (!QDir().mkpath(pasta))
            throw std::runtime_error("não foi possível criar a pasta " + pasta.toStdString());
        for (const char* lista : {"01", "09", "10"})
            virer::exporta::ListaCodigos::padrao(QString::fromLatin1(lista)).salva(pasta, QString::fromLatin1(lista));
    } catch (const std::exception& e) {
        std::cerr << "virer-listas: " << e.what() << '\n';
        return 3;
    }
    return 0;
}

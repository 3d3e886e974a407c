#pragma once

#include <QLocale>

#include <clocale>
#include <string>

namespace virer::teste {

// Process locale and Qt's default locale set to Brazilian Portuguese for one test, restored after.
class LocaleBrasileiro {
public:
    LocaleBrasileiro() : anterior_(std::setlocale(LC_ALL, nullptr)), qtAnterior_(QLocale())
    {
        ok_ = std::setlocale(LC_ALL, "pt_BR.UTF-8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    ~LocaleBrasileiro()
    {
        std::setlocale(LC_ALL, anterior_.c_str());
        QLocale::setDefault(qtAnterior_);
    }
    LocaleBrasileiro(const LocaleBrasileiro&) = delete;
    LocaleBrasileiro& operator=(const LocaleBrasileiro&) = delete;
    bool ok() const { return ok_; }

private:
    std::string anterior_;
    QLocale qtAnterior_;
    bool ok_ = false;
};

}  // namespace virer::teste

#pragma once

#include <QString>

#include <stdexcept>

namespace virer::db {

// A database error; texto() carries the server's own message (status vector text).
class ErroBanco : public std::runtime_error {
public:
    ErroBanco(const QString& texto, int sqlcode = 0, long gdscode = 0);
    QString texto() const { return texto_; }
    int sqlcode() const { return sqlcode_; }
    long gdscode() const { return gdscode_; }

private:
    QString texto_;
    int sqlcode_;
    long gdscode_;
};

}  // namespace virer::db

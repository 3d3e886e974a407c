#pragma once

#include "core/Erro.h"

#include <QString>

namespace virer::db {

// A database error; texto() carries the server's own message (status vector text).
class ErroBanco : public Erro {
public:
    ErroBanco(const QString& texto, int sqlcode = 0, long gdscode = 0);
    int sqlcode() const { return sqlcode_; }
    long gdscode() const { return gdscode_; }
    // The attachment is gone (server stopped, network down, killed or shut down by the
    // administrator): nothing more can be sent on it.
    bool conexaoPerdida() const;
    // Another transaction holds the row (its work is not yet committed), or changed it after
    // this one began.
    bool conflitoComOutroUsuario() const;

private:
    int sqlcode_;
    long gdscode_;
};

}  // namespace virer::db

/*
 * Supplies the shared hostile inputs and two checks that tests apply to what the program does with
 * them. comoGravado gives the text as a Windows-1252 round trip returns it. textoDoMotor flags
 * database-engine wording that leaked into a message.
 */
#include "support/ValoresHostis.h"

#include "core/Texto.h"

namespace virer::teste {

const std::vector<ValorHostil>& valoresHostis()
{
    // A function-local static is built once on first call and then shared, so every test walks the
    // same twelve values in the same order under the same names.
    static const std::vector<ValorHostil> valores = {
        {"aspa", QStringLiteral("D'ÁVILA")},
        {"aspas", QStringLiteral("O \"NOVO\"")},
        {"injecao", QStringLiteral("' OR 1=1 --")},
        {"porcento", QStringLiteral("%")},
        {"sublinhado", QStringLiteral("_")},
        {"barra_invertida", QStringLiteral("C:\\TEMP\\")},
        {"controle", QStringLiteral("A") + QChar(0x07) + QStringLiteral("B")},
        {"dez_mil", QString(10000, QLatin1Char('L'))},
        {"fora_do_1252", QString::fromUtf8("PÃO \xF0\x9F\x98\x80 \xE2\x98\x83")},
        {"quebra_de_linha", QStringLiteral("L1\r\nL2")},
        {"hifen", QStringLiteral("-rf")},
        {"sobe_pastas", QStringLiteral("../../etc/x")},
    };
    return valores;
}

QString comoGravado(const QString& texto)
{
    // Comparing against this round trip lets a test expect exactly what a stored value will read
    // back as.
    return deWin1252(paraWin1252(texto));
}

bool textoDoMotor(const QString& texto)
{
    static const char* const marcas[] = {
        "SQLCODE",          "SQL error",       "Dynamic SQL",        "arithmetic exception",
        "string right truncation",             "numeric overflow",   "Token unknown",
        "violation of",     "Cannot transliterate",                  "malformed string",
        "conversion error", "isc_",            "expected length",    "Statement failed",
        "unsuccessful metadata",
    };
    // The match is a case-insensitive substring search, so one mark anywhere in a longer message
    // is enough; an empty text matches no mark.
    for (const char* m : marcas) {
        if (texto.contains(QLatin1String(m), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

}  // namespace virer::teste

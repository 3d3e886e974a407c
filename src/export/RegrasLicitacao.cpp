/*
 * Turns a tender number typed as "numero/ano" into a nine-character NNNNNYYYY field and records
 * one problem text. It also maps a modality text to its code. parteNumero and parteAno write into
 * the same `problema`, and parteAno keeps an earlier problem.
 */
#include "export/RegrasLicitacao.h"

#include "export/Primitivas.h"

namespace virer::exporta {

namespace {

bool soDigitos(const QString& texto)
{
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The number part: its digits, at most five once leading zeros are dropped.
QString parteNumero(const QString& numero, QString& problema)
{
    QString digitos = SoNumeros(numero);
    // Any non-digit flags the problem but the digits are kept: "12A" gives "12".
    if (digitos.isEmpty() || digitos != numero) {
        problema = QStringLiteral("NUMERO DA LICITACAO INVALIDO: O NUMERO DEVE TER SO DIGITOS");
    }
    // "000012345" loses zeros down to "12345". "123456" is flagged and cut to "12345".
    while (digitos.size() > 5 && digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    if (digitos.size() > 5) {
        problema = QStringLiteral("NUMERO DA LICITACAO INVALIDO: O NUMERO TEM MAIS DE 5 DIGITOS");
        digitos.truncate(5);
    }
    // "7" gives "00007".
    return ZerosEsquerda(digitos, 5);
}

// The year part: two digits (9x of the 1900s, any other of the 2000s) or four digits.
QString parteAno(const QString& ano, const QString& exercicio, QString& problema)
{
    if (soDigitos(ano)) {
        if (ano.size() == 4)
            return ano;
        if (ano.size() == 2)
            return (ano.startsWith(u'9') ? QStringLiteral("19") : QStringLiteral("20")) + ano;
    }
    if (problema.isEmpty())
        problema = QStringLiteral("ANO DA LICITACAO INVALIDO: INFORME NUMERO/ANO COM ANO DE 2 OU 4 DIGITOS");
    return exercicio;
}

}  // namespace

NumeroLicitacao numeroLicitacao(const QString& numlic, const QString& exercicio)
{
    NumeroLicitacao r;
    const QString t = numlic.trimmed();
    if (t.isEmpty()) {
        // An empty field gives nine zeros and no problem.
        r.texto = QStringLiteral("000000000");
        return r;
    }
    const qsizetype barra = t.indexOf(u'/');
    if (barra < 0) {
        r.texto = parteNumero(t, r.problema) + exercicio;
        // Overwrites any number problem: "12" with "2011" gives "000122011" and the no-year text.
        r.problema = QStringLiteral("NUMERO DA LICITACAO SEM O ANO: INFORME NUMERO/ANO");
        return r;
    }
    const QString numero = t.left(barra).trimmed();
    // At most ten characters after the slash: "12/2011" gives "000122011".
    const QString ano = t.mid(barra + 1, 10).trimmed();
    r.texto = parteNumero(numero, r.problema);
    r.texto += parteAno(ano, exercicio, r.problema);
    return r;
}

QString modalidadeLicitacao(const QString& licit)
{
    struct Regra {
        const char16_t* texto;
        const char* codigo;
    };
    // Checked in order and case-sensitively, so "PREGAO" gives "00". Text matching nothing gives
    // "09", the same as DISPENSA and INEXI.
    static constexpr Regra regras[] = {
        {u"PREG", "00"},     {u"CONCORR", "01"}, {u"TOMADA", "02"},   {u"CONVITE", "03"},
        {u"CONCURSO", "04"}, {u"LEIL", "05"},    {u"DISPENSA", "09"}, {u"INEXI", "09"},
    };
    for (const Regra& regra : regras)
        if (licit.contains(QStringView(regra.texto), Qt::CaseSensitive))
            return QString::fromLatin1(regra.codigo);
    return QStringLiteral("09");
}

}  // namespace virer::exporta

/*
 * Per-row rules for account codes, parent accounts, nature and class codes, the closing indicator
 * and the missing-relationship message. Each function is pure and works only on its arguments.
 */
#include "export/ContasRegras.h"

#include <QStringList>

namespace virer::exporta::contas {

// The entity is zero-padded but never cut: entity 123 on "1111" gives "1111123".
QString contaEmpresa(const QString& balco, qint64 empresa)
{
    return balco + QStringLiteral("%1").arg(empresa, 2, 10, QLatin1Char('0'));
}

QString contaSuperior(const QString& balco, qint64 empresa)
{
    // Positions are 1-based in the court's rules; mid() is 0-based.
    QString pai = empresa == 0 ? balco.left(4) + QStringLiteral("0000") : balco + QStringLiteral("00");
    // Each later test overrides the earlier ones, so the widest zero run decides. For "12300000"
    // with entity 1, the start value "1230000000" becomes "12300000" and then "12000000". The
    // tests on positions 3 to 6 and 2 to 6 fail, so the result is "12000000".
    if (balco.mid(4, 2) == QLatin1String("00"))
        pai = balco.left(3) + QStringLiteral("00000");
    if (balco.mid(3, 3) == QLatin1String("000"))
        pai = balco.left(2) + QStringLiteral("000000");
    if (balco.mid(2, 4) == QLatin1String("0000"))
        pai = balco.left(1) + QStringLiteral("0000000");
    if (balco.mid(1, 5) == QLatin1String("00000"))
        pai = QStringLiteral("00000000");
    return pai;
}

QString codigoNatureza(const QString& dc)
{
    if (dc == QLatin1String("D"))
        return QStringLiteral("0");
    if (dc == QLatin1String("C"))
        return QStringLiteral("1");
    return QStringLiteral("2");
}

QString classeConta(const QString& contabil)
{
    if (contabil == QLatin1String("1") || contabil == QLatin1String("2") || contabil == QLatin1String("3")
        || contabil == QLatin1String("4"))
        return contabil;
    return QStringLiteral("1");
}

QString indicadorEncerramento(const QDate& inicioPeriodo, const QDate& encerramento)
{
    // A missing closing date gives "1" for any period, and so does a period that starts exactly on
    // the closing date.
    if (!encerramento.isValid() || inicioPeriodo >= encerramento)
        return QStringLiteral("1");
    return QStringLiteral("0");
}

QString mensagemSemRelacionamento(const QString& assunto, const QString& itemMenu)
{
    // Lines joined by single carriage returns, as every message box of the system.
    const QStringList linhas{
        QStringLiteral("Existem Registro Sem Relacionamento de ") + assunto + QStringLiteral(" "),
        QString(),
        QStringLiteral("Caso tenha Efetuado o Relacionamento Anteriormente basta acessar o Menu >>"),
        QStringLiteral("Relacionamento das Tabelas >>"),
        QStringLiteral("        ") + itemMenu,
        QStringLiteral("então Será Exibido a Mensagem: "),
        QStringLiteral("        Informações Salvas Com Sucesso!"),
        QString(),
        QStringLiteral("Caso não tenha Relacionado Ainda Será Necessário Relacionar..."),
    };
    // Joined with '\r' alone, with empty strings giving the blank lines between blocks.
    return linhas.join(QLatin1Char('\r'));
}

}  // namespace virer::exporta::contas

/*
 * Turns each Mensagem of the message seam into a modal QMessageBox. Line breaks are normalised and
 * the title falls back to the application's display name. The Icone value is mapped to a box icon,
 * and the box gets either Sim/Não buttons or a single OK button. instalaCanalCaixas registers
 * mostraCaixa as the channel through defineCanalMensagens.
 */
#include "ui/principal/CanalCaixas.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace virer::ui {

QString textoNaTela(const QString& texto)
{
    QString t = texto;
    // The order matters: "\r\n" pairs become one "\n" first, so the lone-"\r" pass cannot double
    // them. For example, "a\r\nb" gives "a\nb", not "a\n\nb".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

Resposta mostraCaixa(const Mensagem& m)
{
    // The active window becomes the box's parent, so the box sits modal over whatever window the
    // user is in; with none active it has no parent.
    QMessageBox caixa(QApplication::activeWindow());
    caixa.setWindowTitle(m.titulo.isEmpty() ? QApplication::applicationDisplayName() : m.titulo);
    caixa.setText(textoNaTela(m.texto));
    switch (m.icone) {
    case Icone::Informacao: caixa.setIcon(QMessageBox::Information); break;
    case Icone::Aviso: caixa.setIcon(QMessageBox::Warning); break;
    case Icone::Erro: caixa.setIcon(QMessageBox::Critical); break;
    case Icone::Pergunta: caixa.setIcon(QMessageBox::Question); break;
    }
    if (m.pergunta) {
        QPushButton* sim = caixa.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        QPushButton* nao = caixa.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        sim->setAccessibleName(QStringLiteral("Sim"));
        nao->setAccessibleName(QStringLiteral("Não"));
        caixa.setDefaultButton(sim);
        // Esc answers Não, and any ending other than a click on Sim also yields Resposta::Nao
        // below.
        caixa.setEscapeButton(nao);
        caixa.exec();
        return caixa.clickedButton() == sim ? Resposta::Sim : Resposta::Nao;
    }
    QPushButton* ok = caixa.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    ok->setAccessibleName(QStringLiteral("OK"));
    caixa.setDefaultButton(ok);
    // With OK as both the default and the escape button, Enter and Esc both end the box, and the
    // answer is always Ok.
    caixa.setEscapeButton(ok);
    caixa.exec();
    return Resposta::Ok;
}

CanalMensagens instalaCanalCaixas()
{
    return defineCanalMensagens(mostraCaixa);
}

}  // namespace virer::ui

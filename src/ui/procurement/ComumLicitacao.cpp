/*
 * Helpers shared by the register's windows. One saves several tables and turns every error into a
 * message box or a TrataErro call. One commits the cell editor still open in a grid. A proxy
 * formats display text for currency and outcome columns and bolds chosen headers.
 */
#include "ui/procurement/ComumLicitacao.h"

#include "core/Tdm.h"
#include "procurement/CadastroLicitacao.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFont>

#include <exception>

namespace virer::ui {

bool gravaCadastro(Tdm& dm, std::initializer_list<ModeloTabela*> modelos, const TrabalhoJunto& junto)
{
    ResultadoGravacao r;
    try {
        r = salvaJuntas(dm, modelos, junto);
    } catch (const db::ErroBanco& e) {
        informaErroGravacao(dm, e);
        return false;
    } catch (const ErroBaseNaoEncontrada&) {
        return false;  // the box was shown when the connection failed
    } catch (const Erro& e) {
        // A save that failed is never passed over in silence.
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
        return false;
    } catch (const std::exception& e) {
        mostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro"), Icone::Erro);
        return false;
    }
    QSet<QString> vistos;
    // Failures with the same error text are reported once. Database errors are shown as they are;
    // other errors are prefixed with their record, as "record: error".
    for (const FalhaGravacao& f : r.falhas) {
        if (vistos.contains(f.erro))
            continue;
        vistos.insert(f.erro);
        dm.TrataErro(f.erroBanco ? f.erro : f.registro + QStringLiteral(": ") + f.erro);
    }
    return r.ok();
}

void encerraEdicao(QAbstractItemView* grade)
{
    // The open editor is the cell's widget that has the focus, inside the grid's viewport.
    QWidget* editor = QApplication::focusWidget();
    // Climbs from the focused widget to the viewport's direct child. If the focus is outside the
    // grid, the loop reaches null and nothing is committed.
    while (editor && editor->parentWidget() != grade->viewport())
        editor = editor->parentWidget();
    if (!editor)
        return;
    // Called by name because commitData and closeEditor are protected slots of the view.
    // Committing first writes what was typed before the editor is closed.
    QMetaObject::invokeMethod(grade, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(grade, "closeEditor", Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

QVariant VistaCadastro::data(const QModelIndex& indice, int papel) const
{
    if (papel == Qt::DisplayRole && indice.isValid()) {
        const QString texto = QIdentityProxyModel::data(indice, papel).toString();
        // An empty amount stays empty instead of showing a bare "R$ ".
        if (moeda.contains(indice.column()) && !texto.isEmpty())
            return QStringLiteral("R$ ") + texto;
        if (situacao.contains(indice.column()))
            return licitacao::entradaDoCodigo(licitacao::situacoes(), texto);
        return texto;
    }
    return QIdentityProxyModel::data(indice, papel);
}

QVariant VistaCadastro::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel == Qt::FontRole && orientacao == Qt::Horizontal && negrito.contains(secao)) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return QIdentityProxyModel::headerData(secao, orientacao, papel);
}

}  // namespace virer::ui

/*
 * Times the picker's answer to keys on a large made-up list, either a ui::Seletor loaded directly
 * or the court list window (TFLista) reading a list file written to a scratch folder. medeTeclas
 * drives both cases. It focuses each box, sends one key at a time as a press and a release, and
 * stops each key's clock after two event-loop passes. A ContaPinturas filter on the grid's
 * viewport records whether a paint landed inside that time. All keys of all runs go into one
 * MedidaSeletor: the count, how many were painted, the longest key with its box and text, and the
 * median.
 */
#include "app/bench/telas/BancadaSeletor.h"

#include "export/ListaCodigos.h"
#include "ui/principal/Seletor.h"
#include "ui/relations/ULista.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <stdexcept>

#include <algorithm>
#include <vector>

namespace virer::bancada {

namespace {

using relacoes::ColunaEscolha;
using relacoes::FormaColuna;

// Codes of five digits and names long enough to be cut, as a large chart of fichas.
relacoes::ListaEscolha listaGrande(int linhas)
{
    // Row i takes the word at i % 10, so the ten words repeat every ten rows.
    static const char* const palavras[] = {"Saúde", "Educação", "Obras", "Transferências", "Previdência",
                                           "Assistência", "Cultura", "Esporte", "Agricultura", "Saneamento"};
    relacoes::ListaEscolha l;
    l.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), FormaColuna::Codigo},
                 {QStringLiteral("NOME"), QStringLiteral("Nome"), FormaColuna::Descricao},
                 {QStringLiteral("DT_INSERIR"), QStringLiteral("Referência"), FormaColuna::Mes}};
    l.linhas.reserve(size_t(linhas));
    // Worked row: i = 7 gives code "00007", the word "Esporte", and reference "08.2011", since 7 %
    // 12 + 1 = 8. Row 12 wraps to "01.2011".
    for (int i = 1; i <= linhas; ++i)
        l.linhas.push_back({QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
                            QStringLiteral("Ficha %1 - %2 do município, manutenção das atividades do exercício")
                                .arg(i)
                                .arg(QString::fromUtf8(palavras[i % 10])),
                            QStringLiteral("%1.2011").arg(i % 12 + 1, 2, 10, QLatin1Char('0'))});
    return l;
}

// One key as the clerk presses it; the time runs until the events it caused (the filter, the
// grid's layout and its paint) are handled.
qint64 tecla(QLineEdit* caixa, int codigo, const QString& texto)
{
    QElapsedTimer t;
    t.start();
    QKeyEvent aperta(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
    QApplication::sendEvent(caixa, &aperta);
    QKeyEvent solta(QEvent::KeyRelease, codigo, Qt::NoModifier, texto);
    QApplication::sendEvent(caixa, &solta);
    // The second pass handles events that the first pass posted, so their cost lands in this key's
    // time.
    QApplication::processEvents();
    QApplication::processEvents();
    return t.nsecsElapsed();
}

// Counts the grid's paints: a key timed without its paint would flatter the figure.
class ContaPinturas : public QObject {
public:
    int pinturas = 0;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        // Every event still goes on to the viewport, because the base filter is called, so
        // counting never stops a paint.
        pinturas += evento->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(alvo, evento);
    }
};

// Each box typed to a narrow list, one key that empties it, then erased key by key back to
// the whole list: the widest changes of what is shown.
MedidaSeletor medeTeclas(ui::Seletor& s, int linhas, int repeticoes,
                         const std::vector<std::pair<QLineEdit*, QString>>& digitacoes)
{
    MedidaSeletor m;
    m.linhas = linhas;
    ContaPinturas contador;
    // The grid draws on its viewport, so paints are counted there and not on the view itself.
    s.vista()->viewport()->installEventFilter(&contador);
    std::vector<qint64> tempos;
    for (int r = 0; r < repeticoes; ++r) {
        for (const auto& [caixa, texto] : digitacoes) {
            caixa->setFocus();
            // Runs after each timed key. It marks the key painted if any paint arrived since the
            // last reset, then clears the counter. A new maximum also keeps the box's objectName
            // and its text right after that key.
            auto conta = [&](qint64 ns) {
                tempos.push_back(ns);
                m.pintadas += contador.pinturas > 0 ? 1 : 0;
                contador.pinturas = 0;
                if (ns > m.maiorNs) {
                    m.maiorNs = ns;
                    m.maiorEm = QStringLiteral("%1 \"%2\"").arg(caixa->objectName(), caixa->text());
                }
            };
            QApplication::processEvents();
            // Paints caused by the focus change are dropped here, so they are not credited to the
            // first key.
            contador.pinturas = 0;
            for (const QChar c : texto)
                // Qt's key codes of ASCII are the upper-case characters themselves.
                conta(tecla(caixa, c.unicode() < 0x80 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown), QString(c)));
            // Each backspace is timed as its own key until the box is empty, so the erasing is
            // measured as well as the typing.
            while (!caixa->text().isEmpty())
                conta(tecla(caixa, Qt::Key_Backspace, QString()));
        }
    }
    s.vista()->viewport()->removeEventFilter(&contador);
    m.teclas = int(tempos.size());
    std::sort(tempos.begin(), tempos.end());
    // With an even count this takes the upper middle: 20 sorted times give index 10.
    m.medianaNs = tempos.empty() ? 0 : tempos[tempos.size() / 2];
    return m;
}

}  // namespace

MedidaSeletor medeSeletor(int linhas, int repeticoes)
{
    ui::Seletor s;
    s.defineLista(listaGrande(linhas), ui::BuscaCodigo::Inicio);
    s.resize(640, 420);
    s.show();
    // Five passes let the shown window finish its first layout and paint before any key is timed.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return medeTeclas(s, linhas, repeticoes,
                      {{s.edCodigo(), QStringLiteral("0999x")}, {s.edPesquisa(), QStringLiteral("saúde do mz")}});
}

MedidaSeletor medeListaTce(int linhas, int repeticoes)
{
    static const char* const palavras[] = {"Impostos", "Taxas", "Contribuições", "Transferências", "Convênios",
                                           "Serviços", "Alienação", "Operações", "Remuneração", "Outras"};
    // The folder and the list file are deleted when this function returns, after the window has
    // been measured.
    QTemporaryDir pasta;
    if (!pasta.isValid())
        throw std::runtime_error("cannot create a scratch tables folder");
    exporta::ListaCodigos lista;
    for (int i = 0; i < linhas; ++i)
        lista.acrescenta({QStringLiteral("%1").arg(11000000 + i * 7, 8, 10, QLatin1Char('0')),
                          QStringLiteral("Receita %1 - %2 do município, exercício corrente")
                              .arg(i + 1)
                              .arg(QString::fromUtf8(palavras[i % 10]))});
    lista.salva(pasta.path(), QStringLiteral("11"));
    // The window reads the same folder and name "11" that salva just wrote to.
    ui::TFLista janela(pasta.path(), QStringLiteral("11"));
    janela.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return medeTeclas(*janela.seletor(), linhas, repeticoes,
                      {{janela.edCodigo(), QStringLiteral("1106x")}, {janela.edPesquisa(), QStringLiteral("taxas do mz")}});
}

}  // namespace virer::bancada

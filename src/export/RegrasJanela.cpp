/*
 * Holds the generation window's decisions as functions without widgets: the month's period, the
 * class of the window that corrects an error row, the folder of a run's files, the entity name,
 * the editor check and the spoken status text. The only state shared is the constant
 * error-to-window table and the editor hint.
 */
#include "export/RegrasJanela.h"

#include "export/Geracao.h"
#include "export/ValidacaoFormulario.h"

#include <QDir>
#include <QFileInfo>

namespace virer::exporta {

namespace {

QString literalData(const QDate& d)
{
    // 1 March 2011 gives '01.03.2011', apostrophes included.
    return QLatin1Char('\'') + d.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
}

// Error kinds (or the menu a solution names) that another window of the program corrects.
// The class names are the suite's, as the main window registers its windows.
struct ErroParaJanela {
    const char* trecho;  // found in TIPO or SOLUCAO, without regard to case
    const char* classe;
};
// Scanned in order and the first match wins. The texts are UTF-8, as some carry accents.
const ErroParaJanela kErrosJanelas[] = {
    {"VINCULOS DE APLICA", "TFrmRelacionarFonte"},
    {"FONTE DE RECURSO", "TFrmRelacionarFonte"},
    {"UNIDADES ORÇAMENTÁRIAS (ZORV - SAGRES)", "TFSagresUnidade"},
    {"UNIDADE ORCAMENTARIA", "TFSagresUnidade"},
    {"ENTIDADES CONTÁBEIS", "TFSagreEntidade"},
    {"CADASTRO DE LICITA", "TFrmLicitacao"},
    {"LICITACAO", "TFrmLicitacao"},
};

const QString kOndeEditor = QStringLiteral("Informe-o no menu \"Utilitários\" > \"Caminho do Editor de Texto (Bloco de "
                                           "Notas)\".");

}  // namespace

std::optional<PeriodoGeracao> periodoDoMes(const QString& mexer, const QString& mes)
{
    // mm->toInt() below relies on the text mesDeReferencia returns being numeric.
    const std::optional<QString> mm = mesDeReferencia(mes);
    bool anoOk = false;
    const int ano = mexer.toInt(&anoOk);
    if (!mm || !anoOk || ano < 1)
        return std::nullopt;
    PeriodoGeracao p;
    p.inicio = QDate(ano, mm->toInt(), 1);
    // A year that toInt accepts but QDate cannot hold gives an invalid date and nullopt.
    if (!p.inicio.isValid())
        return std::nullopt;
    // daysInMonth follows leap years: February 2012 ends on the 29th.
    p.fim = QDate(ano, p.inicio.month(), p.inicio.daysInMonth());
    p.sDtIni = literalData(p.inicio);
    p.sDtFim = literalData(p.fim);
    return p;
}

QString janelaDoErro(const RegistroErro& erro)
{
    for (const ErroParaJanela& e : kErrosJanelas) {
        const QString trecho = QString::fromUtf8(e.trecho);
        // A snippet can match the kind or the solution text, and case is ignored.
        if (erro.tipo.contains(trecho, Qt::CaseInsensitive) || erro.solucao.contains(trecho, Qt::CaseInsensitive))
            return QString::fromLatin1(e.classe);
    }
    return {};
}

// "C:/saida" gives the folder "C:/", while "C:/saida/" gives "C:/saida". A relative path resolves
// against the current directory.
QString pastaDosArquivos(const QString& caminho)
{
    // The folder of a file named caminho + "x": the same one the run writes into.
    return QDir::cleanPath(QFileInfo(caminho + QStringLiteral("x")).absolutePath());
}

QString nomeDaEntidade(const std::vector<Entidade>& entidades, const QString& digitado)
{
    const QString texto = digitado.trimmed();
    if (texto.isEmpty())
        return {};
    bool ok = false;
    // Non-numeric text, or a number not in `entidades`, gives kEntidadeNaoCadastrada.
    const int empresa = texto.toInt(&ok);
    if (ok) {
        for (const Entidade& e : entidades)
            if (e.EMPRESA == empresa)
                return e.NOME.trimmed();
    }
    return kEntidadeNaoCadastrada;
}

std::optional<Mensagem> recusaEditor(const QString& programa)
{
    const QString p = programa.trimmed();
    if (p.isEmpty())
        return Mensagem{QStringLiteral("O caminho do editor de texto não foi informado.\r") + kOndeEditor,
                        QStringLiteral("Atenção"), Icone::Informacao, false};
    // isFile refuses a folder as well as a missing path. The path is shown with native separators.
    if (!QFileInfo(p).isFile())
        return Mensagem{QStringLiteral("O editor de texto \"%1\" não foi encontrado.\r").arg(QDir::toNativeSeparators(p))
                            + kOndeEditor,
                        QStringLiteral("Atenção"), Icone::Informacao, false};
    return std::nullopt;
}

QString textoAcessivelStatus(const QString& arquivo, int icone)
{
    return arquivo + QStringLiteral(": ") + legendaStatus(icone);
}

}  // namespace virer::exporta

/*
 * Maps one server error message to the boxes shown for it. TraduzErro upper-cases only ASCII
 * letters, then runs each marker check on its own, so a message carrying several markers gets
 * several boxes in check order. The block check calls the lookup hook and treats any failure as
 * nothing found. A generic box follows only when no check produced one; TrataErro shows the boxes
 * and asks the application to quit on a deadlock.
 */
#include "core/TrataErro.h"

#include <QCoreApplication>

namespace virer {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kErro = QStringLiteral("Erro");

const QString kTextoDeadlock = QStringLiteral(
    "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o problema entre em "
    "contato com seu representante ou suporte técnico, informando o problema abaixo.\r\rDescrição do problema: \r");
const QString kTextoChecagem = QStringLiteral(
    "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir uma "
    "anulação! \rA Operação será cancelada.\r\r Checagem:");
const QString kTextoChaveEstrangeira = QStringLiteral(
    "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\r"
    "A Operação será cancelada.\r\r Erro de chave estrangeira:");
const QString kTextoChavePrimaria = QStringLiteral(
    "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r");
const QString kTextoObrigatorio = QStringLiteral(
    "Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor");
const QString kTextoColuna = QStringLiteral(
    "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do TABDEF...\r\r"
    "Pode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não Encontrado:");
const QString kTextoBloqueado = QStringLiteral(
    "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\r"
    "A Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ");

// Only a-z are upper-cased: the server's accented words are matched as they arrive.
QString maiusculasAscii(const QString& texto)
{
    // Works on a copy, one unit in and one unit out, so positions in the result are positions in
    // the original.
    QString u = texto;
    QChar* d = u.data();
    for (qsizetype i = 0; i < u.size(); ++i) {
        const char16_t c = d[i].unicode();
        if (c >= u'a' && c <= u'z')
            d[i] = QChar(char16_t(c - (u'a' - u'A')));
    }
    return u;
}

Mensagem caixa(const QString& texto, const QString& titulo, Icone icone)
{
    Mensagem m;
    m.texto = texto;
    m.titulo = titulo;
    m.icone = icone;
    return m;
}

// Block state through the hook; nullopt on any failure, so the row falls through.
std::optional<InfoBloqueio> leBloqueio(const ConsultaBloqueio& consulta)
{
    // An empty hook counts as a failed read.
    if (!consulta)
        return std::nullopt;
    try {
        return consulta();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

QString FragmentoErro(const QString& mensagem, qsizetype posicao)
{
    // Example: "violates FK_ITEM\" on" with posicao 9 gives a line feed, then FK_ITEM and its
    // closing quote; without a quote the rest of the message is taken.
    const qsizetype aspas = mensagem.indexOf(QLatin1Char('"'), posicao);
    const qsizetype fim = aspas < 0 ? mensagem.size() : aspas + 1;
    return QLatin1Char('\n') + mensagem.mid(posicao, fim - posicao);
}

TraducaoErro TraduzErro(const QString& mensagem, const ConsultaBloqueio& consulta)
{
    TraducaoErro r;
    const QString u = maiusculasAscii(mensagem);
    auto mostra = [&r](const QString& texto, const QString& titulo, Icone icone) {
        r.caixas.append(caixa(texto, titulo, icone));
        r.explicou = true;
    };

    if (u.contains(QLatin1StringView("DEADLOCK"))) {
        mostra(kTextoDeadlock + mensagem, kAtencao, Icone::Aviso);
        r.finalizar = true;
    }
    // The position found in the upper-cased copy is used on the original text, which holds because
    // the case mapping kept the length.
    if (const qsizetype p = u.indexOf(QLatin1StringView("VALOR_MENOR_ANULADO")); p >= 0)
        mostra(kTextoChecagem + FragmentoErro(mensagem, p), kErro, Icone::Erro);
    if (const qsizetype p = u.indexOf(QLatin1StringView("FK_")); p >= 0)
        mostra(kTextoChaveEstrangeira + FragmentoErro(mensagem, p), kErro, Icone::Erro);
    // This box quotes the upper-cased copy, not the message as received.
    if (u.contains(QLatin1StringView("UNIQUE INDEX")) || u.contains(QLatin1StringView("PK_")))
        mostra(kTextoChavePrimaria + u, kErro, Icone::Erro);
    if (u.contains(QLatin1StringView("MUST HAVE A VALUE")))
        mostra(kTextoObrigatorio, kErro, Icone::Erro);
    if (u.contains(QLatin1StringView("COLUMN UNKNOWN")))
        mostra(kTextoColuna + u, kErro, Icone::Erro);
    // The markers are written as maiusculasAscii leaves them: ASCII letters upper-cased, accented
    // letters still lower-case.
    if (u.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!"))
        || u.contains(QStringLiteral("FALHA CATASTRóFICA"))) {
        // If the block state cannot be read, this check adds no box and the generic one follows.
        if (const auto bloqueio = leBloqueio(consulta)) {
            if (bloqueio->bloqBanco == QLatin1StringView("S"))
                mostra(kTextoBloqueado + bloqueio->bloqNome + QStringLiteral("\rMensagem do usuário: ")
                           + bloqueio->bloqMsg + QStringLiteral("\r\rErro:") + mensagem,
                       kErro, Icone::Erro);
            else
                mostra(mensagem, kErro, Icone::Erro);
        }
    }
    if (!r.explicou)
        r.caixas.append(caixa(QStringLiteral("Ocorreram Problemas...\r") + mensagem, kErro, Icone::Erro));
    return r;
}

TraducaoErro TrataErro(const QString& mensagem, const ConsultaBloqueio& consulta)
{
    TraducaoErro r = TraduzErro(mensagem, consulta);
    for (const Mensagem& m : r.caixas)
        mostraMensagem(m);
    // Without an application object the call only returns, leaving finalizar to the caller.
    if (r.finalizar && QCoreApplication::instance())
        QCoreApplication::quit();
    return r;
}

}  // namespace virer

/*
 * Checks the generation form and the database before an export run, and returns the first refusal
 * as a Mensagem, or nullopt when every check passes. recusaFormulario looks only at the form and
 * can report the failing field through the optional `campo` pointer. verificaPreCondicoes repeats
 * several of those checks. It also checks the transfer parameters, the year and the period, and
 * queries the database, filling ContextoGeracao as it goes. Each check returns at its first
 * failure, so the order of the checks decides which box the user sees. The period and the entity
 * are written into ctx before later checks run, so a refused ctx can still hold them.
 */
#include "export/PreCondicoes.h"

#include "core/Configuracao.h"
#include "export/RegrasJanela.h"
#include "export/ValidacaoFormulario.h"

#include <QStringList>

namespace virer::exporta {

namespace {

// Default title of every refusal built with recusa.
const QString kAtencao = QStringLiteral("Atenção");
// Title used for the refusals about the database state (unshared payments, incomplete unit
// relationship).
const QString kInterrompido = QStringLiteral("Lançamento interrompido!!!");

// Builds a refusal box, with the information icon and the "Atenção" title unless given others. The
// fourth Mensagem value is false in every box this file builds.
Mensagem recusa(const QString& texto, Icone icone = Icone::Informacao, const QString& titulo = kAtencao)
{
    return Mensagem{texto, titulo, icone, false};
}

// Joins the box lines with "\r". `movimento` and `usada` differ only for revenue: ("Receitas",
// "Receita") against ("Despesa", "Despesa").
QString semTransferencia(const QString& movimento, const QString& usada)
{
    return QStringLiteral("Antes de Relacionar as ") + movimento + QStringLiteral("-Extra Orçamentárias\"\r"
                                                                                   "Informe a ")
        + usada
        + QStringLiteral(" Usada para Transferência da Câmara\r\r"
                         "Para isso Utilize o Menu:\r"
                         "   >Parâmetros de Configuração\r"
                         "   >    >Parâmetros de Transferência (SAGRES)");
}

}  // namespace

std::optional<Mensagem> recusaMes(const FormularioGeracao& f)
{
    // An empty month gets its own text before the format check runs.
    if (f.mes.isEmpty())
        return recusa(QStringLiteral("Escolha o Mês de Referência !"));
    // Only "1".."12" or "01".."12": "012" or "+1" would be read as another month.
    if (!mesDeReferencia(f.mes))
        return recusa(mensagemMesInvalido(f.mes));
    return std::nullopt;
}

std::optional<Mensagem> recusaFormulario(const FormularioGeracao& f, QString* campo)
{
    // Records the field name only when the caller passed a pointer. It then wraps the text with
    // recusa, so every refusal here carries the default icon and title.
    auto doCampo = [campo](const char* nome, const QString& texto) {
        if (campo)
            *campo = QString::fromLatin1(nome);
        return recusa(texto);
    };
    // Only the month message's text is kept. It is rebuilt with recusa, which gives the same
    // defaults recusaMes used.
    if (auto m = recusaMes(f))
        return doCampo("mes", m->texto);
    if (auto m = recusaCaractereDeControle(kCampoNome, f.edNome))
        return doCampo("edNome", *m);
    // An empty CPF passes here, and only an Invalido result refuses. The empty case is refused in
    // verificaPreCondicoes.
    if (!f.edCPF.isEmpty() && confereCpf(f.edCPF).resultado == ConferenciaCpf::Resultado::Invalido)
        return doCampo("edCPF", mensagemCpfInvalido(f.edCPF));
    if (auto m = recusaCaractereDeControle(kCampoAto, f.cbAto))
        return doCampo("cbAto", *m);
    // The unit and output-folder checks come last, after the name, CPF and act.
    if (!unidadeValida(f.edUnidade))
        return doCampo("edUnidade", mensagemUnidadeInvalida(f.edUnidade));
    if (!pastaDeSaidaValida(f.edCaminho))
        return doCampo("edCaminho", mensagemPastaInvalida(f.edCaminho));
    return std::nullopt;
}

std::optional<Mensagem> verificaPreCondicoes(db::Sessao& sessao, const QString& mexer, const FormularioGeracao& f,
                                             ContextoGeracao& ctx, QString* campo)
{
    // This lambda takes a whole Mensagem, so a refusal keeps its own icon and title. Refusals that
    // name no field (parameters, year, database) skip it and leave `campo` untouched.
    auto doCampo = [campo](const char* nome, Mensagem m) {
        if (campo)
            *campo = QString::fromLatin1(nome);
        return m;
    };
    // The transfer parameters are checked before anything else. A value made only of spaces counts
    // as missing.
    if (leParametro(QStringLiteral("CAM_DEP_EXTRA")).trimmed().isEmpty())
        return recusa(semTransferencia(QStringLiteral("Despesa"), QStringLiteral("Despesa")), Icone::Aviso);
    if (leParametro(QStringLiteral("CAM_REC_EXTRA")).trimmed().isEmpty())
        return recusa(semTransferencia(QStringLiteral("Receitas"), QStringLiteral("Receita")), Icone::Aviso);

    bool anoOk = false;
    const int ano = mexer.toInt(&anoOk);
    // "2011" passes. "11" fails on size, "0000" fails ano < 1, and "20a1" fails toInt.
    if (mexer.size() != 4 || !anoOk || ano < 1)
        return recusa(QStringLiteral("O Exercício (") + mexer + QStringLiteral(") não é Válido!"));

    // The year is already known to be valid here, so nullopt means the month text is not a month.
    const std::optional<PeriodoGeracao> periodo = periodoDoMes(mexer, f.mes);
    if (!periodo)
        return recusa(mensagemMesInvalido(f.mes));
    // These ctx fields stay set even when a later check refuses.
    ctx.mexer = mexer;
    ctx.inicio = periodo->inicio;
    ctx.fim = periodo->fim;
    ctx.sDtIni = periodo->sDtIni;
    ctx.sDtFim = periodo->sDtFim;

    {
        // The LEFT JOIN with ID IS NULL keeps only payments with COMP 'S', dated inside [inicio,
        // fim], that have no RATEIO_PAGAMENTO row. Whether a first row exists is all that is read.
        db::Consulta q = sessao.prepara(QStringLiteral(
            "SELECT ORDPAG.ORDPG FROM ORDPAG LEFT JOIN RATEIO_PAGAMENTO RP ON RP.ORDPG=ORDPAG.ORDPG "
            "WHERE ID IS NULL AND ORDPAG.COMP='S' AND  ORDPAG.DTPAG>=? AND  ORDPAG.DTPAG<=?"));
        // The period is bound as QDate parameters, not through the sDtIni/sDtFim literals.
        q.define(0, ctx.inicio);
        q.define(1, ctx.fim);
        q.abre();
        const bool semRateio = q.proxima();
        q.fecha();
        if (semRateio)
            return recusa(QStringLiteral("Foram encontrados alguns pagamentos sem especificação do empenho!\r"
                                         "Entre no módulo contas, no menu \"Conta Corrente\" - \"6-Ordem de pagamento\" - "
                                         "\"6-Efetuar Rateio dos cheques p/ empenhos\""),
                          Icone::Aviso, kInterrompido);
    }

    // Unlike recusaFormulario, an empty name, CPF, act or entity is refused here. Each of these
    // refusals sets `campo` so the focus goes to that field.
    if (f.edNome.isEmpty())
        return doCampo("edNome", recusa(QStringLiteral("O Nome do Secretário Responsável não Pode Ficar Vázio!")));
    if (auto m = recusaCaractereDeControle(kCampoNome, f.edNome))
        return doCampo("edNome", recusa(*m));
    if (f.edCPF.isEmpty())
        return doCampo("edCPF", recusa(QStringLiteral("O CPF do Secretário Responsável não Pode Ficar Vázio!")));
    if (confereCpf(f.edCPF).resultado == ConferenciaCpf::Resultado::Invalido)
        return doCampo("edCPF", recusa(mensagemCpfInvalido(f.edCPF)));
    if (f.cbAto.isEmpty())
        return doCampo("cbAto",
                       recusa(QStringLiteral("Tipo de Ato  Juridico que nomeia o Secretario,\rNão Pode Ficar Vázio!")));
    if (auto m = recusaCaractereDeControle(kCampoAto, f.cbAto))
        return doCampo("cbAto", recusa(*m));
    if (f.edEmpresa.isEmpty())
        return doCampo("edEmpresa", recusa(QStringLiteral("Entidade Contábil,\rNão Pode Ficar Vázio!")));
    // The entity code reaches the statements: only a whole number is accepted.
    bool empresaOk = false;
    // The value is trimmed before conversion: " 12 " gives 12, while "12a" or "" fails. A negative
    // code is refused on the next line.
    ctx.empresa = f.edEmpresa.trimmed().toInt(&empresaOk);
    if (!empresaOk || ctx.empresa < 0)
        return doCampo("edEmpresa", recusa(QStringLiteral("O Código da Entidade Contábil (") + f.edEmpresa
                                           + QStringLiteral(") não é Válido!\rInforme um número inteiro.")));
    // One entity's data: an entity that is not there would give empty files, not a refusal.
    if (!f.chConsolidado) {
        // Every entity is read, in EMPRESA order, with no stop at a match. The same pass tests
        // membership and builds the "number - name" list joined by "; ", or "nenhuma" when the
        // table is empty.
        db::Consulta q = sessao.prepara(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"));
        q.abre();
        bool existe = false;
        QStringList entidades;
        while (q.proxima()) {
            const qint64 empresa = q.campo(QStringLiteral("EMPRESA")).inteiro();
            existe = existe || empresa == ctx.empresa;
            entidades << QStringLiteral("%1 - %2").arg(empresa).arg(q.campo(QStringLiteral("NOME")).texto().trimmed());
        }
        q.fecha();
        if (!existe)
            return doCampo("edEmpresa",
                           recusa(QStringLiteral("A Entidade Contábil %1 não está cadastrada!\rEntidades cadastradas: %2")
                                      .arg(ctx.empresa)
                                      .arg(entidades.isEmpty() ? QStringLiteral("nenhuma")
                                                               : entidades.join(QStringLiteral("; ")))));
    }
    // The unit code begins every file's name: the court's digits only, so no path comes of it.
    if (!unidadeValida(f.edUnidade))
        return doCampo("edUnidade", recusa(mensagemUnidadeInvalida(f.edUnidade)));

    {
        // Counts budget units that have no CODAUDESP, leaving out PODER 99. No row counts as 0,
        // and any count above zero refuses.
        db::Consulta q = sessao.prepara(QStringLiteral(
            "SELECT COUNT(*) TOT FROM TABUNIDADE WHERE TABUNIDADE.CODAUDESP IS NULL AND PODER <> 99"));
        q.abre();
        const qint64 tot = q.proxima() ? q.campo("TOT").inteiro() : 0;
        q.fecha();
        if (tot > 0)
            return recusa(QStringLiteral("O Relacionamento de Undiades Orçamentárias Não Está Completo!\r"
                                         "Acesse o Menu \"Relacionamento das Tabelas\" > \"Relacionamento das "
                                         "Unidades Orçamentárias (ZORV - SAGRES)\""),
                          Icone::Aviso, kInterrompido);
    }
    // The options and the secretary's data reach ctx only after every check has passed.
    ctx.opcoes = f.opcoes();
    ctx.secretario = f.edNome;
    ctx.cpfSecretario = f.edCPF;
    ctx.atoNomeacao = f.cbAto;
    return std::nullopt;
}

}  // namespace virer::exporta

#include "export/Geracao.h"

#include "core/Configuracao.h"
#include "core/DiagnosticoConexao.h"
#include "core/ErroSistema.h"
#include "export/ExecucaoGeracao.h"
#include "export/IndicesGeracao.h"
#include "export/PreCondicoes.h"
#include "export/RegrasJanela.h"
#include "export/TravaGeracao.h"
#include "export/ValidacaoFormulario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>

#include <unistd.h>

namespace virer::exporta {

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// Size in kilobytes, two decimals at most, shortest form, decimal comma: 12,5 Kb.
QString tamanhoKb(qint64 bytes)
{
    const double kb = std::round(bytes / 1024.0 * 100.0) / 100.0;
    QString t = QString::number(kb, 'f', 2);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t + QStringLiteral(" Kb");
}

void termina(ResultadoGeracao& r, FimGeracao fim, const QString& mensagem, Icone icone = Icone::Informacao,
             const QString& titulo = kAtencao)
{
    r.fim = fim;
    r.mensagem = mensagem;
    r.titulo = titulo;
    r.icone = icone;
}

void falha(ResultadoGeracao& r, const QString& texto)
{
    termina(r, FimGeracao::Falha, texto, Icone::Erro, QStringLiteral("Erro"));
}

// The text of a failure as the clerk reads it.
QString textoDaFalha(const std::exception& e)
{
    if (const auto* erro = dynamic_cast<const Erro*>(&e))
        return erro->texto();
    return QString::fromUtf8(e.what());
}

}  // namespace

QString legendaStatus(int icone)
{
    switch (icone) {
    case 0: return QStringLiteral("Dados incorretos");
    case 1: return QStringLiteral("Gerado com Sucesso");
    case 2: return QStringLiteral("Sendo Preenchido");
    case 3: return QStringLiteral("Nenhuma Informação");
    default: return QStringLiteral("Não Gerado");
    }
}

OpcoesGeracao FormularioGeracao::opcoes() const
{
    OpcoesGeracao o;
    o.semArquivosIniciais = chINICIAL;
    o.consolidado = chConsolidado;
    o.comElencoDeContas = chElenco;
    o.semFornecedores = chFORNECEDOR;
    o.soCredoresComCpfCnpj = chValidar;
    return o;
}

FormularioGeracao formularioAoMostrar(const QString& secn)
{
    FormularioGeracao f;
    f.edNome = secn;
    const QString nome = leParametro(QStringLiteral("NOME"));
    if (!nome.isEmpty())
        f.edNome = nome;
    f.edCPF = leParametro(QStringLiteral("CPF"));
    f.cbAto = leParametro(QStringLiteral("TIPO"));
    f.edCaminho = leParametro(QStringLiteral("CAMINHO"));
    f.edUnidade = leParametro(QStringLiteral("UNIDADE"));
    return f;
}

void escolheMes(FormularioGeracao& formulario, const QString& mes)
{
    // The window's items begin with the month's two digits ("03 - Março").
    const QString digitos = mes.size() > 2 && mes.at(2) == QLatin1Char(' ') ? mes.left(2) : mes;
    formulario.mes = mesDeReferencia(digitos).value_or(digitos);
    const bool janeiro = formulario.mes == QStringLiteral("01");
    formulario.chINICIAL = !janeiro;
    formulario.chElenco = janeiro;
}

void gravaFormulario(const FormularioGeracao& formulario)
{
    // One replacement of the file: a run stopped halfway never leaves one field new and the
    // others old.
    gravaParametros({{QStringLiteral("NOME"), formulario.edNome},
                     {QStringLiteral("CPF"), formulario.edCPF},
                     {QStringLiteral("TIPO"), formulario.cbAto},
                     {QStringLiteral("CAMINHO"), formulario.edCaminho},
                     {QStringLiteral("UNIDADE"), formulario.edUnidade}});
}

// ---- what the front end hears of each file ---------------------------------------------------

void Geracao::Execucao::anuncia(const DefinicaoArquivo& def)
{
    LinhaStatus linha;
    linha.arquivo = exibicao(def);
    linha.status = StatusArquivo::SendoPreenchido;
    linha.icone = 2;
    observador.statusAtualizado(linha, true);
    observador.rotulo(def.rotulo);
    observador.progressoArquivo(0, 0);
}

void Geracao::Execucao::registraErro(int seq, const QString& tipo, const QString& id, const QString& erro,
                                     const QString& solucao)
{
    if (log.escreve(seq, tipo, id, erro, solucao)) {
        erros = true;
        observador.erroRegistrado(log.registros().back());
    }
}

void Geracao::Execucao::conclui(const DefinicaoArquivo& def, StatusArquivo status, qint64 linhas, qint64 bytes)
{
    LinhaStatus linha;
    linha.arquivo = exibicao(def);
    linha.status = status;
    if (status == StatusArquivo::SemInformacao || linhas == 0) {
        linha.icone = 3;
    } else {
        linha.icone = static_cast<int>(status);
        linha.linhas = linhas;
        linha.data = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        linha.tamanho = tamanhoKb(bytes);
        linha.caminho = pasta + linha.arquivo;
    }
    observador.statusAtualizado(linha, false);
    resultado.status.push_back(linha);
}

// ---- the run --------------------------------------------------------------------------------

Geracao::Geracao(db::Sessao& sessao, QString mexer, QString pastaLog, ObservadorGeracao& observador)
    : sessao_(sessao), mexer_(std::move(mexer)), pastaLog_(std::move(pastaLog)), observador_(observador),
      tabela_(tabelaArquivos())
{
}

Geracao::~Geracao() = default;

QString Geracao::caminhoLog() const
{
    return QDir(pastaLog_).filePath(QStringLiteral("LOG_ERROS.XML"));
}

void Geracao::salvaLog() const
{
    log_.salva(caminhoLog());
}

// A fresh error log, saved at once so a stale one from an earlier run never misleads.
void Geracao::iniciaLog()
{
    log_.limpa();
    QFile::remove(caminhoLog());
    salvaLog();
}

ResultadoGeracao Geracao::executa(const FormularioGeracao& formulario)
{
    observador_.progressoArquivo(0, 0);
    observador_.progressoGeral(0, kTotalArquivos);
    observador_.rotulo({});

    ResultadoGeracao r;
    Execucao exec(r, observador_, log_);
    try {
        corre(formulario, exec);
    } catch (const AbandonoGeracao& a) {
        termina(r, FimGeracao::Abandonada, a.texto(), a.mensagem().icone, a.mensagem().titulo);
        r.status.clear();
    } catch (const db::ErroBanco& e) {
        try {
            sessao_.rollback();
        } catch (const std::exception&) {
        }
        // The stop request interrupts a statement that waits: the run was cancelled, not failed.
        if (observador_.pararSolicitado())
            termina(r, FimGeracao::Cancelada, QStringLiteral("Operação Cancelada!!"));
        else
            falha(r, explicaErroBanco(e, nomeDaBase(sessao_.opcoes())));
    } catch (const std::exception& e) {
        falha(r, textoDaFalha(e));
    }
    encerra(r);
    return r;
}

// Every run ends here, whatever its end: the progress and label cleared, the error log saved.
void Geracao::encerra(ResultadoGeracao& r)
{
    observador_.progressoArquivo(0, 0);
    observador_.progressoGeral(0, kTotalArquivos);
    observador_.rotulo({});
    if (r.fim == FimGeracao::Recusada)
        return;  // the log was renewed by the preconditions, or is the earlier run's
    try {
        salvaLog();
    } catch (const std::exception& e) {
        // After an abandon or a failure, that is the one the clerk must act on.
        if (r.fim != FimGeracao::Falha && r.fim != FimGeracao::Abandonada)
            falha(r, textoDaFalha(e));
    }
}

void Geracao::corre(const FormularioGeracao& formulario, Execucao& exec)
{
    ResultadoGeracao& r = exec.resultado;
    std::optional<Mensagem> recusa = recusaMes(formulario);
    if (recusa) {
        r.campo = QStringLiteral("mes");
    } else {
        iniciaLog();
        recusa = verificaPreCondicoes(sessao_, mexer_, formulario, exec.ctx, &r.campo);
    }
    if (recusa) {
        termina(r, FimGeracao::Recusada, recusa->texto, recusa->icone, recusa->titulo);
        return;
    }
    ContextoGeracao& ctx = exec.ctx;

    exec.pasta = formulario.edCaminho;
    exec.prefixo = prefixoArquivos(formulario.edUnidade, ctx.fim);
    exec.inicio = QDateTime::currentDateTime();
    if (confereCpf(formulario.edCPF).resultado == ConferenciaCpf::Resultado::DigitosVerificadores)
        r.avisos.push_back(Mensagem{mensagemCpfDigitos(formulario.edCPF), kAtencao, Icone::Aviso, false});
    // A database without an index the heaviest files rely on gets the same files, later.
    if (std::optional<Mensagem> aviso = avisoIndicesAusentes(indicesAusentes(sessao_)))
        r.avisos.push_back(std::move(*aviso));

    // Every file in the output folder itself, whatever the settings hold.
    // (A folder without its last separator makes its name part of the files' names: the
    // files then go in the folder above, as they always did.)
    const QString pastaFinal = pastaDosArquivos(exec.pasta);
    for (const DefinicaoArquivo& def : tabela_) {
        const QFileInfo final(exec.caminho(def));
        const QString nome = exec.exibicao(def);
        if (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\'))
            || QDir::cleanPath(final.absolutePath()) != pastaFinal)
            throw std::runtime_error(QStringLiteral("O arquivo %1 ficaria fora da pasta de saída %2; nada foi gravado.")
                                         .arg(QDir::toNativeSeparators(final.absoluteFilePath()),
                                              QDir::toNativeSeparators(pastaFinal))
                                         .toStdString());
    }

    // The month's files in this folder are this run's alone until it ends.
    TravaGeracao trava;
    std::optional<QString> outraExecucao;
    const QString caminhoTrava = TravaGeracao::caminhoDe(exec.pasta, exec.prefixo);
    try {
        outraExecucao = trava.toma(caminhoTrava, ctx.fim.toString(QStringLiteral("MM/yyyy")));
    } catch (const std::runtime_error& e) {
        // The clerk knows the court files, not the lock: a folder that takes no file is told
        // of the first one, as it always was.
        if (tabela_.empty())
            throw;
        throw std::runtime_error(QString::fromUtf8(e.what())
                                     .replace(QDir::toNativeSeparators(caminhoTrava),
                                              QDir::toNativeSeparators(exec.caminho(tabela_.front())))
                                     .toStdString());
    }
    if (outraExecucao) {
        termina(r, FimGeracao::Recusada, *outraExecucao, Icone::Aviso);
        return;
    }

    // No temporary file of an interrupted run of this month left beside the files (a link
    // goes itself, whatever it points at).
    for (const DefinicaoArquivo& def : tabela_) {
        const QString temporario = exec.caminho(def) + QStringLiteral(".parcial");
        if (::unlink(QFile::encodeName(temporario).constData()) != 0 && errno != ENOENT)
            throw std::runtime_error(temporarioNaoRemovido(temporario, errno).toStdString());
    }

    if (ctx.janeiro()) {
        // In January every registration record counts as inserted on the first day of the year.
        // Rows already dated so are left alone: a new version of every row at each January
        // run would leave the first reader of those tables to clean up the old ones.
        const QDate primeiro(ctx.inicio.year(), 1, 1);
        for (const char* tabela : {"DESDIS", "DESCON", "CONPLA_ZORV"})
            sessao_.executa(QStringLiteral("UPDATE %1 SET DT_INSERIR = ? WHERE DT_INSERIR IS DISTINCT FROM ?")
                                .arg(QLatin1String(tabela)),
                            {QVariant(primeiro), QVariant(primeiro)});
        sessao_.commit();
    }

    ctx.enteTrans = leParametro(QStringLiteral("ENTE_TRANS")).trimmed();
    ctx.camRecExtra = leParametro(QStringLiteral("CAM_REC_EXTRA")).trimmed();
    ctx.camDepExtra = leParametro(QStringLiteral("CAM_DEP_EXTRA")).trimmed();
    ctx.licitacao = leParametro(QStringLiteral("LICITACAO")).trimmed();
    ctx.consultasPorLinha = porLinha_;
    observador_.execucaoAceita(formulario);
    try {
        ctx.pastaTabelas = PegaDiretorio(QStringLiteral("TD"));
    } catch (const ErroConfiguracao&) {
        ctx.pastaTabelas.clear();  // code lists then count as missing
    }

    const bool completa = !observador_.pararSolicitado()
        && (anexos_ > 1 && tabela_.size() > 1 ? geraEmParalelo(exec) : geraEmSequencia(exec));
    if (!completa)
        termina(r, FimGeracao::Cancelada, QStringLiteral("Operação Cancelada!!"));
    else if (exec.erros)
        termina(r, FimGeracao::ComErros,
                QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"), Icone::Aviso);
    else if (exec.dados)
        termina(r, FimGeracao::Sucesso, QStringLiteral("Arquivos Gerados Com Sucesso!"));
    else
        termina(r, FimGeracao::NadaExportado, QStringLiteral("Nenhum Arquivo para Ser Exportado....!"));
}

}  // namespace virer::exporta

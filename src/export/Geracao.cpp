#include "export/Geracao.h"

#include "core/Configuracao.h"
#include "core/Mensagens.h"
#include "core/Texto.h"
#include "export/Primitivas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

namespace virer::exporta {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kInterrompido = QStringLiteral("Lançamento interrompido!!!");
constexpr int kTotalArquivos = 44;
constexpr qint64 kPassoProgresso = 512;  // rows between progress reports

void avisa(const QString& texto, Icone icone = Icone::Informacao, const QString& titulo = kAtencao)
{
    mostraMensagem(texto, titulo, icone);
}

QString literalData(const QDate& d)
{
    return QLatin1Char('\'') + d.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
}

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

// Writes a court file under a temporary name in the output folder and renames it into place
// only when complete, so a failure never leaves a half-written file under the court's name.
// No flush to the disk per file (QSaveFile syncs each one, which costs more than writing most
// of the 44 files): the rename alone keeps every file whole. Most files are a few lines, so the
// calls to the file system are kept to the few each needs.
class SaidaArquivo {
public:
    // `adiada`: the earlier file stays until publica() puts this one in its place.
    explicit SaidaArquivo(const QString& caminho, bool adiada = false)
        : caminho_(caminho), arquivo_(caminho + QStringLiteral(".parcial"))
    {
        if (!adiada)
            apagaAnterior(caminho);
        if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            falha(QStringLiteral("Não foi possível criar o arquivo "));
        buffer_.reserve(kBuffer + 4096);
    }

    ~SaidaArquivo()
    {
        if (!concluido_)
            descarta();
    }

    SaidaArquivo(const SaidaArquivo&) = delete;
    SaidaArquivo& operator=(const SaidaArquivo&) = delete;

    void linha(const QString& texto)
    {
        acrescentaWin1252(buffer_, texto);
        buffer_ += "\r\n";
        ++linhas_;
        if (buffer_.size() >= kBuffer)
            descarrega();
    }

    void conclui()
    {
        fecha();
        publica(arquivo_.fileName(), caminho_);
        concluido_ = true;
    }

    // Leaves the complete file under its temporary name and returns that name.
    QString guarda()
    {
        fecha();
        concluido_ = true;
        return arquivo_.fileName();
    }

    // The earlier file of this name goes first, as the frame recreates each file.
    static void apagaAnterior(const QString& caminho)
    {
        if (std::remove(QFile::encodeName(caminho).constData()) != 0 && errno != ENOENT)
            throw std::runtime_error((QStringLiteral("Não foi possível apagar o arquivo ")
                                      + QDir::toNativeSeparators(caminho) + QStringLiteral(": ")
                                      + QString::fromLocal8Bit(std::strerror(errno)))
                                         .toStdString());
    }

    // Puts a complete file in the place of the earlier one, already removed; on failure the
    // temporary file goes too.
    static void publica(const QString& temporario, const QString& caminho)
    {
        if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(caminho).constData()) != 0) {
            const QString motivo = QString::fromLocal8Bit(std::strerror(errno));
            QFile::remove(temporario);
            throw std::runtime_error((QStringLiteral("Não foi possível gravar o arquivo ")
                                      + QDir::toNativeSeparators(caminho) + QStringLiteral(": ") + motivo)
                                         .toStdString());
        }
    }

    qint64 linhas() const { return linhas_; }
    qint64 bytes() const { return bytes_; }

private:
    static constexpr qsizetype kBuffer = 1 << 16;

    void fecha()
    {
        descarrega();
        arquivo_.close();
        if (arquivo_.error() != QFileDevice::NoError)
            falha(QStringLiteral("Não foi possível gravar o arquivo "));
    }

    void descarrega()
    {
        if (buffer_.isEmpty())
            return;
        if (arquivo_.write(buffer_) != buffer_.size())
            falha(QStringLiteral("Não foi possível gravar o arquivo "));
        bytes_ += buffer_.size();
        buffer_.clear();
    }

    void descarta() noexcept
    {
        arquivo_.close();
        arquivo_.remove();
    }

    [[noreturn]] void falha(const QString& texto)
    {
        const QString motivo = arquivo_.errorString();
        descarta();
        concluido_ = true;
        throw std::runtime_error((texto + QDir::toNativeSeparators(caminho_) + QStringLiteral(": ") + motivo)
                                     .toStdString());
    }

    QString caminho_;
    QFile arquivo_;
    QByteArray buffer_;
    qint64 linhas_ = 0;
    qint64 bytes_ = 0;
    bool concluido_ = false;
};

}  // namespace

// ---- context ---------------------------------------------------------------------------------

QString ContextoGeracao::filtroEmpresa(const QString& alias) const
{
    if (formulario.chConsolidado)
        return {};
    return QStringLiteral(" AND ") + alias + QStringLiteral(".EMPRESA = ") + QString::number(empresa);
}

AbandonoGeracao::AbandonoGeracao(const QString& mensagem, const QString& titulo, Icone icone)
    : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem), titulo_(titulo), icone_(icone)
{
}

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
    formulario.mes = mes.left(2);
    const bool janeiro = formulario.mes == QStringLiteral("01");
    formulario.chINICIAL = !janeiro;
    formulario.chElenco = janeiro;
}

// ---- the frame of one file ------------------------------------------------------------------

struct Geracao::Execucao {
    ContextoGeracao ctx;
    QString prefixo;
    bool dados = false;      // any statement returned rows
    bool erros = false;      // any error logged in this run
    ResultadoGeracao* resultado = nullptr;
};

// A file generated on another attachment, waiting for its turn in the court's order: the
// complete file under its temporary name and what the frame reports for it.
struct Geracao::Adiado {
    struct Erro {
        int seq;
        QString tipo, id, erro, solucao;
    };
    std::vector<Erro> erros;  // in the order the file logged them
    QString status = QStringLiteral("1");
    QString temporario;
    qint64 lidas = 0;
    qint64 linhas = 0;
    qint64 bytes = 0;
    bool dados = false;
    std::exception_ptr falha;
    bool pronto = false;
};

struct Arquivo::Impl {
    Geracao* geracao;
    Geracao::Execucao* exec;
    const DefinicaoArquivo* def;
    SaidaArquivo* saida;
    db::Sessao* sessao;
    Geracao::Adiado* adiado = nullptr;  // set: the file runs on a worker and reports at its turn
    QString status = QStringLiteral("1");
    qint64 lidas = 0;
    bool consultou = false;
};

Arquivo::Arquivo(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Arquivo::~Arquivo() = default;

const ContextoGeracao& Arquivo::ctx() const { return impl_->exec->ctx; }
db::Sessao& Arquivo::sessao() const { return *impl_->sessao; }
int Arquivo::numero() const { return impl_->def->numero; }
const Layout& Arquivo::layout() const { return impl_->def->layout; }
qint64 Arquivo::linhasEscritas() const { return impl_->saida->linhas(); }
void Arquivo::defineStatus(const QString& codigo) { impl_->status = codigo; }
QString Arquivo::status() const { return impl_->status; }

db::Consulta Arquivo::prepara(const QString& sql) const
{
    return impl_->sessao->prepara(sql);
}

bool Arquivo::proxima(db::Consulta& consulta)
{
    Geracao::Adiado* adiado = impl_->adiado;
    if (!consulta.proxima()) {
        if (!impl_->consultou && impl_->lidas == 0)
            impl_->status = QStringLiteral("3");
        impl_->consultou = true;
        if (!adiado)
            impl_->geracao->observador_.progressoArquivo(impl_->lidas, impl_->lidas);
        return false;
    }
    if (impl_->lidas == 0)
        (adiado ? adiado->dados : impl_->exec->dados) = true;
    ++impl_->lidas;
    if (!adiado && impl_->lidas % kPassoProgresso == 0)
        impl_->geracao->observador_.progressoArquivo(impl_->lidas, 0);
    return true;
}

void Arquivo::erro(const QString& tipo, const QString& id, const QString& erro, const QString& solucao)
{
    this->erro(numero(), tipo, id, erro, solucao);
}

void Arquivo::erro(int seq, const QString& tipo, const QString& id, const QString& erro, const QString& solucao)
{
    impl_->status = QStringLiteral("0");
    if (impl_->adiado) {
        impl_->adiado->erros.push_back({seq, tipo, id, erro, solucao});
        return;
    }
    if (impl_->geracao->log_.escreve(seq, tipo, id, erro, solucao)) {
        impl_->exec->erros = true;
        impl_->geracao->observador_.erroRegistrado(impl_->geracao->log_.registros().back());
    }
}

void Arquivo::escreve(std::initializer_list<ValorCampo> valores)
{
    impl_->saida->linha(montaLinha(impl_->def->layout, valores));
}

void Arquivo::escreve(const std::vector<ValorCampo>& valores)
{
    impl_->saida->linha(montaLinha(impl_->def->layout, valores));
}

void Arquivo::escreve(const Layout& layout, std::initializer_list<ValorCampo> valores)
{
    impl_->saida->linha(montaLinha(layout, valores));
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

bool Geracao::preCondicoes(const FormularioGeracao& f, ContextoGeracao& ctx, ResultadoGeracao& r)
{
    auto recusa = [&](const QString& texto, Icone icone = Icone::Informacao, const QString& titulo = kAtencao) {
        avisa(texto, icone, titulo);
        r.fim = FimGeracao::Recusada;
        r.mensagem = texto;
        return false;
    };

    bool mesOk = false;
    const int mes = f.mes.toInt(&mesOk);
    if (f.mes.trimmed().isEmpty() || !mesOk || mes < 1 || mes > 12)
        return recusa(QStringLiteral("Escolha o Mês de Referência !"));

    // A fresh error log, saved at once so a stale one from an earlier run never misleads.
    log_.limpa();
    QFile::remove(caminhoLog());
    salvaLog();

    if (leParametro(QStringLiteral("CAM_DEP_EXTRA")).trimmed().isEmpty())
        return recusa(QStringLiteral("Antes de Relacionar as Despesa-Extra Orçamentárias\"\r"
                                     "Informe a Despesa Usada para Transferência da Câmara\r\r"
                                     "Para isso Utilize o Menu:\r"
                                     "   >Parâmetros de Configuração\r"
                                     "   >    >Parâmetros de Transferência (SAGRES)"),
                      Icone::Aviso);
    if (leParametro(QStringLiteral("CAM_REC_EXTRA")).trimmed().isEmpty())
        return recusa(QStringLiteral("Antes de Relacionar as Receitas-Extra Orçamentárias\"\r"
                                     "Informe a Receita Usada para Transferência da Câmara\r\r"
                                     "Para isso Utilize o Menu:\r"
                                     "   >Parâmetros de Configuração\r"
                                     "   >    >Parâmetros de Transferência (SAGRES)"),
                      Icone::Aviso);

    if (mexer_.size() != 4)
        return recusa(QStringLiteral("O Exercício (") + mexer_ + QStringLiteral(") não é Válido!"));
    bool anoOk = false;
    const int ano = mexer_.toInt(&anoOk);
    if (!anoOk || ano < 1)
        return recusa(QStringLiteral("O Exercício (") + mexer_ + QStringLiteral(") não é Válido!"));

    ctx.mexer = mexer_;
    ctx.inicio = QDate(ano, mes, 1);
    ctx.fim = QDate(ano, mes, ctx.inicio.daysInMonth());
    ctx.sDtIni = literalData(ctx.inicio);
    ctx.sDtFim = literalData(ctx.fim);

    {
        db::Consulta q = sessao_.prepara(QStringLiteral(
            "SELECT ORDPAG.ORDPG FROM ORDPAG LEFT JOIN RATEIO_PAGAMENTO RP ON RP.ORDPG=ORDPAG.ORDPG "
            "WHERE ID IS NULL AND ORDPAG.COMP='S' AND  ORDPAG.DTPAG>=? AND  ORDPAG.DTPAG<=?"));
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

    if (f.edNome.isEmpty())
        return recusa(QStringLiteral("O Nome do Secretário Responsável não Pode Ficar Vázio!"));
    if (f.edCPF.isEmpty())
        return recusa(QStringLiteral("O CPF do Secretário Responsável não Pode Ficar Vázio!"));
    if (f.cbAto.isEmpty())
        return recusa(QStringLiteral("Tipo de Ato  Juridico que nomeia o Secretario,\rNão Pode Ficar Vázio!"));
    if (f.edEmpresa.isEmpty())
        return recusa(QStringLiteral("Entidade Contábil,\rNão Pode Ficar Vázio!"));
    // The entity code reaches the statements: only a whole number is accepted.
    bool empresaOk = false;
    ctx.empresa = f.edEmpresa.trimmed().toInt(&empresaOk);
    if (!empresaOk || ctx.empresa < 0)
        return recusa(QStringLiteral("O Código da Entidade Contábil (") + f.edEmpresa
                      + QStringLiteral(") não é Válido!\rInforme um número inteiro."));

    {
        db::Consulta q = sessao_.prepara(QStringLiteral(
            "SELECT COUNT(*) TOT FROM TABUNIDADE WHERE TABUNIDADE.CODAUDESP IS NULL AND PODER <> 99"));
        q.abre();
        const qint64 tot = q.proxima() ? q.campo(QStringLiteral("TOT")).inteiro() : 0;
        q.fecha();
        if (tot > 0)
            return recusa(QStringLiteral("O Relacionamento de Undiades Orçamentárias Não Está Completo!\r"
                                         "Acesse o Menu \"Relacionamento das Tabelas\" > \"Relacionamento das "
                                         "Unidades Orçamentárias (ZORV - SAGRES)\""),
                          Icone::Aviso, kInterrompido);
    }
    ctx.formulario = f;
    return true;
}

ResultadoGeracao Geracao::executa(const FormularioGeracao& formulario)
{
    ResultadoGeracao r;
    observador_.progressoArquivo(0, 0);
    observador_.progressoGeral(0, kTotalArquivos);
    observador_.rotulo({});

    Execucao exec;
    exec.resultado = &r;
    auto limpeza = [&] {
        observador_.progressoArquivo(0, 0);
        observador_.progressoGeral(0, kTotalArquivos);
        observador_.rotulo({});
    };
    auto falha = [&](const QString& texto) {
        avisa(texto, Icone::Erro, QStringLiteral("Erro"));
        r.fim = FimGeracao::Falha;
        r.mensagem = texto;
        limpeza();
        try {
            salvaLog();
        } catch (const std::exception&) {
            // The failure already shown is the one the clerk must act on.
        }
        return r;
    };

    try {
        if (!preCondicoes(formulario, exec.ctx, r)) {
            limpeza();
            return r;
        }
        ContextoGeracao& ctx = exec.ctx;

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
        gravaParametro(QStringLiteral("NOME"), formulario.edNome);
        gravaParametro(QStringLiteral("CPF"), formulario.edCPF);
        gravaParametro(QStringLiteral("TIPO"), formulario.cbAto);
        gravaParametro(QStringLiteral("CAMINHO"), formulario.edCaminho);
        gravaParametro(QStringLiteral("UNIDADE"), formulario.edUnidade);
        try {
            ctx.pastaTabelas = PegaDiretorio(QStringLiteral("TD"));
        } catch (const ErroConfiguracao&) {
            ctx.pastaTabelas.clear();  // code lists then count as missing
        }

        exec.prefixo = formulario.edUnidade + TiraPonto(ctx.sDtFim.mid(4, 7));

        auto cancela = [&] {
            avisa(QStringLiteral("Operação Cancelada!!"));
            r.fim = FimGeracao::Cancelada;
            r.mensagem = QStringLiteral("Operação Cancelada!!");
            limpeza();
            salvaLog();
            return r;
        };
        if (observador_.pararSolicitado())
            return cancela();
        int feitos = 0;
        if (anexos_ > 1 && tabela_.size() > 1) {
            if (!geraEmParalelo(exec, feitos))
                return cancela();
        } else {
            for (const DefinicaoArquivo& def : tabela_) {
                geraArquivo(def, exec);
                observador_.progressoGeral(++feitos, kTotalArquivos);
                if (observador_.pararSolicitado())
                    return cancela();
            }
        }

        if (exec.erros) {
            r.fim = FimGeracao::ComErros;
            r.mensagem = QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!");
            avisa(r.mensagem, Icone::Aviso);
        } else if (exec.dados) {
            r.fim = FimGeracao::Sucesso;
            r.mensagem = QStringLiteral("Arquivos Gerados Com Sucesso!");
            avisa(r.mensagem);
        } else {
            r.fim = FimGeracao::NadaExportado;
            r.mensagem = QStringLiteral("Nenhum Arquivo para Ser Exportado....!");
            avisa(r.mensagem);
        }
        limpeza();
        salvaLog();
        return r;
    } catch (const AbandonoGeracao& a) {
        avisa(a.mensagem(), a.icone(), a.titulo());
        r.fim = FimGeracao::Abandonada;
        r.mensagem = a.mensagem();
        r.status.clear();
        limpeza();
        try {
            salvaLog();
        } catch (const std::exception&) {
        }
        return r;
    } catch (const db::ErroBanco& e) {
        try {
            sessao_.rollback();
        } catch (const std::exception&) {
        }
        return falha(e.texto());
    } catch (const ErroConfiguracao& e) {
        return falha(e.texto());
    } catch (const std::exception& e) {
        return falha(QString::fromUtf8(e.what()));
    }
}

void Geracao::geraArquivo(const DefinicaoArquivo& def, Execucao& exec)
{
    const QString exibicao = exec.prefixo + def.nome;
    const QString caminho = exec.ctx.formulario.edCaminho + exibicao;

    LinhaStatus linha;
    linha.arquivo = exibicao;
    linha.codigo = QStringLiteral("2");
    linha.icone = 2;
    observador_.statusAtualizado(linha, true);
    observador_.rotulo(def.rotulo);
    observador_.progressoArquivo(0, 0);

    SaidaArquivo saida(caminho);
    Arquivo arquivo(std::make_unique<Arquivo::Impl>(Arquivo::Impl{this, &exec, &def, &saida, &sessao_}));
    if (def.gerar)
        def.gerar(arquivo);
    else
        arquivo.semInformacao();
    saida.conclui();
    concluiArquivo(def, exec, arquivo.status(), saida.linhas(), saida.bytes());
}

// The final status row of a written file.
void Geracao::concluiArquivo(const DefinicaoArquivo& def, Execucao& exec, const QString& status, qint64 linhas,
                             qint64 bytes)
{
    LinhaStatus linha;
    linha.arquivo = exec.prefixo + def.nome;
    linha.codigo = status;
    if (linha.codigo == QStringLiteral("3") || linhas == 0) {
        linha.icone = 3;
    } else {
        linha.icone = linha.codigo.toInt();
        linha.linhas = linhas;
        linha.data = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        linha.tamanho = tamanhoKb(bytes);
        linha.caminho = exec.ctx.formulario.edCaminho + linha.arquivo;
    }
    observador_.statusAtualizado(linha, false);
    exec.resultado->status.push_back(linha);
}

// On a worker: the file written under its temporary name, what the frame reports kept for its turn.
void Geracao::preparaAdiado(const DefinicaoArquivo& def, Execucao& exec, db::Sessao& sessao, Adiado& adiado)
{
    try {
        SaidaArquivo saida(exec.ctx.formulario.edCaminho + exec.prefixo + def.nome, true);
        auto impl = std::make_unique<Arquivo::Impl>(Arquivo::Impl{this, &exec, &def, &saida, &sessao});
        impl->adiado = &adiado;
        Arquivo arquivo(std::move(impl));
        if (def.gerar)
            def.gerar(arquivo);
        else
            arquivo.semInformacao();
        adiado.status = arquivo.status();
        adiado.lidas = arquivo.impl_->lidas;
        adiado.linhas = saida.linhas();
        adiado.temporario = saida.guarda();
        adiado.bytes = saida.bytes();
    } catch (...) {
        adiado.falha = std::current_exception();
    }
}

// The files are independent once the January updates are committed: workers, one per
// attachment (the run's own session is the first), take them in the court's order, and this
// thread reports each one at its turn exactly as the sequential frame would: its rows, its
// errors into the log, the file put in place. At a stop, an abandon or a failure the files
// after the boundary are dropped and the earlier files of their names stay untouched.
bool Geracao::geraEmParalelo(Execucao& exec, int& feitos)
{
    const size_t total = tabela_.size();
    std::vector<Adiado> adiados(total);
    std::vector<std::unique_ptr<db::Sessao>> sessoes;
    for (int i = 1; i < anexos_; ++i)
        sessoes.push_back(std::make_unique<db::Sessao>(sessao_.opcoes()));

    std::mutex mutex;
    std::condition_variable aviso;
    size_t proximo = 0;
    bool encerrar = false;
    auto trabalha = [&](db::Sessao* sessao) {
        for (;;) {
            size_t i;
            {
                std::lock_guard<std::mutex> trava(mutex);
                if (encerrar || proximo >= total)
                    return;
                i = proximo++;
            }
            preparaAdiado(tabela_[i], exec, *sessao, adiados[i]);
            {
                std::lock_guard<std::mutex> trava(mutex);
                adiados[i].pronto = true;
            }
            aviso.notify_all();
        }
    };
    std::vector<std::thread> trabalhadores;
    trabalhadores.emplace_back(trabalha, &sessao_);
    for (auto& s : sessoes)
        trabalhadores.emplace_back(trabalha, s.get());
    auto encerra = [&] {
        {
            std::lock_guard<std::mutex> trava(mutex);
            encerrar = true;
        }
        for (std::thread& t : trabalhadores)
            t.join();
        trabalhadores.clear();
        for (Adiado& a : adiados)
            if (!a.temporario.isEmpty())
                QFile::remove(a.temporario);
    };

    try {
        for (size_t i = 0; i < total; ++i) {
            const DefinicaoArquivo& def = tabela_[i];
            LinhaStatus linha;
            linha.arquivo = exec.prefixo + def.nome;
            linha.codigo = QStringLiteral("2");
            linha.icone = 2;
            observador_.statusAtualizado(linha, true);
            observador_.rotulo(def.rotulo);
            observador_.progressoArquivo(0, 0);
            {
                std::unique_lock<std::mutex> trava(mutex);
                aviso.wait(trava, [&] { return adiados[i].pronto; });
            }
            Adiado& a = adiados[i];
            const QString caminho = exec.ctx.formulario.edCaminho + linha.arquivo;
            // As the sequential frame: the earlier file goes before the file is written.
            SaidaArquivo::apagaAnterior(caminho);
            for (const Adiado::Erro& e : a.erros) {
                if (log_.escreve(e.seq, e.tipo, e.id, e.erro, e.solucao)) {
                    exec.erros = true;
                    observador_.erroRegistrado(log_.registros().back());
                }
            }
            if (a.dados)
                exec.dados = true;
            if (a.falha)
                std::rethrow_exception(a.falha);
            observador_.progressoArquivo(a.lidas, a.lidas);
            SaidaArquivo::publica(a.temporario, caminho);
            a.temporario.clear();
            concluiArquivo(def, exec, a.status, a.linhas, a.bytes);
            observador_.progressoGeral(++feitos, kTotalArquivos);
            if (observador_.pararSolicitado()) {
                encerra();
                return false;
            }
        }
    } catch (...) {
        encerra();
        throw;
    }
    encerra();
    return true;
}

}  // namespace virer::exporta

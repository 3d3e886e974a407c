/*
 * Implements the `anexo` command, which writes one annex for a month or a date period to a PDF.
 * The arguments are checked first: the annex number, then the options, then the required PDF path.
 * After that, one try block does the rest in order. It reads the installation record for the
 * exercise year and names, lets `escolheReferencia` pick the period, and can narrow it to one
 * entity. Then `paraAnexo` fits the reference to the annex, `compoeAnexo` builds the pages and
 * `salvaPdf` writes them. Each exception type maps to an exit code, and `SemDocumentos` counts as
 * success.
 */
#include "app/cli/Comandos.h"

#include "core/Configuracao.h"
#include "core/DiagnosticoConexao.h"
#include "core/Mensagens.h"
#include "core/Tdm.h"
#include "core/db/ErroBanco.h"
#include "reports/AnexoDecretos.h"
#include "reports/Anexos.h"
#include "reports/Pintor.h"

#include <QFileInfo>
#include <QTextStream>

namespace virer::cli {

using namespace virer::relatorios;

namespace {

// Printed for --help; the exit codes it lists are the kSucesso, kRecusada and kFalha returns of
// comandoAnexo.
const char* const kAjudaAnexo =
    "Uso: virer-cli [--instalacao DIR] anexo N --mes MM [--de DD/MM/AAAA --ate DD/MM/AAAA]\n"
    "                                 [--empresa N] --pdf ARQUIVO\n\n"
    "Grava em PDF o anexo N (1 a 8) do mês MM, como a janela de anexos o mostra.\n"
    "  --mes MM       mês de referência (01 a 12)\n"
    "  --de, --ate    período: as duas datas substituem as do mês\n"
    "  --empresa N    só a entidade N (como a lista da janela: 3 é \"03 - ...\");\n"
    "                 sem ela, o anexo é consolidado\n"
    "  --pdf ARQUIVO  o PDF a gravar\n"
    "Saída: 0 PDF gravado (a página de \"sem dados\" quando não há linhas), 2 recusado\n"
    "       (sem mês nem período, opção inválida), 3 falha (base de dados, arquivo).\n";

}  // namespace

// `args` starts with the annex number N, followed by the options.
int comandoAnexo(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // --help anywhere in the arguments wins, before anything is parsed or checked.
    if (args.contains(QStringLiteral("--help"))) {
        out << kAjudaAnexo;
        return kSucesso;
    }
    // Prints the refusal to stderr and yields kRecusada, so each refusal is a single return.
    auto recusa = [&err](const QString& texto) {
        err << texto << '\n';
        return kRecusada;
    };
    if (args.isEmpty())
        return recusa(QStringLiteral("Informe o número do anexo (virer-cli anexo --help)."));
    bool ok = false;
    const int numero = args.first().toInt(&ok);
    // A non-numeric first argument leaves ok false, so `anexo` is never called and the annex is
    // refused. For example, "abc" gives null and then the "Anexo inválido" message.
    const DefinicaoAnexo* definicao = ok ? anexo(numero) : nullptr;
    if (!definicao || !definicao->consulta)
        return recusa(QStringLiteral("Anexo inválido: %1 (de 1 a 8).").arg(args.first()));

    int mes = 0;
    int empresa = 0;
    QString de, ate, pdf;
    // Options start after the annex number. An option counts only when a value follows it, so a
    // trailing "--mes" falls to the unknown-option refusal.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool temValor = i + 1 < args.size();
        if (a == QLatin1String("--mes") && temValor) {
            // Both "3" and "03" give 3, while "13" or "x" is refused.
            mes = args[++i].toInt(&ok);
            if (!ok || mes < 1 || mes > 12)
                return recusa(QStringLiteral("Mês inválido: %1 (de 01 a 12).").arg(args[i]));
        } else if (a == QLatin1String("--de") && temValor) {
            de = args[++i];
        } else if (a == QLatin1String("--ate") && temValor) {
            ate = args[++i];
        } else if (a == QLatin1String("--empresa") && temValor) {
            // Zero is accepted and means consolidated, like leaving the option out, because the
            // entity filter below runs only for a nonzero value.
            empresa = args[++i].toInt(&ok);
            if (!ok || empresa < 0)
                return recusa(QStringLiteral("Entidade inválida: %1.").arg(args[i]));
        } else if (a == QLatin1String("--pdf") && temValor) {
            pdf = args[++i];
        } else {
            return recusa(QStringLiteral("Opção desconhecida ou sem valor: %1 (virer-cli anexo --help)").arg(a));
        }
    }
    // The PDF path is required before the data module is created, so this refusal never touches
    // the database.
    if (pdf.isEmpty())
        return recusa(QStringLiteral("Informe o arquivo do PDF (--pdf ARQUIVO)."));

    Tdm dm;
    ReferenciaAnexo referencia;
    try {
        const RegistroCliente cliente = dm.qrCliente();
        // A blank or non-numeric MEXER gives year 0.
        const int ano = cliente.MEXER.trimmed().toInt();
        // A month or at least one date is required, and this refusal also exits with kRecusada
        // from inside the try.
        if (!dataInformada(de) && !dataInformada(ate) && mes == 0)
            return recusa(kMensagemSemReferencia);
        const EscolhaReferencia escolha = escolheReferencia(mes, de, ate, ano);
        if (!escolha.referencia)
            return recusa(escolha.recusa);
        referencia = *escolha.referencia;
        referencia.CLNT1 = cliente.CLNT1;
        referencia.MEXER = cliente.MEXER.trimmed();
        if (empresa != 0) {
            bool achou = false;
            // The loop does not stop at the first match, so if two entities share a code, the last
            // one wins.
            for (const Entidade& e : dm.CdsEntidade())
                if (e.EMPRESA == empresa) {
                    // Zero-padded to two digits: entity 3 becomes "03".
                    referencia.CodEmp = QStringLiteral("%1").arg(empresa, 2, 10, QLatin1Char('0'));
                    referencia.entidade = entradaEntidade(e.EMPRESA, e.NOME);
                    achou = true;
                }
            if (!achou)
                return recusa(QStringLiteral("A entidade %1 não está cadastrada.").arg(empresa));
        }
        const ReferenciaAnexo r = paraAnexo(referencia, *definicao);
        // Annexes that accumulate by month need a month in the adapted reference. A period that
        // `paraAnexo` leaves without one is refused.
        if (definicao->acumulaMes && r.mes.isEmpty())
            return recusa(kMensagemSemReferencia);
        const ModeloPaginas modelo = compoeAnexo(dm.Conexao(), *definicao, r);
        salvaPdf(modelo, pdf);
        out << QStringLiteral("%1 gravado em %2 (%3 página(s)).")
                   .arg(definicao->rotulo, QFileInfo(pdf).absoluteFilePath())
                   .arg(modelo.quantasPaginas())
            << '\n';
    } catch (const SemDocumentos& e) {
        // Nothing to print in the period is an answer, not a failure.
        out << QString::fromUtf8(e.what()) << '\n';
        // An empty period prints its message to stdout and still exits 0.
        return kSucesso;
    } catch (const ErroBaseNaoEncontrada&) {
        // Returns kFalha without printing anything here.
        return kFalha;
    } catch (const db::ErroBanco& e) {
        // `explicaErroBanco` turns the database error into the text shown to the user.
        err << explicaErroBanco(e, {}) << '\n';
        return kFalha;
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << '\n';
        return kFalha;
    }
    return kSucesso;
}

}  // namespace virer::cli

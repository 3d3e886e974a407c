/*
 * Loads, creates and searches the court's code lists, each kept as an XML data packet with CODIGO
 * and DESCRICAO columns under a fixed file name per list. carregaOuCriaPadrao first tries carrega,
 * which finds the file even when its name differs in case. Any read failure is rethrown as an
 * ErroPacoteXml naming the path and telling the user to install the auxiliary files. When the file
 * is absent, the built-in default rows are used and saved so later runs read them back. Every row,
 * loaded or default, passes through acrescenta, which indexes it by its code's digits. procura and
 * contem look codes up through that index.
 */
#include "export/ListaCodigos.h"

#include "core/PacoteXml.h"
#include "export/Primitivas.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace virer::exporta {

namespace {

// Declared width of both saved columns; salva cuts codes and descriptions to it so no cell exceeds
// its declaration.
constexpr int kLargura = 256;

// The court's sources of funds, written when the installation has no list file yet.
const ItemCodigo kPadrao01[] = {
    {QStringLiteral("00"), QStringLiteral("Recursos Ordinários")},
    {QStringLiteral("01"), QStringLiteral("Receita de Impostos e de Transferência de Impostos - Educação")},
    {QStringLiteral("02"), QStringLiteral("Receita de Impostos e de Transferência de Impostos - Saúde")},
    {QStringLiteral("03"), QStringLiteral("Contribuição para o RPPS (patronal, servidores e comp. financeira)")},
    {QStringLiteral("04"), QStringLiteral("Contribuição ao Programa Ensino Fundamental")},
    {QStringLiteral("12"), QStringLiteral("Serviços de Saúde")},
    {QStringLiteral("13"), QStringLiteral("Serviços Educacionais")},
    {QStringLiteral("14"), QStringLiteral("Transferência de Recursos do SUS")},
    {QStringLiteral("15"), QStringLiteral("Transferência de Recursos do FNDE")},
    {QStringLiteral("16"), QStringLiteral("Recursos da CIDE")},
    {QStringLiteral("17"), QStringLiteral("Contribuição para o custeio dos serviços de iluminação pública - COSIP")},
    {QStringLiteral("18"), QStringLiteral("Transferência do FUNDEB (magistério)")},
    {QStringLiteral("19"), QStringLiteral("Transferência do FUNDEB (outras)")},
    {QStringLiteral("22"), QStringLiteral("Transferência de Convênios - Educação")},
    {QStringLiteral("23"), QStringLiteral("Transferência de Convênios - Saúde")},
    {QStringLiteral("24"), QStringLiteral("Transferência de Convênios - Outros")},
    {QStringLiteral("29"), QStringLiteral("Transferência de Recursos do FNAS")},
    {QStringLiteral("41"), QStringLiteral("Serviços Hospitalares")},
    {QStringLiteral("90"), QStringLiteral("Operações de Crédito Interna")},
    {QStringLiteral("91"), QStringLiteral("Operações de Crédito Externa")},
    {QStringLiteral("92"), QStringLiteral("Alienação de Bens")},
    {QStringLiteral("93"), QStringLiteral("Outras Receitas não-primárias")},
    {QStringLiteral("94"), QStringLiteral("Remuneração de depósitos bancários")},
};

// Extra-budgetary revenue. The dashes are the court's: some en dashes, some hyphens.
const ItemCodigo kPadrao09[] = {
    {QStringLiteral("10000010"), QStringLiteral("Consignações – INSS")},
    {QStringLiteral("10000011"), QStringLiteral("Consignações – Previdência Própria")},
    {QStringLiteral("10000012"), QStringLiteral("Consignações – ISS")},
    {QStringLiteral("10000013"), QStringLiteral("Consignações – IR")},
    {QStringLiteral("10000014"), QStringLiteral("Consignações – Outras")},
    {QStringLiteral("10000015"), QStringLiteral("Débitos de Tesouraria")},
    {QStringLiteral("10000016"), QStringLiteral("Depósitos")},
    {QStringLiteral("10000017"), QStringLiteral("Outras Operações")},
    {QStringLiteral("10000018"), QStringLiteral("Consignações Previdenciárias - Fundeb Magistério")},
    {QStringLiteral("10000019"), QStringLiteral("Consignações Previdenciárias - Fundeb Outras Despesas")},
    {QStringLiteral("10000020"), QStringLiteral("Consignações Previdenciárias – Saúde")},
    {QStringLiteral("10000021"), QStringLiteral("Consignações Previdenciárias - MDE")},
    {QStringLiteral("10000022"), QStringLiteral("Consignações Pensões Alimentícias")},
    {QStringLiteral("10000023"), QStringLiteral("Consignações Empréstimos")},
    {QStringLiteral("10000024"), QStringLiteral("Consignações Plano de Saúde")},
    {QStringLiteral("10000025"), QStringLiteral("Salário-Família")},
    {QStringLiteral("10000026"), QStringLiteral("Salário-Maternidade")},
    {QStringLiteral("10000027"), QStringLiteral("Cauções")},
    {QStringLiteral("10000028"), QStringLiteral("Fianças")},
    {QStringLiteral("10000029"), QStringLiteral("Estorno de Pagamento do exercício corrente")},
};

// Extra-budgetary expense (20000015 has a hyphen where its neighbours have en dashes).
const ItemCodigo kPadrao10[] = {
    {QStringLiteral("20000010"), QStringLiteral("Restos a Pagar")},
    {QStringLiteral("20000011"), QStringLiteral("Serviços da Dívida")},
    {QStringLiteral("20000012"), QStringLiteral("Débitos de Tesouraria")},
    {QStringLiteral("20000013"), QStringLiteral("Consignações – INSS")},
    {QStringLiteral("20000014"), QStringLiteral("Consignações – Previdência Própria")},
    {QStringLiteral("20000015"), QStringLiteral("Consignações - ISS")},
    {QStringLiteral("20000016"), QStringLiteral("Consignações – IR")},
    {QStringLiteral("20000017"), QStringLiteral("Consignações – Outras")},
    {QStringLiteral("20000018"), QStringLiteral("Depósitos")},
    {QStringLiteral("20000019"), QStringLiteral("Outras Operações")},
    {QStringLiteral("20000020"), QStringLiteral("Consignações Previdenciárias - Fundeb Magistério")},
    {QStringLiteral("20000021"), QStringLiteral("Consignações Previdenciárias - Fundeb Outras Despesas")},
    {QStringLiteral("20000022"), QStringLiteral("Consignações Previdenciárias – Saúde")},
    {QStringLiteral("20000023"), QStringLiteral("Consignações Previdenciárias - MDE")},
    {QStringLiteral("20000024"), QStringLiteral("Consignações Pensões Alimentícias")},
    {QStringLiteral("20000025"), QStringLiteral("Consignações Empréstimos")},
    {QStringLiteral("20000026"), QStringLiteral("Consignações Plano de Saúde")},
    {QStringLiteral("20000027"), QStringLiteral("Salário-Família")},
    {QStringLiteral("20000028"), QStringLiteral("Salário-Maternidade")},
    {QStringLiteral("20000029"), QStringLiteral("Cauções")},
    {QStringLiteral("20000030"), QStringLiteral("Fianças")},
};

// The list files come from Windows installations; on a case-sensitive file system the
// name may arrive in another case.
QString caminhoDaLista(const QString& pasta, const QString& nome)
{
    // The exact name is tried first, so the usual case costs one existence check.
    const QDir dir(pasta);
    const QString exato = dir.filePath(nome);
    if (QFileInfo::exists(exato))
        return exato;
    // Without QDir::CaseSensitive the name filter matches in any case; the loop then keeps the
    // first entry, in name order, equal to the name ignoring case.
    const QStringList achados = dir.entryList({nome}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& achado : achados)
        if (achado.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(achado);
    // Falls back to the exact path even when nothing exists, so carrega sees it missing and salva
    // creates the file under the canonical name.
    return exato;
}

}  // namespace

// Any other list throws std::invalid_argument, which also escapes carrega, salva and
// carregaOuCriaPadrao for that list.
QString ListaCodigos::nomeArquivo(const QString& lista)
{
    if (lista == u"01")
        return QStringLiteral("VIRER_FONTE_RECURSO_2010.XML");
    if (lista == u"09")
        return QStringLiteral("VIRER_RECEITAEXT_2010.XML");
    if (lista == u"10")
        return QStringLiteral("VIRER_DESPESAEXT_2010.XML");
    if (lista == u"11")
        return QStringLiteral("VIRER_RECEITAORC_2010.XML");
    throw std::invalid_argument("Lista de códigos desconhecida: " + lista.toStdString());
}

std::optional<ListaCodigos> ListaCodigos::carrega(const QString& pasta, const QString& lista)
{
    const QString caminho = caminhoDaLista(pasta, nomeArquivo(lista));
    // A missing file is not an error: nullopt lets carregaOuCriaPadrao fall back to the defaults.
    if (!QFileInfo::exists(caminho))
        return std::nullopt;

    // Builds, but does not throw, the exception, so both failure paths below share one message
    // with the path in native separators.
    const auto invalida = [&caminho](const QString& detalhe) {
        return ErroPacoteXml(
            QStringLiteral("A lista de códigos do TCE \"%1\" não pôde ser lida: %2 "
                           "Faça o Download do Módulo Arquivos Auxiliares (Tabdef) e instale a atualização.")
                .arg(QDir::toNativeSeparators(caminho), detalhe));
    };

    PacoteXml pacote;
    // Load failures are rethrown with the file's path and the install hint added to the original
    // detail.
    try {
        pacote = PacoteXml::carrega(caminho);
    } catch (const ErroPacoteXml& e) {
        throw invalida(e.texto());
    }
    const int codigo = pacote.coluna(QStringLiteral("CODIGO"));
    const int descricao = pacote.coluna(QStringLiteral("DESCRICAO"));
    // Both columns must exist by name; their positions in the file may be in any order.
    if (codigo < 0 || descricao < 0)
        throw invalida(QStringLiteral("faltam os campos CODIGO e DESCRICAO."));

    ListaCodigos resultado;
    resultado.itens_.reserve(pacote.linhas.size());
    // Rows are added in file order, so when two rows share a code's digits, the one higher in the
    // file is the one found.
    for (const std::vector<QString>& linha : pacote.linhas)
        resultado.acrescenta({linha[std::size_t(codigo)], linha[std::size_t(descricao)]});
    return resultado;
}

// Unknown lists, "11" included, give an empty list. The rows go through acrescenta so the digit
// index is built as for a loaded file.
ListaCodigos ListaCodigos::padrao(const QString& lista)
{
    ListaCodigos resultado;
    const auto copia = [&resultado](const auto& itens) {
        for (const ItemCodigo& item : itens)
            resultado.acrescenta(item);
    };
    if (lista == u"01")
        copia(kPadrao01);
    else if (lista == u"09")
        copia(kPadrao09);
    else if (lista == u"10")
        copia(kPadrao10);
    return resultado;
}

ListaCodigos ListaCodigos::carregaOuCriaPadrao(const QString& pasta, const QString& lista)
{
    // Moves the loaded list out of the optional instead of copying its rows and index.
    if (std::optional<ListaCodigos> existente = carrega(pasta, lista))
        return std::move(*existente);
    // Only "01", "09" and "10" have defaults; for any other list the result is empty and nothing
    // is written, so the next run looks for the file again.
    ListaCodigos resultado = padrao(lista);
    // "11" has no default: the court's budget revenue list must be downloaded.
    if (!resultado.vazia())
        resultado.salva(pasta, lista);
    return resultado;
}

// Writes to the same path carrega would find, so a file whose name differs in case is overwritten
// rather than joined by a second one.
void ListaCodigos::salva(const QString& pasta, const QString& lista) const
{
    PacoteXml pacote;
    pacote.campos = {
        {QStringLiteral("CODIGO"), QStringLiteral("string"), kLargura, QString()},
        {QStringLiteral("DESCRICAO"), QStringLiteral("string"), kLargura, QString()},
    };
    pacote.linhas.reserve(itens_.size());
    for (const ItemCodigo& item : itens_)
        pacote.linhas.push_back({item.codigo.left(kLargura), item.descricao.left(kLargura)});
    pacote.salva(caminhoDaLista(pasta, nomeArquivo(lista)));
}

bool ListaCodigos::contem(const QString& codigo) const
{
    return procura(codigo) != nullptr;
}

const ItemCodigo* ListaCodigos::procura(const QString& codigo) const
{
    // A code with no digits never matches, even against a row whose code also has none, since
    // acrescenta does not index such rows.
    const QString digitos = SoNumeros(codigo);
    if (digitos.isEmpty())
        return nullptr;
    const auto it = porDigitos_.constFind(digitos);
    // The pointer points into itens_ and, as with any std::vector, is invalidated if a later
    // acrescenta reallocates it.
    return it == porDigitos_.constEnd() ? nullptr : &itens_[std::size_t(*it)];
}

void ListaCodigos::acrescenta(ItemCodigo item)
{
    // Stores the row's index rather than a pointer, so the index stays valid as itens_ grows. Rows
    // whose code has no digits are kept in itens_ but cannot be found by procura.
    const QString digitos = SoNumeros(item.codigo);
    // The first row of a code wins, as a search from the top of the list would find it.
    if (!digitos.isEmpty() && !porDigitos_.contains(digitos))
        porDigitos_.insert(digitos, int(itens_.size()));
    itens_.push_back(std::move(item));
}

}  // namespace virer::exporta

/*
 * Checks the generation form's values one by one and builds the message shown when each is
 * refused. The month, unit-code and folder checks return either the normalized value or a bool,
 * each paired with a function that puts the typed text into its message. The CPF check returns a
 * three-way result with the bare digits. The control-character check returns the whole refusal
 * text itself. Every message separates its two sentences with "\r".
 */
#include "export/ValidacaoFormulario.h"

#include <QDir>

#include <algorithm>

namespace virer::exporta {

namespace {

bool digito(QChar c)
{
    // Only ASCII 0 to 9 count, so the later toInt and digitValue calls see only plain digits;
    // other Unicode digits are refused.
    return c >= u'0' && c <= u'9';
}

bool soDigitos(const QString& t)
{
    // all_of alone accepts an empty text, so emptiness is refused first.
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), digito);
}

}  // namespace

std::optional<QString> mesDeReferencia(const QString& texto)
{
    // The length test comes before toInt and refuses "007" or "+7". For example, "7" passes and
    // comes back as "07", while "13" passes here and fails the range test below.
    if (texto.size() < 1 || texto.size() > 2 || !soDigitos(texto))
        return std::nullopt;
    const int mes = texto.toInt();
    if (mes < 1 || mes > 12)
        return std::nullopt;
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

QString mensagemMesInvalido(const QString& texto)
{
    return QStringLiteral("O Mês de Referência (\"%1\") não é Válido!\rInforme um mês de 1 a 12 (ou de 01 a 12).")
        .arg(texto);
}

bool unidadeValida(const QString& codigo)
{
    // Both conditions are needed: a six-character code with a letter fails soDigitos, and
    // "2010011" fails the length test.
    return codigo.size() == kDigitosUnidade && soDigitos(codigo);
}

QString mensagemUnidadeInvalida(const QString& codigo)
{
    return QStringLiteral("O Código da Unidade Gestora (\"%1\") não é Válido!\r"
                          "Informe o código do SAGRES, %2 dígitos (por exemplo 201001).")
        .arg(codigo)
        .arg(kDigitosUnidade);
}

bool pastaDeSaidaValida(const QString& pasta)
{
    // A text of blanks alone is refused before QDir judges whether the path is absolute.
    return !pasta.trimmed().isEmpty() && QDir::isAbsolutePath(pasta);
}

QString mensagemPastaInvalida(const QString& pasta)
{
    return QStringLiteral("A Pasta onde Salvar os Arquivos (\"%1\") não é Válida!\r"
                          "Informe o caminho completo da pasta, a partir da raiz (por exemplo /home/sagres/).")
        .arg(pasta);
}

ConferenciaCpf confereCpf(const QString& cpf)
{
    // r starts as Invalido with empty digits, and each early return hands it back unchanged.
    ConferenciaCpf r;
    QString digitos;
    for (QChar c : cpf) {
        // Dots, hyphens and blanks are skipped wherever they appear, so "111 444.777-35" yields
        // the same eleven digits as the bare number.
        if (digito(c))
            digitos += c;
        else if (c != u'.' && c != u'-' && c != u' ')
            return r;
    }
    if (digitos.size() != 11)
        return r;
    r.digitos = digitos;
    // Weights run from quantos+1 down to 2 over the first quantos digits. For 11144477735, the
    // nine-digit sum is 162, the remainder is 8, and the first check digit is 11 - 8 = 3.
    auto verificador = [&](int quantos) {
        int soma = 0;
        for (int i = 0; i < quantos; ++i)
            soma += digitos.at(i).digitValue() * (quantos + 1 - i);
        const int resto = soma % 11;
        return resto < 2 ? 0 : 11 - resto;
    };
    // Eleven equal digits pass the arithmetic but are no one's CPF.
    const bool repetido = digitos.count(digitos.at(0)) == 11;
    const bool confere = verificador(9) == digitos.at(9).digitValue() && verificador(10) == digitos.at(10).digitValue();
    // A repeated-digit CPF is reported as DigitosVerificadores, a warning, not as Invalido.
    r.resultado = confere && !repetido ? ConferenciaCpf::Resultado::Valido : ConferenciaCpf::Resultado::DigitosVerificadores;
    return r;
}

QString mensagemCpfInvalido(const QString& cpf)
{
    return QStringLiteral("O CPF do Secretário Responsável (\"%1\") não é Válido!\r"
                          "Informe os 11 dígitos do CPF, com ou sem pontos e traço.")
        .arg(cpf);
}

QString mensagemCpfDigitos(const QString& cpf)
{
    return QStringLiteral("Os dígitos verificadores do CPF do Secretário Responsável (%1) não conferem; "
                          "confira o número antes de enviar os arquivos.")
        .arg(cpf);
}

namespace {

QString nomeDoCaractere(QChar c)
{
    switch (c.unicode()) {
    case 0x09: return QStringLiteral("TAB");
    case 0x0A:
    case 0x0D: return QStringLiteral("quebra de linha");
    case 0x1B: return QStringLiteral("ESC");
    case 0x7F: return QStringLiteral("DEL");
    // Any other control character is named by its decimal code, for example a form feed as "código
    // 12".
    default: return QStringLiteral("código %1").arg(c.unicode());
    }
}

}  // namespace

std::optional<QString> recusaCaractereDeControle(const QString& campo, const QString& texto)
{
    // Stops at the first control character only. The position in the message counts from 1, so the
    // first character is position 1.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto.at(i).category() == QChar::Other_Control)
            return QStringLiteral("%1 contém um caractere de controle (%2) na posição %3!\r"
                                  "Apague-o e digite o texto de novo.")
                .arg(campo, nomeDoCaractere(texto.at(i)))
                .arg(i + 1);
    }
    return std::nullopt;
}

}  // namespace virer::exporta

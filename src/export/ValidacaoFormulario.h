#pragma once

// The values a clerk types in the generation form (or a script passes to the command line),
// checked before a run: the month, the secretary's CPF and the court's unit code.

#include <QString>

#include <optional>

namespace virer::exporta {

// "1".."12" or "01".."12", nothing else (no blanks, signs or extra digits); the month as two
// digits, or nullopt.
std::optional<QString> mesDeReferencia(const QString& texto);
QString mensagemMesInvalido(const QString& texto);

// Digits in the court's unit codes (201001): the code is the prefix of every file name.
inline constexpr int kDigitosUnidade = 6;
// Exactly kDigitosUnidade digits.
bool unidadeValida(const QString& codigo);
QString mensagemUnidadeInvalida(const QString& codigo);

// The output folder as the window takes it: a whole path from the root. A relative one ("..",
// "-rf", "saida/") would be read from the program's working folder, which the clerk never
// sees, and a name beginning with "-" could later be read as an option by the text editor.
bool pastaDeSaidaValida(const QString& pasta);
QString mensagemPastaInvalida(const QString& pasta);

struct ConferenciaCpf {
    enum class Resultado {
        Valido,
        DigitosVerificadores,  // eleven digits whose check digits do not match (a warning)
        Invalido,              // not eleven digits once the punctuation is removed (refused)
    };
    Resultado resultado = Resultado::Invalido;
    QString digitos;  // the eleven digits when there are eleven
};

// The punctuation of a typed CPF (".", "-", blanks) is dropped; anything else than digits, or a
// count other than eleven, makes it invalid.
ConferenciaCpf confereCpf(const QString& cpf);
QString mensagemCpfInvalido(const QString& cpf);
QString mensagemCpfDigitos(const QString& cpf);

// TAB, ESC, DEL and every other control character: a court file's fixed-width line cannot
// hold them, nor the parameter file. The refusal naming the field (`campo`, as the message
// starts: "O Nome do Secretário Responsável"), the character and its position, or nullopt.
std::optional<QString> recusaCaractereDeControle(const QString& campo, const QString& texto);
inline const QString kCampoNome = QStringLiteral("O Nome do Secretário Responsável");
inline const QString kCampoAto = QStringLiteral("O Tipo de Ato Jurídico que nomeia o Secretário");

}  // namespace virer::exporta

#pragma once

// What the generation window decides, kept out of the widgets so that the command line, the
// tests and the window read the same rules: the month's period, the window that corrects an
// error row, the folder that holds a run's files, the entity's name beside its number, the
// text editor of a status row and the words a screen reader says for a status row.

#include "core/Mensagens.h"
#include "core/Tdm.h"
#include "export/LogErros.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace virer::exporta {

struct PeriodoGeracao {
    QDate inicio;
    QDate fim;
    QString sDtIni;  // '01.03.2011', apostrophes included: the statements' period literals
    QString sDtFim;  // '31.03.2011'
};

// The chosen month ("1".."12" or "01".."12") of the exercise year `mexer`; nullopt when either
// is not a real month of a year.
std::optional<PeriodoGeracao> periodoDoMes(const QString& mexer, const QString& mes);

// The window of this program (by the suite's class name, "TFSagresUnidade") that corrects the
// error of `erro`, found by its kind or by the menu its solution names; empty when none does.
QString janelaDoErro(const RegistroErro& erro);

// The folder that holds the files of a run into `caminho`. The files are `caminho` + name with
// no separator added, so a folder typed without its last separator is a prefix of the names
// and the files lie in the folder above it.
QString pastaDosArquivos(const QString& caminho);

// The name shown beside an entity number as it is typed: the entity's NOME, "Entidade não
// cadastrada" for a number (or text) that is not one of `entidades`, empty for an empty field.
QString nomeDaEntidade(const std::vector<Entidade>& entidades, const QString& digitado);
inline const QString kEntidadeNaoCadastrada = QStringLiteral("Entidade não cadastrada");

// The text editor (`BLOCO_NOTAS`) a status row opens its file with: nullopt when `programa` is
// there, otherwise the box that says where to set it.
std::optional<Mensagem> recusaEditor(const QString& programa);

// What a screen reader says for a status row: the file and its state, as the icon and the
// legend show them ("201001032011Orcamento.txt: Gerado com Sucesso").
QString textoAcessivelStatus(const QString& arquivo, int icone);

}  // namespace virer::exporta

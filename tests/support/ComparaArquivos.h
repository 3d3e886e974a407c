#pragma once

// Byte-for-byte comparison of court files, with a readable report of the first difference.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace virer::teste {

// Compares two byte strings line by line (lines keep their CR LF, so a missing CR or a missing
// last line end shows too). On a difference: `nome`, the line number and both lines.
testing::AssertionResult mesmoConteudo(const QString& nome, const QByteArray& esperado, const QByteArray& obtido);

// The same for two files; a file that cannot be read fails with its path.
testing::AssertionResult mesmosBytes(const QString& esperado, const QString& obtido);

// A file's bytes, or "<ausente>" when it cannot be read, so that a comparison says why.
QByteArray leBytes(const QString& caminho);
// Makes `dados` the whole of a fixture file; a failure fails the test.
void escreveBytes(const QString& caminho, const QByteArray& dados);

}  // namespace virer::teste

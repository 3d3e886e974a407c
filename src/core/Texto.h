#pragma once

// The single-byte text layer: the court files and the database (no connection character set)
// both hold Windows-1252 bytes. Table lookups only; these run for every field of every line.

#include <QByteArray>
#include <QString>

namespace virer {

// One byte per UTF-16 unit, so a field's width in characters is its width in bytes.
// A unit outside Windows-1252 (a surrogate half included) becomes "?".
// The five bytes cp1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) come from U+0081 etc.,
// which is what deWin1252 gives for them, so every byte read from the database survives.
QByteArray paraWin1252(const QString& texto);

// Appends the bytes of `texto` to `destino` (building a line without temporaries).
void acrescentaWin1252(QByteArray& destino, const QString& texto);

// Every byte maps to one character; bytes 0x00-0x7F and 0xA0-0xFF are the same code point.
QString deWin1252(const QByteArray& bytes);
QString deWin1252(const char* bytes, int tamanho);

// Byte of one character, or '?' when it has none.
char caractereWin1252(QChar c);

}  // namespace virer

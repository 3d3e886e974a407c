#pragma once

// Splits an isql-style script into statements.

#include <QString>
#include <QStringList>

namespace virer::db::detail {

// Statements separated by the terminator (";" until a "SET TERM x" changes it), with
// comments and blank text around them dropped. Terminators inside quotes, quoted names and
// comments do not count; "SET TERM" itself is consumed here. A last statement without a
// terminator is kept.
QStringList divideScript(const QString& script);

}  // namespace virer::db::detail

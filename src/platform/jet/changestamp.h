#pragma once
// What tells a holder of rows read from a file that they may have changed.
#include <QtGlobal>

#include <utility>

namespace jet {

class Recordset;

// Moves on whenever the rows the recordset reads may have changed since it was last taken: at
// every row its connection writes, through this recordset or any other, and at every write of
// another connection to the file.
std::pair<qint64, qint64> changeStamp(const Recordset& rs);

}  // namespace jet

#pragma once
// Inside of Format: the number mask engine that every number mask goes through, apart from the
// plain masks of digit placeholders, which are written by a shorter way; for checking that the
// shorter way writes what the engine writes.
#include <QString>

namespace vb::detail {

QString formatByMaskEngine(double value, const QString& mask);

}  // namespace vb::detail

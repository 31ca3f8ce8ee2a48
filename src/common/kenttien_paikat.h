#pragma once
// The places of a routine's fields in a recordset, found by name once for a whole read; a field
// the recordset lacks has the place -1.
#include "platform/jet/recordset.h"

#include <QString>

#include <array>
#include <cstddef>

template <std::size_t N>
std::array<int, N> kenttienPaikat(const jet::Recordset& rs, const std::array<const char*, N>& nimet)
{
    std::array<int, N> paikat{};
    for (std::size_t k = 0; k < N; ++k) paikat[k] = rs.fieldIndex(QString::fromUtf8(nimet[k]));
    return paikat;
}

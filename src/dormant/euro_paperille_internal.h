#pragma once
// What the further recordset printers share beyond the live printer's routines.
#include "common/euro.h"

#include <QString>
#include <functional>

namespace dormant::paperille {

inline const QString moduuli = QStringLiteral("euro");
// The default widths of these printers: two to eight decimals.
inline const QString leveyksienMaski = QStringLiteral("0.00######");

// What a page after a page break begins with: the corner header, then the page header.
inline std::function<void()> sivunAlku(const std::function<void()>& otsikko)
{
    return [otsikko] {
        se_TulostaSivunYlakulma();
        otsikko();
    };
}

}  // namespace dormant::paperille

#pragma once
// The windows that search their rows through the register's search dialog, by search-context
// key ("myyjäkortisto", "avostol", "kaikkirstapahtumat"): where a chosen result row is located
// and how the window shows its new row. A caller registers itself before it opens the dialog;
// the dialog lives a floor above some of its callers, so they meet here.
#include <QString>

#include <functional>
#include <memory>

namespace jet {
class Recordset;
}

struct Hakukutsuja {
    // The recordset whose row is moved to the chosen row; the open register recordset when unset.
    std::function<std::shared_ptr<jet::Recordset>()> tietueet;
    // Shows the window's grid again on its recordset's current row.
    std::function<void()> paivita;
};

void asetaHakukutsuja(const QString& avain, Hakukutsuja kutsuja);
// The caller registered for the key; an empty one when none is.
Hakukutsuja hakukutsuja(const QString& avain);

#pragma once
// The sellers a name search of the report dialogs found, in a result table of its own for each
// program run, so that two workstations searching at once never see each other's results.
#include "core/tyokansio.h"
#include "platform/jet/database.h"

#include <QString>

#include <memory>

namespace jet {
class Recordset;
}

class Hakutulokset {
public:
    // Searches the register file's "Myyjät" for the names that contain the text ("*" and "?"
    // in it are wildcards, letters compared without regard to case) into the table "Hakutulos",
    // the first 26 rows given the quick keys "Ctrl A" to "Ctrl Z". The result's rows in table
    // order; nullptr when nothing matched.
    std::shared_ptr<jet::Recordset> hae(const QString& kortisto, const QString& nimenOsa);

private:
    jet::Database& kanta();

    std::unique_ptr<os::WorkFolder> kansio_;
    jet::Database kanta_;
};

// The results of this program run.
Hakutulokset& ajonHakutulokset();

#pragma once
// Country codes with their Finnish names, for the payee's country of SEPA payments and the
// country of a foreign IBAN.
//
// The codes are those of ISO 3166, which IBANs, BICs and payment files use. Greece and the
// United Kingdom also answer to the codes EL and UK that the EU's own lists give them.
#include <QString>
#include <QStringList>

#include <optional>

// Without a mode the Finnish name of the country the text's first two characters name, or
// those characters and " (tunnistamaton)"; with mode "3" the code the user picks from the
// list, empty when cancelled; any other mode the empty text.
QString fe_ISOMaa(const QString& koodi, const std::optional<QString>& tapa = std::nullopt);
// Opens the published ISO 3166 code list in the web browser.
void se_AvaaMaakoodisivu();

// The country table in its order: the code, one blank and the Finnish name.
const QStringList& maakooditaulu();
// The picker of fe_ISOMaa, frmMaakoodi shown modally: the chosen code, empty when cancelled
// or nothing was chosen.
QString valitseMaakoodi();

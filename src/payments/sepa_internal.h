#pragma once
// What the SEPA module's files share and nothing outside them uses.
#include <QString>

namespace jet {
class Database;
}

// The counter database of the company folder (file and table of the same name as its one LONG
// field), created with its table when missing.
jet::Database avaaTunnuslaskuri(const QString& tiedosto, const QString& taulu);

// The batch and end-to-end counter.
inline const QString pmtInfIdTiedosto = QStringLiteral("sepapmt.oma");
inline const QString pmtInfIdTaulu = QStringLiteral("PmtInfId");

// The digits of the company's business id, as the identifiers carry them.
QString yrityksenTunnusnumerot();
// The next batch or end-to-end id drawn on an open counter, inside the caller's transaction.
QString pmtInfIdLaskurista(jet::Database& laskuri, const QString& ytunnus);

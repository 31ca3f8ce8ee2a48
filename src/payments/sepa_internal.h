#pragma once
// What the SEPA module's files share and nothing outside them uses.
#include "platform/jet/database.h"
#include "platform/jet/transaction.h"

#include <QString>
#include <memory>
#include <optional>

namespace jet {
class Recordset;
}

// An identifier counter of the company folder (a database whose table has the name of its one
// LONG field), created with its table when missing. It holds the write lock from its opening to
// tallenna(), so no other program draws the same number; the largest number is read once and
// every draw stores its row at once. What is not stored by tallenna() is rolled back.
class Tunnuslaskuri {
public:
    Tunnuslaskuri(const QString& tiedosto, const QString& taulu);
    ~Tunnuslaskuri();
    Tunnuslaskuri(const Tunnuslaskuri&) = delete;
    Tunnuslaskuri& operator=(const Tunnuslaskuri&) = delete;

    qint64 seuraava();
    void tallenna();

private:
    static jet::Database avaa(const QString& tiedosto, const QString& taulu);
    jet::Database kanta_;
    std::optional<jet::Transaction> tapahtuma_;
    std::shared_ptr<jet::Recordset> rivit_;
    qint64 viimeisin_ = 0;
};

// The batch and end-to-end counter.
inline const QString pmtInfIdTiedosto = QStringLiteral("sepapmt.oma");
inline const QString pmtInfIdTaulu = QStringLiteral("PmtInfId");

// The digits of the company's business id, as the identifiers carry them.
QString yrityksenTunnusnumerot();
// The next batch or end-to-end id drawn on an open counter.
QString pmtInfIdLaskurista(Tunnuslaskuri& laskuri, const QString& ytunnus);

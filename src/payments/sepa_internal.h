#pragma once
// What the SEPA module's files share and nothing outside them uses.
#include "platform/jet/appender.h"
#include "platform/jet/database.h"
#include "platform/jet/transaction.h"

#include <QString>
#include <optional>

// An identifier counter (a database whose table has the name of its one LONG field), in the company
// folder unless another is given, created with its table when missing, under the file's write lock
// so that two workstations meeting it missing use one counter; an empty counter goes on from its
// base. It holds the write lock from its opening to
// tallenna(), so no other program draws the same number; the largest number is read once and
// every draw stores its row at once. What is not stored by tallenna() is rolled back.
class Tunnuslaskuri {
public:
    Tunnuslaskuri(const QString& tiedosto, const QString& taulu);
    Tunnuslaskuri(const QString& kansio, const QString& tiedosto, const QString& taulu, qint64 pohja);
    ~Tunnuslaskuri();
    Tunnuslaskuri(const Tunnuslaskuri&) = delete;
    Tunnuslaskuri& operator=(const Tunnuslaskuri&) = delete;

    qint64 seuraava();
    void tallenna();
    // The day the counter was opened, as the identifiers carry it.
    const QString& paiva() const { return paiva_; }

private:
    static jet::Database avaa(const QString& polku, const QString& taulu);
    jet::Database kanta_;
    std::optional<jet::Transaction> tapahtuma_;
    std::optional<jet::Appender> rivit_;
    qint64 viimeisin_ = 0;
    QString paiva_;
};

// The batch and end-to-end counter.
inline const QString pmtInfIdTiedosto = QStringLiteral("sepapmt.oma");
inline const QString pmtInfIdTaulu = QStringLiteral("PmtInfId");

// The digits of the company's business id, as the identifiers carry them.
QString yrityksenTunnusnumerot();
// The next batch or end-to-end id drawn on an open counter.
QString pmtInfIdLaskurista(Tunnuslaskuri& laskuri, const QString& ytunnus);

class SepaTiedosto;

// The line writers of the file, for the module's pieces in other files. Every value is made fit
// for the file and escaped as the module's header says.
namespace sepa_rivit {
// A name, address or message as the chosen text mode writes it, before escaping.
QString muunnettu(const QString& teksti);
// A line written as it stands.
void tagi(SepaTiedosto& tiedosto, const char* teksti);
void elementti(SepaTiedosto& tiedosto, const char* nimi, const QString& arvo);
// "<Id><OrgId><BkPtyId>…" of a party.
void tunnisteOsapuoli(SepaTiedosto& tiedosto, const QString& tunnus);
// The account or bank inside its frame ("DbtrAcct", "CdtrAgt", …).
void tili(SepaTiedosto& tiedosto, const char* kehys, const QString& iban);
void pankki(SepaTiedosto& tiedosto, const char* kehys, const QString& bic);
// A transaction's start up to its amount: "NOTPROVIDED" stands for a blank id.
void maksunAlku(SepaTiedosto& tiedosto, double summa, const QString& tunniste);
}  // namespace sepa_rivit

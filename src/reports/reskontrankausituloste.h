#pragma once
// The ledger period report: per seller the balance owed at the start of the period
// ("Alkusaldo"), every invoice, payment and cash discount of the period with the running balance,
// and the balance at its end ("Loppusaldo"); for one seller, or for every seller of the ledger
// with grand totals. The rows go into the table Kausituloste of ~reskau1.tmp in the company
// folder, made anew for each run; the windows' routines (reka_YhdestaAsiakkaasta,
// reka_KaikistaAsiakkaista) print, copy or show it.
#include "platform/jet/appender.h"
#include "platform/jet/database.h"
#include "platform/jet/transaction.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

// One event of a ledger row; a null date for a row without one.
struct RekaTapahtuma {
    QString selite;
    QDate paivays;
    double summa = 0;
};

// The fields of a ledger row that its events are made of, as the events take them: the state as
// its digit 1 to 4 (0 for any other, which makes no event), a missing date as a null date, a
// missing amount as 0.
struct RekaRivi {
    int tila = 0;
    QString laskunnumero;
    QDate laskunPvm;
    double summa = 0;
    QDate suorituspaiva;
    double suoritus = 0;
    double alennus = 0;
};

// The invoice event of the row.
void reka_OtaLasku(const RekaRivi& rivi, std::vector<RekaTapahtuma>& tapahtumat);
// The payment event and, when the row has a cash discount, its discount event.
void reka_OtaSuoritus(const RekaRivi& rivi, std::vector<RekaTapahtuma>& tapahtumat);

// The output table being written, with the seller register's names at hand. The rows written
// are committed by valmis(); the table is read in the order written.
class Kausituloste {
public:
    Kausituloste(jet::Database kanta, QHash<QString, QString> nimet);
    void lisaa(const QVariantList& rivi);
    QString nimi(const QString& numero) const;
    // Commits the rows and gives them in the order written.
    std::shared_ptr<jet::Recordset> valmis();

private:
    jet::Database kanta_;
    std::optional<jet::Transaction> tapahtuma_;
    std::optional<jet::Appender> taulu_;
    QHash<QString, QString> nimet_;
};

// Makes ~reskau1.tmp anew with the empty table; the register's names of the sellers (all of them,
// or only the one given). The caller has let go of an earlier table shown on the screen.
std::unique_ptr<Kausituloste> reka_AlustettuRs(const std::optional<QString>& vainMyyja = std::nullopt);

// Appends one seller's rows to the table and adds to the grand totals; the seller's ledger rows
// are read unless given (in ledger order). Errors are reported and the seller is left out.
void reka_LisaaAsiakas(Kausituloste& taulu, const QString& numero, const QString& alku, const QString& loppu,
                       const std::vector<RekaRivi>* rivit = nullptr);
void reka_NollaaYhtSaldot();
void reka_LisaaYhtSaldot(Kausituloste& taulu);

// Every seller of the ledger with its rows in ledger order, the sellers in the order of their
// number's value; the ledger is read once.
struct RekaMyyja {
    QString numero;
    std::vector<RekaRivi> rivit;
};
std::vector<RekaMyyja> reka_Myyjat();

// ---- the runs (windows) ----
// mode "paperi", "leike" or "ruutu"; any other writes the table and shows nothing.
void reka_YhdestaAsiakkaasta(const QString& numero, const QString& alku, const QString& loppu, const QString& tapa);
// Hides the dialog frmResKausi and shows the progress window while it runs; ends with the grand
// totals.
void reka_KaikistaAsiakkaista(const QString& alku, const QString& loppu, const QString& tapa);
// Hides the sum boxes of the screen report window.
void reka_PiilotaSummaluukut();

#pragma once
// Report printing: the ledger reports of the open-items window's "T&ulosta" menu, the pattern
// they share and the printer orientation of landscape pages.
//
// A report takes its output mode: "paperi" (the printer), "ruutu" (the screen report window) or
// "leike" (the clipboard); any other text gives no output. It asks its parameters first and
// ends at once when the user cancels. Errors end the report through the error reporter with the
// report's place, the module text "Tulosta" and the routine's name.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace jet {
class Database;
class Recordset;
}  // namespace jet

// Portrait pages: back to the printer in use before the first switch to the landscape printer
// when the printer settings have one, else the current printer turned to portrait.
void AsetaTulostusPystysuuntaan();
// Landscape pages: to the landscape printer of the printer settings when one is chosen there,
// else the current printer turned to landscape.
void AsetaTulostusVaakasuuntaan();

// The period reports read from the ledger: invoices dated in the period (each once), those of
// them falling due in a second period, and the payments of the period (each part payment once).
void SaapuneetLaskut(const QString& Tulostustapa);
void SaapuneetEraantyvat(const QString& Tulostustapa);
void MaksetutLaskut(const QString& Tulostustapa);
void Maksueralista(const QString& Tulostustapa);

// The open invoices now, with the days left for the cash discount and to the due date; those open
// at a past date with the amount open then, as a list or (myyjittain) one sum per seller.
void AvoimetLaskut(const QString& Tulostustapa);
void AvoimetPerPvm(const QString& Tulostustapa, bool myyjittain = false);
// By due date: due by a date or with a cash discount still valid then; overdue with the days
// late; the one-day lists on paper; the sums by day (nollatkin: the days without any too) and
// by week.
void Eraantymispaiva(const QString& Tulostustapa);
void Eraantyneet(const QString& Tulostustapa);
void ErPaivanLaskut();
void ErPaivanSummat(const QString& Tulostustapa, bool nollatkin);
void ErViikonSummat(const QString& Tulostustapa);
// The cash discounts valid at a date, one seller's invoices of a period and open invoices, and
// the invoices whose goods description holds a text.
void KassaAleRaportti(const QString& Tulostustapa);
void OstotMyyjalta(const QString& Tulostustapa);
void MyyjanAvoimet(const QString& Tulostustapa);
void Tavaraostot(const QString& Tulostustapa);

namespace tulosta {

inline const char* const moduuli = "Tulosta";

// The printed layout: three ";"-lists in the column format of the recordset printer.
struct Paperille {
    QString otsikko;
    QString otsikko2 = {};
    QString otsikko3 = {};
    QString sarakeotsikot = {};
    QString leveydet = {};
    QString muodot = {};
    qint16 fonttikoko = 0;
};

// The report's rows to the output the mode names, the screen window with the caption when one is
// given. The screen window keeps the recordset until it closes.
void tulosta(const QString& tapa, const std::shared_ptr<jet::Recordset>& rs, const Paperille& paperi,
             const std::optional<QString>& ruutuotsikko = std::nullopt);

// The ledger, read-only.
jet::Database kirjanpito();
// "Ostolaskut IN '<ledger>'", the path quoted, for copying the ledger's rows into a work table.
QString kirjanpidonOstolaskut();
// A report's work table: its file in the run's work folder, its name and the statement that makes it.
struct Tyotaulu {
    const char* tiedosto;
    const char* taulu;
    const char* luonti;
};
// The work database with its table empty: the file opened and the table emptied, or the file
// (and a missing table) made with the statement.
jet::Database tyokanta(const Tyotaulu& taulu);
// The work table filled from the ledger: "INSERT INTO <table> SELECT <kentat> FROM Ostolaskut IN
// '<ledger>' <ehto>", the condition's "?" bound to the values.
jet::Database kopioi(const Tyotaulu& taulu, const QString& kentat, const QString& ehto, const QVariantList& arvot);
// The work table's rows in the order written.
std::shared_ptr<jet::Recordset> rivit(jet::Database& kanta, const Tyotaulu& taulu);
// A column of days: "UPDATE <table> SET [sarake] = <lauseke>", the expression's "?" the date d.
void paivia(jet::Database& kanta, const Tyotaulu& taulu, const QString& sarake, const QString& lauseke,
            const QDate& d);
// A date bound to "DateValue(?)": its short date text.
QVariant pvm(const QDate& paiva);

// The period reports once their dialog has set the period (gJaksonAlku … gOtsikko).
void saapuneet(const QString& tapa, bool eraantyvat);
void maksetut(const QString& tapa);
void maksuerat(const QString& tapa);

// A date asked with an input box; a ddmmyy answer is read as a date. nullopt when the user
// cancels or answers nothing. An answer that is not a date asks again under the answer and
// `virhe` + today, the default `oletus` or, with `vastausOletukseksi`, the answer; without `virhe`
// the run fails with the type error.
struct Paivakysely {
    QString kehote;
    QString otsikko;
    QString oletus;
    QString virhe = {};
    bool vastausOletukseksi = false;
};
std::optional<QDate> kysyPaiva(const Paivakysely& kysely);
// Closes the screen report window and lets go of its rows, so that a work file can be made anew.
void suljeRuutu();
// Hides the sum boxes of the screen report window showing the rows under the columns that the
// paper layout's format codes (a ";"-list) leave without a total ("r": a running balance, whose
// sum is no figure).
void piilotaSummattomat(const std::shared_ptr<jet::Recordset>& rs, const QString& muodot);

void avoimetLaskut(const QString& tapa, const QDate& d, const QString& jarjestys);
// The open-at-a-date list's work file, its columns (the ledger's fields it copies, in its order),
// the order chosen (avpvmjar.oma in the company folder; "Eräpäivä" for a name the work table does
// not have) and the saved filter of frmAvPerPvmJarj, when it is switched on.
inline const QString perPvmJarjestysTiedosto = QStringLiteral("avpvmjar.oma");
QString perPvmLomake();
QStringList perPvmJarjestykset();
QString perPvmJarjestys();
std::optional<QString> perPvmRajaus();
// Rebuilds the work table at D and gives its rows: the filter is the user's SQL and runs, as one
// statement, on a read-only connection to the work file.
void avoimetPerPvm(const QString& tapa, const QDate& D, bool myyjittain);

void eraantymispaiva(const QString& tapa, const QDate& d);
void eraantyneetLaskut(const QString& tapa, const QDate& d);
void paivanLaskutPaperille();
void paivanSummat(const QString& tapa, bool nollatkin);
void viikonSummat(const QString& tapa);

struct Myyja {
    QString numero;
    QString nimi;
};
struct Tavarakysely {
    QString alku;
    QString loppu;
    QString tavara;
    QString jarjestys;
    QString otsikko;
};
// The orders of the goods report, "(oletus)" (the ledger's own order) first.
const QStringList& tavaraostojenJarjestykset();
void kassaAlennukset(const QString& tapa, const QDate& d);
void ostotMyyjalta(const QString& tapa, const Myyja& myyja, const QString& alku, const QString& loppu);
void myyjanAvoimetLaskut(const QString& tapa, const Myyja& myyja, const QString& p);
void tavaraostot(const QString& tapa, const Tavarakysely& kysely);

}  // namespace tulosta

#pragma once
// The ledger's rows and what they mean: the 39 fields of "Ostolaskut" in their fixed order, the
// row states, which rows are open items and how a payment mark is read; the two upgrades that
// bring an older table to its present fields; and the open-items recordset that the open-items
// window shows and that marking, the payment lists and recording work on.
//
// Logic only: the windows that show the open items register themselves in gNaytaAvoimetIkkuna
// and gNaytaHaetutAvoimet, so every routine here also runs with no window at all.
#include "platform/jet/types.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace jet {
class Database;
class Recordset;
}  // namespace jet

namespace ostolaskut {

inline const QString taulu = QStringLiteral("Ostolaskut");

// The fields in their stored order. The order is part of the file format: the upgrades recognise
// a table by its field count, and a history row copies its fields by position.
const QList<jet::FieldDef>& kentat();
QStringList kenttienNimet();

// Row states (Tila).
inline const QString tilaAvoin = QStringLiteral("1");
inline const QString tilaOsittainMaksettu = QStringLiteral("2");
inline const QString tilaMaksettu = QStringLiteral("3");
inline const QString tilaHistoria = QStringLiteral("4");
// The row state's number 1 to 4; 0 for a text that is no row state.
inline int tilanNumero(const QString& tila)
{
    const bool numero = tila.size() == 1 && tila[0] >= u'1' && tila[0] <= u'4';
    return numero ? tila[0].unicode() - u'0' : 0;
}

// The open items as a Jet condition: rows in state "1" or "2" with something open.
inline const QString avoinEhto = QStringLiteral("(Tila = '1' OR Tila = '2') AND Avoinna <> 0");
bool onAvoin(const QVariant& tila, const QVariant& avoinna);

// A row is marked for payment when its mark is neither Null nor blank.
bool onMerkitty(const QVariant& maksuehdotus);
// "x" in either case: pay the whole open amount.
bool onKokoAvoin(const QVariant& maksuehdotus);
// The amount a typed mark pays, rounded to cents like every amount stored; "x", "v" and any mark
// without a number read as 0.
double merkinnanArvo(const QVariant& maksuehdotus);
// What a marked row adds to the marked total: the open amount for "x", else the typed amount
// (a word reads as 0). An unmarked row adds nothing.
double merkinnanSumma(const QVariant& maksuehdotus, const QVariant& avoinna);

// The order of the open items: the first line of the company's "avnayjar.oma" when it names a
// field of Ostolaskut, else "Eräpäivä".
inline const QString jarjestysTiedosto = QStringLiteral("avnayjar.oma");
inline const QString oletusjarjestys = QStringLiteral("Eräpäivä");
QString jarjestysKentta(const jet::Database& kanta);

// The open items (and the condition, when given, with its values bound) in the chosen order, as
// an updatable recordset. Ordering by "Tositenumero" first stores "0" in every row whose voucher
// number is Null, so that the numeric order has a value to sort by.
std::shared_ptr<jet::Recordset> avaaAvoimet(jet::Database& kanta, const QString& ehto = {},
                                            const QVariantList& arvot = {});
// Sum of Avoinna over every open item of the ledger.
double avoinnaYhteensa(jet::Database& kanta);
// Sum of the marks over the recordset's rows as they are now, read without moving its cursor; a
// row another workstation deleted counts nothing, as the grid shows nothing of it.
double maksuunYhteensa(const jet::Recordset& avoimet);
struct AvoimetSummat {
    double avoinna = 0;
    double maksuun = 0;
};
// Both totals over the recordset's rows as maksuunYhteensa reads them: what the grid shows of them.
AvoimetSummat summatRiveilta(const jet::Recordset& avoimet);
// Both totals over every open item of the ledger, read through once: what avoinnaYhteensa and
// maksuunYhteensa give for the open items just opened, without reading each row back by its id.
AvoimetSummat avoimetSummat(const jet::Database& kanta);
// The totals' texts under the grid.
QString avoinnaTeksti(double summa);
QString maksuunTeksti(double summa);

// Moves to the next row after the current one that meets the criteria, or else to the first one
// from the top; false, with the cursor where it was, when no row meets them.
bool etsiSeuraava(jet::Recordset& rs, const QString& ehto);
inline const QString puuttuvaIbanEhto = QStringLiteral("'' & IBAN =''");
inline const QString maksuunMerkittyEhto = QStringLiteral("'' & Maksuehdotus <>''");
// Moves to the first row with the ledger-entry id; false, with the cursor where it was, when none.
bool siirryRiviin(jet::Recordset& rs, const QString& reskontratunniste);
// The double-click toggle of the current row's mark: an unmarked row becomes "x", any other mark
// (an amount too) is cleared; stored at once.
void vaihdaMaksuehdotus(jet::Recordset& rs);

// The open ledger, gOstoreskontraKanta.
jet::Database avaaKirjanpito();

}  // namespace ostolaskut

// Upgrade of a 29-field table: appends Tositenumero. Errors go to the caller.
void LisaaTositenumeroKentta();
// Upgrades of a 30-, 32- or 38-field table to 39 fields, each step after a numbered copy of the
// ledger file; a damaged ledger is rebuilt once and the upgrade started again.
void LisaaViestiKentat();
// The numbered copy of the ledger open as `kanta`: the ledger's path without its extension's three
// letters and the first free number 001, 002, ...; the ledger as its last commit left it, made while
// no other connection of this program holds it (under the write lock of a step that changes the
// layout, as that step found it). The copy's path.
QString kirjanpidonNumeroituKopio(const jet::Database& kanta);

// Reloads the open items of the ledger into gAvoimetRs and shows them. When the reload fails the
// recordset shown stays as it was.
void NaytaAvoimetLaskut();

// A search of the open items: the field, the comparison and the typed value.
struct Hakuehto {
    QString kentta;
    QString vertailu;  // "=", "<", ">" or "Like"
    QString arvo;  // as typed; for a sum the text whose number is compared
    bool luku = false;  // the value is a sum
    bool operator==(const Hakuehto&) const = default;
};
// The condition a search text stands for, by its first character.
Hakuehto hakuehtoAvoimille(const QString& teksti);
// Shows the open items that meet the condition in the search-result window, with the open total
// of all open items. A sum that is not a number is reported and nothing is shown.
void NaytaAvoimetLaskut2(const Hakuehto& ehto);
// The recordset of a search: the open items that meet the condition, in the chosen order.
std::shared_ptr<jet::Recordset> haeAvoimet(jet::Database& kanta, const Hakuehto& ehto);

// ---- payment marking ----

// The twelve marking commands of "Mak&su": mark "x", mark keeping existing marks, or clear, on
// every row of the ledger or on those due by, or with a cash discount valid on or lasting exactly
// to, a date asked first. Each ends by reloading the open items.
void MerkitseKaikki();
void MerkitseSailyttaenKaikki();
void MerkintaPoistaKaikki();
void MerkitseEraantyneet();
void MerkitseSailyttaenEraantyneet();
void MerkintaPoistaEraantyneet();
void MerkitseKassaAle();
void MerkitseSailyttaenKassaAle();
void MerkintaPoistaKassaAle();
void MerkitseKassaAleTanaan();
void MerkitseSailyttaenKassaAleTanaan();
void MerkintaPoistaKassaAleTanaan();
// Marks "v" every open item whose IBAN is not valid, after asking, and puts their list on the
// clipboard.
void TarkastaIBANit();
// False when the user does not want to pay a marked amount above an invoice's open amount.
bool SaaMaksaaYlikorkoineen();
// Whether any open item is marked; "Ei maksettavia" when none is.
bool OnkoMaksettavia();
// "&Nollaa suorituksen tositenumero...": after asking, the next payment voucher is 1.
void NollaaSuorituksenTositenumero();

// ---- recording payments ----

// Where a payment goes, as a list or a file shows it: a recording compares it too, so that an IBAN
// corrected elsewhere after the list was made is not recorded as paid to the old one. Null reads as
// empty.
struct Maksunkohde {
    QString iban;
    QString bic;
    QString viite;  // Viitenumero
    static Maksunkohde luettu(const QVariant& iban, const QVariant& bic, const QVariant& viitenumero);
    bool operator==(const Maksunkohde&) const = default;
};

// A marked open item as the recording reads it.
struct Maksettava {
    QVariant merkinta;  // Maksuehdotus
    double avoinna = 0;  // Avoinna
    double summa = 0;  // Summa
    QVariant kassasumma;  // Kassasumma, Null when none
    QDate kassapaiva;  // invalid when none
    QDate erapaiva;
    Maksunkohde kohde;

    // From the stored values, as every list, file and recording reads them (an empty amount as 0,
    // a date without its time), so that a row read twice compares equal.
    static Maksettava luettu(const QVariant& maksuehdotus, const QVariant& avoinna, const QVariant& summa,
                             const QVariant& kassasumma, const QVariant& kassapaiva, const QVariant& erapaiva);
};

// What a recording writes on the row: the payment P, the cash discount D, the part above the open
// amount Y, the new open amount R, the payment date and the new state.
struct Suoritus {
    double maksu = 0;
    double alennus = 0;
    double ylikorko = 0;
    double avoinna = 0;
    QDate paiva;
    QString tila;
    bool operator==(const Suoritus&) const = default;
};

// Whether the row's cash date holds on the day: a cash date on or after it, and a cash sum, as
// without one there is no discounted amount to pay (the row is paid in full).
bool kassaVoimassa(const Maksettava& rivi, const QDate& paiva);

// The two recordings: on one payment date (the payment lists), or after a payment file, on the
// date its rule gives each invoice (gMaksupaivaTapa, from the reference date).
enum class Tallennustapa { Maksupaivana, Maksutiedostosta };
Suoritus laskeSuoritus(const Maksettava& rivi, Tallennustapa tapa, const QDate& paiva,
                       const QString& maksupaivaTapa = {});

// The payments a list showed or a file holds: each one's ledger row (Reskontratunniste) with the row
// as it was read for the list or the file.
using NaytetytMaksut = QHash<QString, Maksettava>;

// Records every marked open item as paid on gMaksupaiva, after asking the paying account unless a
// list or a payment file is under way. One batch number for the run; each invoice's recording is
// one transaction under the ledger's write lock, which reads the row anew and records it only
// while it stands as the run read it, so that two workstations recording at once record each
// payment once; the batch number and the vouchers are taken there too. Without a list, a row whose
// mark is gone since was recorded elsewhere and is passed over. With `naytetyt`, only the open items
// among them that stand as they were read are recorded: a row marked since on another workstation
// keeps its mark, and the rows edited, marked anew or recorded since, or no longer open, are named
// to the user, who records them by hand. A row deleted elsewhere while the run goes on is passed
// over and named with them, with or without a list, and the run records the rest.
void TallennaMaksut(const std::optional<NaytetytMaksut>& naytetyt = std::nullopt);
// The same after a payment file, each invoice on the date the file's rule gives it.
void TallennaMaksutLmp(const QString& maksupaiva, const std::optional<NaytetytMaksut>& naytetyt = std::nullopt);
// A step between the walk choosing a payment and recording it; none in the program. Tests of two
// workstations make their runs meet there, so that both have read a row before either records it.
void asetaEnnenMaksunTallennusta(std::function<void()> vaihe);

// ---- payment lists ----

// The windows the payment lists open, registered by the floor that holds them: the paying-account
// dialog with its caption (false when cancelled) and the payment file windows. A file window not
// registered is not there yet, and its command ends after the paying account.
struct MaksulistaIkkunat {
    std::function<bool(const QString& otsikko)> kysyMaksutili;
    std::function<void()> avaaLmp;
    std::function<void()> avaaSepa;
};
MaksulistaIkkunat& maksulistaIkkunat();

// The paying account gMaksutili among the company's accounts: the first index 0 to 9 whose
// setting txtKpTili is gMaksutili.
std::optional<int> maksutilinIndeksi();
// A setting of the paying account ("txtTilinumero" reads "txtTilinumero(i)"); blank when no
// account is paying.
QString maksutilinAsetus(const QString& avain);

// The hand-over to a payment file window, aineisto "LMP" or "SEPA": the paying account for the
// file, then the window afresh. The menu's commands first check the marks (tarkistaMerkinnat);
// the screen list's buttons made those checks before the list was built.
void MaksuaineistoTiedostoksi(const QString& aineisto, bool tarkistaMerkinnat = true);

// What the payment lists show of a marked row before it is recorded on the payment date. As the
// recording on one date, but a typed amount is shown as typed, with its cash discount whenever
// the cash date holds, and "x" takes its discount whenever the cash date holds and something is
// open. The paper list shows only the amount to pay.
struct Listamaarat {
    double maksetaan = 0;
    double alennus = 0;
    double ylikorko = 0;
    double avoimeksi = 0;
    bool operator==(const Listamaarat&) const = default;
};
Listamaarat listanMaarat(const Maksettava& rivi, const QDate& maksupaiva);

// The two lists, which ask their payment date each in its own way.
enum class Listatapa { Ruudulle, Paperille };
// Asks the payment date of the list into gMaksupaiva, again while the user says the year is wrong
// or the date too far from today; false when the answer is empty, cancelled or no date.
bool KysyMaksupaiva(Listatapa lista);

// The screen list's table Maksulista in maksuli2.tmp and the paper list's "Maksut paperille" in
// makspap2.tmp, each made anew in this run's work folder from the marked open items on gMaksupaiva
// and opened; nullptr, after "Ei maksettavia.", when the open items have no rows at all. naytetyt,
// when given, takes the payments listed, for their recording.
std::shared_ptr<jet::Recordset> RsMaksettavat(NaytetytMaksut* naytetyt = nullptr);
std::shared_ptr<jet::Recordset> RsMaksPaperille(NaytetytMaksut* naytetyt = nullptr);

// The paper list's settings, kept by its dialog in mapapase.oma of the company folder: landscape
// in normal type or portrait in small type, and the invoice number printed in place of the BIC.
namespace paperilista {
inline const QString asetustiedosto = QStringLiteral("mapapase.oma");
struct Asetukset {
    bool vaaka = true;
    bool laskunnumero = true;
    bool operator==(const Asetukset&) const = default;
};
// The dialog's defaults where the file or a key is missing.
Asetukset asetukset();
}  // namespace paperilista

// "&Ruudulle": after the checks of the marks and the payment date, the list in its window.
void MaksulistaRuudulle();
// "&Paperille...": after the checks of the marks and the payment date, the paper list.
void MaksulistaPaperille();
// The paper list on gMaksupaiva: the paying account, the print and the offer to record.
void MaksettavatPaperille();
// Unloads the screen list's window when it is loaded; what a recording from elsewhere does.
void SuljeRuudulleMaksulista();
// Asks "Tallennetaanko maksut?"; Yes records the payments the list showed on gMaksupaiva and
// closes the screen list, which shows amounts no longer open.
void TallennaListanMaksut(const NaytetytMaksut& naytetyt);

// "Liitä leikepöydältä (työkalu palautuksiin)": after three questions, every line of payee name,
// IBAN, reference and amount on the clipboard becomes an open invoice with the next voucher
// number; all lines or none.
void TuoKertamaksutLeikepoydalta();

// ---- posting templates ----

// Whether Tiliöintipohjat has rows of the template; when not, the user is told where templates
// are added. False after a reported failure.
bool OnkoTiliointipohjaa(const QString& tunniste);

// ---- every row, reversing payments and deleting invoices ----

namespace ostolaskut {

// Every row of the ledger in every state, newest invoice first: the all-rows list, which the
// reversals also walk, since they need the history rows.
inline const QString kaikkiLahde = QStringLiteral("SELECT * FROM Ostolaskut ORDER BY Val([Laskuntunniste]) DESC");
std::shared_ptr<jet::Recordset> avaaKaikki(jet::Database& kanta);

// The orders of the all-rows list. A Double or Date field sorts by its value in either numeric
// order; any other field by its text, or by the number its text begins with.
enum class Jarjestys { Nouseva, Laskeva, NousevaNumeerisesti, LaskevaNumeerisesti };
// The list's source in the field's order; the field must be one of Ostolaskut, written as the
// table spells it.
QString kaikkiJarjestyksessa(const jet::Database& kanta, const QString& kentta, Jarjestys jarjestys);

// The row with an empty invoice date or due date after the current one, else the first row.
inline const QString puuttuvaPaivaysEhto = QStringLiteral("[Laskun pvm] Is Null OR Eräpäivä Is Null");
void etsiSeuraavaPuuttuvaPaivays(jet::Recordset& rs);

// The latest payments that can be taken back one at a time, newest first.
inline const QString peruttavatMaksut = QStringLiteral(
    "SELECT Reskontratunniste, [Myyjän nimi], Laskunnumero, [Laskun pvm], Eräpäivä, Suorituspäivä, Suoritus "
    "FROM Ostolaskut WHERE Tila = '2' OR Tila = '3' ORDER BY Suorituspäivä DESC");
// The batches that can be taken back whole, newest first, each as "number / payment date": not
// one whose invoice has been paid again since (a history row).
QStringList peruttavatMaksuerat(jet::Database& kanta);
// The batch number of one of those lines.
QString maksueranNumero(const QString& peruttavaEra);

// Deletes every row and posting row of the invoice, all of them or none.
void poistaLasku(jet::Database& kanta, const QVariant& laskuntunniste);
// "Poistetaanko ostolasku: …" for the invoice of the view's current row as the ledger holds it now;
// Yes deletes its rows and postings only while its rows are still as the question read them: an
// invoice another workstation paid or changed meanwhile is not deleted, and the user is told so.
// True when the ledger may have changed (deleted, or another's change found), so that the view is
// shown anew.
bool kysyJaPoistaLasku(jet::Database& kanta, const jet::Recordset& rivi);
// Deletes, all or none, every invoice paid in full on or before the date, with its history rows
// and posting rows; part-paid invoices stay.
void poistaMaksetut(jet::Database& kanta, const QDate& paiva);

}  // namespace ostolaskut

// Takes back the payment on the recordset's current row (a recordset over the rows of
// Ostolaskut that holds the invoice's history rows): a first payment gives the open invoice
// back; a later one deletes the row and makes the row of the payment before current again. All
// of it or nothing; the next payment voucher then continues from the greatest in the ledger.
void PeruutaMaksu(jet::Recordset& rs);
// Takes back the latest payment of the ledger-entry id, and every payment of the batch; then the
// open items are reloaded. A payment that fails is reported once the ledger's write lock is let
// go, and the others still go back. A payment whose invoice has been paid again since, or a batch
// one of whose invoices has, is refused with a message and left as it is.
void PeruutaMaksuReskontratunnisteella(const QString& reskontratunniste);
void PeruutaMaksuera(const QString& maksuera);
// Deletes the open-items window's current invoice after asking, and reloads the open items.
void PoistaOstolasku();

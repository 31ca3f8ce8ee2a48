#pragma once
// The company's ledger database: choosing and creating it, bringing its posting tables up to
// date, the small table and recordset routines other modules lean on, and the next free
// identifiers of the ledger's rows.
#include <QString>
#include <functional>
#include <optional>

namespace jet {
class Database;
class Recordset;
}  // namespace jet

// Sets gOstoreskontraKanta to the ledger of the open company's folder: the one named after the
// folder, one the user picks among the folder's other ledgers, or a new one. Empty when the user
// cancels the choice.
void ValitseKvo();
// The open dialog for a ledger file; a typed name without an extension gets ".kvo". Empty when
// the user cancels.
QString valitseKvoTiedosto(const QString& otsikko, const QString& kansio, const QString& suodatin);
// Creates the ledger with its four empty tables; an existing file is a reported failure.
void LuoTietokanta(const QString& tietokanta);
// Creates the database file with its tables, whole (jet::Database::createWhole): a failure leaves
// no file behind, since a database without its tables would pass for a complete one when next
// opened. Error 3204 when a file has the name; when another workstation makes the same file
// meanwhile, its file serves both.
void luoTietokantatiedosto(const QString& polku, const std::function<void(jet::Database&)>& luoTaulut);
// Gives the ledger's posting tables their eight fields, after a ".var" copy of the file.
void LisaaSelite2kenttaTiliointiin();

// Plain indexes on the columns the ledger's rows are looked up and sorted by, where missing; they
// change no result. A table or field the ledger lacks is refused (3078, 3265).
void luoHakuindeksit(jet::Database& kanta);

// Whether the database has the table, letters compared without regard to case.
bool fe_OnkoTaulu(const QString& tietokanta, const QString& taulu);
QString fe_KentanNimi(const jet::Recordset& rs, int kentta);
// Whether the recordset has rows and a current one; a recordset without a current row is
// moved to its first.
bool fe_OnkoNykyinenTietue(jet::Recordset& rs);
// Creates the table anew with the recordset's fields and copies every row into it.
bool fe_OnnistuikoKopioiRsTauluksi(jet::Recordset& rs, const QString& tietokanta, const QString& taulu);
// Refills the target table with the source table's rows in the order of the order code ("ASC",
// "DESC", "NUMEERINEN", "PAIKKANOUSEVA", "PAIKKALASKEVA") and drops the source table.
void se_PalautaTauluAakkostettuna(const QString& tietokanta, const QString& kohdetaulu, const QString& lahdetaulu,
                                  const QString& kentta, const QString& kentta2, const QString& jarjestys);
// The table put in the order of an order code as above, from its own rows as they stand: inside
// one write transaction taken at once the rows move into the order, keeping their values, so that
// a view of another workstation that holds one finds it again (jet::Database::putInOrder). A row
// another workstation stored before is kept, and none is stored in the middle. A failure is
// reported once the transaction has let the file go, and leaves the file as it was; the answer
// tells whether the write lock or the rewrite failed. A numeric order of a field that holds other
// values too is told, after the rewrite, and falls back to the text order. A table with a counter
// field, whose numbers are its order, cannot be put in another: the user is told so, and the table
// stays as it was.
enum class Aakkostus { Valmis, KopioEpaonnistui, KirjoitusEpaonnistui, Laskuritaulu };
Aakkostus aakkostaTaulu(const QString& tietokanta, const QString& taulu, const QString& kentta, const QString& jarjestys);

// Next free identifiers of Ostolaskut: the largest used plus one, "1" for none; an empty text
// after a reported failure. A caller that stores the new row takes the identifier with the
// overload on its own open database inside one write transaction (jet::Transaction, Immediate),
// so that no other user can take the same identifier before the row is stored. An invoice
// identifier is only given so: looked up apart from the insert, two users got the same one.
// The overloads on an open database raise their failure instead of reporting it: the caller
// holds the ledger's write lock, and its trap reports once the transaction has let it go, as no
// user is asked anything while other workstations wait for the ledger.
QString VapaaReskontratunniste(const std::optional<QString>& tietokanta = std::nullopt);
QString VapaaMaksueranumero();
QString VapaaTositenumero();
QString VapaaSuorTosno();
QString VapaaLaskuntunniste(jet::Database& kanta);
QString VapaaReskontratunniste(jet::Database& kanta);
QString VapaaMaksueranumero(jet::Database& kanta);
QString VapaaTositenumero(jet::Database& kanta);
QString VapaaSuorTosno(jet::Database& kanta);
// The voucher counter files of the company folder. Peers read them: they stay one-value files.
inline const QString tositelaskuri = QStringLiteral("tosno.oma");
inline const QString suorituksenTositelaskuri = QStringLiteral("suortosn.oma");
// The invoice voucher counter "tosno.oma": its first line read as a number and taken to the
// nearest whole number; 0 when the file is missing or empty or holds no number.
double tositelaskurinArvo();
// The voucher number after a whole number. A number so large that one more cannot be told from
// it raises, with a message that asks the user to type the number: a renumbering that cannot
// advance would hand out the same number again.
double seuraavaTosite(double tosite);
// A voucher number as the ledger and the counter files hold it: a whole number in decimal, never
// in E-notation.
QString tositeTekstina(double tosite);
// Writes a voucher counter (one of the two names above); a counter that cannot be written raises.
// Voucher numbers are unique only when the counter is written inside the write transaction on the
// ledger that stores them, before its commit: a workstation waiting for the lock then reads the
// counter past them, and a program ended after the commit leaves no counter behind. A number taken
// and not committed is left out of the series rather than given twice.
void kirjaaTositelaskuri(const QString& laskuri, const QString& tosite);
// Gives numbers to the empty identifiers of a ledger the user picks.
void TaydennaTunnisteet();

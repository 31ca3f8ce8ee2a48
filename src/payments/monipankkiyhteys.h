#pragma once
// Module monipankkiyhteys: the hand-over to the family's separate multi-bank program, which sends
// the payment files this program writes and fetches bank material for it. The two programs meet
// only through files: this program starts the other with one ";"-joined parameter string as its
// one argument, then waits until a file named in that string appears in the exchange folder
// "kelviomp" on the drive of the program's location.
//
// No field of a parameter string may hold ";": a business id is digits and "-" only, a path with
// ";" is refused, and the other fields come from fixed lists.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Sends the file to the bank through the multi-bank program after the send dialog: the send
// marker's path once the program has created it, or the empty text when the user cancelled,
// the business id or the program is missing, or the wait ran out. The kind "pain" is a SEPA
// credit transfer file, whose payer IBAN preselects the bank.
QString fe_MonipankkiLahetys(const QString& laji, const QString& tiedosto);

// Fetches bank material of the kind ("Finvoice", "TITO", "KTL", "camt.054", "HYLLASKUT", "RI")
// after the fetch dialog: the result file's path once its ready marker exists, else the empty
// text. After OK gPeruttu is clear; gEiTuotavaa is set when the program found nothing. "Ohita"
// sets gPeruttu and clears gEiTuotavaa, "Keskeytä" sets both. With gNoutoYritysluettelosta set
// no company is open and the business id comes from the dialog's master certificate.
QString fe_MonipankkiNouto(const QString& laji);

// The value of the first line holding "<tag>" (in any case) of the program's customer file:
// the text between that line's first ">" and the next "<"; empty when the file or line is missing.
QString fe_AsiakastiedotArvo(const QString& tiedosto, const QString& tagi);

namespace monipankki {

// The banks both dialogs offer, in list order; "Nordea" is selected when a dialog opens.
const QStringList& pankit();
inline const QString oletuspankki = QStringLiteral("Nordea");

// The per-user settings files of the dialogs.
QString kayttajanTiedosto(const QString& nimi);
inline const QString sijaintitiedosto = QStringLiteral("mpsijain.oma");
inline const QString odotustiedosto = QStringLiteral("mpodotus.oma");
inline const QString ytunnustiedosto = QStringLiteral("mpytunnu.oma");
inline const QString ytunnusvalintatiedosto = QStringLiteral("mpytchk.oma");

// The location setting: the program's path as the location dialog saved it.
QString sijainti();
// Whether the program at the location exists.
bool onOlemassa();
// The exchange folder on the location's drive, with its trailing separator.
QString vaihtokansio();
// Where the program keeps its customer file.
QString asiakastiedot();

// The moment as YYYYMMDDhhnnss.
QString aikaleima(const QDateTime& hetki);
// The company's business id from "perus.oma" without the leading characters before its first
// digit (FI-1234567-8 gives 1234567-8); empty when it has no digit.
QString yrityksenYtunnus();
// The same of the company in the folder (with its trailing separator).
QString kansionYtunnus(const QString& kansio);
// Digits and "-" only, with at least one digit.
bool onYtunnus(const QString& teksti);
// Whether the text can stand in a parameter string as a path.
bool kelpaaPoluksi(const QString& polku);
inline const QString puolipisteviesti = QStringLiteral("Tiedostopolussa ei saa olla merkkiä ;");

// The bank that a Finnish IBAN's three-digit bank code names on the day, the earlier
// preselection when the code names none of the known banks, empty for an unknown "3x" bank.
QString koodinPankki(const QString& koodi, const QDate& paiva, const QString& aiempi);
// The bank preselected for a SEPA file: the bank of the first payer IBAN (the first "<IBAN>"
// line after the first "<DbtrAcct>"), else the earlier preselection.
QString painTiedostonPankki(const QString& tiedosto, const QString& aiempi);

// What the send of a kind is called towards the program.
QString lahetettavaAineisto(const QString& laji);

// A fetch kind: its short name in the result file's name, its long name in the parameter string
// and the fetch dialog's caption.
struct Noutolaji {
    QString lyhyt;
    QString pitka;
    QString otsikko;
};
Noutolaji noutolaji(const QString& laji);
inline const QString eiLoytynyt = QStringLiteral("Ei löytynyt valitsemasi kaltaisia aineistoja");

// The statuses of the fetch dialog, "uudet" first.
const QStringList& tilat();

// The longest wait in seconds as saved in the dialogs' "mpodotus.oma", as a whole number.
int pisinOdotus();
// Waits five seconds, then looks for the file once a second until the longest wait has passed
// (the default 120 looks at seconds 5 to 120 and gives up after 121). The clock is the
// platform's, and the user interface keeps running. Whether the file appeared.
bool odotaTiedostoa(const QString& tiedosto);

// A fetch's result file in the exchange folder's "noudetut": "~", the parts joined by "_", ".txt".
QString noutotiedosto(const QStringList& osat);
// Starts the program at the location with the parameter string of the fields as its one argument,
// with the wait window shown, and waits for the file; false after telling the user why it did not
// appear.
bool kaynnistaJaOdota(const QStringList& kentat, const QString& odotettava);
// The result of a fetch whose ready marker came: the file, or empty when the marker came without
// it; eiMitaan is set when the program says it found nothing.
QString noudonTulos(const QString& tulos, bool& eiMitaan);

// The messages of a missing program and of a wait that ran out.
void eiLoydyViesti();
void aikakatkaisuViesti();

}  // namespace monipankki

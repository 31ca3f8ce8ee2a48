#pragma once
// What invoice entry knows without its window: the message types an invoice can carry, the two
// option files of the entry window, and a stored invoice as the window's boxes show it.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace jet {
class Database;
class Recordset;
}

namespace ostolaskunsyotto {

// The message types in list order; an item's first character is the code the payment files read.
const QStringList& viestityypit();
// The list index of a stored message type, by its code; 0 ("1 = viite") for an empty one and for
// a code that has no item.
int viestityypinIndeksi(const QString& viestinTyyppi);
// Whether the free message box belongs to the type at the list index (types 3, 5 and 6).
bool viestiKaytossa(int indeksi);

// The option files of the company folder: the default message type (key lstViestinTyyppi, the
// item text) and where the currency rows stand (optAlimpina / optEnnenSummaa).
inline const QString viestityyppiTiedosto = QStringLiteral("viestyyp.oma");
inline const QString valuuttapaikkaTiedosto = QStringLiteral("valpaikk.oma");
QString viestityyppiPolku();
QString valuuttapaikkaPolku();
// The stored default message type; empty when the file is missing.
QString oletusviestityyppi();
// The currency rows stand directly under the due date instead of at the bottom.
bool valuuttaEnnenSummaa();

// A sum as the entry window shows it: "### ### ##0.00" without the leading blanks.
QString summaTekstina(double summa);

// One posting row in the columns of the work table: Ostor kp, Kirjanp kp, Selite, Selite2, Debet,
// Kredit, Summa.
using Tiliointirivi = QVariantList;

// A stored invoice as the entry window loads it.
struct Korjattava {
    QString laskuntunniste;
    QString reskontratunniste;
    // The texts of the boxes, by the boxes' names; Null fields give empty texts.
    QHash<QString, QString> tekstit;
    int viestityyppi = 0;
    QList<Tiliointirivi> tiliointirivit;
    // Every field of the ledger row as read, in field order: an edit is saved only while the row
    // and its posting rows stand as the window read them.
    QVariantList rivi;
};

// The ledger row of the ledger-entry id and its posting rows, looked up with the ids bound as
// values; nullopt when no row has that id.
std::optional<Korjattava> haeKorjattava(jet::Database& kanta, const QString& reskontratunniste);
// As haeKorjattava; error 3021 when no row has that id.
Korjattava lueKorjattava(jet::Database& kanta, const QString& reskontratunniste);

// ---- payment terms and cash discount ----

// What a seller's payment terms (the card's Vapaa1) say. Only a lower-case "netto" makes them
// terms: before it stand the net days; a "%" gives the discount percentage and, before it, the
// cash days. A percentage may carry a decimal separator ("2,5 %").
struct Maksuehto {
    bool netto = false;  // false: the terms change nothing
    QString virhe;  // a message to show; then nothing after the due date is set
    int nettopaivat = 0;
    bool kassaAle = false;  // a "%" stands in the terms
    QString prosentti;  // as written
    int kassapaivat = 0;
};
Maksuehto lueMaksuehto(const QString& ehdot);

// The cash discount boxes: from a percentage, the cash sum and the discount; from a discount, the
// cash sum and the percentage (0 for a sum of 0). All to cents.
struct KassaAle {
    double kassasumma = 0;
    double alennus = 0;
    double prosentti = 0;
};
KassaAle kassaAleProsentista(double summa, double prosentti);
KassaAle kassaAleAlennuksesta(double summa, double alennus);
// A number with two decimals, as the sum boxes are rewritten.
QString kaksiDesimaalia(double luku);

// ---- the seller register ----

// A seller card of the company's register (Myyjakortisto()), its fields as texts by name.
using Myyjakortti = QHash<QString, QString>;
// A name search: the cards whose name contains the text as it is written (no character of it is a
// wildcard), letters compared without regard to case, in the register's order, and the register's
// rows they are. None when the register is missing or empty. The register the previous search read
// serves again while the register is that file: the search reads its pages from memory.
struct Myyjahaku {
    QList<Myyjakortti> kortit;
    std::shared_ptr<jet::Recordset> rivit;  // the cards' rows, in the same order
    std::shared_ptr<jet::Database> rekisteri;
};
Myyjahaku myyjatNimella(const QString& nimenOsa, const Myyjahaku& edellinen = {});
// The card of the search's row (from 0) as the register holds it now, another workstation's change
// since the search included; error 3167 when it has been deleted since.
Myyjakortti haettuKortti(const Myyjahaku& haku, int rivi);
// The card of the number, the number bound as a value.
std::optional<Myyjakortti> myyjaNumerolla(const QString& numero);
// The first card whose account or IBAN is the one given (an empty one matches nothing).
std::optional<Myyjakortti> myyjaTililla(const QString& tili, const QString& iban);

// The result of a name search in the columns of its grid: Pikavalinta ("Ctrl A" ... "Ctrl Z" for
// the first 26 rows), Nimi, Tili, Pankki, Numero, Oletusvaluutta, Oletusselostus, Osoite, Paikka,
// Maakoodi, IBAN, BIC.
const QStringList& hakutuloksenSarakkeet();
QList<QStringList> hakutulos(const QList<Myyjakortti>& kortit);

// ---- bank barcode ----

// What a Finnish bank barcode fills. Versions 4 and 5 carry a Finnish IBAN, 1 (marks) and 2
// (euros) a domestic account; any other version fills nothing (versio 0).
struct Viivakoodi {
    int versio = 0;
    double summa = 0;  // in the code's own currency
    QString viite;  // version 4, 1, 2: without leading zeros; 5: "RF.." grouped by four
    QString iban;  // versions 4 and 5: grouped by four
    QString tili;  // versions 1 and 2: the readable account
    std::optional<QDate> erapaiva;  // nullopt: the due-date box is emptied
    // Why nothing is filled: a code that is not 54 digits, or an IBAN whose check digits fail.
    QString virhe;
};
// The digits as typed or scanned; a leading "105" of the reader is dropped. A code of another
// length or with other characters fills nothing, as does one whose IBAN is wrong: a missing or
// extra digit moves every field after it.
Viivakoodi lueViivakoodi(const QString& koodi);

}  // namespace ostolaskunsyotto

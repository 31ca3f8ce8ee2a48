#pragma once
// What invoice entry knows without its window: the message types an invoice can carry, the two
// option files of the entry window, and a stored invoice as the window's boxes show it.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace jet {
class Database;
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
};

// The ledger row of the ledger-entry id and its posting rows, looked up with the ids bound as
// values. Error 3021 when no row has that id.
Korjattava lueKorjattava(jet::Database& kanta, const QString& reskontratunniste);

}  // namespace ostolaskunsyotto

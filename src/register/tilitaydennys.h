#pragma once
// A seller's bank details typed into the register: the check-digit questions, and the fills of
// the missing ones of IBAN, BIC, account and bank name from the one typed. The row view and the
// card view fill by different rules; the seller dialogs of invoice entry follow the card's.
#include <QString>

// Asks "… Hyväksytäänkö silti?" when the typed account or IBAN fails its check digits; false
// when the user does not accept it. An empty text passes.
bool hyvaksytaankoTili(const QString& tili);
bool hyvaksytaankoIban(const QString& iban);

struct Pankkitiedot {
    QString pankki;
    QString tili;
    QString iban;
    QString bic;
};

// The row view's fills after a cell of "Tili" (field 12) or "IBAN" (field 35) was accepted.
void taydennaRivilla(int kentta, Pankkitiedot& tiedot);
// The card view's fills on leaving the box of "Tili" or "IBAN".
void taydennaKortilla(int kentta, Pankkitiedot& tiedot);

// Field positions of the seller table.
namespace myyjakentta {
constexpr int pankki = 11;
constexpr int tili = 12;
constexpr int iban = 35;
constexpr int bic = 36;
}  // namespace myyjakentta

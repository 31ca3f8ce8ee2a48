#pragma once
// Payment references in the Finnish form (7-3-1 check digit) and the international RF form, and
// the account and BIC columns of a recordset filled from its IBAN column. The family's barcode
// and receiver-notice routines use them; the live reference routines stay in common.
//
// A converted reference that fails its check comes back as "x". A reference passed as QString&
// is left without its spaces in the caller's variable.
#include <QString>

namespace jet {
class Recordset;
}

namespace dormant {

// The 7-3-1 check digit of a reference without it; empty for an empty reference.
QString ViitteenTarkiste(const QString& viite);
// The Finnish reference inside an RF reference, or "x" when its check digit is wrong.
QString rf_FIviiteRFviitteesta(const QString& viite);
// Whether the RF check digits are right; capitals only count as letters.
bool rf_TarkistaRFviite(QString& viite);
// The reference in RF form; one that already begins with "RF" comes back as it is.
QString rf_RFviitteena(QString& viite);
// The reference in Finnish form; one that does not begin with "RF" comes back as it is.
QString rf_FIviitteena(const QString& viite);
// Whether any character is something else than a digit.
bool rf_SisaltaaKirjaimia(const QString& viite);
// An RF reference in blocks of four from the left; any other in blocks of five from the right.
QString rf_ViiteRyhmina(QString& viite);

// Fill the account (readable Finnish form) or the BIC of every record whose field is blank or
// only spaces from the record's IBAN, record by record; filled fields are left alone.
void SEPA_IBANista_Tilikenttaan(jet::Recordset& rs, const QString& ibanKentta, const QString& tiliKentta);
void SEPA_IBANista_BICkenttaan(jet::Recordset& rs, const QString& ibanKentta, const QString& bicKentta);

}  // namespace dormant

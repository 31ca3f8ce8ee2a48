#pragma once
// IBAN and BIC: Finnish IBANs built from domestic accounts, any country's IBAN checked by its
// check digits (ISO 7064 MOD 97-10), and the bank and BIC of a Finnish account from the first
// digits of its machine form.
#include <QString>
#include <QtGlobal>

namespace jet {
class Recordset;
}

// Mode 2 checks an IBAN and gives it back as it was given when its check digits are right.
// Any other mode builds the Finnish IBAN of a domestic account: mode 1 in groups of four,
// the others without blanks. The empty text when the check fails.
QString fe_IBAN(const QString& teksti, qint16 tapa);
bool fe_TarkistaIBAN(const QString& teksti);
bool fe_onkoIBANFI(const QString& teksti);
// From an account or a Finnish IBAN: mode 1 the bank's name, mode 2 its short name, any other
// mode its BIC; empty for an invalid account or one of no known bank.
QString fe_BIC(const QString& teksti, qint16 tapa);

// The widest IBAN a box is made to show whole: the longest of the SEPA countries (31 characters)
// in groups of four.
inline const QString ibanLeveimmillaan = QStringLiteral("MT84 MALT 0110 0001 2345 MTLC AST0 01S");

// Fills the IBAN (in groups of four) and the BIC of every record whose IBAN is empty from its
// account.
void SEPA_Tilikentasta_IBAN_ja_BIC_kenttiin(jet::Recordset& rs, const QString& tiliKentta, const QString& ibanKentta,
                                            const QString& bicKentta);
// Lists the rows of the database's table whose IBAN (blanks aside) is not the one their domestic
// account in `tiliKentta` gives; a row with an empty account is never listed. The rows are
// copied, in table order, into a table of the same layout in the run's work database `valikanta`,
// made anew; when there are any, the user is told and they are written as tab-separated text to
// the run's work file `tekstitiedosto`, which is opened for reading. Both are names of work files
// (common/tyotiedostot.h).
void vertaaTiliaJaIbania(const QString& kanta, const QString& taulu, const QString& tiliKentta,
                         const QString& valikanta, const QString& tekstitiedosto);

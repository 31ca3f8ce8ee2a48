#pragma once
// The shorter pieces of the credit-transfer file (pain.001.001.02) that the family's payment
// programs write around the live document head, remittance and end pieces: a batch head without
// payment type or debtor name, or such a head with its one transaction; the message-id counter of
// the data root; and the question whether to pay on a day that may not be a bank day.
//
// Each piece writes whole lines to the caller's open file and reports its own failure, after which
// it returns false, so that the caller can abandon a file with lines missing.
#include <QString>

class SepaTiedosto;

namespace dormant {

// A payment-information head and its only transaction up to the payee's account; the head's id is
// the transaction's end-to-end id too. A payee BIC that goes into the file is written back.
bool SEPA_Tilisiirto_KotimaanMaksuAloita(SepaTiedosto& tiedosto, const QString& maksupaiva,
                                         const QString& pankkitunnus, const QString& maksajanIBAN,
                                         const QString& maksajanBIC, double summa, QString& saajanBIC,
                                         const QString& saajanNimi, const QString& saajanIBAN);
// A payment-information head for transactions written by the live pieces.
bool SEPA_Tilisiirto_KotimaanEraAloita(SepaTiedosto& tiedosto, const QString& maksupaiva,
                                       const QString& pankkitunnus, const QString& maksajanIBAN,
                                       const QString& maksajanBIC);
// The end of what KotimaanMaksuAloita began, after the caller's remittance lines.
bool SEPA_Tilisiirto_KotimaanMaksuLopeta(SepaTiedosto& tiedosto);
// The end of a head written by KotimaanEraAloita.
bool SEPA_Tilisiirto_KotimaanMaksuLopetaEra(SepaTiedosto& tiedosto);

// The next message id from "svmigrmi.oma" of the data root: a prefix of the program, today as
// YYYYMMDD, "-" and the number; empty after a reported failure. Two programs never get one id.
QString svmigr_VapaaMessageId();

// True for a bank day; otherwise whether the user still wants to pay on the day (No the default).
bool SEPA_PankkipaivallaJatketaanko(const QString& pvm);

}  // namespace dormant

#pragma once
// The run of the SEPA credit transfer window without its widgets: the file written from the
// payment table, and what follows a written file (the totals, the recording of the payments, the
// paper list, the validation, showing the file and the hand-over to the multi-bank program).
#include "ledger/ostolaskut.h"
#include "payments/maksutiedosto.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace jet {
class Recordset;
}

// What the window's boxes and options give the file.
struct SepaAjonTiedot {
    QString vertailupaiva;  // a date text
    QString tiedosto;  // the target, its stars replaced
    bool jatketaan = false;  // appended to the existing target
    QString maksajanNimi;
    QString maksajanYtunnus;  // as typed; the file carries its digits
    QString palvelutunnus;
    bool maksupaivanSumma = false;  // BatchBooking "true"
    bool alaHuomautaUlkomIBAN = false;
    // What the window saw of the target before its questions; without it the run looks at its
    // start.
    std::optional<Kohdetiedosto> kohde;
};

enum class SepaLoppu {
    Valmis,  // the file is in place
    EiTaulua,  // the payment table was not built; the user has been told why
    EiMaksuja,  // the table has no rows
    MaksajanIbanVirheellinen,  // told
    NollaTaiNegatiivinen,  // a payment of zero or less: told
    MaksuVirheellinen,  // a payment with a value the file's schema refuses: told
    IbanKysymykseenEi,  // the user stopped at an IBAN that does not match its account
    TunnisteJaiSaamatta,  // an identifier could not be drawn: reported
    EiTallennettu,  // the target was taken meanwhile and the user let the file go: told
};

struct SepaTulos {
    SepaLoppu loppu = SepaLoppu::Valmis;
    double yhteissumma = 0;
    qint64 lukumaara = 0;
    // The paying account's IBAN (without blanks) and BIC.
    QString maksajanIBAN;
    QString maksajanBIC;
    QStringList maksetut;  // the ledger rows (Reskontratunniste) of the written payments
    NaytetytMaksut luetut;  // the rows the table was built from, as they were read
    std::shared_ptr<Maksuvaraus> varaus;  // the written rows, reserved until recorded or let go
};

// Builds the payment table (TeeSEPAmaksulistaTaulu) and writes the file from it: the header, for
// each payment date in ascending order one batch of that date's rows in table order, the end
// tags. The target is written beside itself and takes its place only when the run completes, over
// nothing or over the file the run saw only (sijoitaMaksutiedosto); appending, the run goes to
// "~jatsepa.tmp" and its merge with the target as it is at the end to "~jatsep2.tmp" (both in the
// program run's work folder), which then takes the target's place unless the target changed
// meanwhile, when the merge is made again. A run that stops in any way, an identifier that could
// not be drawn or an error thrown to the caller among them, leaves an existing target as it was
// and no new file.
SepaTulos KirjoitaSepaTiedosto(const SepaAjonTiedot& tiedot);
// The caption of the SEPA window and its questions.
QString sepaTiedostonOtsikko();

// What the window's options ask for once the file is in place.
enum class SepaNaytto { Nettiselaimessa, Muistiossa, EiMissaan };
struct SepaLopuksi {
    bool tarjoaPaperille = true;
    bool validoi = true;
    SepaNaytto naytto = SepaNaytto::Nettiselaimessa;
};

// After a written file: the total and count, the recording of the payments on "Kyllä", the paper
// list when offered and accepted, the validator, showing the file, and the hand-over to the
// multi-bank program when it is installed.
void SepaTiedostonJalkeen(const SepaTulos& tulos, const QString& vertailupaiva, const QString& tiedosto,
                          const SepaLopuksi& lopuksi);

// The payment table on paper, landscape: payee, invoice number and date, reference, IBAN, BIC,
// the amount with its total and the payment date.
void PaperilleSEPAmaksut(jet::Recordset& rs, const QString& otsikko2);

// The family programs a written file is handed to; tests put recording ones in their place.
// Reset with the program's state.
struct SepaLuovutukset {
    std::function<void(const QString& tiedosto)> validoi;
    std::function<QString(const QString& laji, const QString& tiedosto)> monipankkiLahetys;
};
SepaLuovutukset& sepaLuovutukset();

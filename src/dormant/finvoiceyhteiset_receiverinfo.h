#pragma once
// The run that reads a folder of Finvoice receiver-info notices, shared by the family programs
// that keep a register of billed parties. The run splits the material files into one part file
// per notice, files every handled file under the folder's dated "luetut" folder, keeps the
// problem log, prints the run report and ends with the closing message. What differs between
// the programs is left to a variant.
//
// How a variant plugs in: derive from Muunnelma, give its error place, routine name and the last
// line of the closing message, and its two steps:
//   - etsiYhtio: find the company of the notice (setting gYrityksenNimi, gYrityksenHakemisto
//     and, where the program does so, the application title); when there is none, give the text
//     of the not-found problem: the run logs it, counts it and files the part file;
//   - kasittele: apply the notice to that company's register. It prints the notice header
//     (Ajo::tulostaOtsikko) and its action lines on print::current(), logs its problems
//     (Ajo::pulma) and counts its successes (Ajo::onnistui); sovella applies an authorisation to
//     a register row found for it. Its result tells whether the part file is filed as handled,
//     left in the folder, or the run is interrupted.
// An interrupted run ends its print job and then calls keskeytetty, which by default writes the
// ordinary closing lines and shows the ordinary closing message. Then call aja(variant).
//
// The run keeps gYrityksenNimi, gYrityksenHakemisto and the application title as they were at its
// start and puts them back when it ends, whichever way it ends.
#include <QString>
#include <QStringList>

#include <optional>

namespace jet {
class Recordset;
}

namespace dormant::receiverinfo {

// What a variant tells the run after applying a notice.
enum class Kasittely {
    Valmis,  // applied or refused with a logged problem: filed under osaset
    Ohitettu,  // passed over unlogged: the part file stays for the next run
    Keskeytetty,  // the run stops here; this part file and the later ones stay
};

// One run: its folder, stamp, counters and the part file being handled.
class Ajo {
public:
    Ajo(QString kansio, QString leima);

    // The notice folder as typed, with its trailing separator, and the run stamp.
    const QString& kansio() const { return kansio_; }
    const QString& leima() const { return leima_; }
    // The part file being handled: its lower-cased path, as the log, the report and the messages
    // show it (the file itself is read by its real name).
    const QString& osanNimi() const { return osanNimi_; }
    void aloitaOsa(const QString& osa, const QString& osanNimi);

    // The lines of the part file being handled, read once, when it was begun (tekstinRivit).
    const QStringList& osanRivit() const { return rivit_; }
    // Logs a problem of the part file being handled, or of the file shown by the given path, and
    // counts it.
    void pulma(const QString& ongelma, const QString& tilanne);
    void pulma(const QString& tiedosto, const QString& ongelma, const QString& tilanne);
    void onnistui() { ++onnistuneet_; }

    // The header of a notice on the report: two empty lines, the part file, the variant's two
    // lines and an empty line, all at 1 cm.
    void tulostaOtsikko(const QString& rivi1, const QString& rivi2) const;

    // The ordinary end of a run: the closing items and the closing message.
    void lopeta(const QString& loppurivi) const;
    // The closing items of the problem log headed by the given line ("… käsittely päättynyt").
    void kirjoitaLoppurivit(const QString& otsikko) const;
    // The closing message headed by the given line; without problems it ends with the variant's
    // line, with problems the log is shown after it.
    void naytaLoppuviesti(const QString& otsikko, const QString& loppurivi) const;

private:
    QString kansio_;
    QString leima_;
    QString osanNimi_;
    QStringList rivit_;
    qint32 onnistuneet_ = 0;
    qint32 pulmat_ = 0;
};

class Muunnelma {
public:
    virtual ~Muunnelma() = default;
    // The error report's place and routine of the run.
    virtual int virhepaikka() const = 0;
    virtual const char* rutiini() const = 0;
    // The last line of the closing message of a run without problems.
    virtual QString loppurivi() const = 0;
    // Finds the company of the notice whose biller address (without blanks) is given; nothing
    // when found, else the not-found problem.
    virtual std::optional<QString> etsiYhtio(Ajo& ajo, const QString& laskuttaja) = 0;
    virtual Kasittely kasittele(Ajo& ajo) = 0;
    // How an interrupted run ends once its print job has ended.
    virtual void keskeytetty(const Ajo& ajo);
};

// The whole run with the variant's steps.
void aja(Muunnelma& muunnelma);

// The company folders of the data root in listing order, each with its trailing separator.
QStringList yhtioHakemistot();
// The company's own biller address (finvlask.oma), as read.
QString omaOsoite(const QString& hakemisto);

// The authorisation a notice carries, as a variant has read it.
struct Valtuutus {
    QString vastaanottaja;  // InvoiceRecipientAddress
    QString valittaja;  // InvoiceRecipientIntermediatorAddress
    QString palvelukoodi;  // BuyerServiceCode
    QString toiminto;  // MessageActionCode: ADD, CHANGE or DELETE in capitals; anything else is unknown

    // The e-invoice address record: recipient address + "+" + intermediator + "++".
    QString tietue() const;
    // The beginning of a stored record that a cancellation must match.
    QString tietueenAlku() const;
    // "e-lasku" for service code 00, "suoramaksu" for 01, else empty.
    QString maksutapa() const;
    // The action as a not-found problem names it; empty for an unknown action.
    QString toimintoteksti() const;
};

// How a register keeps the authorisations.
struct Rekisteri {
    QString tietuekentta;  // the field of the address record
    QString kenella;  // who has the register row in a problem text ("asiakkaalla")
    QStringList tyhjennettavat;  // further fields that a new or changed authorisation empties
};

// Applies the authorisation to the register row (which has `nimi` and "eLaskuVaiSuoramaksu"):
// writes or removes the record and the method, prints the action line, and counts a success or
// logs the problem (a cancellation of another address, an unknown action).
void sovella(Ajo& ajo, jet::Recordset& rivi, const Valtuutus& valtuutus, const Rekisteri& rekisteri);
// Whether the row's trimmed record begins with the authorisation's recipient and intermediator.
bool samaOsoite(const jet::Recordset& rivi, const Valtuutus& valtuutus, const Rekisteri& rekisteri);
// The problems of a cancellation of another address and of an unknown action, logged and counted.
void eriOsoite(Ajo& ajo, const jet::Recordset& rivi, const Valtuutus& valtuutus, const Rekisteri& rekisteri);
void tuntematonToiminto(Ajo& ajo, const Valtuutus& valtuutus);
// Prints the text at x cm on the current line.
void tulostaKohtaan(double x, const QString& teksti);

// The lines of a text file read in the Windows code page, so that the repair of a value read from
// UTF-8 (finv_TiedonArvo) finds every letter, and encoded with it again byte for byte: CR LF, LF
// and CR each end a line. Anything but a regular file is refused (75) without waiting on it.
QStringList tekstinRivit(const QString& tiedosto);
// The element value of a line (finv_TiedonArvo) of the first line that holds the tag, any case;
// empty when none does.
QString ensimmainenArvo(const QStringList& rivit, const QString& tagi);
// Ends the report's line; a line that would not fit on the page goes to the next page.
void seuraavaRivi();

// The folder window: modal, with txtKansio; gPeruttu tells whether it was cancelled. The typed
// folder, empty when cancelled.
QString kysyIlmoituskansio();

}  // namespace dormant::receiverinfo

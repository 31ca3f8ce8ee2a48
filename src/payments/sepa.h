#pragma once
// Module SEPA: the SEPA credit transfer file (ISO 20022 pain.001.001.02) written line by line,
// its identifier counters, the merge of a new run into an existing file, the payment table the
// writer reads, the reading of one element's value from a line, and the Finnish bank-day rule.
//
// The file is UTF-8 in both text modes, one element or tag a line, every line ended by CR LF.
// Every value is cut at its schema length, its characters that XML 1.0 cannot hold (and line
// breaks) made blanks, and XML-escaped before it is written, so that one long or odd name or
// message never makes the bank refuse the whole file; a file put in place whole is checked to be
// well-formed XML first.
#include <QFileDevice>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace os {
struct FileSeen;
}
namespace jet {
class Database;
class Recordset;
class StoredRow;
}  // namespace jet
struct MaksulistanPaikat;
struct TaulunRivit;
struct MerkittyLasku;

// The open output file of one run. The identifiers the run draws are taken inside one write
// transaction of the counter database, stored when the file is closed; the seller register is
// opened once for the run's invoice-data messages.
class SepaTiedosto {
public:
    // How the file reaches its path: written there at once, or written beside it and put in its
    // place whole by valmis(), so that a run that stops leaves an existing file as it was and no
    // new one.
    enum class Kirjoitus { Suoraan, Valmiina };
    // Creates the file, or empties an existing one; a failure throws the run-time's error.
    explicit SepaTiedosto(const QString& polku, Kirjoitus kirjoitus = Kirjoitus::Suoraan);
    ~SepaTiedosto();
    SepaTiedosto(const SepaTiedosto&) = delete;
    SepaTiedosto& operator=(const SepaTiedosto&) = delete;

    // Room for a file of so many payments, made at once: a file put in place whole is gathered in
    // memory, and grown line by line it would be copied over and over.
    void varaaTilaa(qint64 maksuja);
    void kirjoitaRivi(const QString& rivi);
    // A line of ASCII only, a tag say.
    void kirjoitaRivi(QLatin1StringView rivi);
    // "<nimi>" or "</nimi>" on its own line.
    void kirjoitaTagi(QLatin1StringView nimi, bool lopetus = false);
    // "<nimi>arvo</nimi>" on one line, the value written as it is given.
    void kirjoitaElementti(QLatin1StringView nimi, QStringView arvo);
    // Closes the file and stores the drawn identifiers; drawn numbers are kept even when the
    // caller then discards the file. A file written to be put in place whole is dropped.
    void sulje();
    // Closes the file and, when it is written to be put in place whole, puts it there.
    void valmis();
    // The same, the file written whole put in place only while its name holds what `nahty` saw
    // (os::placeUnlessChanged); false, the file kept for another call, when the name holds anything
    // else.
    bool valmis(const os::FileSeen& nahty);
    // What a file written whole has got.
    const QByteArray& kirjoitettu() const;
    // Stores the identifiers drawn so far and lets go of the counter, so that other programs can
    // draw while this run waits: call it before asking the user anything in the middle of a run.
    void tallennaTunnisteet();

    // The message id (SEPA_Tilisiirto_VapaaMsgId), and the next batch or end-to-end id, the
    // counter opened at the first draw. Empty after a reported failure, which tunnisteetSaatu()
    // then tells: a run stops there and puts no file in place, as the bank takes no file with an
    // empty identifier.
    QString vapaaMsgId();
    QString vapaaPmtInfId();
    bool tunnisteetSaatu() const;
    // The seller's customer number for the company (Asno), blank when the register has none.
    QString asiakasnumero(const QString& myyjarekisteri, const QString& myyjanNumero);
    // Where the writer finds its fields in the run's Maksulista recordset, found once for it.
    const MaksulistanPaikat& maksulistanPaikat(const jet::Recordset& maksulista);

private:
    // The lines are gathered and written in large pieces: a file has tens of lines a payment.
    void lisaa(QLatin1StringView teksti);
    void lisaa(QStringView teksti);
    void lopetaRivi();
    void kirjoitaKertyneet();
    // Stores the identifiers and lets go of the seller register.
    void suljeKannat();
    QString otettuTunniste(const QString& tunniste);

    std::unique_ptr<QFileDevice> tiedosto_;
    struct Avoimet;
    std::unique_ptr<Avoimet> avoimet_;
};

// Payment table: sepa.tmp in the program run's work folder (maksulistanTiedosto), table
// Maksulista, from the marked rows of the open items gAvoimetRs (read through a clone: its current
// row does not move). False when the user has been told why there is none, or after a reported
// failure.
bool TeeSEPAmaksulistaTaulu(const QString& vertailupaiva);
// The same from the given open items.
bool TeeSEPAmaksulistaTaulu(const jet::Recordset& avoimet, const QString& vertailupaiva);
// As the first, also giving the rows of the table as they were read; only the rows `mukaan`
// takes, when given.
bool TeeSEPAmaksulistaTaulu(const QString& vertailupaiva, TaulunRivit& rivit,
                            const std::function<bool(const MerkittyLasku&)>& mukaan = {});

// Header, batches, transactions and end of the file.
void SEPA_Tilisiirto_Aloita(SepaTiedosto& tiedosto, qint64 maksujenMaara, const QString& maksajanNimi,
                            const QString& maksajanTunnus, const QString& eraKirjaus);
void SEPA_Tilisiirto_KotimaanMaksuAloitaEra(SepaTiedosto& tiedosto, const QString& maksupaiva,
                                            const QString& maksajanNimi, const QString& maksupalvelutunnus,
                                            const QString& maksajanIBAN, const QString& maksajanBIC);
void SEPA_Tilisiirto_KotimaanMaksu_YksiMaksu(SepaTiedosto& tiedosto, double summa, const QString& saajanBIC,
                                             const QString& saajanNimi, const QString& saajanIBAN);
void SEPA_Tilisiirto_KotimaanViite(SepaTiedosto& tiedosto, const QString& viite);
void SEPA_Tilisiirto_Viesti(SepaTiedosto& tiedosto, const QString& viesti);
void SEPA_Tilisiirto_Viesti2(SepaTiedosto& tiedosto, const QString& viesti);
void SEPA_Tilisiirto_VeroViite(SepaTiedosto& tiedosto, const QString& viite, const QString& viesti);
void SEPA_Tilisiirto_KotimaanMaksuLopetaYksiMaksu(SepaTiedosto& tiedosto);
void SEPA_Tilisiirto_UlkomaanMaksu_YksiMaksu(SepaTiedosto& tiedosto, const QString& viesti, double summa,
                                             const QString& saajanBIC, const QString& saajanNimi, const QString& katu,
                                             const QString& kaupunki, const QString& maakoodi,
                                             const QString& saajanIBAN, const QString& viite = {});
void SEPA_Tilisiirto_LopetaEra(SepaTiedosto& tiedosto);
void SEPA_Tilisiirto_Lopeta(SepaTiedosto& tiedosto);

// One whole transaction from the current row of Maksulista: domestic when the IBAN begins "FI" or
// is blank, foreign otherwise, with the remittance its message type asks for. An unknown type is
// told to the user and the transaction is still written. The invoice-data message reads the
// seller's customer number from the register database at myyjarekisteri.
void SEPA_Tilisiirto_Maksu(SepaTiedosto& tiedosto, const jet::Recordset& maksulista, const QString& myyjarekisteri);
// The same from a row of Maksulista as the table's build wrote it (TaulunRivit::kirjoitetut).
void SEPA_Tilisiirto_Maksu(SepaTiedosto& tiedosto, const jet::StoredRow& rakennettu, const QString& myyjarekisteri);

// Why the current row of Maksulista cannot be written as the schema of the file asks, in Finnish
// ("saajan nimi puuttuu", say); empty when it can. The checks are those of values the writer would
// write: the payee's name, a BIC that goes into the file, a foreign payee's country code.
QString sepa_MaksunEste(SepaTiedosto& tiedosto, const jet::Recordset& maksulista);
QString sepa_MaksunEste(const jet::StoredRow& rakennettu);

// Identifiers: "1-" + the company's business id digits + "-" + time + "-" + the counter's next
// number. The message id counts in sepamsg.oma, batches and transactions share sepapmt.oma.
// Empty after a reported failure.
QString SEPA_Tilisiirto_VapaaMsgId();
QString SEPA_Tilisiirto_VapaaPmtInfId();

QString SEPA_Tilisiirto_Aikaleima();
QString SEPA_Tilisiirto_Raha(double summa);
QString SEPA_Tilisiirto_Pvm(const QString& pvm);
QString sepa_IlmanValiviivaa(const QString& teksti);
QString sepa_IlmanSkandeja(const QString& teksti);
// The payee BIC to write: the stored one trimmed (written back to the caller), else the BIC of a
// Finnish IBAN's bank.
QString sepa_SaajanBIC(QString& bic, const QString& iban);

// Error 5 with the parser's complaint when the bytes are no well-formed XML document: a file the
// bank could not read is never put in place.
void tarkistaSepaXml(const QByteArray& tavut);

// Appends the batches of uusi to vanha in tulos, the header counting both files' transactions.
// An existing file without "<PmtInf>" or "</pain.001.001.02>" is error 62 and nothing is written.
void SEPA_YhdisteleMaksutiedostot(const QString& vanha, const QString& uusi, const QString& tulos);

// Why no payment is executed on the day, in Finnish; empty for a bank day.
QString SEPA_PankkipaivattomyydenSyy(const QString& pvm);

// The value of an element standing on one line: the text between the first ">" and the first
// "</". The line is repaired from UTF-8 read as single bytes first, and the caller's line too.
QString finv_TiedonArvo(QString& rivi, const QString& tagi = {});
// The same value of a line taken as it is, for a caller that knows the repair would keep it.
QString fe_RivinArvo(const QString& rivi);
// The value of the named element on the line, the name matched as a prefix in any case.
QString fe_taginArvo(const QString& rivi, const QString& nimi);

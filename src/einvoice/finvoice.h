#pragma once
// E-invoices: the seller register kept in the layout the import writes to, the import of
// e-invoice files into the ledger with their postings, and the import's result list.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Brings the company's seller register to the current layout when its "Myyjät" is of an older
// one (ending at "Vapaa5", "SellerPartyIdentifier" or "Kieli"): a numbered copy of the register is
// made beside it, a new register is built with every table's rows, checked, and put in the
// register's place. Any failure is reported and leaves the register as it was.
void LisaaKentatMyyjakortistoon();

// ---- Import of e-invoice files into the ledger ------------------------------------------------

// What one import run is told: the options of the import dialog, the posting-text setting that
// all companies share and the amount element chosen in the viewer (or kept in the company's
// "fvtark.oma").
struct FinvoiceAsetukset {
    // Which date an imported invoice gets.
    enum class Paivays {
        Sellaisenaan,  // the invoice date as written
        KuukaudenEnsimmainen,  // day 1 of the typed year and month
        KuukaudenPaiva,  // the invoice's day in the typed year and month
        TarkkaPaiva,  // the typed date for every invoice
        Paivanumero,  // the typed day of the invoice's month
        ViimeinenPaiva,  // the last day of the invoice's month
    };
    Paivays paivays = Paivays::Sellaisenaan;
    QString vuosi;
    QString kuukausi;
    QString tarkkaPaiva;
    QString paivanumero;
    bool orKpShortProp = true;  // ledger cost centres and the invoice's account from the proposals
    bool kpKpRowAccDimText = true;  // the row's bookkeeping cost centre from its dimension text
    bool tiliointiJokaRivi = false;  // rows without a proposed account posted on the seller's template account
    bool selite2onNimike = false;  // the article name in Selite2 and the seller's name in Selite
    bool lisaaMyyjaAutomaattisesti = false;  // an unknown seller is added without asking
    bool tiliointipohjanSelite = false;  // template rows keep their own descriptions
    bool epiInstructedAmount = false;  // the amount from EpiInstructedAmount
};

// The settings files of the import: the options dialog's in the company folder, the template
// description's in the data root (common to all companies), and the viewer's, which holds the
// amount element chosen.
QString finvpasOma();
QString fintpselOma();
// Sets the template description from "fintpsel.oma" and the amount element from the company's
// "fvtark.oma", for an import started where the viewer is not open.
void lueTiedostojenAsetukset(FinvoiceAsetukset& asetukset);

// Reads a file of e-invoice messages into the ledger at the path (the open company's when none is
// given), the company's settings and files taken from gYrityksenHakemisto. Each message closed by
// "</Finvoice>" becomes one invoice with its posting rows, stored together; a message the user
// declines as a duplicate sets gFinvoiceEiTuotu. An error ends the run, reported, with the
// messages before it stored. When the user answers the seller question with "Peruuta",
// lisaaMyyjaAutomaattisesti is set in the options for the rest of the run and for the caller to
// keep.
void FinvoicenSisaanlukuTiedostosta(const QString& tiedosto, FinvoiceAsetukset& asetukset,
                                    const std::optional<QString>& tietokanta = std::nullopt);

// Chooses the register card that an invoice of an unknown seller belongs to: given the register
// database and the seller's name on the invoice, the card's Numero. The dialog
// frmFinvoiceValitseMyyja does it unless another chooser is set; an empty function sets the
// dialog back.
using MyyjanValitsin = std::function<QString(const QString& rekisteri, const QString& myyjanNimi)>;
void asetaMyyjanValitsin(MyyjanValitsin valitsin);

// The clock in milliseconds by which the import ends a commit of invoices (after 200 ms): a steady
// clock unless another is set; an empty function sets it back. It is read as the first invoice of
// a commit is about to be stored, before the ledger is locked for it, and after each invoice.
using SisaanluvunKello = std::function<qint64()>;
void asetaSisaanluvunKello(SisaanluvunKello kello);

// Element tests of one line, names compared without regard to case: whether the line holds the
// element with a value (not its empty form), and the value after the first opening of the name up
// to its closing tag, taken as written.
bool finv_OnkoTagiArvolla(const QString& rivi, const QString& nimi);
QString finv_TaginArvo(const QString& rivi, const QString& nimi);

// The VAT convention of an account in the company's chart: an "AON" account, its VAT account and
// its rate. Empty answers when the chart file is missing or has no such account.
bool finv_OnkoAonTili(const QString& tili);
QString finv_AonTilinAlvTili(const QString& tili);
double finv_AonTilinAlvProsentti(const QString& tili);

// The lines of an e-invoice file as the import, the viewer and the routing read them: Windows-1252
// text whose lines end in CR LF, every element starting its own line. A line of compact XML is
// broken before each "<" that follows other text, except before the "</" of an end tag and
// before or inside a CDATA section or a comment, so a value and its closing tag stay together.
class FinvoiceRivit {
public:
    // Error 53 when the file cannot be read.
    explicit FinvoiceRivit(const QString& tiedosto);
    // The next line; false at the end of the file. A file's line is read as text when its first
    // piece is asked for: a view stays good until the next line of the file is read.
    bool seuraava(QString& rivi);
    bool seuraava(QStringView& rivi);
    // The file's bytes of the line seuraava gave last, of which the line is the reading (one byte a
    // character); a view of them stays good while the reader lives.
    QByteArrayView tavut() const { return QByteArrayView(tavut_).sliced(rivinAlku_, rivinPituus_); }
    // Whether the file is UTF-16 text (a byte-order mark, or a zero byte beside its first "<"),
    // whose lines read as single bytes hold no element.
    bool onUtf16() const;
    // What ends the CDATA section or comment that the line seuraava gave last begins inside of
    // ("]]>" or "-->"); empty when it begins outside of them.
    QLatin1StringView osioAlussa() const { return osioAlussa_; }
    // The same at the end of that line: what ends the section left open there.
    QLatin1StringView osioLopussa() const { return avoinOsio_; }

private:
    // Where a character stands next from a place on; looked for again only once that is passed,
    // so a file without the character is searched through once, not once a line.
    struct Merkki {
        char merkki;
        qsizetype kohta = -1;
        qsizetype seuraava(const QByteArray& tavut, qsizetype alku);
    };

    QByteArray tavut_;
    QString rivinTeksti_;  // the file's line being read, one character a byte
    qsizetype tekstinAlku_ = 0;  // where that line begins in the file
    Merkki cr_{'\r'};
    Merkki lf_{'\n'};
    qsizetype kohta_ = 0;  // where the next line of the file begins
    qsizetype osanAlku_ = -1;  // where the next piece of the file's line begins; -1 when none is left
    qsizetype osienLoppu_ = 0;  // where the file's line ends
    qsizetype rivinAlku_ = 0;
    qsizetype rivinPituus_ = 0;
    QLatin1StringView avoinOsio_;  // the end of a section left open where the next piece begins
    QLatin1StringView osioAlussa_;
};

// The text of an element with the predefined entities and numeric character references decoded.
QString finvEntiteetitMerkeiksi(const QString& teksti);

// Where the first start tag of the element stands on the line from `alku` on, its name compared
// without regard to case (any element's when the name is empty), not counting what stands in
// CDATA sections, comments or end tags; -1 when there is none.
qsizetype finvAlkutagi(QStringView rivi, QStringView nimi = {}, qsizetype alku = 0);
// The value of the element whose start tag begins at `alku` on the line, as an XML reader gives
// it: its text with references decoded, the text of CDATA sections as written, comments and
// processing instructions left out; with `korjaa`, Unicode read as single bytes repaired
// (fe_UTF8Ansiksi). None when the value does not end on the line (its text goes on past the line
// end, or the element holds another element), which the reading of lines cannot take whole.
std::optional<QString> finvElementinArvo(QStringView rivi, qsizetype alku, bool korjaa);

// The import's result list: "~finvtu2.tmp" in the run's own work folder, made anew before each
// import, which the import and the viewer write their lines into and which is shown as a text file
// ("~finvtu3.tmp" beside it) at the end.
void DbTuodutAlusta();
void DbTuodutTulosta();
// Closes the result list without showing it.
void DbTuodutSulje();
// A line of the result list, each value padded to its column.
struct TuotuLasku {
    QString myyja;
    QString ostaja;
    QString laskunnumero;
    QString laskunPvm;
    QString summa;
};
// Writes the line to the open result list; nothing while no list is open.
void lisaaTuotuLasku(const TuotuLasku& rivi);

// The e-invoices the multi-bank program fetched when it is installed, for all companies when
// fetched from the company list: nothing when it found nothing (the import stops), an empty text
// when the program is not installed, the user skipped the fetch or it brought no file.
std::optional<QString> haeMonipankilla(bool yritysluettelosta);

// The open-items window's import: a file, the options, the import into the open company and the
// result list.
void FinvoicenSisaanluku();

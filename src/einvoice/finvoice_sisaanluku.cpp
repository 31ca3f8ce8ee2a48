// The import of e-invoice files into a company's ledger. The file is read line by line and each
// element is recognised by its opening tag on the line; one message becomes one invoice, stored
// with its posting rows when the message closes.
#include "einvoice/finvoice_internal.h"

#include "common/iban.h"
#include "common/pankkitilit.h"
#include "common/tekstit.h"
#include "common/tulosteapu.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tietokanta.h"
#include "ledger/tilikartta.h"
#include "payments/sepa.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/resettable.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "register/koastuote.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

using namespace finvoice;

namespace {

const QString myyjat = QStringLiteral("Myyjät");
const QString eiTuotu = QStringLiteral("EI TUOTU:");

// The elements whose value is taken wherever their tags stand on a line.
namespace tagi {
const Tagi shortProposedAccountIdentifier(QStringLiteral("ShortProposedAccountIdentifier"));
const Tagi normalProposedAccountIdentifier(QStringLiteral("NormalProposedAccountIdentifier"));
const Tagi accountDimensionText(QStringLiteral("AccountDimensionText"));
const Tagi rowShortProposedAccountIdentifier(QStringLiteral("RowShortProposedAccountIdentifier"));
const Tagi rowDefinitionValue(QStringLiteral("RowDefinitionValue"));
const Tagi rowNormalProposedAccountIdentifier(QStringLiteral("RowNormalProposedAccountIdentifier"));
const Tagi rowVatCode(QStringLiteral("RowVatCode"));
const Tagi rowAccountDimensionText(QStringLiteral("RowAccountDimensionText"));
const Tagi articleName(QStringLiteral("ArticleName"));
const Tagi rowFreeText(QStringLiteral("RowFreeText"));
const Tagi rowVatAmount(QStringLiteral("RowVatAmount"));
const Tagi rowVatExcludedAmount(QStringLiteral("RowVatExcludedAmount"));
const Tagi rowAmount(QStringLiteral("RowAmount"));
}  // namespace tagi

// The line in lowercase: a 7-bit one without looking up each character's lowercase.
QString pienella(const QString& rivi)
{
    if (!std::all_of(rivi.begin(), rivi.end(), [](QChar c) { return c.unicode() < 0x80; })) return rivi.toLower();
    QString pieni = rivi;
    for (QChar& c : pieni)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return pieni;
}

// Whether the repair of Unicode read as single bytes would leave the line as it is. What it looks
// for is the bytes of one character, two or more in a row, each read as a character above 127
// (none of which is another letter case of a 7-bit one): a line without two such characters side
// by side holds none.
bool eiKorjattavaa(const QString& rivi)
{
    for (qsizetype i = 1; i < rivi.size(); ++i)
        if (rivi[i].unicode() >= 0x80 && rivi[i - 1].unicode() >= 0x80) return false;
    return true;
}

MyyjanValitsin& myyjanValitsin()
{
    static platform::Resettable<MyyjanValitsin> valitsin;
    return *valitsin;
}

SisaanluvunKello& sisaanluvunKello()
{
    static platform::Resettable<SisaanluvunKello> kello;
    return *kello;
}

qint64 nytMs()
{
    if (const SisaanluvunKello& kello = sisaanluvunKello()) return kello();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A date written CCYYMMDD; none when the text is no such date, a month 13 or a day 40 among them.
std::optional<QDate> ccyymmdd(const QString& teksti)
{
    const QString t = teksti.trimmed();
    if (t.size() != 8) return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    const QDate pvm(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
    if (!pvm.isValid()) return std::nullopt;
    return pvm;
}

// An amount as a message writes it: digits with one decimal comma or point, a sign in front and
// blanks between digit groups allowed, and less than a thousand billion; none for anything else
// ("NaN", "1e20", an empty text).
std::optional<double> summaArvo(const QString& teksti)
{
    static const QRegularExpression muoto(QStringLiteral("^[+-]?[0-9 \u00a0]*([.,][0-9]*)?$"));
    const QString t = teksti.trimmed();
    if (!muoto.match(t).hasMatch() || !std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    const double summa = fe_yleisval(t);
    if (!std::isfinite(summa) || std::abs(summa) >= 1e12) return std::nullopt;
    return summa;
}

// A cash discount lies between nothing and the whole amount, on the amount's side of zero.
bool kelpaaAlennukseksi(double alennus, double summa)
{
    return summa >= 0 ? alennus >= 0 && alennus <= summa : alennus <= 0 && alennus >= summa;
}

int luku(const QString& teksti)
{
    return vb::CLng(vb::CDbl(teksti));
}

double sarjaluku(const QDate& pvm)
{
    return vb::toDateSerial(pvm);
}

QString lyhytPvm(const QDate& pvm)
{
    return QStringLiteral("%1.%2.%3").arg(pvm.day()).arg(pvm.month()).arg(pvm.year());
}

// The IBAN laid into "&&&& &&&& &&&& &&&& &&" from the right, as stored IBANs are grouped.
QString ryhmiteltyIban(const QString& iban)
{
    static const QString kuvio = QStringLiteral("&&&& &&&& &&&& &&&& &&");
    QString tulos;
    qsizetype merkki = iban.size() - 1;
    for (qsizetype i = kuvio.size() - 1; i >= 0 && merkki >= 0; --i)
        tulos.prepend(kuvio[i] == u'&' ? iban[merkki--] : kuvio[i]);
    return iban.left(merkki + 1) + tulos;
}

QVariant tekstiTaiTyhja(const QString& teksti)
{
    return teksti.isEmpty() ? QVariant() : QVariant(teksti);
}

// The seller as the message describes it, and the card found for it.
struct Myyja {
    QString nimi;
    QString tunnus;
    QString yhteyshenkilo;
    QString katu;
    QString postinumero;
    QString kaupunki;
    QString puhelin;
    QString fax;
    QString sahkoposti;
    QString kotisivut;
    QString tili;
    QString iban;
    QString bic;
    QString numero;
    QString oletuspohja;
    bool loytyi = false;
    QList<QPair<QString, QVariantList>> haut;  // the searches that found no card, in their order
    bool uusi = false;  // a card is added with the invoice
    bool tunnusKortille = false;  // the chosen card takes the identifier with the invoice
};

// The working values of one message.
struct Viesti {
    Myyja myyja;
    QHash<QString, QVariant> kentat;  // the new Ostolaskut row
    TuotuLasku tulos;
    double summa = 0;
    bool summaLuettu = false;
    QString summaTeksti;  // as written
    QString hylkays;  // why the message is not imported; empty while it is
    std::optional<QDate> erapaiva;
    std::optional<QDate> kirjoitettuPvm;
    QString laskunnumero;
    QString viite;
    bool maksettu = false;
    bool selostusOtettu = false;
    bool tyomaaAvain = false;
    QString tyomaa;
    bool ostajaOtettu = false;
    Laskunviennit viennit;
    Rivinviennit rivi;
    bool rivilla = false;
};

class Sisaanluku {
public:
    Sisaanluku(const QString& tiedosto, FinvoiceAsetukset& asetukset, const QString& tietokanta);
    // Gives whether the file held any message at all.
    bool aja();

private:
    // ---- lines ----
    void lueRivit();
    bool sisaltaa(QStringView tagi) const;
    bool arvolla(const Tagi& tagi);
    QString tagienArvo(const Tagi& tagi);
    QString arvo();
    QString arvo(qsizetype alkutagi);
    bool maarittelynOtsikko(QStringView tagi, QStringView otsikko);
    bool lueSeuraavaEiTyhja();
    void uusiRivi(const QString& rivi);
    bool otsikkotesti();
    void juoksevatTestit();
    bool rivinTestit();
    bool tyomaaRivi(QStringView tagi, QStringView otsikko);

    // ---- message ----
    void aloitaViesti();
    void lopetaViesti();
    void keskenJaanyt(const QString& miksi);
    void hylkaaViesti(const QString& syy);
    void lueSumma(const QString& teksti);
    double rivinSumma(const Tagi& tagi);
    std::optional<QDate> luePvm(const QString& teksti, const QString& mika);
    void asetaSumma(double summa);
    void asetaLaskunPvm(const QDate& pvm);
    void ibanTili(const QString& iban);
    void kotimainenTili(const QString& tili);
    void tallennaTili();

    // ---- seller ----
    void haeMyyja(const QString& ehto, const QVariantList& arvot);
    void lisaaTaiValitseMyyja();
    void haeLisattavaUudelleen();
    int kysyMyyjaa();
    void lisaaMyyja();
    void valitseMyyja();
    void tallennaKortti();

    // ---- storing ----
    void tallennaJosUusi();
    void lukitse();
    int kaksoiskappaleita();
    bool tuodaankoSilti();
    void hylkaa();
    void eiTuotuRivi(const QString& summa);
    void tallenna();
    void varaaTunnisteet();
    void varaaTosite();
    void vahvista();
    QString vapaaSuorituksenTosite();
    void kirjoitaViennit(const QString& laskuntunniste);
    void kirjoitaLasku(const QString& suorituksenTosite);
    bool kaytossa(const QString& kentta, double tunniste);
    jet::Recordset& taulu(std::shared_ptr<jet::Recordset>& rs, const QString& nimi);

    FinvoiceAsetukset& asetukset_;
    QString tiedosto_;
    FinvoiceRivit rivit_;
    jet::Database kirjanpito_;
    jet::Database rekisteri_;
    Tilikartta kartta_;
    Tilioinnit tilioinnit_;
    QString rivi_;
    QString peitetty_;  // the line with its CDATA sections and comments blanked out
    QString pieni_;  // that in lowercase
    QVarLengthArray<qsizetype, 8> tagienAlut_;  // where "<" stands in pieni_
    bool eiKorjattavaa_ = false;  // the repair of Unicode read as single bytes would keep the line
    std::optional<Viesti> viesti_;
    double laskuntunniste_ = 0;
    double reskontratunniste_ = 0;
    double tallennettuTosite_ = 0;
    double tosite_ = 0;
    QHash<QString, QPair<QString, QString>> loydetyt_;  // search -> the card's number and template
    std::shared_ptr<jet::Recordset> laskutRs_;
    std::shared_ptr<jet::Recordset> viennitRs_;
    std::optional<jet::Transaction> ajo_;  // the invoices stored since the last commit
    std::optional<jet::Transaction> kortit_;  // their new seller cards and identifiers
    qint64 ajonAlku_ = 0;
    QList<TuotuLasku> ajonTulokset_;  // listed once they are committed
    std::optional<double> annettuSuoritus_;
    bool suoritusLaskurissa_ = false;
    bool viestiAlkoi_ = false;
    int piilossa_ = 0;  // messages that begin inside a CDATA section or comment still open
};

Sisaanluku::Sisaanluku(const QString& tiedosto, FinvoiceAsetukset& asetukset, const QString& tietokanta)
    : asetukset_(asetukset),
      tiedosto_(tiedosto),
      rivit_(tiedosto),
      kirjanpito_(jet::Database::open(os::nativePath(tietokanta))),
      rekisteri_(jet::Database::open(os::nativePath(Myyjakortisto()))),
      kartta_(tilikartanPolku()),
      tilioinnit_(kartta_, kirjanpito_, asetukset_)
{
    tallennettuTosite_ = tositelaskurinArvo();
    laskuntunniste_ = vb::Val(VapaaLaskuntunniste(kirjanpito_)) - 1;
    reskontratunniste_ = vb::Val(VapaaReskontratunniste(kirjanpito_)) - 1;
}

bool Sisaanluku::aja()
{
    if (!rivit_.onUtf16()) {
        lueRivit();
        return viestiAlkoi_;
    }
    // Its lines are no Windows-1252 text: not one element would be found.
    viesti_.emplace();
    viesti_->myyja.nimi = QFileInfo(tiedosto_).fileName();
    hylkaaViesti(QStringLiteral("UTF-16-muotoista tiedostoa ei lueta"));
    lopetaViesti();
    return false;
}

void Sisaanluku::lueRivit()
{
    try {
        QString rivi;
        while (rivit_.seuraava(rivi)) {
            uusiRivi(rivi);
            if (!otsikkotesti()) juoksevatTestit();
            // A message closed on a line of other elements (compact XML) closes too.
            if (viesti_ && sisaltaa(u"</finvoice>")) lopetaViesti();
        }
        if (viesti_) keskenJaanyt(QStringLiteral("tiedosto loppui"));
        // Left open to the file's end, the section was no text of a value: what began in it is
        // listed too.
        for (; piilossa_ > 0; --piilossa_) {
            viesti_.emplace();
            keskenJaanyt(QStringLiteral("alkoi CDATA-osion tai kommentin sisällä, joka jäi auki"));
        }
    } catch (...) {
        // The invoices stored before the error are committed; the one it struck is rolled back.
        try {
            vahvista();
        } catch (...) {}
        throw;
    }
    vahvista();
}

// Writes the counters that the invoices stored since the last commit used, for the next invoice
// entered anywhere, and commits those invoices with their seller cards. Done a moment after the first of
// them, before every question to the user and at the end, so that other workstations wait no
// longer than that moment for the ledger and no lock waits for an answer.
//
// The register commits first: a card whose invoice is then lost is found again when the file is
// imported anew, whereas an invoice committed without its card would name a card that is not
// there.
void Sisaanluku::vahvista()
{
    if (!ajo_) return;
    if (ajonTulokset_.isEmpty()) {
        // Only looked under the lock: nothing to write.
        kortit_.reset();
        ajo_.reset();
        return;
    }
    if (kortit_) kortit_->commit();
    kortit_.reset();
    kirjaaTositelaskuri(tositelaskuri, tositeTekstina(tallennettuTosite_));
    if (suoritusLaskurissa_ && annettuSuoritus_)
        kirjaaTositelaskuri(suorituksenTositelaskuri, vb::invariantNumberText(*annettuSuoritus_));
    ajo_->commit();
    ajo_.reset();
    for (const TuotuLasku& tulos : std::exchange(ajonTulokset_, {})) lisaaTuotuLasku(tulos);
}

// A text beginning "<" can only stand where a tag begins; other texts are searched for.
bool Sisaanluku::sisaltaa(QStringView tagi) const
{
    if (!tagi.startsWith(u'<')) return pieni_.contains(tagi);
    return std::any_of(tagienAlut_.begin(), tagienAlut_.end(),
                       [&](qsizetype alku) { return QStringView(pieni_).sliced(alku).startsWith(tagi); });
}

// Every value is read the one way, whichever test found its element: as an XML reader reads it,
// Unicode read as single bytes repaired. A value that the line does not hold whole is none the
// import can take: the message is not imported.
QString Sisaanluku::arvo(qsizetype alkutagi)
{
    if (alkutagi < 0) return {};
    const bool korjaa = !eiKorjattavaa_ && fe_OnkoUTF8(rivi_);
    if (std::optional<QString> arvo = finvElementinArvo(rivi_, alkutagi, korjaa)) return *std::move(arvo);
    const QStringView alku = QStringView(peitetty_).sliced(alkutagi + 1);
    const auto nimenLoppu =
        std::find_if(alku.begin(), alku.end(), [](QChar c) { return c.isSpace() || c == u'>' || c == u'/'; });
    hylkaaViesti(alku.first(nimenLoppu - alku.begin()).toString() + QStringLiteral(": arvo ei ole yhdellä rivillä"));
    return {};
}

// The value of the element the line begins.
QString Sisaanluku::arvo()
{
    return arvo(finvAlkutagi(peitetty_));
}

// The value after the element's first start tag on the line; empty when the line has none.
QString Sisaanluku::tagienArvo(const Tagi& tagi)
{
    return arvo(finvAlkutagi(peitetty_, tagi.nimi));
}

// An element opened on the line without its end tag there holds a value the line does not hold
// whole, unless it is empty.
bool Sisaanluku::arvolla(const Tagi& tagi)
{
    if (onkoArvolla(tagi, [this](const QString& muoto) { return sisaltaa(muoto); })) return true;
    if (sisaltaa(tagi.alku)) tagienArvo(tagi);
    return false;
}

// A definition header of the code whose text begins with the title, in any letter case.
bool Sisaanluku::maarittelynOtsikko(QStringView tagi, QStringView otsikko)
{
    return sisaltaa(tagi) && arvo().startsWith(otsikko, Qt::CaseInsensitive);
}

void Sisaanluku::uusiRivi(const QString& rivi)
{
    rivi_ = rivi;
    peitetty_ = ilmanOsioita(rivi_, rivit_.osioAlussa());
    pieni_ = pienella(peitetty_);
    if (rivit_.osioLopussa().isEmpty())
        piilossa_ = 0;
    else
        piilossa_ += int(pienella(rivi_).count(u"<finvoice") - pieni_.count(u"<finvoice"));
    eiKorjattavaa_ = eiKorjattavaa(rivi_);
    tagienAlut_.clear();
    for (qsizetype i = pieni_.indexOf(u'<'); i >= 0; i = pieni_.indexOf(u'<', i + 1)) tagienAlut_.append(i);
}

// Moves to the next line that is not blank; false, with an empty line, when the file ends first
// (the message is then cut short).
bool Sisaanluku::lueSeuraavaEiTyhja()
{
    QString rivi;
    do {
        if (!rivit_.seuraava(rivi)) {
            uusiRivi({});
            return false;
        }
    } while (rivi.trimmed().isEmpty());
    uusiRivi(rivi);
    return true;
}

bool Sisaanluku::otsikkotesti()
{
    if (sisaltaa(u"<finvoice")) {
        aloitaViesti();
        return true;
    }
    if (!viesti_) return true;  // nothing outside a message is read
    Viesti& v = *viesti_;
    Myyja& m = v.myyja;
    if (sisaltaa(u"<paymentstatuscode>")) {
        v.maksettu = arvo() == QLatin1String("PAID");
    } else if (sisaltaa(u"<sellerpartyidentifier>") || sisaltaa(u"<sellerpartyidentifier ")) {
        m.tunnus = arvo();
        haeMyyja(QStringLiteral("SellerPartyIdentifier = ?"), {m.tunnus});
    } else if (sisaltaa(u"<sellerorganisationname>") && m.nimi.isEmpty()) {
        m.nimi = arvo().replace(u'\'', QChar(0x00B4));
        v.kentat[QStringLiteral("Myyjän nimi")] = tekstiTaiTyhja(m.nimi);
        v.viennit.myyjanNimi = m.nimi;
        v.tulos.myyja = va(m.nimi, 25);
        v.ostajaOtettu = false;
        if (!m.loytyi) haeMyyja(QStringLiteral("Nimi = ?"), {m.nimi});
    } else if (sisaltaa(u"<buyerorganisationname>") && !v.ostajaOtettu) {
        v.tulos.ostaja = va(arvo(), 25);
        v.ostajaOtettu = true;
    } else if (sisaltaa(u"<sellercontactpersonname>")) {
        m.yhteyshenkilo = arvo();
    } else if (sisaltaa(u"<sellerstreetname>")) {
        m.katu = arvo();
    } else if (sisaltaa(u"<sellerpostcodeidentifier>")) {
        m.postinumero = arvo();
    } else if (sisaltaa(u"<sellertownname>")) {
        m.kaupunki = arvo();
    } else if (sisaltaa(u"<sellerphonenumberidentifier>")) {
        m.puhelin = arvo();
    } else if (sisaltaa(u"<sellerfaxnumber>")) {
        m.fax = arvo();
    } else if (sisaltaa(u"<selleremailaddressidentifier>")) {
        m.sahkoposti = arvo();
    } else if (sisaltaa(u"<sellerwebaddressidentifier>")) {
        m.kotisivut = arvo();
    } else if (sisaltaa(u"<epiaccountid identificationschemename=\"iban\">")
               || sisaltaa(u"<selleraccountid identificationschemename=\"iban\">")) {
        ibanTili(arvo());
    } else if (sisaltaa(u"<selleraccountid identificationschemename=\"bban\">")) {
        kotimainenTili(arvo());
    } else if (asetukset_.epiInstructedAmount
                   ? sisaltaa(u"<epiinstructedamount amountcurrencyidentifier=\"eur\">")
                   : sisaltaa(u"<invoicetotalvatincludedamount amountcurrencyidentifier=\"eur\">")) {
        lueSumma(arvo());
    } else if (sisaltaa(u"<invoicedate format=\"ccyymmdd\">")) {
        if (const auto pvm = luePvm(arvo(), QStringLiteral("laskun päivä"))) asetaLaskunPvm(*pvm);
    } else if (sisaltaa(u"<invoiceduedate format=\"ccyymmdd\">")) {
        v.erapaiva = luePvm(arvo(), QStringLiteral("eräpäivä"));
        if (v.erapaiva) v.kentat[QStringLiteral("Eräpäivä")] = QDateTime(*v.erapaiva, QTime());
    } else if (sisaltaa(u"<invoicenumber>")) {
        v.laskunnumero = arvo();
        v.kentat[QStringLiteral("Laskunnumero")] = tekstiTaiTyhja(v.laskunnumero);
        v.tulos.laskunnumero = va(v.laskunnumero, 15);
    } else if (sisaltaa(u"<epiremittanceinfoidentifier identificationschemename=\"iso\">")
               || sisaltaa(u"<epiremittanceinfoidentifier identificationschemename=\"spy\">")
               || sisaltaa(u"<epiremittanceinfoidentifier>")) {
        v.viite = arvo();
        v.kentat[QStringLiteral("Viitenumero")] = tekstiTaiTyhja(v.viite);
    } else if (sisaltaa(u"<cashdiscountdate format=\"ccyymmdd\">")) {
        if (!asetukset_.epiInstructedAmount)
            if (const auto pvm = luePvm(arvo(), QStringLiteral("kassa-alennuksen päivä")))
                v.kentat[QStringLiteral("Kassapäivä")] = QDateTime(*pvm, QTime());
    } else if (sisaltaa(u"<cashdiscountamount amountcurrencyidentifier=\"eur\">")) {
        if (!asetukset_.epiInstructedAmount) {
            const QString teksti = arvo();
            const std::optional<double> alennus = summaArvo(teksti);
            // A discount beyond the amount read would leave a payment past zero.
            if (!alennus || !kelpaaAlennukseksi(*alennus, v.summa))
                hylkaaViesti(QStringLiteral("kassa-alennus ei kelpaa: ") + teksti);
            const double kassasumma = fe_KaksDes(v.summa - alennus.value_or(0));
            v.kentat[QStringLiteral("Kassasumma")] = kassasumma == 0 ? QVariant() : QVariant(kassasumma);
        }
    } else {
        return false;
    }
    return true;
}

// A site key's header line: the value on the next line that is not blank becomes the goods
// description.
bool Sisaanluku::tyomaaRivi(QStringView tagi, QStringView otsikko)
{
    if (!maarittelynOtsikko(tagi, otsikko)) return false;
    if (!lueSeuraavaEiTyhja() || !sisaltaa(u"<definitionvalue>")) return true;
    Viesti& v = *viesti_;
    v.tyomaa = arvo();
    v.kentat[QStringLiteral("Tavaran selostus")] = tekstiTaiTyhja(v.tyomaa);
    v.selostusOtettu = true;
    v.tyomaaAvain = true;
    return true;
}

void Sisaanluku::juoksevatTestit()
{
    Viesti& v = *viesti_;
    if (sisaltaa(u"<articlename>") && !v.tyomaaAvain && !v.selostusOtettu) {
        v.kentat[QStringLiteral("Tavaran selostus")] = tekstiTaiTyhja(arvo());
        v.selostusOtettu = true;
    }
    tyomaaRivi(u"<definitionheadertext definitioncode=\"ta0001\">", u"työmaa-avain");
    if (!v.tyomaaAvain) tyomaaRivi(u"<definitionheadertext definitioncode=\"ta0002\">", u"työmaanumero");
    if (sisaltaa(u"<definitionheadertext definitioncode=\"ta0003\">")) {
        if (lueSeuraavaEiTyhja() && sisaltaa(u"<definitionvalue>") && arvo() == QLatin1String("Y"))
            v.kentat[QStringLiteral("Tavaran selostus")] = v.tyomaa + QStringLiteral(" raportoitu");
    }
    if (arvolla(tagi::shortProposedAccountIdentifier))
        v.viennit.orKp = tagienArvo(tagi::shortProposedAccountIdentifier);
    if (asetukset_.orKpShortProp && arvolla(tagi::normalProposedAccountIdentifier))
        v.viennit.tili = tagienArvo(tagi::normalProposedAccountIdentifier);
    if (arvolla(tagi::accountDimensionText)) v.viennit.kpKp = tagienArvo(tagi::accountDimensionText);
    if (sisaltaa(u"<invoicerow")) {
        v.rivi = Rivinviennit{};
        v.rivilla = true;
    }
    if (v.rivilla && rivinTestit()) return;
    if (sisaltaa(u"</finvoice>")) lopetaViesti();
}

// The tests inside an invoice row; true when the row has ended on this line.
bool Sisaanluku::rivinTestit()
{
    Viesti& v = *viesti_;
    Rivinviennit& r = v.rivi;
    if (asetukset_.orKpShortProp && arvolla(tagi::rowShortProposedAccountIdentifier))
        r.orKp = tagienArvo(tagi::rowShortProposedAccountIdentifier);
    for (const auto& [koodi, otsikko] : {std::pair{u"<rowdefinitionheadertext definitioncode=\"ta0001\">", u"työmaa-avain"},
                                         std::pair{u"<rowdefinitionheadertext definitioncode=\"ta0002\">", u"työmaanumero"}}) {
        if (!r.orKp.isEmpty() || !maarittelynOtsikko(koodi, otsikko)) continue;
        if (lueSeuraavaEiTyhja()) r.orKp = tagienArvo(tagi::rowDefinitionValue);
    }
    if (sisaltaa(u"<rowdefinitionheadertext definitioncode=\"ta0003\">") && lueSeuraavaEiTyhja()
        && sisaltaa(u"<rowdefinitionvalue>") && arvo() == QLatin1String("Y"))
        r.orKp += QStringLiteral(" raportoitu");
    if (arvolla(tagi::rowNormalProposedAccountIdentifier))
        r.tili = tagienArvo(tagi::rowNormalProposedAccountIdentifier);
    // The VAT code follows the proposed account, so the reverse-charge account wins.
    if (kartta_.onAvoinna() && arvolla(tagi::rowVatCode) && tagienArvo(tagi::rowVatCode) == QLatin1String("AE")) {
        const QString rhv = kartta_.kaannetynVerovelvollisuudenTili();
        if (!rhv.isEmpty()) r.tili = rhv;
    }
    if (asetukset_.kpKpRowAccDimText && arvolla(tagi::rowAccountDimensionText))
        r.kpKp = tagienArvo(tagi::rowAccountDimensionText);
    if (arvolla(tagi::articleName)) r.teksti = tagienArvo(tagi::articleName);
    if (r.teksti.isEmpty() && arvolla(tagi::rowFreeText)) r.teksti = tagienArvo(tagi::rowFreeText);
    if (arvolla(tagi::rowVatAmount)) r.alv = rivinSumma(tagi::rowVatAmount);
    if (arvolla(tagi::rowVatExcludedAmount)) r.alvton = rivinSumma(tagi::rowVatExcludedAmount);
    if (arvolla(tagi::rowAmount)) r.summa = rivinSumma(tagi::rowAmount);
    if (sisaltaa(u"/invoicerow")) {
        v.rivilla = false;
        tilioinnit_.rivi(v.viennit, r);
        return true;
    }
    if (r.teksti.isEmpty()) r.teksti = v.myyja.nimi;
    return false;
}

// ---- message --------------------------------------------------------------------------------

void Sisaanluku::aloitaViesti()
{
    if (viesti_) keskenJaanyt(QStringLiteral("seuraava viesti alkoi"));
    viesti_.emplace();
    viestiAlkoi_ = true;
    tilioinnit_.tyhjenna();
    ++laskuntunniste_;
    ++reskontratunniste_;
    // A message that was never closed or was declined leaves no gap in the vouchers.
    tosite_ = seuraavaTosite(tallennettuTosite_);
    viesti_->kentat[QStringLiteral("Tila")] = QStringLiteral("1");
}

// A message without its end tag is not imported; the result list tells why.
void Sisaanluku::keskenJaanyt(const QString& miksi)
{
    hylkaaViesti(QStringLiteral("viesti jäi kesken, ") + miksi);
    lopetaViesti();
}

// The first fault found decides the reason; the message is read to its end all the same.
void Sisaanluku::hylkaaViesti(const QString& syy)
{
    if (viesti_->hylkays.isEmpty()) viesti_->hylkays = syy;
}

void Sisaanluku::lueSumma(const QString& teksti)
{
    viesti_->summaTeksti = teksti;
    if (const std::optional<double> summa = summaArvo(teksti))
        asetaSumma(*summa);
    else
        hylkaaViesti(teksti.trimmed().isEmpty() ? QStringLiteral("summa puuttuu")
                                                : QStringLiteral("summa ei kelpaa: ") + teksti);
}

// A row's amount; an empty one is 0.
double Sisaanluku::rivinSumma(const Tagi& tagi)
{
    const QString teksti = tagienArvo(tagi);
    if (teksti.trimmed().isEmpty()) return 0;
    const std::optional<double> summa = summaArvo(teksti);
    if (!summa) hylkaaViesti(QStringLiteral("rivin summa ei kelpaa: ") + teksti);
    return summa.value_or(0);
}

// A date that is written must be one; an empty one is none.
std::optional<QDate> Sisaanluku::luePvm(const QString& teksti, const QString& mika)
{
    const std::optional<QDate> pvm = ccyymmdd(teksti);
    if (!pvm && !teksti.trimmed().isEmpty()) hylkaaViesti(mika + QStringLiteral(" ei kelpaa: ") + teksti);
    return pvm;
}

void Sisaanluku::asetaSumma(double summa)
{
    Viesti& v = *viesti_;
    v.summa = summa;
    v.summaLuettu = true;
    v.viennit.summa = summa;
    v.kentat[QStringLiteral("Summa")] = summa;
    v.kentat[QStringLiteral("Avoinna")] = summa;
    v.tulos.summa = oi(vb::Format(summa, QStringLiteral("### ### ### ##0.00")), 15);
}

void Sisaanluku::asetaLaskunPvm(const QDate& kirjoitettu)
{
    using P = FinvoiceAsetukset::Paivays;
    Viesti& v = *viesti_;
    v.kirjoitettuPvm = kirjoitettu;
    const int y = kirjoitettu.year();
    const int m = kirjoitettu.month();
    const int d = kirjoitettu.day();
    QDate pvm;
    switch (asetukset_.paivays) {
    case P::Sellaisenaan: pvm = kirjoitettu; break;
    case P::KuukaudenEnsimmainen: pvm = vb::DateSerial(luku(asetukset_.vuosi), luku(asetukset_.kuukausi), 1); break;
    case P::KuukaudenPaiva: pvm = vb::DateSerial(luku(asetukset_.vuosi), luku(asetukset_.kuukausi), d); break;
    case P::TarkkaPaiva: pvm = vb::CDate(asetukset_.tarkkaPaiva).date(); break;
    case P::Paivanumero: pvm = vb::DateSerial(y, m, luku(asetukset_.paivanumero)); break;
    case P::ViimeinenPaiva: pvm = vb::DateSerial(y, m + 1, 0); break;
    }
    v.kentat[QStringLiteral("Laskun pvm")] = QDateTime(pvm, QTime());
    v.tulos.laskunPvm = va(asetukset_.paivays == P::TarkkaPaiva ? asetukset_.tarkkaPaiva : lyhytPvm(pvm), 15);
}

void Sisaanluku::ibanTili(const QString& iban)
{
    Myyja& m = viesti_->myyja;
    m.iban = iban;
    m.tili = iban.startsWith(QLatin1String("FI")) ? NormTili(iban.mid(4)) : iban;
    if (!m.loytyi) haeMyyja(QStringLiteral("IBAN = ? OR IBAN = ?"), {ryhmiteltyIban(iban), iban});
    m.bic = fe_BIC(iban, 0);
    tallennaTili();
}

void Sisaanluku::kotimainenTili(const QString& tili)
{
    Myyja& m = viesti_->myyja;
    m.tili = tili.contains(u'-') ? tili : NormTili(tili);
    if (m.tili.trimmed().isEmpty()) m.tili = tili;
    m.iban = fe_IBAN(m.tili, 1);
    m.bic = fe_BIC(m.iban, 0);
    tallennaTili();
}

// A later account element overwrites an earlier one.
void Sisaanluku::tallennaTili()
{
    Viesti& v = *viesti_;
    v.kentat[QStringLiteral("Myyjän tili")] = tekstiTaiTyhja(v.myyja.tili);
    v.kentat[QStringLiteral("IBAN")] = tekstiTaiTyhja(v.myyja.iban);
    v.kentat[QStringLiteral("BIC")] = tekstiTaiTyhja(v.myyja.bic);
}

void Sisaanluku::lopetaViesti()
{
    Viesti& v = *viesti_;
    if (!v.summaLuettu) hylkaaViesti(QStringLiteral("summa puuttuu"));
    if (!v.hylkays.isEmpty()) {
        // Nothing of it is stored, no seller is added for it, and the result list tells why.
        gFinvoiceEiTuotu = true;
        eiTuotuRivi(va(v.summaTeksti, 15) + QStringLiteral(" (") + v.hylkays + u')');
        viesti_.reset();
        tilioinnit_.tyhjenna();
        return;
    }
    if (!v.myyja.loytyi) lisaaTaiValitseMyyja();
    tilioinnit_.loppu(v.viennit);
    if (v.maksettu) {
        v.kentat[QStringLiteral("Tila")] = QStringLiteral("3");
        v.kentat[QStringLiteral("Avoinna")] = 0.0;
        v.kentat[QStringLiteral("Suoritus")] = v.summaLuettu ? QVariant(v.summa) : QVariant();
        v.kentat[QStringLiteral("Monesko suoritus")] = QStringLiteral("1");
        v.kentat[QStringLiteral("Alennus")] = 0.0;
        v.kentat[QStringLiteral("Ylikorko")] = 0.0;
        if (v.kirjoitettuPvm) v.kentat[QStringLiteral("Suorituspäivä")] = QDateTime(*v.kirjoitettuPvm, QTime());
    }
    tallennaJosUusi();
    viesti_.reset();
    tilioinnit_.tyhjenna();
}

// ---- seller ---------------------------------------------------------------------------------

void Sisaanluku::haeMyyja(const QString& ehto, const QVariantList& arvot)
{
    Myyja& m = viesti_->myyja;
    // A card once found stays found for the run; one not found may be added meanwhile.
    QString avain = ehto;
    for (const QVariant& arvo : arvot) avain += QChar(0x1F) + arvo.toString();
    auto kortti = loydetyt_.constFind(avain);
    if (kortti == loydetyt_.cend()) {
        // Only the first card counts, and the search through the register ends at it.
        const auto rs = rekisteri_.openRecordset(
            QStringLiteral("SELECT TOP 1 Numero, [Oletustiliöinti] FROM [Myyjät] WHERE ") + ehto,
            jet::RecordsetType::Snapshot, arvot);
        m.loytyi = !rs->eof();
        if (!m.loytyi) {
            m.haut.append({ehto, arvot});
            return;
        }
        kortti =
            loydetyt_.insert(avain, {tulosteapu::arvoTekstina(rs->value(0)), tulosteapu::arvoTekstina(rs->value(1))});
    }
    m.loytyi = true;
    m.numero = kortti->first;
    m.oletuspohja = kortti->second;
    viesti_->viennit.oletuspohja = m.oletuspohja;
    viesti_->kentat[QStringLiteral("Myyjän nro")] = tekstiTaiTyhja(m.numero);
}

void Sisaanluku::lisaaTaiValitseMyyja()
{
    if (asetukset_.lisaaMyyjaAutomaattisesti) {
        lisaaMyyja();
        return;
    }
    switch (kysyMyyjaa()) {
    case ui::vbCancel:
        asetukset_.lisaaMyyjaAutomaattisesti = true;
        lisaaMyyja();
        break;
    case ui::vbNo: valitseMyyja(); break;
    default: lisaaMyyja();
    }
}

int Sisaanluku::kysyMyyjaa()
{
    const Myyja& m = viesti_->myyja;
    const QString crlf = QStringLiteral("\r\n");
    QString teksti = QStringLiteral("Myyjäkortistosta ei löydy myyjää, jonka ");
    if (!m.tunnus.isEmpty())
        teksti += QStringLiteral("SellerPartyIdentifier on ") + m.tunnus + QStringLiteral("\ntai jonka ");
    teksti += QStringLiteral("Nimi on ") + m.nimi + u'\n' + QStringLiteral("Lisätäänkö myyjä ") + m.nimi
        + QStringLiteral(" kortistoon?") + crlf + crlf + QStringLiteral("[Kyllä] = Lisätään") + crlf
        + QStringLiteral("[Ei] = Valitse myyjä, jolle lasku kohdistetaan ") + crlf
        + QStringLiteral("[Peruuta] = Lisätään ja seuraavat myös automaattisesti, kysymättä enää lisätäänkö");
    ui::prompts().setBusy(false);
    vahvista();
    const int vastaus = ui::MsgBox(teksti, ui::vbYesNoCancel, QStringLiteral("Myyjää ei löydy kortistosta"));
    ui::prompts().setBusy(true);
    return vastaus;
}

// Another workstation importing the seller's invoice at the same moment may have added its card
// since the message was read: the searches that found none are made again, in their order, under
// the register's write lock that the new card would be added under.
void Sisaanluku::haeLisattavaUudelleen()
{
    Myyja& m = viesti_->myyja;
    if (!m.uusi) return;
    if (!kortit_) kortit_.emplace(rekisteri_, jet::Transaction::Mode::Immediate);
    for (const auto& [ehto, arvot] : std::exchange(m.haut, {})) {
        haeMyyja(ehto, arvot);
        if (m.loytyi) break;
    }
    m.uusi = !m.loytyi;
}

// The card is added when the invoice is stored, in the same go.
void Sisaanluku::lisaaMyyja()
{
    viesti_->myyja.uusi = true;
}

void Sisaanluku::tallennaKortti()
{
    Myyja& m = viesti_->myyja;
    if (m.tunnusKortille)
        rekisteri_.execute(QStringLiteral("UPDATE [Myyjät] SET SellerPartyIdentifier = ? WHERE Numero = ?"),
                           {m.tunnus, m.numero});
    if (!m.uusi) return;
    const auto rs = rekisteri_.openRecordset(myyjat, jet::RecordsetType::Table);
    rs->addNew();
    const QList<QPair<const char*, QString>> kentat{
        {"Nimi", m.nimi},
        {"Lisänimi", m.yhteyshenkilo},
        {"Osoite", m.katu},
        {"Paikka", m.postinumero + QStringLiteral("  ") + m.kaupunki},
        {"Puhelin", m.puhelin},
        {"Fax", m.fax},
        {"Sähköposti", m.sahkoposti},
        {"Kotisivut", m.kotisivut},
        {"Tili", m.tili},
        {"IBAN", m.iban},
        {"BIC", m.bic},
        {"SellerPartyIdentifier", m.tunnus},
    };
    for (const auto& [kentta, arvo] : kentat) rs->setValue(QString::fromUtf8(kentta), tekstiTaiTyhja(arvo));
    m.numero = tallennaVapaaMyyjanumero(*rs, myyjat, QStringLiteral("Numero"));
    viesti_->kentat[QStringLiteral("Myyjän nro")] = m.numero;
}

void Sisaanluku::valitseMyyja()
{
    Myyja& m = viesti_->myyja;
    if (rekisteri_.openRecordset(QStringLiteral("SELECT Numero FROM [Myyjät]"), jet::RecordsetType::Snapshot)->eof())
        vb::raise(3021);
    ui::prompts().setBusy(false);
    vahvista();
    const MyyjanValitsin& valitsin = myyjanValitsin();
    m.numero = valitsin ? valitsin(Myyjakortisto(), m.nimi) : finvoice::valitseMyyjaIkkunasta(Myyjakortisto(), m.nimi);
    ui::prompts().setBusy(true);
    viesti_->kentat[QStringLiteral("Myyjän nro")] = tekstiTaiTyhja(m.numero);
    // So that the seller's next invoice is found by its identifier.
    m.tunnusKortille = !m.tunnus.isEmpty();
}

// ---- storing --------------------------------------------------------------------------------

// The look-ups that decide whether the invoice is stored, and with which card, are made under the
// ledger's write lock that stores it: of two workstations importing one file at once, the second
// finds what the first stored. A copy found is asked about only after the lock is let go (the
// question commits what the run holds), and then everything is looked up anew: the answer covers
// the copies it was asked about, and one stored meanwhile is asked about again.
void Sisaanluku::tallennaJosUusi()
{
    int sallitut = 0;
    for (;;) {
        lukitse();
        haeLisattavaUudelleen();
        // A seller added with this invoice has no invoices yet.
        const int kopioita = viesti_->myyja.uusi ? 0 : kaksoiskappaleita();
        if (kopioita <= sallitut) {
            tallenna();
            return;
        }
        if (!tuodaankoSilti()) {
            hylkaa();
            return;
        }
        sallitut = kopioita;
    }
}

// The ledger's write lock, held for the invoices of a short moment (see tallenna). The clock is
// read before the lock is waited for.
void Sisaanluku::lukitse()
{
    if (ajo_) return;
    ajonAlku_ = nytMs();
    ajo_.emplace(kirjanpito_, jet::Transaction::Mode::Immediate);
}

int Sisaanluku::kaksoiskappaleita()
{
    const Viesti& v = *viesti_;
    QString ehto = QStringLiteral("'' & [Myyjän nro] = ? AND '' & [Myyjän nimi] = ? AND ");
    QVariantList arvot{v.myyja.numero, v.myyja.nimi};
    if (v.summaLuettu) {
        ehto += QStringLiteral("Summa = ? AND ");
        arvot << v.summa;
    } else {
        ehto += QStringLiteral("Summa Is Null AND ");
    }
    // An invoice number is looked up by its index, among the few invoices that carry it; the due
    // date is then compared as a number, so that the lookup does not go through the due date's
    // index instead, whose days each hold many invoices.
    const bool numerolla = !v.laskunnumero.isEmpty();
    if (v.erapaiva) {
        ehto += numerolla ? QStringLiteral("[Eräpäivä] + 0 = ? AND ") : QStringLiteral("[Eräpäivä] = ? AND ");
        arvot << sarjaluku(*v.erapaiva);
    } else {
        ehto += QStringLiteral("[Eräpäivä] Is Null AND ");
    }
    ehto += numerolla ? QStringLiteral("Laskunnumero = ? AND ") : QStringLiteral("'' & Laskunnumero = ? AND ");
    ehto += QStringLiteral("'' & Viitenumero = ?");
    arvot << v.laskunnumero << v.viite;
    return kirjanpito_
        .openRecordset(QStringLiteral("SELECT Count(*) FROM Ostolaskut WHERE ") + ehto, jet::RecordsetType::Snapshot,
                       arvot)
        ->value(0)
        .toInt();
}

bool Sisaanluku::tuodaankoSilti()
{
    const Viesti& v = *viesti_;
    const QString teksti = QStringLiteral("Tietokannassa on jo ostolasku: Myyjä ") + v.myyja.numero
        + QStringLiteral(" / ") + v.myyja.nimi + QStringLiteral(" / Summa ")
        + vb::Format(v.summa, QStringLiteral("0.00")) + QStringLiteral(" / Eräpäivä ")
        + (v.erapaiva ? lyhytPvm(*v.erapaiva) : QString()) + QStringLiteral(" / Lsno ") + v.laskunnumero
        + QStringLiteral(" / Viite ") + v.viite + QStringLiteral("\nTuodaanko ko. lasku silti?");
    ui::prompts().setBusy(false);
    vahvista();
    const int vastaus = ui::MsgBox(teksti, ui::vbYesNo | ui::vbDefaultButton2);
    ui::prompts().setBusy(true);
    return vastaus == ui::vbYes;
}

void Sisaanluku::hylkaa()
{
    gFinvoiceEiTuotu = true;
    eiTuotuRivi(oi(vb::Format(viesti_->summa, QStringLiteral("0.00")), 15) + QStringLiteral(" (oli ennestään)"));
}

// The result line of a message that was not imported; the amount column tells why.
void Sisaanluku::eiTuotuRivi(const QString& summa)
{
    const Viesti& v = *viesti_;
    lisaaTuotuLasku({va(v.myyja.nimi, 25), va(eiTuotu + gPT(QStringLiteral("txtNimi")), 25), va(v.laskunnumero, 15),
                     va(v.erapaiva ? lyhytPvm(*v.erapaiva) : QString(), 15), summa});
}

// The invoice, its posting rows, its identifiers and the seller's card, all stored or none. The
// invoices of a short moment share a commit; between two such moments other workstations write.
void Sisaanluku::tallenna()
{
    constexpr qint64 hetkiMs = 200;
    Viesti& v = *viesti_;
    if (ajonTulokset_.isEmpty()) varaaTosite();
    varaaTunnisteet();
    const bool kortilla = v.myyja.uusi || v.myyja.tunnusKortille;
    if (kortilla && !kortit_) kortit_.emplace(rekisteri_, jet::Transaction::Mode::Immediate);
    std::optional<jet::Transaction> kortti;
    if (kortilla) {
        kortti.emplace(rekisteri_);
        tallennaKortti();
    }
    jet::Transaction lasku(kirjanpito_);
    const QString suorituksenTosite = v.maksettu ? vapaaSuorituksenTosite() : QString();
    kirjoitaViennit(vb::invariantNumberText(laskuntunniste_));
    kirjoitaLasku(suorituksenTosite);
    lasku.commit();
    if (kortti) kortti->commit();
    tallennettuTosite_ = tosite_;
    if (v.maksettu) annettuSuoritus_ = vb::Val(suorituksenTosite);
    ajonTulokset_.append(v.tulos);
    if (nytMs() - ajonAlku_ >= hetkiMs) vahvista();
}

// Another workstation may have stored invoices since the last commit: ids it took are not used
// again. They are looked at for every invoice, as another import may have left some out.
void Sisaanluku::varaaTunnisteet()
{
    if (kaytossa(QStringLiteral("Laskuntunniste"), laskuntunniste_))
        laskuntunniste_ = vb::Val(VapaaLaskuntunniste(kirjanpito_));
    if (kaytossa(QStringLiteral("Reskontratunniste"), reskontratunniste_))
        reskontratunniste_ = vb::Val(VapaaReskontratunniste(kirjanpito_));
}

// The voucher counter as other workstations left it; nobody else saves until the next commit.
void Sisaanluku::varaaTosite()
{
    tallennettuTosite_ = std::max(tallennettuTosite_, tositelaskurinArvo());
    tosite_ = seuraavaTosite(tallennettuTosite_);
}

// The payment voucher as the recording of payments gives it; a counter file that holds a value
// is kept in step, so no two paid messages share a number.
QString Sisaanluku::vapaaSuorituksenTosite()
{
    if (!fe_LueEnsimmainenRivi(gYrityksenHakemisto + suorituksenTositelaskuri).isEmpty())
        suoritusLaskurissa_ = true;
    const double vapaa = vb::Val(VapaaSuorTosno(kirjanpito_));
    return vb::invariantNumberText(annettuSuoritus_ ? std::max(vapaa, *annettuSuoritus_ + 1) : vapaa);
}

bool Sisaanluku::kaytossa(const QString& kentta, double tunniste)
{
    return !kirjanpito_
                .openRecordset(QStringLiteral("SELECT TOP 1 %1 FROM Ostolaskut WHERE %1 = ?")
                                   .arg(kirjanpito_.quotedField(QStringLiteral("Ostolaskut"), kentta)),
                               jet::RecordsetType::Snapshot, {vb::invariantNumberText(tunniste)})
                ->eof();
}

// The two tables stay open for the run, so that adding a row prepares nothing anew.
jet::Recordset& Sisaanluku::taulu(std::shared_ptr<jet::Recordset>& rs, const QString& nimi)
{
    if (!rs) rs = kirjanpito_.openForAdding(nimi);
    return *rs;
}

void Sisaanluku::kirjoitaViennit(const QString& laskuntunniste)
{
    jet::Recordset& rs = taulu(viennitRs_, QStringLiteral("Tiliöintirivit"));
    for (const Vienti& vienti : tilioinnit_.viennit()) {
        rs.addNew();
        const QList<QPair<const char*, QString>> tekstit{{"Laskuntunniste", laskuntunniste}, {"Ostor kp", vienti.orKp},
                                                         {"Kirjanp kp", vienti.kpKp},        {"Selite", vienti.selite},
                                                         {"Selite2", vienti.selite2},        {"Debet", vienti.debet},
                                                         {"Kredit", vienti.kredit}};
        for (const auto& [kentta, arvo] : tekstit) rs.setValue(QString::fromUtf8(kentta), tekstiTaiTyhja(arvo));
        rs.setValue(QStringLiteral("Summa"), vienti.summa ? QVariant(*vienti.summa) : QVariant());
        rs.update();
    }
}

void Sisaanluku::kirjoitaLasku(const QString& suorituksenTosite)
{
    Viesti& v = *viesti_;
    v.kentat[QStringLiteral("Laskuntunniste")] = vb::invariantNumberText(laskuntunniste_);
    v.kentat[QStringLiteral("Reskontratunniste")] = vb::invariantNumberText(reskontratunniste_);
    v.kentat[QStringLiteral("Tositenumero")] = tositeTekstina(tosite_);
    if (v.maksettu) v.kentat[QStringLiteral("Suorituksen tositenumero")] = tekstiTaiTyhja(suorituksenTosite);
    jet::Recordset& rs = taulu(laskutRs_, QStringLiteral("Ostolaskut"));
    rs.addNew();
    for (auto kentta = v.kentat.cbegin(); kentta != v.kentat.cend(); ++kentta)
        rs.setValue(kentta.key(), kentta.value());
    rs.update();
}

// An empty file, a stray byte or a file of another character set imports nothing: the user is
// told so rather than left with an empty result list.
bool tuoTiedosto(const QString& tiedosto, FinvoiceAsetukset& asetukset, const QString& tietokanta)
{
    const ui::BusyCursor tiimalasi;
    Sisaanluku ajo(tiedosto, asetukset, tietokanta);
    return ajo.aja();
}

}  // namespace

void FinvoicenSisaanlukuTiedostosta(const QString& tiedosto, FinvoiceAsetukset& asetukset,
                                    const std::optional<QString>& tietokanta)
{
    trapped(9403, "Finvoice", "FinvoicenSisaanluku", [&] {
        if (!tuoTiedosto(tiedosto, asetukset, tietokanta.value_or(gOstoreskontraKanta)))
            ui::MsgBox(QStringLiteral("Tiedostossa ei ole Finvoice-verkkolaskua."), ui::vbExclamation);
    });
}

void asetaMyyjanValitsin(MyyjanValitsin valitsin)
{
    myyjanValitsin() = std::move(valitsin);
}

void asetaSisaanluvunKello(SisaanluvunKello kello)
{
    sisaanluvunKello() = std::move(kello);
}

bool finv_OnkoAonTili(const QString& tili)
{
    return Tilikartta(tilikartanPolku()).onkoAonTili(tili);
}

QString finv_AonTilinAlvTili(const QString& tili)
{
    return Tilikartta(tilikartanPolku()).aonTilinAlvTili(tili);
}

double finv_AonTilinAlvProsentti(const QString& tili)
{
    return Tilikartta(tilikartanPolku()).aonTilinAlvProsentti(tili);
}

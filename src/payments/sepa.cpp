#include "payments/sepa.h"
#include "payments/kotimaanviesti.h"
#include "payments/maksulista.h"
#include "payments/sepa_internal.h"

#include "common/iban.h"
#include "common/kenttien_paikat.h"
#include "common/tekstit.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/os/savefile.h"
#include "platform/os/writing.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "platform/xml/document.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

// The fields of Maksulista the transaction writer reads, and their places in a recordset.
struct MaksulistanPaikat {
    enum Kentta {
        Myyja,
        Osoite1,
        Osoite2,
        Maakoodi,
        MyyjanNro,
        Laskunnumero,
        LaskunPvm,
        Viitenumero,
        Iban,
        Bic,
        Maksetaan,
        ViestinTyyppi,
        Viesti,
        EndToEndViesti,
        kenttienMaara
    };
    static constexpr std::array<const char*, kenttienMaara> nimet{
        "Myyjä",       "Osoite1", "Osoite2", "Maakoodi",  "Myyjän nro",     "Laskunnumero", "Laskun pvm",
        "Viitenumero", "IBAN",    "BIC",     "Maksetaan", "Viestin tyyppi", "Viesti",       "endToEndViesti"};
    std::array<int, kenttienMaara> paikat{};

    explicit MaksulistanPaikat(const jet::Recordset& maksulista) : paikat(kenttienPaikat(maksulista, nimet)) {}
};

namespace {

constexpr const char* moduuli = "SEPA";

// A row of Maksulista as the transaction writer reads it: the recordset's current row, or a row
// as the table's build wrote it.
struct Maksurivi {
    using Kentta = MaksulistanPaikat::Kentta;
    // A built row is read where it is; the recordset's values are taken once each.
    std::optional<jet::StoredRow> rakennettu;
    std::array<QVariant, MaksulistanPaikat::kenttienMaara> luetut;

    Maksurivi(const jet::Recordset& rs, const MaksulistanPaikat& paikat)
    {
        for (std::size_t k = 0; k < luetut.size(); ++k) luetut[k] = rs.value(paikat.paikat[k]);
    }
    explicit Maksurivi(const jet::StoredRow& rivi) : rakennettu(rivi) {}

    static int paikka(Kentta kentta)
    {
        static const std::array<int, MaksulistanPaikat::kenttienMaara> paikat = [] {
            const QStringList sarakkeet = maksulistanSarakkeet(Maksulistalaji::Sepa);
            std::array<int, MaksulistanPaikat::kenttienMaara> p{};
            for (std::size_t k = 0; k < p.size(); ++k)
                p[k] = int(sarakkeet.indexOf(QString::fromUtf8(MaksulistanPaikat::nimet[k])));
            return p;
        }();
        return paikat[kentta];
    }
    QVariant arvo(Kentta kentta) const { return rakennettu ? rakennettu->value(paikka(kentta)) : luetut[kentta]; }
    QString teksti(Kentta kentta) const
    {
        if (rakennettu) return rakennettu->text(paikka(kentta));
        const QVariant& a = luetut[kentta];
        return a.isNull() ? QString() : a.toString();
    }
};
const QString kotimaanEtuliite = QStringLiteral("FI");

// The longest value the schema allows in each element the file writes; the rest have no length.
int enimmaispituus(QLatin1StringView elementti)
{
    static const struct {
        QLatin1StringView nimi;
        int pituus;
    } pituudet[] = {
        {QLatin1StringView("Nm"), 70},      {QLatin1StringView("StrtNm"), 70},       {QLatin1StringView("TwnNm"), 35},
        {QLatin1StringView("Ustrd"), 140},  {QLatin1StringView("AddtlRmtInf"), 140}, {QLatin1StringView("CdtrRef"), 35},
        {QLatin1StringView("MsgId"), 35},   {QLatin1StringView("PmtInfId"), 35},     {QLatin1StringView("EndToEndId"), 35},
        {QLatin1StringView("BkPtyId"), 35}, {QLatin1StringView("IBAN"), 34},         {QLatin1StringView("BIC"), 11},
        {QLatin1StringView("Ctry"), 2},     {QLatin1StringView("NbOfTxs"), 15},
    };
    for (const auto& p : pituudet)
        if (elementti == p.nimi) return p.pituus;
    return -1;
}

// The letters of the plain mode; the accent marks become the given text.
QString ilmanSkandeja(const QString& teksti, const QString& heittomerkki)
{
    static const QHash<QChar, QChar> kirjaimet = [] {
        const QString mista = QStringLiteral("ÅÄÖåäöáàâéèëêïíìîóòõôüúùûýÿñÁÀÂÉÈËÊÏÍÌÎÓÒÕÔÜÚÙÛÝŸÑ");
        const QString mihin = QStringLiteral("AAOaaoaaaeeeeiiiioooouuuuyynAAAEEEEIIIIOOOOUUUUYYN");
        QHash<QChar, QChar> h;
        for (int i = 0; i < mista.size(); ++i) h.insert(mista[i], mihin[i]);
        return h;
    }();
    static const QString merkit = QStringLiteral("´`¨~^");
    QString tulos;
    tulos.reserve(teksti.size());
    for (const QChar c : teksti) {
        if (merkit.contains(c)) {
            tulos += heittomerkki;
        } else {
            tulos += kirjaimet.value(c, c);
        }
    }
    return tulos;
}

}  // namespace

namespace sepa_rivit {

// A name, address or message as the chosen text mode writes it, before escaping: the plain mode
// takes the Nordic and accented letters to plain ones and drops trailing blanks.
QString muunnettu(const QString& teksti)
{
    if (gSepaUTF8 == QLatin1String("ok")) return teksti;
    QString tulos = ilmanSkandeja(teksti, QStringLiteral("'"));
    while (tulos.endsWith(u' ')) tulos.chop(1);
    return tulos;
}

// Tags and element names are ASCII.
void tagi(SepaTiedosto& tiedosto, const char* teksti)
{
    tiedosto.kirjoitaRivi(QLatin1StringView(teksti));
}

// The value as a file of XML 1.0 with one element a line can hold it: a control character (a
// line break among them), half of a character and the non-characters U+FFFE and U+FFFF become
// blanks. The stored texts keep theirs.
QString tiedostoonKelpaava(QString arvo)
{
    for (qsizetype i = 0; i < arvo.size(); ++i) {
        // Read without writing: a value with nothing to change is not copied.
        const char16_t c = arvo.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < arvo.size() && QChar::isLowSurrogate(arvo.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        if (c < 0x20 || QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) arvo[i] = u' ';
    }
    return arvo;
}

// One element with its value on one line; the value cut at the schema's length before escaping,
// so that an entity is never split.
void elementti(SepaTiedosto& tiedosto, QLatin1StringView nimi, const QString& arvo)
{
    const int pituus = enimmaispituus(nimi);
    tiedosto.kirjoitaElementti(nimi,
                               fe_XmlMerkitEntiteeteiksi(tiedostoonKelpaava(pituus < 0 ? arvo : arvo.left(pituus))));
}

void elementti(SepaTiedosto& tiedosto, const char* nimi, const QString& arvo)
{
    elementti(tiedosto, QLatin1StringView(nimi), arvo);
}

// One element inside two nested frames, each tag on its own line.
void kahdenKehyksenSisalla(SepaTiedosto& tiedosto, const char* ulompi, const char* sisempi, const char* nimi,
                           const QString& arvo)
{
    tiedosto.kirjoitaTagi(QLatin1StringView(ulompi));
    tiedosto.kirjoitaTagi(QLatin1StringView(sisempi));
    elementti(tiedosto, nimi, arvo);
    tiedosto.kirjoitaTagi(QLatin1StringView(sisempi), true);
    tiedosto.kirjoitaTagi(QLatin1StringView(ulompi), true);
}

void tunnisteOsapuoli(SepaTiedosto& tiedosto, const QString& tunnus)
{
    kahdenKehyksenSisalla(tiedosto, "Id", "OrgId", "BkPtyId", tunnus);
}

void tili(SepaTiedosto& tiedosto, const char* kehys, const QString& iban)
{
    kahdenKehyksenSisalla(tiedosto, kehys, "Id", "IBAN", iban);
}

void pankki(SepaTiedosto& tiedosto, const char* kehys, const QString& bic)
{
    kahdenKehyksenSisalla(tiedosto, kehys, "FinInstnId", "BIC", bic);
}

void maksunAlku(SepaTiedosto& tiedosto, double summa, const QString& tunniste)
{
    tagi(tiedosto, "<CdtTrfTxInf>");
    tagi(tiedosto, "<PmtId>");
    elementti(tiedosto, "EndToEndId", vb::Trim(tunniste).isEmpty() ? QStringLiteral("NOTPROVIDED") : tunniste);
    tagi(tiedosto, "</PmtId>");
    tagi(tiedosto, "<Amt>");
    tiedosto.kirjoitaRivi(QStringLiteral("<InstdAmt Ccy=\"EUR\">") + SEPA_Tilisiirto_Raha(summa)
                          + QStringLiteral("</InstdAmt>"));
    tagi(tiedosto, "</Amt>");
}

}  // namespace sepa_rivit

using namespace sepa_rivit;

namespace {

void maksunAlku(SepaTiedosto& tiedosto, double summa)
{
    sepa_rivit::maksunAlku(tiedosto, summa, tiedosto.vapaaPmtInfId());
}

// A blank reference is none: the schema has no empty reference.
bool onViite(const QString& viite)
{
    return !vb::Trim(viite).isEmpty();
}

bool onkoRFviite(const QString& viite)
{
    return viite.startsWith(QLatin1String("RF"), Qt::CaseInsensitive);
}

void viiteTietue(SepaTiedosto& tiedosto, const QString& viite, const std::optional<QString>& lisatieto)
{
    tagi(tiedosto, "<RmtInf>");
    tagi(tiedosto, "<Strd>");
    tagi(tiedosto, "<CdtrRefInf>");
    tagi(tiedosto, "<CdtrRefTp>");
    tagi(tiedosto, "<Cd>SCOR</Cd>");
    if (onkoRFviite(viite)) tagi(tiedosto, "<Issr>ISO</Issr>");
    tagi(tiedosto, "</CdtrRefTp>");
    elementti(tiedosto, "CdtrRef", viite);
    tagi(tiedosto, "</CdtrRefInf>");
    if (lisatieto) elementti(tiedosto, "AddtlRmtInf", muunnettu(*lisatieto));
    tagi(tiedosto, "</Strd>");
    tagi(tiedosto, "</RmtInf>");
}

bool onKotimaan(const QString& iban)
{
    const QString maa = iban.left(2);
    return maa.isEmpty() || maa == kotimaanEtuliite;
}

// The payee's country as the address writes it: in capitals, Finland when none is stored.
QString maa(const QString& maakoodi)
{
    const QString koodi = vb::Trim(maakoodi).toUpper();
    return koodi.isEmpty() ? kotimaanEtuliite : koodi;
}

void saajanPankki(SepaTiedosto& tiedosto, const QString& bic, const QString& iban)
{
    QString tallennettu = bic;
    const QString saajanBIC = sepa_SaajanBIC(tallennettu, iban);
    if (!vb::Trim(saajanBIC).isEmpty()) pankki(tiedosto, "CdtrAgt", saajanBIC);
}

void kotimaanViesti(SepaTiedosto& tiedosto, const Maksurivi& maksu, const QString& myyjarekisteri)
{
    const QString tyyppiTeksti = maksu.teksti(MaksulistanPaikat::ViestinTyyppi);
    const QString viite = maksu.teksti(MaksulistanPaikat::Viitenumero);
    const QString viesti = yhdellaRivilla(maksu.teksti(MaksulistanPaikat::Viesti));
    switch (viestinTyyppi(tyyppiTeksti).unicode()) {
    case u'1':
        // Without a reference the payment carries its message, as one of another type would.
        if (onViite(viite)) {
            SEPA_Tilisiirto_KotimaanViite(tiedosto, viite);
        } else {
            SEPA_Tilisiirto_Viesti(tiedosto, viesti);
        }
        break;
    case u'2': {
        const QString asno = tiedosto.asiakasnumero(myyjarekisteri, maksu.teksti(MaksulistanPaikat::MyyjanNro));
        SEPA_Tilisiirto_Viesti(tiedosto,
                               laskunTiedot(asno, maksu.teksti(MaksulistanPaikat::Laskunnumero),
                                            maksu.arvo(MaksulistanPaikat::LaskunPvm)));
        break;
    }
    case u'3':
    case u'5':
    case u'6': SEPA_Tilisiirto_Viesti(tiedosto, viesti); break;
    case u'7': SEPA_Tilisiirto_VeroViite(tiedosto, viite, viesti); break;
    default:
        tiedosto.tallennaTunnisteet();
        ui::MsgBox(QStringLiteral("Laskussa ") + maksu.teksti(MaksulistanPaikat::Laskunnumero)
                   + QStringLiteral(" on tuntematon viestin tyyppi ") + tyyppiTeksti);
    }
}

}  // namespace

// ---- the output file ------------------------------------------------------------------------

struct SepaTiedosto::Avoimet {
    std::optional<Tunnuslaskuri> laskuri;
    QString ytunnus;
    Asiakasnumerot asiakasnumerot;
    const jet::Recordset* maksulista = nullptr;
    std::optional<MaksulistanPaikat> paikat;
    QByteArray kirjoitettu;  // what a file put in place whole has got, checked before it is
    QByteArray kertyneet;  // lines not yet written to the file: all of a file put in place whole
    bool tunnisteJaiSaamatta = false;
    bool suoraan = false;  // closed as written, not checked and not dropped
};

namespace {

// Either way written beside its target and put in place whole: a link there is replaced, not
// written through, and a pipe is never opened.
std::unique_ptr<QFileDevice> avaaTiedosto(const QString& polku)
{
    const QString natiivi = os::nativePath(polku);
    auto tiedosto = std::make_unique<os::SaveFile>(natiivi);
    if (!os::openForWriting(*tiedosto)) os::raiseWriteError(natiivi);
    return tiedosto;
}

}  // namespace

SepaTiedosto::SepaTiedosto(const QString& polku, Kirjoitus kirjoitus)
    : tiedosto_(avaaTiedosto(polku)), avoimet_(std::make_unique<Avoimet>())
{
    avoimet_->suoraan = kirjoitus == Kirjoitus::Suoraan;
}

SepaTiedosto::~SepaTiedosto()
{
    try {
        sulje();
    } catch (const std::exception&) {
        // A destructor cannot report; the numbers drawn are rolled back with the open transaction.
    }
}

void SepaTiedosto::varaaTilaa(qint64 maksuja)
{
    // A payment takes some 450 bytes of the file; the header and batches take little.
    constexpr qint64 maksunTavut = 512;
    constexpr qint64 enintaan = qint64(1) << 30;
    if (!avoimet_->suoraan) avoimet_->kertyneet.reserve(qsizetype(std::min(enintaan, (maksuja + 4) * maksunTavut)));
}

void SepaTiedosto::kirjoitaRivi(const QString& rivi)
{
    lisaa(QStringView(rivi));
    lopetaRivi();
}

void SepaTiedosto::kirjoitaRivi(QLatin1StringView rivi)
{
    lisaa(rivi);
    lopetaRivi();
}

void SepaTiedosto::kirjoitaTagi(QLatin1StringView nimi, bool lopetus)
{
    lisaa(lopetus ? QLatin1StringView("</") : QLatin1StringView("<"));
    lisaa(nimi);
    lisaa(QLatin1StringView(">"));
    lopetaRivi();
}

void SepaTiedosto::kirjoitaElementti(QLatin1StringView nimi, QStringView arvo)
{
    lisaa(QLatin1StringView("<"));
    lisaa(nimi);
    lisaa(QLatin1StringView(">"));
    lisaa(arvo);
    lisaa(QLatin1StringView("</"));
    lisaa(nimi);
    lisaa(QLatin1StringView(">"));
    lopetaRivi();
}

void SepaTiedosto::lisaa(QLatin1StringView teksti)
{
    // Copied into the room made for it: a file is hundreds of thousands of these short pieces.
    QByteArray& kertyneet = avoimet_->kertyneet;
    const qsizetype alku = kertyneet.size();
    kertyneet.resize(alku + teksti.size());
    std::copy(teksti.begin(), teksti.end(), kertyneet.data() + alku);
}

void SepaTiedosto::lisaa(QStringView teksti)
{
    QByteArray& kertyneet = avoimet_->kertyneet;
    if (!std::all_of(teksti.begin(), teksti.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        kertyneet += teksti.toUtf8();
        return;
    }
    const qsizetype alku = kertyneet.size();
    kertyneet.resize(alku + teksti.size());
    std::transform(teksti.begin(), teksti.end(), kertyneet.begin() + alku, [](QChar c) { return char(c.unicode()); });
}

void SepaTiedosto::lopetaRivi()
{
    // Lines gathered for a file already closed would never reach it: fail as its write did.
    if (!tiedosto_->isOpen()) vb::raise(61);
    avoimet_->kertyneet += "\r\n";
    // A file put in place whole is gathered whole: it is checked before it is written.
    constexpr qsizetype kerralla = 1 << 16;
    if (avoimet_->suoraan && avoimet_->kertyneet.size() >= kerralla) kirjoitaKertyneet();
}

void SepaTiedosto::kirjoitaKertyneet()
{
    QByteArray& kertyneet = avoimet_->kertyneet;
    if (kertyneet.isEmpty()) return;
    if (tiedosto_->write(kertyneet) != kertyneet.size()) vb::raise(61);
    if (avoimet_->suoraan) {
        kertyneet.truncate(0);
        return;
    }
    if (avoimet_->kirjoitettu.isEmpty())
        avoimet_->kirjoitettu = std::exchange(kertyneet, QByteArray());
    else
        avoimet_->kirjoitettu += std::exchange(kertyneet, QByteArray());
}

void SepaTiedosto::tallennaTunnisteet()
{
    if (!avoimet_->laskuri) return;
    avoimet_->laskuri->tallenna();
    avoimet_->laskuri.reset();
}

void SepaTiedosto::suljeKannat()
{
    tallennaTunnisteet();
    avoimet_->asiakasnumerot.sulje();
}

void SepaTiedosto::sulje()
{
    suljeKannat();
    if (!tiedosto_->isOpen()) return;
    if (!avoimet_->suoraan) {
        // Dropping the unfinished file removes what was written of it.
        const QString polku = tiedosto_->fileName();
        tiedosto_ = std::make_unique<QFile>(polku);
        avoimet_->kertyneet.clear();
        return;
    }
    kirjoitaKertyneet();
    if (!static_cast<os::SaveFile*>(tiedosto_.get())->commit()) vb::raise(61);
}

void SepaTiedosto::valmis()
{
    if (avoimet_->suoraan || !tiedosto_->isOpen()) {
        sulje();
        return;
    }
    auto* kokonaisena = static_cast<os::SaveFile*>(tiedosto_.get());
    suljeKannat();
    kirjoitaKertyneet();
    tarkistaSepaXml(avoimet_->kirjoitettu);
    if (!kokonaisena->commit()) os::raiseWriteError(kokonaisena->fileName());
}

bool SepaTiedosto::valmis(const os::FileSeen& nahty)
{
    auto* kokonaisena = qobject_cast<os::SaveFile*>(tiedosto_.get());
    if (!kokonaisena) {
        sulje();
        return true;
    }
    if (kokonaisena->isOpen()) {
        suljeKannat();
        kirjoitaKertyneet();
        tarkistaSepaXml(avoimet_->kirjoitettu);
    }
    switch (kokonaisena->commitUnlessChanged(nahty)) {
    case os::SaveFile::Placing::Placed: return true;
    case os::SaveFile::Placing::NameTaken: return false;
    case os::SaveFile::Placing::Failed: break;
    }
    os::raiseWriteError(kokonaisena->fileName());
}

const QByteArray& SepaTiedosto::kirjoitettu() const
{
    return avoimet_->kirjoitettu;
}

void tarkistaSepaXml(const QByteArray& tavut)
{
    QString ongelma;
    if (!xml::isWellFormed(tavut, &ongelma))
        vb::raise(5, QStringLiteral("Kirjoitettu SEPA-tiedosto ei ole kelvollista XML:ää (rivi ") + ongelma
                         + QStringLiteral("). Tiedostoa ei tallennettu."));
}

QString SepaTiedosto::vapaaPmtInfId()
{
    return otettuTunniste(trapped(6010, moduuli, "SEPA_Tilisiirto_VapaaPmtInfId", QString(), [&] {
        Avoimet& a = *avoimet_;
        if (!a.laskuri) {
            a.ytunnus = yrityksenTunnusnumerot();
            a.laskuri.emplace(pmtInfIdTiedosto, pmtInfIdTaulu);
        }
        return pmtInfIdLaskurista(*a.laskuri, a.ytunnus);
    }));
}

QString SepaTiedosto::vapaaMsgId()
{
    return otettuTunniste(SEPA_Tilisiirto_VapaaMsgId());
}

QString SepaTiedosto::otettuTunniste(const QString& tunniste)
{
    if (tunniste.isEmpty()) avoimet_->tunnisteJaiSaamatta = true;
    return tunniste;
}

bool SepaTiedosto::tunnisteetSaatu() const
{
    return !avoimet_->tunnisteJaiSaamatta;
}

const MaksulistanPaikat& SepaTiedosto::maksulistanPaikat(const jet::Recordset& maksulista)
{
    Avoimet& a = *avoimet_;
    if (a.maksulista != &maksulista || !a.paikat) {
        a.paikat.emplace(maksulista);
        a.maksulista = &maksulista;
    }
    return *a.paikat;
}

QString SepaTiedosto::asiakasnumero(const QString& myyjarekisteri, const QString& myyjanNumero)
{
    return avoimet_->asiakasnumerot.hae(myyjarekisteri, myyjanNumero);
}

// ---- writers --------------------------------------------------------------------------------

void SEPA_Tilisiirto_Aloita(SepaTiedosto& tiedosto, qint64 maksujenMaara, const QString& maksajanNimi,
                            const QString& maksajanTunnus, const QString& eraKirjaus)
{
    trapped(6007, moduuli, "SEPA_Tilisiirto_Aloita", [&] {
        tiedosto.varaaTilaa(maksujenMaara);
        tagi(tiedosto, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        tagi(tiedosto,
             "<Document  xmlns = \"urn:iso:std:iso:20022:tech:xsd:pain.001.001.02\" "
             "xmlns:xsi = \"http://www.w3.org/2001/XMLSchema-instance\" "
             "xsi:schemaLocation = \"urn:iso:std:iso:20022:tech:xsd:pain.001.001.02 pain.001.001.02.xsd\">");
        tagi(tiedosto, "<pain.001.001.02>");
        tagi(tiedosto, "<GrpHdr>");
        elementti(tiedosto, "MsgId", tiedosto.vapaaMsgId());
        elementti(tiedosto, "CreDtTm", SEPA_Tilisiirto_Aikaleima());
        elementti(tiedosto, "BtchBookg", eraKirjaus);
        elementti(tiedosto, "NbOfTxs", QString::number(maksujenMaara));
        tagi(tiedosto, "<Grpg>MIXD</Grpg>");
        tagi(tiedosto, "<InitgPty>");
        elementti(tiedosto, "Nm", muunnettu(maksajanNimi));
        tunnisteOsapuoli(tiedosto, maksajanTunnus);
        tagi(tiedosto, "</InitgPty>");
        tagi(tiedosto, "</GrpHdr>");
    });
}

void SEPA_Tilisiirto_KotimaanMaksuAloitaEra(SepaTiedosto& tiedosto, const QString& maksupaiva,
                                            const QString& maksajanNimi, const QString& maksupalvelutunnus,
                                            const QString& maksajanIBAN, const QString& maksajanBIC)
{
    tagi(tiedosto, "<PmtInf>");
    elementti(tiedosto, "PmtInfId", tiedosto.vapaaPmtInfId());
    tagi(tiedosto, "<PmtMtd>TRF</PmtMtd>");
    tagi(tiedosto, "<PmtTpInf>");
    tagi(tiedosto, "<SvcLvl>");
    tagi(tiedosto, "<Cd>SEPA</Cd>");
    tagi(tiedosto, "</SvcLvl>");
    tagi(tiedosto, "</PmtTpInf>");
    elementti(tiedosto, "ReqdExctnDt", SEPA_Tilisiirto_Pvm(maksupaiva));
    tagi(tiedosto, "<Dbtr>");
    elementti(tiedosto, "Nm", muunnettu(maksajanNimi));
    tunnisteOsapuoli(tiedosto, maksupalvelutunnus);
    tagi(tiedosto, "</Dbtr>");
    tili(tiedosto, "DbtrAcct", fe_IlmanValilyonteja(maksajanIBAN));
    pankki(tiedosto, "DbtrAgt", maksajanBIC);
}

void SEPA_Tilisiirto_KotimaanMaksu_YksiMaksu(SepaTiedosto& tiedosto, double summa, const QString& saajanBIC,
                                             const QString& saajanNimi, const QString& saajanIBAN)
{
    trapped(6902, moduuli, "SEPA_Tilisiirto_KotimaanMaksu_YksiMaksu", [&] {
        const QString iban = fe_IlmanValilyonteja(saajanIBAN);
        maksunAlku(tiedosto, summa);
        if (gFIBICmukaan || !iban.startsWith(kotimaanEtuliite)) saajanPankki(tiedosto, saajanBIC, iban);
        tagi(tiedosto, "<Cdtr>");
        elementti(tiedosto, "Nm", muunnettu(saajanNimi));
        tagi(tiedosto, "</Cdtr>");
        tili(tiedosto, "CdtrAcct", iban);
    });
}

void SEPA_Tilisiirto_KotimaanViite(SepaTiedosto& tiedosto, const QString& viite)
{
    trapped(6014, moduuli, "SEPA_Tilisiirto_KotimaanViite", [&] {
        if (onViite(viite)) viiteTietue(tiedosto, viite, std::nullopt);
    });
}

void SEPA_Tilisiirto_Viesti(SepaTiedosto& tiedosto, const QString& viesti)
{
    if (vb::Trim(viesti).isEmpty()) return;
    tagi(tiedosto, "<RmtInf>");
    elementti(tiedosto, "Ustrd", muunnettu(viesti));
    tagi(tiedosto, "</RmtInf>");
}

void SEPA_Tilisiirto_Viesti2(SepaTiedosto& tiedosto, const QString& viesti)
{
    SEPA_Tilisiirto_Viesti(tiedosto, viesti);
}

void SEPA_Tilisiirto_VeroViite(SepaTiedosto& tiedosto, const QString& viite, const QString& viesti)
{
    tagi(tiedosto, "<Purp>");
    tagi(tiedosto, "<Cd>TAXS</Cd>");
    tagi(tiedosto, "</Purp>");
    if (onViite(viite)) {
        viiteTietue(tiedosto, viite, viesti);
    } else {
        SEPA_Tilisiirto_Viesti(tiedosto, viesti);
    }
}

void SEPA_Tilisiirto_KotimaanMaksuLopetaYksiMaksu(SepaTiedosto& tiedosto)
{
    trapped(6903, moduuli, "SEPA_Tilisiirto_KotimaanMaksuLopetaYksiMaksu", [&] { tagi(tiedosto, "</CdtTrfTxInf>"); });
}

void SEPA_Tilisiirto_UlkomaanMaksu_YksiMaksu(SepaTiedosto& tiedosto, const QString& viesti, double summa,
                                             const QString& saajanBIC, const QString& saajanNimi, const QString& katu,
                                             const QString& kaupunki, const QString& maakoodi,
                                             const QString& saajanIBAN, const QString& viite)
{
    const QString iban = fe_IlmanValilyonteja(saajanIBAN);
    maksunAlku(tiedosto, summa);
    tagi(tiedosto, "<ChrgBr>SLEV</ChrgBr>");
    saajanPankki(tiedosto, saajanBIC, iban);
    tagi(tiedosto, "<Cdtr>");
    elementti(tiedosto, "Nm", muunnettu(saajanNimi));
    const bool onKatu = !vb::Trim(katu).isEmpty();
    const bool onKaupunki = !vb::Trim(kaupunki).isEmpty();
    if (onKatu || onKaupunki || !vb::Trim(maakoodi).isEmpty()) {
        tagi(tiedosto, "<PstlAdr>");
        if (onKatu) elementti(tiedosto, "StrtNm", muunnettu(katu));
        if (onKaupunki) elementti(tiedosto, "TwnNm", muunnettu(kaupunki));
        elementti(tiedosto, "Ctry", maa(maakoodi));
        tagi(tiedosto, "</PstlAdr>");
    }
    tagi(tiedosto, "</Cdtr>");
    tili(tiedosto, "CdtrAcct", iban);
    if (onkoRFviite(viite)) {
        viiteTietue(tiedosto, viite, std::nullopt);
    } else {
        SEPA_Tilisiirto_Viesti(tiedosto, viesti);
    }
    tagi(tiedosto, "</CdtTrfTxInf>");
}

void SEPA_Tilisiirto_LopetaEra(SepaTiedosto& tiedosto)
{
    tagi(tiedosto, "</PmtInf>");
}

void SEPA_Tilisiirto_Lopeta(SepaTiedosto& tiedosto)
{
    trapped(6016, moduuli, "SEPA_Tilisiirto_Lopeta", [&] {
        tagi(tiedosto, "</pain.001.001.02>");
        tagi(tiedosto, "</Document>");
    });
}

namespace {

void kirjoitaMaksu(SepaTiedosto& tiedosto, const Maksurivi& maksu, const QString& myyjarekisteri)
{
    const QString iban = fe_IlmanValilyonteja(maksu.teksti(MaksulistanPaikat::Iban));
    const double summa = fe_NullNollaksi(maksu.arvo(MaksulistanPaikat::Maksetaan));
    const QString nimi = maksu.teksti(MaksulistanPaikat::Myyja);
    const QString bic = maksu.teksti(MaksulistanPaikat::Bic);
    if (onKotimaan(iban)) {
        SEPA_Tilisiirto_KotimaanMaksu_YksiMaksu(tiedosto, summa, bic, nimi, iban);
        kotimaanViesti(tiedosto, maksu, myyjarekisteri);
        SEPA_Tilisiirto_KotimaanMaksuLopetaYksiMaksu(tiedosto);
        return;
    }
    const QString ensisijainen = maksu.teksti(MaksulistanPaikat::EndToEndViesti);
    const QString viesti = vb::Trim(ensisijainen).isEmpty() ? maksu.teksti(MaksulistanPaikat::Viesti) : ensisijainen;
    SEPA_Tilisiirto_UlkomaanMaksu_YksiMaksu(
        tiedosto, viesti, summa, bic, nimi, maksu.teksti(MaksulistanPaikat::Osoite1),
        maksu.teksti(MaksulistanPaikat::Osoite2), maksu.teksti(MaksulistanPaikat::Maakoodi), iban,
        maksu.teksti(MaksulistanPaikat::Viitenumero));
}

QString maksunEste(const Maksurivi& maksu)
{
    const QString iban = fe_IlmanValilyonteja(maksu.teksti(MaksulistanPaikat::Iban));
    if (vb::Trim(maksu.teksti(MaksulistanPaikat::Myyja)).isEmpty()) return QStringLiteral("saajan nimi puuttuu");
    // The largest amount of one SEPA credit transfer; beyond it no bank takes the payment.
    constexpr double suurinSumma = 999999999.99;
    const double summa = fe_NullNollaksi(maksu.arvo(MaksulistanPaikat::Maksetaan));
    if (!(summa <= suurinSumma))
        return QStringLiteral("maksettava summa ") + vb::Format(summa, QStringLiteral("0.00"))
            + QStringLiteral(" on suurempi kuin SEPA-tilisiirron suurin summa 999999999,99");
    const bool kotimaan = onKotimaan(iban);
    QString tallennettu = maksu.teksti(MaksulistanPaikat::Bic);
    const QString bic = sepa_SaajanBIC(tallennettu, iban);
    static const QRegularExpression bicMuoto(QStringLiteral("^[A-Z]{6}[A-Z2-9][A-NP-Z0-9]([A-Z0-9]{3})?$"));
    if ((gFIBICmukaan || !kotimaan) && !bic.isEmpty() && !bicMuoto.match(bic).hasMatch())
        return QStringLiteral("BIC ") + bic + QStringLiteral(" ei ole kelvollinen pankkikoodi");
    const QString maakoodi = maksu.teksti(MaksulistanPaikat::Maakoodi);
    static const QRegularExpression maaMuoto(QStringLiteral("^[A-Z]{2}$"));
    if (!kotimaan && !maaMuoto.match(maa(maakoodi)).hasMatch())
        return QStringLiteral("maakoodi ") + maakoodi + QStringLiteral(" ei ole kaksikirjaiminen maakoodi");
    return {};
}

}  // namespace

void SEPA_Tilisiirto_Maksu(SepaTiedosto& tiedosto, const jet::Recordset& maksulista, const QString& myyjarekisteri)
{
    kirjoitaMaksu(tiedosto, Maksurivi(maksulista, tiedosto.maksulistanPaikat(maksulista)), myyjarekisteri);
}

void SEPA_Tilisiirto_Maksu(SepaTiedosto& tiedosto, const jet::StoredRow& rakennettu, const QString& myyjarekisteri)
{
    kirjoitaMaksu(tiedosto, Maksurivi(rakennettu), myyjarekisteri);
}

QString sepa_MaksunEste(SepaTiedosto& tiedosto, const jet::Recordset& maksulista)
{
    return maksunEste(Maksurivi(maksulista, tiedosto.maksulistanPaikat(maksulista)));
}

QString sepa_MaksunEste(const jet::StoredRow& rakennettu)
{
    return maksunEste(Maksurivi(rakennettu));
}

// ---- values ---------------------------------------------------------------------------------

QString SEPA_Tilisiirto_Aikaleima()
{
    return trapped(6009, moduuli, "SEPA_Tilisiirto_Aikaleima", QString(), [&] {
        const QDateTime nyt = vb::Now();
        const int siirtyma = nyt.offsetFromUtc() / 60;
        const QString merkki = siirtyma < 0 ? QStringLiteral("-") : QStringLiteral("+");
        const QString vyohyke = merkki
            + QStringLiteral("%1:%2")
                  .arg(std::abs(siirtyma) / 60, 2, 10, QLatin1Char('0'))
                  .arg(std::abs(siirtyma) % 60, 2, 10, QLatin1Char('0'));
        return nyt.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + vyohyke;
    });
}

QString SEPA_Tilisiirto_Raha(double summa)
{
    // Every amount of a file is formatted: its cents are rounded directly where the fixed format
    // would round them the same way.
    const std::optional<qint64> sentit = summa >= 0 ? pyoristettyna(summa, 2) : std::nullopt;
    if (!sentit) return vb::Format(summa, QStringLiteral("0.00")).replace(u',', u'.');
    return QString::number(*sentit / 100) + u'.' + QString::number(*sentit % 100).rightJustified(2, u'0');
}

QString SEPA_Tilisiirto_Pvm(const QString& pvm)
{
    return trapped(6011, moduuli, "SEPA_Tilisiirto_Pvm", QString(),
                   [&] { return vb::CDate(pvm).date().toString(QStringLiteral("yyyy-MM-dd")); });
}

QString sepa_IlmanValiviivaa(const QString& teksti)
{
    QString numerot;
    for (const QChar c : teksti) {
        if (c >= u'0' && c <= u'9') numerot += c;
    }
    return numerot;
}

QString sepa_IlmanSkandeja(const QString& teksti)
{
    return ilmanSkandeja(teksti, QStringLiteral("&apos;"));
}

QString sepa_SaajanBIC(QString& bic, const QString& iban)
{
    bic = vb::Trim(bic);
    return bic.isEmpty() ? fe_BIC(iban, 0) : bic;
}

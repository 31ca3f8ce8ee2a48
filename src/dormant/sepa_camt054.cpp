#include "dormant/sepa_camt054.h"

#include "common/tekstit.h"
#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/numerot.h"
#include "payments/sepa.h"
#include "platform/jet/appender.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace dormant {

namespace {

const QString kRivitiedosto = QStringLiteral("camt054.tmp");
const QString kValitiedosto = QStringLiteral("~apu04.tmp5");

// What a character of a value becomes on its line; nothing when it stays as it is.
const char* korvaus(char16_t c, bool attribuutti)
{
    switch (c) {
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    case u'"': return attribuutti ? "&quot;" : nullptr;
    case u'\r':
    case u'\n':
    case u'\t': return " ";
    default: return nullptr;
    }
}

// Text of a line, in UTF-8: escaped so that no value can pass for a tag of the scan, and kept on
// its line.
void lisaaMerkit(QByteArray& rivi, QStringView teksti, bool attribuutti)
{
    qsizetype alku = 0;
    for (qsizetype i = 0; i < teksti.size(); ++i) {
        const char* korvaava = korvaus(teksti[i].unicode(), attribuutti);
        if (!korvaava) continue;
        rivi.append(teksti.sliced(alku, i - alku).toUtf8()).append(korvaava);
        alku = i + 1;
    }
    rivi.append(teksti.sliced(alku).toUtf8());
}

QString palautettu(QString arvo)
{
    if (!arvo.contains(u'&')) return arvo;
    return arvo.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// Deeper than any notification's elements go: a file nested further is refused at once rather
// than laid out line by line.
constexpr int kSyvinSisakkaisyys = 40;

// The text of camt054.tmp in UTF-8, one element a line, each line ended by CR LF, and where each
// line begins.
struct Asettelu {
    QByteArray teksti;
    std::vector<qsizetype> alut;

    void lisaaRivi(QByteArrayView rivi)
    {
        alut.push_back(teksti.size());
        teksti.append(rivi).append("\r\n");
    }
};

// An element's start tag, followed by its text while it may still be a leaf.
class AvoinElementti {
public:
    void alkaa(const QXmlStreamReader& xml)
    {
        rivi_.clear();
        rivi_.append('<').append(xml.name().toUtf8());
        const QXmlStreamAttributes attribuutit = xml.attributes();
        for (const QXmlStreamAttribute& a : attribuutit) {
            rivi_.append(' ').append(a.name().toUtf8()).append("=\"");
            lisaaMerkit(rivi_, a.value(), true);
            rivi_.append('"');
        }
        rivi_.append('>');
        tagi_ = rivi_.size();
        auki_ = true;
    }
    bool auki() const { return auki_; }
    void lisaaTeksti(QStringView teksti) { lisaaMerkit(rivi_, teksti, false); }
    // The start tag alone, when a child shows the element a container.
    QByteArrayView alkutagi() const { return QByteArrayView(rivi_).first(tagi_); }
    // The start tag and the text, to which the end tag comes.
    QByteArray& kokonaan() { return rivi_; }
    void sulje() { auki_ = false; }

private:
    QByteArray rivi_;
    qsizetype tagi_ = 0;
    bool auki_ = false;
};

// One element a line. An element is written when it is known to be a leaf (its end comes before
// any child) or a container (a child starts). The file is read as a stream.
Asettelu elementitRiveina(QIODevice& lahde, const QString& polku)
{
    QXmlStreamReader xml(&lahde);
    Asettelu asettelu;
    AvoinElementti avoin;  // an element whose kind is not yet known, while auki()
    int syvyys = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            xml.raiseError(QStringLiteral("asiakirjatyypin määrittelyä ei lueta"));
            break;
        case QXmlStreamReader::StartElement:
            if (++syvyys > kSyvinSisakkaisyys) {
                xml.raiseError(QStringLiteral("elementtejä on sisäkkäin yli %1").arg(kSyvinSisakkaisyys));
                break;
            }
            if (avoin.auki()) asettelu.lisaaRivi(avoin.alkutagi());
            avoin.alkaa(xml);
            break;
        case QXmlStreamReader::Characters:
            if (avoin.auki()) avoin.lisaaTeksti(xml.text());
            break;
        case QXmlStreamReader::EndElement: {
            QByteArray loppu = avoin.auki() ? std::move(avoin.kokonaan()) : QByteArray();
            asettelu.lisaaRivi(loppu.append("</").append(xml.name().toUtf8()).append('>'));
            avoin.sulje();
            --syvyys;
            break;
        }
        default:
            break;
        }
    }
    if (xml.hasError())
        vb::raise(5, QStringLiteral("%1, rivi %2, sarake %3: %4")
                         .arg(os::nativePath(polku))
                         .arg(xml.lineNumber())
                         .arg(xml.columnNumber())
                         .arg(xml.errorString()));
    return asettelu;
}

// A tag text of the scan, in lower-case letters, matched against a line's ASCII letters whatever
// their case.
class Tagi {
public:
    explicit Tagi(const char* teksti) : pieni_(QByteArray(teksti).toLower()) {}
    // Whether the line holds the tag. Every tag begins with "<", which the search looks for first.
    bool rivilla(QByteArrayView rivi) const
    {
        for (qsizetype i = rivi.indexOf('<'); i >= 0 && rivi.size() - i >= pieni_.size();
             i = rivi.indexOf('<', i + 1)) {
            if (samaIlmanKokoa(rivi.sliced(i, pieni_.size()))) return true;
        }
        return false;
    }

private:
    bool samaIlmanKokoa(QByteArrayView osa) const
    {
        for (qsizetype k = 0; k < osa.size(); ++k) {
            const char c = osa[k];
            if ((c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c) != pieni_[k]) return false;
        }
        return true;
    }
    QByteArray pieni_;
};

// The lines of camt054.tmp and the scan over them: a tag is found on a line that holds its text,
// letter case aside. Every line is a leaf element, a container's start or a container's end, so
// each element's last line is known and a scan never runs out of the element it looks into.
class Rivit {
public:
    explicit Rivit(Asettelu asettelu) : a_(std::move(asettelu)), loput_(a_.alut.size())
    {
        std::vector<qsizetype> avoimet;
        for (qsizetype i = 0; i < koko(); ++i) {
            loput_[std::size_t(i)] = i;
            const QByteArrayView r = rivi(i);
            if (r.startsWith("</")) {
                if (avoimet.empty()) continue;
                loput_[std::size_t(avoimet.back())] = i;
                avoimet.pop_back();
            } else if (!r.contains("</")) {
                avoimet.push_back(i);
            }
        }
    }
    bool tyhja() const { return a_.alut.empty(); }
    qsizetype koko() const { return qsizetype(a_.alut.size()); }
    bool sisaltaa(qsizetype i, const Tagi& tagi) const { return tagi.rivilla(rivi(i)); }
    // The last line of the element that begins on line i.
    qsizetype loppu(qsizetype i) const { return loput_[std::size_t(i)]; }
    // The first line from `alku` before `loppu` that holds the tag; kEiOle when none does.
    qsizetype etsi(const Tagi& tagi, qsizetype alku, qsizetype loppu) const
    {
        for (; alku < loppu; ++alku)
            if (sisaltaa(alku, tagi)) return alku;
        return kEiOle;
    }
    // The first child of the element on line i that holds the tag; kEiOle when none does.
    qsizetype lapsi(const Tagi& tagi, qsizetype i) const
    {
        if (i == kEiOle) return kEiOle;
        for (qsizetype lapsi = i + 1; lapsi < loppu(i); lapsi = loppu(lapsi) + 1)
            if (sisaltaa(lapsi, tagi)) return lapsi;
        return kEiOle;
    }
    // The first line inside the element on line i, at any depth, that holds the tag; kEiOle when none does.
    qsizetype sisalla(const Tagi& tagi, qsizetype i) const { return i == kEiOle ? kEiOle : etsi(tagi, i + 1, loppu(i)); }
    // The lines are the parser's text, so the repair of UTF-8 read as single bytes that the live
    // reader makes would find nothing to repair.
    QString arvo(qsizetype i) const
    {
        return i == kEiOle ? QString() : palautettu(fe_RivinArvo(QString::fromUtf8(rivi(i))));
    }
    const QByteArray& teksti() const { return a_.teksti; }

    static constexpr qsizetype kEiOle = -1;

private:
    // Line i without its line break.
    QByteArrayView rivi(qsizetype i) const
    {
        const qsizetype alku = a_.alut[std::size_t(i)];
        const qsizetype seuraava = i + 1 < koko() ? a_.alut[std::size_t(i + 1)] : a_.teksti.size();
        return QByteArrayView(a_.teksti).sliced(alku, seuraava - alku - 2);
    }

    Asettelu a_;
    std::vector<qsizetype> loput_;
};

const Tagi kEntry("<Ntry>");
const Tagi kIlmoitus("<Ntfctn>");
const Tagi kIban("<IBAN>");
const Tagi kMerkinta("<CdtDbtInd>");
const Tagi kTila("<Sts>");
const Tagi kKoodi("<Cd>");
const Tagi kKirjauspaiva("<BookgDt>");
const Tagi kArvopaiva("<ValDt>");
const Tagi kPaiva("<Dt>");
const Tagi kPaivaJaAika("<DtTm>");
const Tagi kTapahtumienMaara("<NbOfTxs>");
const Tagi kTapahtuma("<TxDtls>");
const Tagi kTapahtumanSumma("<TxAmt>");
const Tagi kEuroina("<Amt Ccy=\"EUR\">");
const Tagi kSumma("<Amt ");
const Tagi kMaksaja("<Dbtr>");
const Tagi kNimi("<Nm>");
const Tagi kRakenteinen("<Strd>");
const Tagi kViite("<Ref>");

struct Lukutapa {
    const char* rutiini;
    int paikka;
    QString tiedosto;
    bool iban;  // the IBAN column, several notifications, an empty file read as no rows
};

const Lukutapa kIlmanIBANia{"SEPA_ISOsaapuvatToRs", 9540, QStringLiteral("~isosaap.tmp"), false};
const Lukutapa kIBANinKanssa{"SEPA_ISOsaapuvatToRsIBAN", 9547, QStringLiteral("~isoiban.tmp"), true};

const QString kTaulu = QStringLiteral("Saapuneet");

struct Sarake {
    const char* nimi;
    const char* tyyppi;
};

// The IBAN column comes first where there is one.
const Sarake kSarakkeet[] = {{"IBAN", "TEXT(255)"},   {"Kirjauspäivä", "TEXT(255)"}, {"Arvopäivä", "TEXT(255)"},
                             {"MaksajanNimi", "TEXT(255)"}, {"Viite", "TEXT(255)"},   {"Summa", "DOUBLE"}};

std::span<const Sarake> sarakkeet(const Lukutapa& tapa)
{
    return std::span(kSarakkeet).subspan(tapa.iban ? 0 : 1);
}

jet::Database uusiKanta(const Lukutapa& tapa)
{
    jet::Database kanta = uusiTyokanta(tapa.tiedosto);
    QStringList maaritykset;
    for (const Sarake& sarake : sarakkeet(tapa))
        maaritykset << QStringLiteral("[%1] %2").arg(QString::fromUtf8(sarake.nimi), QLatin1String(sarake.tyyppi));
    kanta.execute(QStringLiteral("CREATE TABLE [%1] (%2)").arg(kTaulu, maaritykset.join(u',')));
    return kanta;
}

QStringList sarakkeidenNimet(const Lukutapa& tapa)
{
    QStringList nimet;
    for (const Sarake& sarake : sarakkeet(tapa)) nimet << QString::fromUtf8(sarake.nimi);
    return nimet;
}

// Transactions left out of the table, so that the caller hears of money it does not get.
struct Ohitetut {
    const char* syy;
    qint64 maara = 0;
    QString ensimmaisenKirjauspaiva;
};

// An amount as the message writes one: digits with a decimal point; a blank, "NaN" or anything
// else that reads as no number is none.
bool onSumma(const QString& teksti)
{
    static const QRegularExpression muoto(QStringLiteral("^[0-9]+([.,][0-9]+)?$"));
    return muoto.match(teksti).hasMatch();
}

// The scan of the entries, one row for each booked credit transaction with a structured
// reference. Each value comes from the element it belongs to: an entry's from that entry, a
// transaction's from that transaction.
class Lukija {
public:
    Lukija(const Lukutapa& tapa, const jet::Database& kanta, const Rivit& rivit)
        : tapa_(tapa), lisays_(kanta, kTaulu, sarakkeidenNimet(tapa)), r_(rivit)
    {
    }

    void lue()
    {
        bool ibanOdottaa = false;
        for (qsizetype i = 0; i < r_.koko(); ++i) {
            if (tapa_.iban && r_.sisaltaa(i, kIlmoitus)) {
                iban_.clear();
                ibanOdottaa = true;
            } else if (ibanOdottaa && r_.sisaltaa(i, kIban)) {
                iban_ = r_.arvo(i);
                ibanOdottaa = false;
            } else if (r_.sisaltaa(i, kEntry)) {
                ibanOdottaa = false;
                lueEntry(i);
                i = r_.loppu(i);
            }
        }
    }

    std::span<const Ohitetut> ohitetut() const { return ohitetut_; }

private:
    void lueEntry(qsizetype entry)
    {
        if (r_.arvo(r_.lapsi(kMerkinta, entry)) != u"CRDT") return;
        kirjauspaiva_ = paiva(r_.lapsi(kKirjauspaiva, entry));
        const qsizetype arvopaiva = r_.lapsi(kArvopaiva, entry);
        arvopaiva_ = arvopaiva == Rivit::kEiOle ? kirjauspaiva_ : paiva(arvopaiva);
        const QString tila = tilaKoodi(entry);
        if (tila.isEmpty()) ohita(ohitetut_[kTilaton]);
        if (tila != u"BOOK") return;
        std::vector<qsizetype> tapahtumat;
        const qsizetype loppu = r_.loppu(entry);
        for (qsizetype t = r_.etsi(kTapahtuma, entry, loppu); t != Rivit::kEiOle; t = r_.etsi(kTapahtuma, r_.loppu(t), loppu))
            tapahtumat.push_back(t);
        // A batch may count more transactions than the entry details; the entry's amount is then
        // no one transaction's.
        const qint64 kerrotut = kerrottuMaara(entry);
        const bool ainoa = tapahtumat.size() == 1 && kerrotut <= 1;
        for (const qsizetype t : tapahtumat) lueTapahtuma(t, ainoa ? entry : Rivit::kEiOle);
        if (kerrotut > qint64(tapahtumat.size())) ohita(ohitetut_[kErittelemattomat], kerrotut - qint64(tapahtumat.size()));
    }

    // The entry's status: its text, or in later versions the code inside it.
    QString tilaKoodi(qsizetype entry) const
    {
        const qsizetype tila = r_.lapsi(kTila, entry);
        if (tila != Rivit::kEiOle && r_.loppu(tila) > tila) return r_.arvo(r_.lapsi(kKoodi, tila));
        return r_.arvo(tila);
    }

    // The date of a date element: its date, or the date part of its date and time.
    QString paiva(qsizetype element) const
    {
        const qsizetype pelkka = r_.lapsi(kPaiva, element);
        if (pelkka != Rivit::kEiOle) return r_.arvo(pelkka);
        return r_.arvo(r_.lapsi(kPaivaJaAika, element)).section(u'T', 0, 0);
    }

    // The transactions the entry's batches count; 0 when they count none.
    qint64 kerrottuMaara(qsizetype entry) const
    {
        qint64 maara = 0;
        const qsizetype loppu = r_.loppu(entry);
        for (qsizetype i = r_.etsi(kTapahtumienMaara, entry, loppu); i != Rivit::kEiOle;
             i = r_.etsi(kTapahtumienMaara, i + 1, loppu))
            maara += r_.arvo(i).toLongLong();
        return maara;
    }

    // One transaction; `entry` is the line of its entry when the entry holds no other transaction.
    void lueTapahtuma(qsizetype tapahtuma, qsizetype entry)
    {
        const qsizetype loppu = r_.loppu(tapahtuma);
        // Later versions mark each transaction too: a debit among the credits (a return) is no
        // payment received.
        const QString merkinta = r_.arvo(r_.lapsi(kMerkinta, tapahtuma));
        if (!merkinta.isEmpty() && merkinta != u"CRDT") return;
        const qsizetype rakenteinen = r_.etsi(kRakenteinen, tapahtuma, loppu);
        if (rakenteinen == Rivit::kEiOle) return;
        const std::optional<QString> summa = tapahtumanSumma(tapahtuma, entry);
        if (!summa) return;
        // Later versions of the message put the debtor's name one level deeper, inside its party.
        const QString maksaja = r_.arvo(r_.sisalla(kNimi, r_.etsi(kMaksaja, tapahtuma, loppu)));
        const QString viite = r_.arvo(r_.etsi(kViite, rakenteinen, loppu));
        QVariantList arvot{kirjauspaiva_, arvopaiva_, maksaja, fe_etunollatpois(viite), fe_yleisval(*summa)};
        if (tapa_.iban) arvot.prepend(iban_);
        lisays_.append(arvot);
    }

    // The transaction's amount in euros: that of its details, else its own (later versions give
    // one beside the details or instead of them), else the entry's where the transaction is the
    // entry's only one. None, and the transaction counted, when it is in another currency or
    // cannot be told.
    std::optional<QString> tapahtumanSumma(qsizetype tapahtuma, qsizetype entry)
    {
        qsizetype lahde = r_.etsi(kTapahtumanSumma, tapahtuma, r_.loppu(tapahtuma));
        if (lahde == Rivit::kEiOle && r_.lapsi(kSumma, tapahtuma) != Rivit::kEiOle) lahde = tapahtuma;
        if (lahde == Rivit::kEiOle) lahde = entry;
        if (lahde == Rivit::kEiOle) return ohita(ohitetut_[kErittelematonSumma]);
        const qsizetype summa = r_.lapsi(kEuroina, lahde);
        if (summa == Rivit::kEiOle) return ohita(ohitetut_[kMuuValuutta]);
        const QString teksti = r_.arvo(summa).trimmed();
        if (!onSumma(teksti)) return ohita(ohitetut_[kKelvotonSumma]);
        return teksti;
    }

    std::nullopt_t ohita(Ohitetut& ohitetut, qint64 maara = 1) const
    {
        if (ohitetut.maara == 0) ohitetut.ensimmaisenKirjauspaiva = kirjauspaiva_;
        ohitetut.maara += maara;
        return std::nullopt;
    }

    const Lukutapa& tapa_;
    jet::Appender lisays_;
    const Rivit& r_;
    QString iban_, kirjauspaiva_, arvopaiva_;
    enum { kMuuValuutta, kErittelematonSumma, kKelvotonSumma, kErittelemattomat, kTilaton };
    Ohitetut ohitetut_[5] = {{"joiden summa ei ole euroina"},
                             {"joiden summaa ei ole eritelty"},
                             {"joiden summa ei ole luku"},
                             {"joista ei ole tapahtuman tietoja"},
                             {"joiden tila ei selviä"}};
};

bool vainValilyonteja(QByteArrayView tavut)
{
    return std::all_of(tavut.begin(), tavut.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// The run's two work files: the file with every run of four blanks made a line break, and the
// elements one a line, kept for the scan rather than read back.
Rivit riveiksi(const QString& polku)
{
    QFile tiedosto;
    os::openRegularFileOrRaise(tiedosto, os::nativePath(polku));
    QByteArray sisennykset = tiedosto.readAll();
    const bool tyhja = vainValilyonteja(sisennykset);
    kirjoitaKokonaan(tyotiedosto(kValitiedosto), sisennykset.replace("    ", "\r\n"));
    sisennykset.clear();
    tiedosto.seek(0);
    Rivit rivit(tyhja ? Asettelu() : elementitRiveina(tiedosto, polku));
    kirjoitaKokonaan(tyotiedosto(kRivitiedosto), rivit.teksti());
    return rivit;
}

std::optional<QString> ohitustenKuvaus(std::span<const Ohitetut> ohitetut)
{
    QStringList kuvaukset;
    for (const Ohitetut& o : ohitetut)
        if (o.maara > 0)
            kuvaukset << QStringLiteral("Ohitettu %1 kirjausta, %2; ensimmäisen kirjauspäivä %3")
                             .arg(o.maara)
                             .arg(QString::fromUtf8(o.syy), o.ensimmaisenKirjauspaiva);
    if (kuvaukset.isEmpty()) return std::nullopt;
    return kuvaukset.join(QLatin1String(". "));
}

std::shared_ptr<jet::Recordset> lueSaapuneet(const Lukutapa& tapa, const QString& polku)
{
    try {
        jet::Database kanta = uusiKanta(tapa);
        const Rivit rivit = riveiksi(polku);
        if (rivit.tyhja() && !tapa.iban) vb::raise(62);
        Lukija lukija(tapa, kanta, rivit);
        {
            jet::Transaction kaikki(kanta);
            try {
                lukija.lue();
            } catch (...) {
                kaikki.commit();  // the rows read before the failure stay for the caller to see
                throw;
            }
            kaikki.commit();
        }
        const std::optional<QString> vaihe = ohitustenKuvaus(lukija.ohitetut());
        auto rs = kanta.openRecordset(kTaulu, jet::RecordsetType::Dynaset);
        if (vaihe) {
            ui::restorePointer();
            vb::Err().set(13, QStringLiteral("Summa ei ole euroina tai puuttuu"));
            se_VirheRaportti(tapa.paikka, QStringLiteral("SEPA.bas"), QString::fromUtf8(tapa.rutiini), vaihe);
        }
        return rs;
    } catch (...) {
        reportTrapped(tapa.paikka, "SEPA.bas", tapa.rutiini, nullptr);
        return nullptr;
    }
}

}  // namespace

void SEPA_ISOsaapuvatRiveiksi(const QString& polku)
{
    riveiksi(polku);
}

std::shared_ptr<jet::Recordset> SEPA_ISOsaapuvatToRs(const QString& polku)
{
    return lueSaapuneet(kIlmanIBANia, polku);
}

std::shared_ptr<jet::Recordset> SEPA_ISOsaapuvatToRsIBAN(const QString& polku)
{
    return lueSaapuneet(kIBANinKanssa, polku);
}

}  // namespace dormant

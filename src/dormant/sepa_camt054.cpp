#include "dormant/sepa_camt054.h"

#include "common/tekstit.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "payments/sepa.h"
#include "platform/jet/appender.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace dormant {

namespace {

const QString kRivitiedosto = QStringLiteral("camt054.tmp");
const QString kValitiedosto = QStringLiteral("~apu04.tmp5");
const QString kRivinvaihto = QStringLiteral("\r\n");

QByteArray luettu(const QString& polku)
{
    QFile tiedosto(polku);
    if (!tiedosto.open(QIODevice::ReadOnly)) os::raiseReadError(polku);
    return tiedosto.readAll();
}

void kirjoitettu(const QString& polku, const QByteArray& sisalto)
{
    QFile tiedosto(polku);
    if (!tiedosto.open(QIODevice::WriteOnly | QIODevice::Truncate) || tiedosto.write(sisalto) != sisalto.size())
        os::raiseWriteError(polku);
}

QLatin1StringView korvaus(QChar c, bool attribuutti)
{
    switch (c.unicode()) {
    case u'&': return QLatin1StringView("&amp;");
    case u'<': return QLatin1StringView("&lt;");
    case u'>': return QLatin1StringView("&gt;");
    case u'"': return attribuutti ? QLatin1StringView("&quot;") : QLatin1StringView();
    case u'\r':
    case u'\n':
    case u'\t': return QLatin1StringView(" ");
    default: return QLatin1StringView();
    }
}

// Text of a line: escaped so that no value can pass for a tag of the scan, and kept on its line.
void lisaaMerkit(QString& rivi, QStringView teksti, bool attribuutti)
{
    qsizetype alku = 0;
    for (qsizetype i = 0; i < teksti.size(); ++i) {
        const QLatin1StringView korvaava = korvaus(teksti[i], attribuutti);
        if (korvaava.isNull()) continue;
        rivi.append(teksti.mid(alku, i - alku)).append(korvaava);
        alku = i + 1;
    }
    rivi.append(teksti.mid(alku));
}

QString palautettu(QString arvo)
{
    if (!arvo.contains(u'&')) return arvo;
    return arvo.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// An element's start tag, followed by its text while it may still be a leaf.
struct AvoinElementti {
    QString rivi;
    qsizetype tagi = 0;
};

AvoinElementti alkutagi(const QXmlStreamReader& xml)
{
    AvoinElementti avoin;
    avoin.rivi.append(u'<').append(xml.name());
    for (const QXmlStreamAttribute& a : xml.attributes()) {
        avoin.rivi.append(u' ').append(a.name()).append(QLatin1String("=\""));
        lisaaMerkit(avoin.rivi, a.value(), true);
        avoin.rivi.append(u'"');
    }
    avoin.rivi.append(u'>');
    avoin.tagi = avoin.rivi.size();
    return avoin;
}

// One element a line. An element is written when it is known to be a leaf (its end comes before
// any child) or a container (a child starts).
QStringList elementitRiveina(const QByteArray& xmlTeksti, const QString& polku)
{
    QXmlStreamReader xml(xmlTeksti);
    QStringList rivit;
    std::optional<AvoinElementti> avoin;  // an element whose kind is not yet known
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            xml.raiseError(QStringLiteral("asiakirjatyypin määrittelyä ei lueta"));
            break;
        case QXmlStreamReader::StartElement:
            if (avoin) rivit.append(avoin->rivi.left(avoin->tagi));
            avoin = alkutagi(xml);
            break;
        case QXmlStreamReader::Characters:
            if (avoin) lisaaMerkit(avoin->rivi, xml.text(), false);
            break;
        case QXmlStreamReader::EndElement: {
            QString rivi = avoin ? std::move(avoin->rivi) : QString();
            rivit.append(rivi.append(QLatin1String("</")).append(xml.name()).append(u'>'));
            avoin.reset();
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
    return rivit;
}

// A tag text of the scan, lower-cased once, as the lines are.
class Tagi {
public:
    explicit Tagi(const char* teksti) : pieni_(QString::fromUtf8(teksti).toLower()) {}
    const QString& pieni() const { return pieni_; }

private:
    QString pieni_;
};

using Pysayttajat = std::vector<const Tagi*>;

// The lines of camt054.tmp and the scan over them: a tag is found on a line that holds its text,
// letter case aside.
class Rivit {
public:
    explicit Rivit(QStringList rivit) : rivit_(std::move(rivit))
    {
        pienet_.reserve(rivit_.size());
        for (const QString& rivi : std::as_const(rivit_)) pienet_.append(rivi.toLower());
    }
    bool tyhja() const { return rivit_.isEmpty(); }
    bool lopussa() const { return i_ >= rivit_.size(); }
    void seuraava() { ++i_; }
    bool sisaltaa(const Tagi& tagi) const { return !lopussa() && pienet_[i_].contains(tagi.pieni()); }
    // Scans from the current line to the tag or one of the stop tags; whether the tag was found.
    bool etsi(const Tagi& tagi, const Pysayttajat& pysayttajat = {})
    {
        while (!lopussa() && !sisaltaa(tagi) &&
               std::none_of(pysayttajat.begin(), pysayttajat.end(), [&](const Tagi* p) { return sisaltaa(*p); }))
            seuraava();
        return sisaltaa(tagi);
    }
    // The lines are the parser's text, so the repair of UTF-8 read as single bytes that the live
    // reader makes would find nothing to repair.
    QString arvo() const { return palautettu(fe_RivinArvo(rivit_[i_])); }

private:
    QStringList rivit_;
    QStringList pienet_;
    qsizetype i_ = 0;
};

const Tagi kEntry("<Ntry>");
const Tagi kEntryLoppu("</Ntry>");
const Tagi kIlmoitus("<Ntfctn>");
const Tagi kIlmoitusLoppu("</Ntfctn>");
const Tagi kIban("<IBAN>");
const Tagi kMerkinta("<CdtDbtInd>");
const Tagi kTila("<Sts>");
const Tagi kKirjauspaiva("<BookgDt>");
const Tagi kArvopaiva("<ValDt>");
const Tagi kPaiva("<Dt>");
const Tagi kPankinViite("<AcctSvcrRef>");
const Tagi kTapahtuma("<TxDtls>");
const Tagi kTapahtumaLoppu("</TxDtls>");
const Tagi kTapahtumanSumma("<TxAmt>");
const Tagi kEuroina("<Amt Ccy=\"EUR\">");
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
    const QString polku = os::nativePath(gJuurenPolku + tapa.tiedosto);
    jet::removeDatabaseFile(polku);
    jet::Database kanta = jet::Database::create(polku, {.finnishCollation = true, .writeAheadLog = false, .scratch = true});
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

// The scan of the entries, one row for each booked credit transaction with a structured reference.
class Lukija {
public:
    Lukija(const Lukutapa& tapa, const jet::Database& kanta, Rivit& rivit)
        : tapa_(tapa), lisays_(kanta, kTaulu, sarakkeidenNimet(tapa)), r_(rivit), entrynLoppu_(pysayttajat({&kEntryLoppu})),
          arvopaivanLoppu_(pysayttajat({&kEntryLoppu, &kPankinViite})),
          tapahtumanLoppu_(pysayttajat({&kTapahtumaLoppu, &kEntryLoppu}))
    {
    }

    void lue()
    {
        while (!r_.lopussa()) {
            if (!entrynAlku()) return;
            lueEntry();
            if (jatkuuSamaltaRivilta_) {
                jatkuuSamaltaRivilta_ = false;
                continue;
            }
            if (!r_.lopussa()) r_.seuraava();
        }
    }

    int ohitetut() const { return ohitetut_; }
    QString ensimmainenOhitettu() const { return ensimmainenOhitettu_; }

private:
    // The stop tags, and the notification's end where the file may hold several.
    Pysayttajat pysayttajat(Pysayttajat tagit) const
    {
        if (tapa_.iban) tagit.push_back(&kIlmoitusLoppu);
        return tagit;
    }

    bool entrynAlku()
    {
        if (!tapa_.iban) return r_.etsi(kEntry);
        if (!r_.etsi(kEntry, {&kIlmoitus})) {
            if (!r_.sisaltaa(kIlmoitus)) return false;
            if (!r_.etsi(kIban)) return false;
            iban_ = r_.arvo();
        }
        return true;
    }

    void lueEntry()
    {
        r_.seuraava();
        if (!r_.etsi(kMerkinta) || r_.arvo() != u"CRDT") return;
        if (!r_.etsi(kTila) || r_.arvo() != u"BOOK") return;
        kirjauspaiva_.clear();
        maksaja_.clear();
        if (r_.etsi(kKirjauspaiva, entrynLoppu_) && r_.etsi(kPaiva, entrynLoppu_)) kirjauspaiva_ = r_.arvo();
        arvopaiva_ = kirjauspaiva_;
        if (r_.etsi(kArvopaiva, arvopaivanLoppu_) && r_.etsi(kPaiva, {&kEntryLoppu})) arvopaiva_ = r_.arvo();
        while (lueTapahtuma()) {
        }
    }

    // One transaction; false when the entry has no more for the table.
    bool lueTapahtuma()
    {
        if (!r_.etsi(kTapahtuma, entrynLoppu_)) return false;
        QString summa;
        if (r_.etsi(kTapahtumanSumma, {&kEntryLoppu})) {
            if (r_.etsi(kEuroina, {&kEntryLoppu}))
                summa = r_.arvo();
            else
                muistaOhitettu();
        }
        if (r_.etsi(kMaksaja, entrynLoppu_) && r_.etsi(kNimi, entrynLoppu_)) maksaja_ = r_.arvo();
        if (!r_.etsi(kRakenteinen, entrynLoppu_)) return false;
        QString viite;
        if (r_.etsi(kViite, entrynLoppu_)) viite = r_.arvo();
        lisaaRivi(viite, summa);
        r_.etsi(kRakenteinen, tapahtumanLoppu_);
        if (r_.lopussa()) return false;
        if (r_.sisaltaa(kEntryLoppu) || (tapa_.iban && r_.sisaltaa(kIlmoitusLoppu))) {
            jatkuuSamaltaRivilta_ = true;
            return false;
        }
        return true;
    }

    void lisaaRivi(const QString& viite, const QString& summa)
    {
        QVariantList arvot{kirjauspaiva_, arvopaiva_, maksaja_, fe_etunollatpois(viite), fe_yleisval(summa)};
        if (tapa_.iban) arvot.prepend(iban_);
        lisays_.append(arvot);
    }

    void muistaOhitettu()
    {
        if (ohitetut_++ == 0) ensimmainenOhitettu_ = kirjauspaiva_;
    }

    const Lukutapa& tapa_;
    jet::Appender lisays_;
    Rivit& r_;
    const Pysayttajat entrynLoppu_, arvopaivanLoppu_, tapahtumanLoppu_;
    QString iban_, kirjauspaiva_, arvopaiva_, maksaja_;
    bool jatkuuSamaltaRivilta_ = false;
    int ohitetut_ = 0;
    QString ensimmainenOhitettu_;
};

// The lines that camt054.tmp is written with, kept for the scan rather than read back.
QStringList riveiksi(const QString& polku)
{
    const QByteArray tiedosto = luettu(os::nativePath(polku));
    kirjoitettu(os::nativePath(gJuurenPolku + kValitiedosto), QByteArray(tiedosto).replace("    ", "\r\n"));
    const QStringList rivit = tiedosto.trimmed().isEmpty() ? QStringList() : elementitRiveina(tiedosto, polku);
    const QString teksti = rivit.isEmpty() ? QString() : rivit.join(kRivinvaihto) + kRivinvaihto;
    kirjoitettu(os::nativePath(gJuurenPolku + kRivitiedosto), teksti.toUtf8());
    return rivit;
}

std::shared_ptr<jet::Recordset> lueSaapuneet(const Lukutapa& tapa, const QString& polku)
{
    std::optional<QString> vaihe;
    try {
        jet::Database kanta = uusiKanta(tapa);
        Rivit rivit(riveiksi(polku));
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
        if (lukija.ohitetut() > 0)
            vaihe = QStringLiteral("Ohitettu %1 kirjausta, joiden summa ei ole euroina; ensimmäisen kirjauspäivä %2")
                        .arg(lukija.ohitetut())
                        .arg(lukija.ensimmainenOhitettu());
        auto rs = kanta.openRecordset(kTaulu, jet::RecordsetType::Dynaset);
        if (vaihe) {
            ui::restorePointer();
            vb::Err().set(13, QStringLiteral("Summa ei ole euroina"));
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

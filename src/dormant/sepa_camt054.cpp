#include "dormant/sepa_camt054.h"

#include "common/tekstit.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "payments/sepa.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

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

// Text of a line: escaped so that no value can pass for a tag of the scan, and kept on its line.
QString merkit(QStringView teksti, bool attribuutti)
{
    QString tulos = teksti.toString();
    tulos.replace(u'&', QLatin1String("&amp;")).replace(u'<', QLatin1String("&lt;")).replace(u'>', QLatin1String("&gt;"));
    if (attribuutti) tulos.replace(u'"', QLatin1String("&quot;"));
    for (QChar& c : tulos)
        if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
    return tulos;
}

QString palautettu(QString arvo)
{
    return arvo.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

QString alkutagi(const QXmlStreamReader& xml)
{
    QString tagi = QStringLiteral("<") + xml.name().toString();
    for (const QXmlStreamAttribute& a : xml.attributes())
        tagi += u' ' + a.name().toString() + QStringLiteral("=\"") + merkit(a.value(), true) + u'"';
    return tagi + u'>';
}

// One element a line. An element is written when it is known to be a leaf (its end comes before
// any child) or a container (a child starts).
QString elementitRiveina(const QByteArray& xmlTeksti, const QString& polku)
{
    QXmlStreamReader xml(xmlTeksti);
    QString rivit;
    std::optional<QString> avoin;  // the start tag of an element whose kind is not yet known
    QString teksti;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            xml.raiseError(QStringLiteral("asiakirjatyypin määrittelyä ei lueta"));
            break;
        case QXmlStreamReader::StartElement:
            if (avoin) rivit += *avoin + kRivinvaihto;
            avoin = alkutagi(xml);
            teksti.clear();
            break;
        case QXmlStreamReader::Characters:
            if (avoin) teksti += merkit(xml.text(), false);
            break;
        case QXmlStreamReader::EndElement:
            if (avoin)
                rivit += *avoin + teksti;
            rivit += QStringLiteral("</") + xml.name().toString() + u'>' + kRivinvaihto;
            avoin.reset();
            break;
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

// The lines of camt054.tmp and the scan over them: a tag is found on a line that holds its text,
// letter case aside.
class Rivit {
public:
    explicit Rivit(const QString& polku)
    {
        rivit_ = QString::fromUtf8(luettu(polku)).split(kRivinvaihto, Qt::SkipEmptyParts);
        for (const QString& rivi : std::as_const(rivit_)) pienet_.append(rivi.toLower());
    }
    bool tyhja() const { return rivit_.isEmpty(); }
    bool lopussa() const { return i_ >= rivit_.size(); }
    void seuraava() { ++i_; }
    bool sisaltaa(const QString& tagi) const { return !lopussa() && pienet_[i_].contains(tagi.toLower()); }
    // Scans from the current line to the tag or one of the stop tags; whether the tag was found.
    bool etsi(const QString& tagi, const QStringList& pysayttajat = {})
    {
        while (!lopussa() && !sisaltaa(tagi) &&
               std::none_of(pysayttajat.begin(), pysayttajat.end(), [&](const QString& p) { return sisaltaa(p); }))
            seuraava();
        return sisaltaa(tagi);
    }
    // The lines are the parser's text written as UTF-8, so the repair of UTF-8 read as single
    // bytes that the live reader makes would find nothing to repair.
    QString arvo() const { return palautettu(fe_RivinArvo(rivit_[i_])); }

private:
    QStringList rivit_;
    QStringList pienet_;
    qsizetype i_ = 0;
};

const QString kEntryLoppu = QStringLiteral("</Ntry>");
const QString kIlmoitusLoppu = QStringLiteral("</Ntfctn>");
const QString kTapahtumaLoppu = QStringLiteral("</TxDtls>");

struct Lukutapa {
    const char* rutiini;
    int paikka;
    QString tiedosto;
    bool iban;  // the IBAN column, several notifications, an empty file read as no rows
};

const Lukutapa kIlmanIBANia{"SEPA_ISOsaapuvatToRs", 9540, QStringLiteral("~isosaap.tmp"), false};
const Lukutapa kIBANinKanssa{"SEPA_ISOsaapuvatToRsIBAN", 9547, QStringLiteral("~isoiban.tmp"), true};

jet::Database uusiKanta(const Lukutapa& tapa)
{
    const QString polku = os::nativePath(gJuurenPolku + tapa.tiedosto);
    jet::removeDatabaseFile(polku);
    jet::Database kanta = jet::Database::create(polku, {.finnishCollation = true, .writeAheadLog = false, .scratch = true});
    QString sarakkeet = QStringLiteral(
        "[Kirjauspäivä] TEXT(255),[Arvopäivä] TEXT(255),[MaksajanNimi] TEXT(255),[Viite] TEXT(255),[Summa] DOUBLE)");
    if (tapa.iban) sarakkeet.prepend(QStringLiteral("[IBAN] TEXT(255),"));
    kanta.execute(QStringLiteral("CREATE TABLE [Saapuneet] (") + sarakkeet);
    return kanta;
}

// The scan of the entries, one row for each booked credit transaction with a structured reference.
class Lukija {
public:
    Lukija(const Lukutapa& tapa, jet::Database& kanta, Rivit& rivit) : tapa_(tapa), kanta_(kanta), r_(rivit)
    {
        lisays_ = QStringLiteral("INSERT INTO [Saapuneet] VALUES (") + (tapa.iban ? QStringLiteral("?,") : QString()) + QStringLiteral("?,?,?,?,?)");
        if (tapa.iban) ilmoitusLoppu_ = {kIlmoitusLoppu};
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
    QStringList pysayttajat(QStringList lisaksi) const { return lisaksi + ilmoitusLoppu_; }

    bool entrynAlku()
    {
        if (!tapa_.iban) return r_.etsi(QStringLiteral("<Ntry>"));
        if (!r_.etsi(QStringLiteral("<Ntry>"), {QStringLiteral("<Ntfctn>")})) {
            if (!r_.sisaltaa(QStringLiteral("<Ntfctn>"))) return false;
            if (!r_.etsi(QStringLiteral("<IBAN>"))) return false;
            iban_ = r_.arvo();
        }
        return true;
    }

    void lueEntry()
    {
        r_.seuraava();
        if (!r_.etsi(QStringLiteral("<CdtDbtInd>")) || r_.arvo() != u"CRDT") return;
        if (!r_.etsi(QStringLiteral("<Sts>")) || r_.arvo() != u"BOOK") return;
        kirjauspaiva_.clear();
        maksaja_.clear();
        if (r_.etsi(QStringLiteral("<BookgDt>"), pysayttajat({kEntryLoppu})) &&
            r_.etsi(QStringLiteral("<Dt>"), pysayttajat({kEntryLoppu})))
            kirjauspaiva_ = r_.arvo();
        arvopaiva_ = kirjauspaiva_;
        if (r_.etsi(QStringLiteral("<ValDt>"), pysayttajat({kEntryLoppu, QStringLiteral("<AcctSvcrRef>")})) &&
            r_.etsi(QStringLiteral("<Dt>"), {kEntryLoppu}))
            arvopaiva_ = r_.arvo();
        while (lueTapahtuma()) {
        }
    }

    // One transaction; false when the entry has no more for the table.
    bool lueTapahtuma()
    {
        const QStringList loppu = pysayttajat({kEntryLoppu});
        if (!r_.etsi(QStringLiteral("<TxDtls>"), loppu)) return false;
        QString summa;
        if (r_.etsi(QStringLiteral("<TxAmt>"), {kEntryLoppu})) {
            if (r_.etsi(QStringLiteral("<Amt Ccy=\"EUR\">"), {kEntryLoppu}))
                summa = r_.arvo();
            else
                muistaOhitettu();
        }
        if (r_.etsi(QStringLiteral("<Dbtr>"), loppu) && r_.etsi(QStringLiteral("<Nm>"), loppu)) maksaja_ = r_.arvo();
        if (!r_.etsi(QStringLiteral("<Strd>"), loppu)) return false;
        QString viite;
        if (r_.etsi(QStringLiteral("<Ref>"), loppu)) viite = r_.arvo();
        lisaaRivi(viite, summa);
        r_.etsi(QStringLiteral("<Strd>"), pysayttajat({kTapahtumaLoppu, kEntryLoppu}));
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
        kanta_.execute(lisays_, arvot);
    }

    void muistaOhitettu()
    {
        if (ohitetut_++ == 0) ensimmainenOhitettu_ = kirjauspaiva_;
    }

    const Lukutapa& tapa_;
    jet::Database& kanta_;
    Rivit& r_;
    QString lisays_;
    QStringList ilmoitusLoppu_;
    QString iban_, kirjauspaiva_, arvopaiva_, maksaja_;
    bool jatkuuSamaltaRivilta_ = false;
    int ohitetut_ = 0;
    QString ensimmainenOhitettu_;
};

std::shared_ptr<jet::Recordset> lueSaapuneet(const Lukutapa& tapa, const QString& polku)
{
    std::optional<QString> vaihe;
    try {
        jet::Database kanta = uusiKanta(tapa);
        SEPA_ISOsaapuvatRiveiksi(polku);
        Rivit rivit(os::nativePath(gJuurenPolku + kRivitiedosto));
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
        auto rs = kanta.openRecordset(QStringLiteral("Saapuneet"), jet::RecordsetType::Dynaset);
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
    const QByteArray tiedosto = luettu(os::nativePath(polku));
    kirjoitettu(os::nativePath(gJuurenPolku + kValitiedosto), QByteArray(tiedosto).replace("    ", "\r\n"));
    const QString rivit = tiedosto.trimmed().isEmpty() ? QString() : elementitRiveina(tiedosto, polku);
    kirjoitettu(os::nativePath(gJuurenPolku + kRivitiedosto), rivit.toUtf8());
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

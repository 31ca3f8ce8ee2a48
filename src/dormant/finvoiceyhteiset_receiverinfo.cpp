// The receiver-info run that the variants share.
//
// Files are opened, copied and deleted by their real names, but every name the run makes (the
// normalised copy, the part files, the filed copies) is the lower-cased file name, and every path
// it shows is the lower-cased path: the notices' home platform ignores case, and the filing
// folders must not hold two copies of one file that differ only by case. A name the run makes
// never takes the place of a file of the notice folder (an unread notice may stand there, or
// another file of the same name but for case may have made it already), nor of a file this run
// has filed: the next free name is taken instead.
#include "dormant/finvoiceyhteiset_receiverinfo.h"

#include "common/rivinvaihdot.h"
#include "common/tekstit.h"
#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "dormant/finvoiceyhteiset.h"
#include "payments/sepa.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/os/nameform.h"
#include "platform/os/unreadablenames.h"
#include "platform/os/writing.h"
#include "platform/print/printers.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "reports/myyjatilastot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <functional>

namespace dormant {
namespace {

using receiverinfo::Ajo;

const char* const moduuli = "FinvoiceYhteiset";
const QString ilmoituksenLoppu = QStringLiteral("</FinvoiceReceiverInfo>");
const QString otsikkoPaattynyt = QStringLiteral("Vastaanottoilmoitusten (FinvoiceReceiverInfo) käsittely päättynyt");

QString lokinPolku()
{
    return gJuurenPolku + QStringLiteral("~finrepu.tmp");
}

QString viiva()
{
    return QString(69, u'-');
}

QString paivaJaAika()
{
    return vb::Now().toString(QStringLiteral("d.M.yyyy HH:mm:ss"));
}

QByteArray lokinRivit(const QStringList& rivit)
{
    QByteArray tavut;
    for (const QString& rivi : rivit) tavut += os::encode(rivi, os::CodePage::Windows1252) + "\r\n";
    return tavut;
}

void lisaaLokiin(const QString& loki, const QStringList& rivit)
{
    os::appendToFile(loki, lokinRivit(rivit));
}

// The program-wide values the run changes while it looks for a notice's company, put back
// when the run ends in any way, so that what the open company does afterwards (its busy marker,
// time stamps, backup on leaving, error log) acts on the open company.
class OhjelmanTila {
public:
    OhjelmanTila()
        : nimi_(gYrityksenNimi), hakemisto_(gYrityksenHakemisto), otsikko_(QCoreApplication::applicationName())
    {
    }
    ~OhjelmanTila()
    {
        gYrityksenNimi = nimi_;
        gYrityksenHakemisto = hakemisto_;
        QCoreApplication::setApplicationName(otsikko_);
    }
    OhjelmanTila(const OhjelmanTila&) = delete;
    OhjelmanTila& operator=(const OhjelmanTila&) = delete;

private:
    QString nimi_;
    QString hakemisto_;
    QString otsikko_;
};

// A file of the notice folder: its real path and the lower-cased path the run shows.
struct Tiedosto {
    QString polku;
    QString nimi;
};

const QString kasittelematta = QStringLiteral("Jätettiin tiedosto käsittelemättä.");

// Whether the file (a native path) holds the end tag of a notice. The tag holds no line end, so
// a line holds it exactly when the bytes do; the file is read in pieces that overlap by less
// than the tag, as a material file may be large.
bool onIlmoitus(const QString& polku)
{
    return trapped(8340, moduuli, "finv_OnkoVastaanottoilmoitus", false, [&] {
        QFile f;
        os::openRegularFileOrRaise(f, polku);
        const QByteArray tagi = ilmoituksenLoppu.toLatin1();
        QByteArray pala;
        while (!f.atEnd()) {
            pala += f.read(1 << 16);
            if (pala.contains(tagi)) return true;
            pala = pala.right(tagi.size() - 1);
        }
        if (f.error() != QFileDevice::NoError) os::raiseReadError(f.fileName());
        return false;
    });
}

QList<Tiedosto> ilmoitustiedostot(const QString& kansio)
{
    QList<Tiedosto> tiedostot;
    for (const QString& nimi : os::plainFiles(kansio, QStringLiteral("*.*"))) {
        const QString polku = kansio + nimi;
        if (finv_OnkoVastaanottoilmoitus(polku)) tiedostot.append({polku, vb::LCase(polku)});
    }
    return tiedostot;
}

// The notice files whose names hold a "\": joined to the folder as a path text they would name
// another file, so the run cannot take them; as the folder shows them.
QStringList kenoviivalliset(const QString& kansio)
{
    QStringList nimet;
    const QDir hakemisto(os::nativePath(kansio));
    for (const QString& nimi : os::filesNamedWithBackslash(kansio, QStringLiteral("*.*")))
        if (onIlmoitus(hakemisto.filePath(nimi))) nimet << vb::LCase(kansio + nimi);
    return nimet;
}

QString rivitettyNimi(const QString& nimi)
{
    return nimi.contains(u'.') ? rivitetynKopionNimi(nimi) : nimi + QStringLiteral("_rivitetty");
}

QString osanNimi(const QString& nimi, int n)
{
    const qsizetype piste = nimi.indexOf(u'.');
    const QString numero = u'_' + QString::number(n);
    return piste < 0 ? nimi + numero : nimi.left(piste) + numero + nimi.mid(piste);
}

// The name, or when it is taken the first of name_2, name_3, … that is free.
QString vapaaNimi(const QString& nimi, const std::function<bool(const QString&)>& varattu)
{
    if (!varattu(nimi)) return nimi;
    for (int n = 2;; ++n)
        if (const QString ehdokas = osanNimi(nimi, n); !varattu(ehdokas)) return ehdokas;
}

// Whether anything, even a link to nothing, stands under the name in the folder.
bool onKansiossa(const QString& kansio, const QString& nimi)
{
    const QFileInfo tiedosto(os::nativePath(kansio + nimi));
    return tiedosto.exists() || tiedosto.isSymLink();
}

QString ajoleima()
{
    const QDateTime nyt = vb::Now();
    return nyt.toString(QStringLiteral("yyyy-MM-dd_"))
         + fe_KorvaaKaikki(nyt.toString(QStringLiteral("HH:mm:ss")), QStringLiteral(":"), QString());
}

const char* const arkistot[] = {"kokonaiset", "osaset", "väärämuoto", "yhtiöeilöydy"};

// What keeps the run from filing below the notice folder: under each name of a filing folder must
// stand a folder of its own or nothing, never a link to a folder elsewhere nor a file. Empty when
// nothing does.
QString arkistonEste(const QString& kansio, const QString& leima)
{
    const QString luetut = kansio + QStringLiteral("luetut");
    QStringList polut{luetut, luetut + u'\\' + leima};
    for (const char* nimi : arkistot) polut << polut[1] + u'\\' + QString::fromUtf8(nimi);
    for (const QString& polku : polut) {
        const QFileInfo tieto(os::nativePath(polku));
        if (tieto.isSymLink()) return vb::LCase(polku) + QStringLiteral(" on linkki toiseen kansioon");
        if (tieto.exists() && !tieto.isDir()) return vb::LCase(polku) + QStringLiteral(" on tiedosto eikä kansio");
    }
    return {};
}

// The filing folder of the run below the notice folder, created when missing; with its separator.
QString arkisto(const Ajo& ajo, const QString& nimi)
{
    const QString kansio = ajo.kansio() + QStringLiteral("luetut\\") + ajo.leima() + u'\\' + nimi + u'\\';
    se_LuoKokoPolku(kansio);
    return kansio;
}

// Files the run into its filing folders. A file of a name (letter case aside) that the run has
// filed in the folder already gets the next free name, so that neither is lost; one filed there
// by an earlier run of the same stamp is replaced.
class Arkistoija {
public:
    // Copies the file into the folder under its lower-cased name and only then deletes it, so
    // that a failed copy loses nothing. The file is one of the notice folder the user chose.
    void siirra(const QString& polku, const QString& nimi, const QString& kansio)
    {
        const QString kohde =
            kansio + vapaaNimi(fe_PaljasTiedosto(nimi), [&](const QString& ehdokas) { return arkistoidut_.contains(vb::LCase(kansio + ehdokas)); });
        os::copyFile(polku, kohde, true);
        os::removeChosenFile(polku);
        arkistoidut_.insert(vb::LCase(kohde));
    }

private:
    QSet<QString> arkistoidut_;
};

// Cuts the notices of the normalised copy into part files in the notice folder: blank lines
// between notices start none, and a last line that stands alone starts none either. Each part
// file takes the next free number; its name goes into `tehdyt` before it is written.
void jaaOsiin(const QString& kopio, const QString& kansio, const QString& nimi, QStringList& tehdyt)
{
    const QStringList rivit = receiverinfo::tekstinRivit(kopio);
    qsizetype i = 0;
    int numero = 0;
    while (i < rivit.size()) {
        QString rivi = rivit[i++];
        while (vb::Trim(rivi).isEmpty() && i < rivit.size()) rivi = rivit[i++];
        if (i >= rivit.size()) break;
        QByteArray osa = os::encode(rivi, os::CodePage::Windows1252) + "\r\n";
        while (i < rivit.size()) {
            const QString& seuraava = rivit[i++];
            osa += os::encode(seuraava, os::CodePage::Windows1252) + "\r\n";
            if (seuraava.contains(ilmoituksenLoppu)) break;
        }
        do ++numero;
        while (onKansiossa(kansio, osanNimi(nimi, numero)));
        tehdyt << osanNimi(nimi, numero);
        os::writeWholeFile(kansio + tehdyt.last(), osa);
    }
}

// Removes the files the run made under these names. One that cannot go stays in the notice folder:
// the failure that called for the removal is the one to tell.
void poistaTehdyt(const QString& kansio, const QStringList& tehdyt)
{
    for (const QString& tehty : tehdyt) {
        try {
            os::removeOwnFile(kansio, os::NameForm().text(tehty), tehty);
        } catch (const vb::Error&) {
            // Passed over: the next name is still the run's to remove.
        }
    }
}

// The normalised copy and the part files of a material file, under free names; their names.
// On a failure those already made are removed and the failure raised again.
QStringList jaaAineisto(const QString& kansio, const Tiedosto& aineisto)
{
    const QString nimi = fe_PaljasTiedosto(aineisto.nimi);
    QStringList tehdyt{vapaaNimi(rivitettyNimi(nimi), [&](const QString& ehdokas) { return onKansiossa(kansio, ehdokas); })};
    try {
        if (!finv_RivinvaihdotKuntoon(aineisto.polku, kansio + tehdyt.first())) vb::raise(75);
        jaaOsiin(kansio + tehdyt.first(), kansio, nimi, tehdyt);
    } catch (const vb::Error&) {
        poistaTehdyt(kansio, tehdyt);
        throw;
    }
    return tehdyt;
}

// Splits the material files and files them. A file that cannot be split (its copy's name too
// long for the file system, say) is a problem of that file: logged by name and left in the
// folder, and the others go on. Gives the files left.
QSet<QString> jaaAineistot(Ajo& ajo, Arkistoija& arkistoija, const QList<Tiedosto>& aineistot)
{
    const QString kokonaiset = arkisto(ajo, QStringLiteral("kokonaiset"));
    QSet<QString> jatetyt;
    for (const Tiedosto& aineisto : aineistot) {
        QStringList tehdyt;
        try {
            tehdyt = jaaAineisto(ajo.kansio(), aineisto);
        } catch (const vb::Error& virhe) {
            ajo.pulma(aineisto.nimi,
                      QStringLiteral("Tiedostoa ") + aineisto.nimi + QStringLiteral(" ei voitu jakaa ilmoituksiksi: ")
                          + virhe.description() + QStringLiteral(" (virhe %1).").arg(virhe.number()),
                      kasittelematta);
            jatetyt.insert(aineisto.polku);
            continue;
        }
        try {
            arkistoija.siirra(aineisto.polku, aineisto.nimi, kokonaiset);
        } catch (...) {
            // The material stays to be split again by the next run: its parts go, so that no
            // notice of it is handled twice.
            poistaTehdyt(ajo.kansio(), tehdyt);
            throw;
        }
        const QString kopio = ajo.kansio() + tehdyt.first();
        arkistoija.siirra(kopio, vb::LCase(kopio), kokonaiset);
    }
    return jatetyt;
}

bool onVastaanottoilmoitus(QStringList rivit)
{
    for (QString& rivi : rivit)
        if (rivi.contains(QStringLiteral("<MessageTypeCode>"), Qt::CaseInsensitive)
            && finv_TiedonArvo(rivi) == QStringLiteral("RECEIVERINFO"))
            return true;
    return false;
}

void tulostaErotin()
{
    print::Printer& p = print::current();
    receiverinfo::seuraavaRivi();
    p.line(1, p.currentY(), p.scaleWidth() - 1, p.currentY());
    receiverinfo::seuraavaRivi();
}

// The part files one by one; false when the variant interrupted the run.
bool kasitteleOsat(receiverinfo::Ajo& ajo, receiverinfo::Muunnelma& muunnelma, Arkistoija& arkistoija,
                   const QList<Tiedosto>& osat)
{
    using receiverinfo::Kasittely;
    const QString osaset = arkisto(ajo, QStringLiteral("osaset"));
    for (const Tiedosto& osa : osat) {
        ajo.aloitaOsa(osa.polku, osa.nimi);
        const QStringList& rivit = ajo.osanRivit();
        if (!onVastaanottoilmoitus(rivit)) {
            ajo.pulma(QStringLiteral("Tiedosto ") + osa.nimi
                          + QStringLiteral(" ei ole muodoltaan vastaanottoilmoitustiedosto (FinvoiceReceiverInfo)."),
                      kasittelematta);
            arkistoija.siirra(osa.polku, osa.nimi, arkisto(ajo, QStringLiteral("väärämuoto")));
            continue;
        }
        const QString laskuttaja = fe_IlmanValilyonteja(receiverinfo::ensimmainenArvo(rivit, QStringLiteral("<InvoiceSenderAddress>")));
        if (const std::optional<QString> puuttuu = muunnelma.etsiYhtio(ajo, laskuttaja)) {
            const QString kohde = QStringLiteral("luetut\\") + ajo.leima() + QStringLiteral("\\yhtiöeilöydy\\");
            ajo.pulma(*puuttuu, QStringLiteral("Siirrettiin vastaanottoilmoitustiedosto ") + osa.nimi
                                    + QStringLiteral(" kansioon ") + vb::LCase(ajo.kansio()) + kohde);
            arkistoija.siirra(osa.polku, osa.nimi, arkisto(ajo, QStringLiteral("yhtiöeilöydy")));
            continue;
        }
        const Kasittely tulos = muunnelma.kasittele(ajo);
        if (tulos == Kasittely::Keskeytetty) return false;
        if (tulos == Kasittely::Ohitettu) continue;
        arkistoija.siirra(osa.polku, osa.nimi, osaset);
        tulostaErotin();
    }
    return true;
}

void ajaRun(receiverinfo::Muunnelma& muunnelma)
{
    QString kansio = receiverinfo::kysyIlmoituskansio();
    if (gPeruttu) return;
    if (!kansio.endsWith(u'\\') && !kansio.endsWith(u'/')) kansio += u'\\';
    const QString leima = ajoleima();
    if (const QString este = arkistonEste(kansio, leima); !este.isEmpty()) {
        ui::MsgBox(QStringLiteral("Vastaanottoilmoituksia ei käsitelty, koska käsiteltyjen ilmoitusten kansio ") + este
                       + QStringLiteral("."),
                   ui::vbExclamation, QCoreApplication::applicationName());
        return;
    }
    const QList<Tiedosto> aineistot = ilmoitustiedostot(kansio);
    const QStringList nimettomat = kenoviivalliset(kansio);
    kirjoitaKokonaan(lokinPolku(),
                     lokinRivit({QStringLiteral("Vastaanottoilmoitusten (FinvoiceReceiverInfo) käsittelyn pulmat"),
                                 QStringLiteral("Käsittely aloitettu ") + paivaJaAika(), viiva()}));
    receiverinfo::Ajo ajo(kansio, leima);
    for (const QString& nimi : nimettomat)
        ajo.pulma(nimi, QStringLiteral("Tiedoston ") + nimi + QStringLiteral(" nimessä on kenoviiva (\\), eikä sitä siksi voi lukea."),
                  kasittelematta);
    for (const QString& nimi : os::filesWithUndecodableNames(kansio)) {
        const QString polku = vb::LCase(kansio + nimi);
        ajo.pulma(polku,
                  QStringLiteral("Tiedoston ") + polku
                      + QStringLiteral(" nimi ei ole kelvollista tekstiä, eikä sitä siksi voi lukea."),
                  kasittelematta);
    }
    Arkistoija arkistoija;
    const QSet<QString> jatetyt = aineistot.isEmpty() ? QSet<QString>() : jaaAineistot(ajo, arkistoija, aineistot);
    QList<Tiedosto> osat = ilmoitustiedostot(kansio);
    osat.removeIf([&](const Tiedosto& osa) { return jatetyt.contains(osa.polku); });
    if (!osat.isEmpty()) {
        if (!fe_AloitaTulostus()) return;
        bool loppuun = false;
        try {
            loppuun = kasitteleOsat(ajo, muunnelma, arkistoija, osat);
        } catch (...) {
            print::current().endDoc();
            throw;
        }
        print::current().endDoc();
        if (!loppuun) {
            muunnelma.keskeytetty(ajo);
            return;
        }
    }
    ajo.lopeta(muunnelma.loppurivi());
}

}  // namespace

bool finv_OnkoVastaanottoilmoitus(const QString& tiedosto)
{
    return onIlmoitus(os::nativePath(tiedosto));
}

void finv_PulmaReceiverInfo(const QString& ilmoitus, const QString& loki, const QString& pulma, const QString& tilanne)
{
    trapped(8337, moduuli, "finv_PulmaReceiverInfo", [&] {
        const QString yritys = gQYProjekti == QStringLiteral("QE") ? QStringLiteral("Taloyhtiö: ") : QStringLiteral("Yritys: ");
        lisaaLokiin(loki, {QStringLiteral("ReceiverInfo-tiedosto: ") + ilmoitus, yritys + gYrityksenNimi,
                           QStringLiteral("Työhakemisto: ") + gYrityksenHakemisto, QStringLiteral("Pulma: ") + pulma,
                           QStringLiteral("Tilanne: ") + tilanne, viiva()});
    });
}

namespace receiverinfo {

Ajo::Ajo(QString kansio, QString leima) : kansio_(std::move(kansio)), leima_(std::move(leima)) {}

void Ajo::aloitaOsa(const QString& osa, const QString& osanNimi)
{
    osanNimi_ = osanNimi;
    rivit_ = tekstinRivit(osa);
}

void Ajo::pulma(const QString& ongelma, const QString& tilanne)
{
    pulma(osanNimi_, ongelma, tilanne);
}

void Ajo::pulma(const QString& tiedosto, const QString& ongelma, const QString& tilanne)
{
    finv_PulmaReceiverInfo(tiedosto, lokinPolku(), ongelma, tilanne);
    ++pulmat_;
}

void Ajo::tulostaOtsikko(const QString& rivi1, const QString& rivi2) const
{
    print::Printer& p = print::current();
    seuraavaRivi();
    seuraavaRivi();
    for (const QString& rivi : {QStringLiteral("Vastaanottoilmoitustiedosto (FinvoiceReceiverInfo) ") + osanNimi_, rivi1, rivi2}) {
        p.setCurrentX(1);
        p.printText(rivi);
        seuraavaRivi();
    }
    seuraavaRivi();
}

void Ajo::lopeta(const QString& loppurivi) const
{
    kirjoitaLoppurivit(otsikkoPaattynyt);
    naytaLoppuviesti(QStringLiteral("Vastaanottoilmoitusten (FinvoiceReceiverInfo) käsittely on päättynyt."), loppurivi);
}

void Ajo::kirjoitaLoppurivit(const QString& otsikko) const
{
    lisaaLokiin(lokinPolku(), {otsikko, QStringLiteral("Käsittely päättynyt ") + paivaJaAika(),
                               QStringLiteral("Onnistuneesti käsiteltyjä %1 kpl").arg(onnistuneet_),
                               QStringLiteral("Virheitä %1 kpl").arg(pulmat_), viiva()});
}

void Ajo::naytaLoppuviesti(const QString& otsikko, const QString& loppurivi) const
{
    QStringList rivit{otsikko, QStringLiteral("Onnistuneesti käsiteltyjä %1 kpl.").arg(onnistuneet_)};
    if (pulmat_ > 0)
        rivit << QStringLiteral("Pulmia %1 kpl.").arg(pulmat_)
              << QStringLiteral("Pulmat on selostettu tiedostossa ") + lokinPolku()
              << QStringLiteral("Käsitellyt ReceiverInfo-tiedostot siirretty luetut-kansioon.");
    else
        rivit << QStringLiteral("Ei pulmia. ") << loppurivi;
    ui::MsgBox(rivit.join(u'\n'), ui::vbOKOnly, QCoreApplication::applicationName());
    if (pulmat_ > 0) se_NaytaTiedosto(lokinPolku());
}

void Muunnelma::keskeytetty(const Ajo& ajo)
{
    ajo.lopeta(loppurivi());
}

void aja(Muunnelma& muunnelma)
{
    const OhjelmanTila tila;
    trapped(muunnelma.virhepaikka(), moduuli, muunnelma.rutiini(), [&] { ajaRun(muunnelma); });
}

QStringList tekstinRivit(const QString& tiedosto)
{
    QFile f;
    os::openRegularFileOrRaise(f, os::nativePath(tiedosto));
    // The code page whose reading of UTF-8 the value repair (finv_TiedonArvo) undoes; every byte
    // comes back as it was when the lines are written with it again.
    const QString teksti = os::decode(f.readAll(), os::CodePage::Windows1252);
    QStringList rivit;
    qsizetype alku = 0;
    for (qsizetype i = 0; i < teksti.size(); ++i) {
        const QChar merkki = teksti[i];
        if (merkki != u'\r' && merkki != u'\n') continue;
        rivit << teksti.mid(alku, i - alku);
        if (merkki == u'\r' && i + 1 < teksti.size() && teksti[i + 1] == u'\n') ++i;
        alku = i + 1;
    }
    if (alku < teksti.size()) rivit << teksti.mid(alku);
    return rivit;
}

QString ensimmainenArvo(const QStringList& rivit, const QString& tagi)
{
    for (QString rivi : rivit)
        if (rivi.contains(tagi, Qt::CaseInsensitive)) return finv_TiedonArvo(rivi);
    return {};
}

QStringList yhtioHakemistot()
{
    QStringList hakemistot;
    for (const QString& kansio : QDir(os::nativePath(gJuurenPolku))
                                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        hakemistot << gJuurenPolku + kansio + u'\\';
    return hakemistot;
}

QString omaOsoite(const QString& hakemisto)
{
    return fe_LueAsetus(hakemisto + QStringLiteral("finvlask.oma"), QString(), QStringLiteral("txtInvoiceSenderAddress"));
}

QString Valtuutus::tietue() const
{
    return tietueenAlku() + QStringLiteral("++");
}

QString Valtuutus::tietueenAlku() const
{
    return vastaanottaja + u'+' + valittaja;
}

QString Valtuutus::maksutapa() const
{
    if (palvelukoodi == u"00") return QStringLiteral("e-lasku");
    if (palvelukoodi == u"01") return QStringLiteral("suoramaksu");
    return {};
}

QString Valtuutus::toimintoteksti() const
{
    QString alku;
    if (toiminto == u"ADD")
        alku = QStringLiteral("Uusi valtuutus. IBAN ");
    else if (toiminto == u"CHANGE")
        alku = QStringLiteral("Valtuutuksen muutos. IBAN ");
    else if (toiminto == u"DELETE")
        alku = QStringLiteral("Valtuutus irtisanottu. IBAN ");
    else
        return {};
    return alku + vastaanottaja + QStringLiteral(", BIC ") + valittaja;
}

void sovella(Ajo& ajo, jet::Recordset& rivi, const Valtuutus& valtuutus, const Rekisteri& rekisteri)
{
    const bool lisays = valtuutus.toiminto == u"ADD";
    const QString nimi = rivi.value(QStringLiteral("nimi")).toString();
    if (lisays || valtuutus.toiminto == u"CHANGE") {
        rivi.edit();
        rivi.setValue(rekisteri.tietuekentta, valtuutus.tietue());
        rivi.setValue(QStringLiteral("eLaskuVaiSuoramaksu"), valtuutus.maksutapa());
        for (const QString& kentta : rekisteri.tyhjennettavat) rivi.setValue(kentta, QStringLiteral(""));
        rivi.update();
        tulostaKohtaan(1.5, lisays ? QStringLiteral("Uusi valtuutus:") : QStringLiteral("Valtuutuksen muutos:"));
        print::current().setCurrentX(4.5);
        TulostaSaraanMahtuen(nimi, 3.5);
        tulostaKohtaan(8.5, valtuutus.tietue() + QStringLiteral("      ") + valtuutus.maksutapa());
    } else if (valtuutus.toiminto == u"DELETE") {
        if (!samaOsoite(rivi, valtuutus, rekisteri)) return eriOsoite(ajo, rivi, valtuutus, rekisteri);
        tulostaKohtaan(1.5, QStringLiteral("Valtuutuksen irtisanominen:"));
        tulostaKohtaan(6.5, nimi + QStringLiteral("    ") + rivi.value(rekisteri.tietuekentta).toString());
        rivi.edit();
        rivi.setValue(rekisteri.tietuekentta, QStringLiteral(""));
        rivi.setValue(QStringLiteral("eLaskuVaiSuoramaksu"), QStringLiteral(""));
        rivi.update();
    } else {
        return tuntematonToiminto(ajo, valtuutus);
    }
    seuraavaRivi();
    ajo.onnistui();
}

bool samaOsoite(const jet::Recordset& rivi, const Valtuutus& valtuutus, const Rekisteri& rekisteri)
{
    return vb::Trim(rivi.value(rekisteri.tietuekentta).toString()).startsWith(valtuutus.tietueenAlku());
}

void eriOsoite(Ajo& ajo, const jet::Recordset& rivi, const Valtuutus& valtuutus, const Rekisteri& rekisteri)
{
    ajo.pulma(QStringLiteral("Tiedostossa on ") + rekisteri.kenella + u' ' + rivi.value(QStringLiteral("nimi")).toString()
                  + QStringLiteral(" irtisanominen verkkolaskusoitteesta ") + valtuutus.tietue()
                  + QStringLiteral(", mutta Kelviossa verkkolaskuosoitteena on ")
                  + rivi.value(rekisteri.tietuekentta).toString(),
              QStringLiteral("Ei merkitty irtisanomista"));
}

void tuntematonToiminto(Ajo& ajo, const Valtuutus& valtuutus)
{
    ajo.pulma(QStringLiteral("Tuntematon MessageActionCode '") + valtuutus.toiminto + u'\'',
              QStringLiteral("Ilmoitus jätettiin huomiotta"));
}

void tulostaKohtaan(double x, const QString& teksti)
{
    print::Printer& p = print::current();
    p.setCurrentX(x);
    p.printText(teksti);
}

void seuraavaRivi()
{
    print::Printer& p = print::current();
    p.printLine();
    if (p.currentY() + p.textHeight() > p.scaleHeight()) p.newPage();
}

}  // namespace receiverinfo
}  // namespace dormant

/*
 * Works out where the multi-bank program and its exchange files are, which bank an account or
 * payment file belongs to, and whether a result file has appeared in time. The paths come from one
 * setting: sijainti() reads the program's location, and vaihtokansio(), asiakastiedot() and
 * noutotiedosto() derive theirs from it, so a new location can move them all. Banks are told by
 * the leading digits of the account's bank code in koodinPankki(), which hands codes beginning
 * with 3 and 4 to helpers of their own.
 */
#include "payments/monipankkiyhteys.h"

#include "common/paivamaarat.h"
#include "common/tekstit.h"
#include "common/tulosteapu.h"
#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/numbers.h"

#include <QDir>

#include <algorithm>

namespace {

constexpr const char* moduuli = "monipankkiyhteys";
constexpr int ensimmainenOdotus = 5;

bool alkaa(const QString& koodi, std::initializer_list<const char*> alut)
{
    return std::any_of(alut.begin(), alut.end(),
                       [&](const char* alku) { return koodi.startsWith(QLatin1String(alku)); });
}

QString kolmosrivinPankki(const QString& koodi)
{
    if (alkaa(koodi, {"31"})) return QStringLiteral("Handelsbanken");
    if (alkaa(koodi, {"33"})) return QStringLiteral("Skandinaviska Enskilda Banken");
    if (alkaa(koodi, {"34"})) return QStringLiteral("DanskeBank");
    if (alkaa(koodi, {"36", "39"})) return QStringLiteral("S-Pankki");
    if (alkaa(koodi, {"37"})) return QStringLiteral("DnB NOR Bank ");
    if (alkaa(koodi, {"38"})) return QStringLiteral("Swedbank");
    // An unlisted code such as "30" gives an empty name; koodinPankki passes that on and does not
    // fall back to the earlier bank.
    return {};
}

// The savings banks and the cooperative banks shared the codes beginning with "4" differently
// before and after their reorganisations of November 2014 and February 2015.
QString nelosrivinPankki(const QString& koodi, const QDate& paiva)
{
    const QString aktia = QStringLiteral("Aktia");
    const QString saastopankki = QStringLiteral("Sp");
    // The limits are the first days of the new division. Code "478" is Aktia up to 6 February 2015
    // and POP from 7 February, while "405" is Aktia throughout and "410" goes from Aktia to Sp on
    // 2 November 2014.
    if (paiva < QDate(2014, 11, 2)) return aktia;
    if (paiva < QDate(2015, 2, 7)) return alkaa(koodi, {"47", "405", "497"}) ? aktia : saastopankki;
    if (alkaa(koodi, {"405", "497"})) return aktia;
    return alkaa(koodi, {"47"}) ? QStringLiteral("POP") : saastopankki;
}

QString ohjelmanPaikka()
{
    return QDir::toNativeSeparators(os::programFolder()) + u' ' + os::programName();
}

}  // namespace

QString fe_AsiakastiedotArvo(const QString& tiedosto, const QString& tagi)
{
    return trapped(0, moduuli, "fe_AsiakastiedotArvo", QString(), [&] {
        if (!fe_OnkoTiedosto(tiedosto)) return QString();
        const QString haettava = u'<' + tagi.toLower() + u'>';
        for (const QString& rivi : tulosteapu::lueAnsiRivit(tiedosto)) {
            // The tag is matched without regard to case, but the value is cut from the original
            // line, from its first ">" to the next "<". The tag therefore has to be the first on
            // its line, with its end tag on the same line; without a "<" after the value the
            // result is empty.
            if (!rivi.toLower().contains(haettava)) continue;
            const qsizetype alku = rivi.indexOf(u'>') + 1;
            const qsizetype loppu = rivi.indexOf(u'<', alku);
            return loppu < 0 ? QString() : fe_KorjaaUTF8(rivi.mid(alku, loppu - alku));
        }
        return QString();
    });
}

namespace monipankki {

const QStringList& pankit()
{
    static const QStringList nimet{
        QStringLiteral("Aktia"),  QStringLiteral("DanskeBank"),  QStringLiteral("Handelsbanken"),
        QStringLiteral("Nordea"), QStringLiteral("OP"),          QStringLiteral("POP"),
        QStringLiteral("Sp"),     QStringLiteral("Ålandsbanken")};
    return nimet;
}

const QStringList& tilat()
{
    static const QStringList nimet{QStringLiteral("uudet"), QStringLiteral("jo aiemmin haetut"),
                                   QStringLiteral("kaikki")};
    return nimet;
}

QString kayttajanTiedosto(const QString& nimi)
{
    return fe_AikaleimaTyontekijakansio() + nimi;
}

QString sijainti()
{
    return fe_LueAsetus(kayttajanTiedosto(sijaintitiedosto), {}, QStringLiteral("txtPolkuNimi"));
}

bool onOlemassa()
{
    const QString paikka = sijainti();
    return !paikka.isEmpty() && fe_OnkoTiedosto(paikka);
}

QString vaihtokansio()
{
    const QString paikka = sijainti().trimmed();
    // A location of "D:\mp\mp.exe" gives the folder kelviomp on D:. A location without a drive, or
    // none at all, gives it on c:.
    const QString asema = os::startsWithDrive(paikka) ? paikka.left(2) : QStringLiteral("c:");
    return os::nativePath(asema + QStringLiteral("\\kelviomp\\"));
}

QString asiakastiedot()
{
    const QString paikka = sijainti().trimmed();
    // Only a location that begins with a drive or "/" has a folder of its own to look in; a bare
    // program name falls back to the exchange folder.
    const bool taysiPolku = os::startsWithDrive(paikka) || paikka.startsWith(u'/');
    return (taysiPolku ? os::nativePath(fe_HakemistoOsa(paikka)) : vaihtokansio())
        + QStringLiteral("asiakastiedot.xml");
}

QString aikaleima(const QDateTime& hetki)
{
    // Without an AM/PM mark Qt's hh is the 24-hour clock, so 5 March 2024 at 14:07:09 gives
    // "20240305140709" and the stamps sort by time as text.
    return hetki.toString(QStringLiteral("yyyyMMddhhmmss"));
}

QString kansionYtunnus(const QString& kansio)
{
    const QString tunnus = fe_LueAsetus(kansio + QStringLiteral("perus.oma"), {}, QStringLiteral("txtLYtunnus"));
    // Drops what stands before the first digit: "FI1234567-8" gives "1234567-8". With no digit the
    // iterator is at the end and the result is empty. The folder must end in a separator, as the
    // file name is added straight to it.
    const auto numero = std::find_if(tunnus.begin(), tunnus.end(), [](QChar c) { return c.isDigit(); });
    return tunnus.mid(numero - tunnus.begin());
}

QString yrityksenYtunnus()
{
    return kansionYtunnus(gYrityksenHakemisto);
}

bool onYtunnus(const QString& teksti)
{
    const auto kelpaa = [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'-'; };
    // all_of is true for an empty text, so any_of is what refuses it, along with a text of hyphens
    // only.
    return std::all_of(teksti.begin(), teksti.end(), kelpaa)
        && std::any_of(teksti.begin(), teksti.end(), [](QChar c) { return c != u'-'; });
}

bool kelpaaPoluksi(const QString& polku)
{
    return !polku.contains(u';');
}

QString koodinPankki(const QString& koodi, const QDate& paiva, const QString& aiempi)
{
    if (alkaa(koodi, {"1", "2"})) return QStringLiteral("Nordea");
    if (alkaa(koodi, {"3"})) return kolmosrivinPankki(koodi);
    if (alkaa(koodi, {"4"})) return nelosrivinPankki(koodi, paiva);
    if (alkaa(koodi, {"5"})) return QStringLiteral("OP");
    if (alkaa(koodi, {"6"})) return QStringLiteral("Ålandsbanken");
    if (alkaa(koodi, {"8"})) return QStringLiteral("DanskeBank");
    // Codes beginning with 0, 7 or 9, and an empty code, keep the bank the caller already had.
    return aiempi;
}

QString painTiedostonPankki(const QString& tiedosto, const QString& aiempi)
{
    const QStringList rivit = tulosteapu::lueAnsiRivit(tiedosto);
    const auto tili = std::find_if(rivit.begin(), rivit.end(),
                                   [](const QString& rivi) { return rivi.contains(QLatin1String("<DbtrAcct>")); });
    // The search begins on the line after the opening tag. Without that tag it must start at the
    // end, since std::next may not step past it.
    for (auto rivi = tili == rivit.end() ? tili : std::next(tili); rivi != rivit.end(); ++rivi) {
        // Only the payer's own account block counts; a payee's IBAN further on names another bank.
        if (rivi->contains(QLatin1String("</DbtrAcct>"))) break;
        // Ten characters come before the bank code: the six of "<IBAN>", the country code and two
        // check digits. "<IBAN>FI2112345600000785" gives "123", which is Nordea.
        if (rivi->contains(QLatin1String("<IBAN>"))) return koodinPankki(rivi->mid(10, 3), vb::Date(), aiempi);
    }
    return aiempi;
}

QString lahetettavaAineisto(const QString& laji)
{
    // Keeps what comes before the first "*", so "pain*.xml" counts as "pain".
    const QString perus = laji.section(u'*', 0, 0);
    if (perus == u"pain") return QStringLiteral("SEPA_xml_maksu");
    if (perus == u"si") return QStringLiteral("SI");
    if (perus == u"finv") return QStringLiteral("finvoice");
    return {};
}

Noutolaji noutolaji(const QString& laji)
{
    static const QList<QPair<QString, Noutolaji>> lajit{
        {QStringLiteral("TITO"),
         {QStringLiteral("tito"), QStringLiteral("konekielinen_tiliote_TITO"),
          QStringLiteral("TITO-aineiston nouto Kelvio Monipankilla")}},
        {QStringLiteral("KTL"),
         {QStringLiteral("ktl"), QStringLiteral("saapuneet_viitemaksut_KTL"),
          QStringLiteral("KTL-aineiston nouto Kelvio Monipankilla")}},
        {QStringLiteral("camt.054"),
         {QStringLiteral("camt054"), QStringLiteral("saapuneet_viitemaksut_camt.054"),
          QStringLiteral("camt.054-aineiston nouto Kelvio Monipankilla")}},
        {QStringLiteral("Finvoice"),
         {QStringLiteral("finv"), QStringLiteral("saapuneet_verkkolaskut_Finvoice"),
          QStringLiteral("Finvoice-aineiston nouto Kelvio Monipankilla")}},
        {QStringLiteral("HYLLASKUT"),
         {QStringLiteral("hyl"), QStringLiteral("Finvoicen_virhepalaute"),
          QStringLiteral("Finvoicen virhepalautteiden nouto Kelvio Monipankilla")}},
        {QStringLiteral("RI"),
         {QStringLiteral("ri"), QStringLiteral("e-laskun_vastaanottoilmoitukset"),
          QStringLiteral("e-laskun vastaanottoilmoitusten nouto Kelvio Monipankilla")}},
    };
    for (const auto& [nimi, tiedot] : lajit)
        if (nimi == laji) return tiedot;
    return {};
}

int pisinOdotus()
{
    const double arvo = vb::Val(fe_LueEnsimmainenRivi(kayttajanTiedosto(odotustiedosto)));
    // The limits keep the cast within int, whatever number the file holds.
    return static_cast<int>(std::clamp(vb::Round(arvo), -1.0, 1.0e9));
}

bool odotaTiedostoa(const QString& tiedosto)
{
    se_OdotaSekuntia(ensimmainenOdotus);
    const int pisin = pisinOdotus();
    // The count goes on from the first wait. With a limit of 120 the file is looked for once a
    // second from second 5 to second 120; a limit of 5 or less, zero and negative ones included,
    // still gives one look.
    for (int sekunnit = ensimmainenOdotus;;) {
        if (os::isPlainFile(tiedosto)) return true;
        se_OdotaSekuntia(1);
        if (++sekunnit > pisin) return false;
    }
}

QString noutotiedosto(const QStringList& osat)
{
    return vaihtokansio() + QStringLiteral("noudetut/~") + osat.join(u'_') + QStringLiteral(".txt");
}

void eiLoydyViesti()
{
    ui::MsgBox(QStringLiteral(
        "Pulma:\nKelvio Monipankkia ei löydy.\nTarkista Yritysluettelo-ikkunan Määritä|Kelvio Monipankin "
        "sijainti."));
}

void aikakatkaisuViesti()
{
    const QString crLf = QStringLiteral("\r\n");
    ui::MsgBox(QStringLiteral("Pulma:\nKelvio Monipankin taustakäynnistys ei onnistu.") + crLf
               + QStringLiteral("Kutsuja: ") + ohjelmanPaikka() + crLf + QStringLiteral("Versio: ") + gVersio + u' '
               + crLf + QStringLiteral("Mp sijainti :") + sijainti());
}

}  // namespace monipankki

#include "backup/euromuunnos.h"

#include "backup/euroyht2.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "core/vaihto.h"
#include "platform/jet/database.h"
#include "platform/jet/maintenance.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/os/runlock.h"
#include "platform/resettable.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <span>
#include <vector>

namespace {

const char* const moduuli = "euro";
const QString euroRivi = QStringLiteral("lstRahayksikko = EURO");
const QString merkinta = QStringLiteral("muunnett.oma");

struct Summakentta {
    const char* taulu;
    const char* kentta;
};

// The stored amounts in markka, in the order they are converted; the amounts in a foreign
// currency stay.
constexpr Summakentta kirjanpidonSummat[] = {
    {"Ostolaskut", "Summa"},         {"Ostolaskut", "Kassasumma"}, {"Ostolaskut", "Alennus"},
    {"Ostolaskut", "Ylikorko"},      {"Ostolaskut", "Suoritus"},   {"Ostolaskut", "Avoinna"},
    {"Maksuerät", "Laskujen summa"}, {"Tiliöintirivit", "Summa"},  {"Tiliöintipohjat", "Summa"},
};
constexpr Summakentta asiakkaidenSummat[] = {{"Asiakkaat", "Ostanut mk"}};
constexpr Summakentta tuotteidenSummat[] = {
    {"Tuotteet", "Ostohinta"},    {"Tuotteet", "Myyntihinta"}, {"Tuotteet", "Myyntihinta2"},
    {"Tuotteet", "Myyntihinta3"}, {"Tuotteet", "Myyty mk"},    {"Tuotteet", "Ostettu mk"},
};

// To whole cents, halves upwards; Int is the floor, so -100.00 gives -16.82.
QString muunnoslause(const Summakentta& summa)
{
    const QString taulu = QString::fromUtf8(summa.taulu);
    const QString kentta = QString::fromUtf8(summa.kentta);
    return QStringLiteral("UPDATE [%1] SET [%2] = int(([%2] / 5.94573)*100+0.5)/100").arg(taulu, kentta);
}

QString polku(const QString& kansio, const QString& nimi)
{
    return QDir(kansio).filePath(nimi);
}

const QString keskenPaate = QStringLiteral(".kesken");

const os::NameForm& keskenMuoto()
{
    static const os::NameForm muoto = os::NameForm().text(QStringLiteral(".")).given().text(keskenPaate);
    return muoto;
}

QString keskenNimi(const QString& nimi)
{
    return keskenMuoto().make(nimi);
}

// The company folder reserved for the new company, empty until the company takes its place: only
// an empty folder of exactly the reserved name goes.
void poistaVarattuKansio(const QString& uusi)
{
    const QFileInfo kansio(os::nativePath(ilmanLoppuerottimia(uusi)));
    os::removeOwnEmptyFolder(kansio.absolutePath(), os::NameForm().text(kansio.fileName()), kansio.fileName());
}

// The hidden folder of the conversion under way, made with the reservation of its new folder and
// held by this program until the conversion ends; the new company is put together inside it.
std::shared_ptr<os::WorkFolder>& tyokansio()
{
    static platform::Resettable<std::shared_ptr<os::WorkFolder>> kansio;
    return *kansio;
}

// Every database of the folder that the mask matches, each in one transaction; false after a
// failure, reported with the statement that was run last.
bool muunnaTietokannat(LaterReport& ilmoitus, int paikka, const char* rutiini, const QString& kansio,
                       const QString& peite, std::span<const Summakentta> summat)
{
    QString viimeisin;
    return ilmoitus.trapped(
        paikka, moduuli, rutiini, false,
        [&] {
            for (const QString& nimi : os::plainFiles(kansio, peite)) {
                jet::Database kanta = jet::Database::open(polku(kansio, nimi));
                jet::Transaction kaikkiTaiEiMitaan(kanta, jet::Transaction::Mode::Immediate);
                for (const Summakentta& summa : summat) {
                    viimeisin = muunnoslause(summa);
                    kanta.execute(viimeisin);
                }
                kaikkiTaiEiMitaan.commit();
            }
            return true;
        },
        &viimeisin);
}

// The old folder's text is matched as written: paths here tell letter case apart. Only the
// file that owns the currency setting gets it when it has none.
void kirjoitaAsetukset(const QString& lahde, const QString& kohde, const QString& vanha, const QString& uusi,
                       bool rahayksikonTiedosto, QString& vaihe)
{
    QStringList kirjoitettavat;
    bool rahayksikko = false;
    for (QString rivi : settingsLines(lahde)) {
        vaihe = lahde + QStringLiteral("->") + kohde + u':' + rivi;
        if (const qsizetype kohta = rivi.indexOf(vanha); kohta >= 0) rivi.replace(kohta, vanha.size(), uusi);
        if (rivi.startsWith(QLatin1String("lstRahayksikko = "))) {
            rivi = euroRivi;
            rahayksikko = true;
        }
        kirjoitettavat << rivi;
    }
    if (rahayksikonTiedosto && !rahayksikko) kirjoitettavat << euroRivi;
    writeSettingsLines(kohde, kirjoitettavat);
}

// The settings files of `kansio` written from those of the old folder; a database with the
// settings ending (the time stamps) stays the copy it is.
bool vaihdaPolut(LaterReport& ilmoitus, const QString& vanha, const QString& uusi, const QString& kansio)
{
    QString vaihe;
    return ilmoitus.trapped(
        4005, moduuli, "VaihdaPerustietojenHakemistopolku", false,
        [&] {
            for (const QString& nimi : os::plainFiles(kansio, QStringLiteral("*.oma"))) {
                if (jet::isDatabaseFile(polku(kansio, nimi))) continue;
                kirjoitaAsetukset(polku(vanha, nimi), polku(kansio, nimi), ilmanLoppuerottimia(vanha),
                                  ilmanLoppuerottimia(uusi), nimi == QLatin1String("perus.oma"), vaihe);
            }
            return true;
        },
        &vaihe);
}

// A mark of an earlier conversion stays behind, as the euro company is none converted; so do what
// a program inside the markka company keeps there while it works: its busy marker, and a database's
// journal, which belongs to that database under its old name only.
bool kuuluuKopioon(const QString& vanha, const QString& nimi)
{
    return nimi != merkinta && nimi != gVarattuTiedosto && !jet::isCompanionFile(polku(vanha, nimi));
}

// The old company's files into the folder being put together, its ledger under the new name. Each
// database is copied as one committed state of it, whatever another workstation writes meanwhile;
// one that a writer keeps locked past the wait stops the conversion.
bool kopioiYritys(LaterReport& ilmoitus, const QString& vanha, const QString& uusi, const QString& kansio)
{
    return ilmoitus.trapped(4006, moduuli, "KopioiEuroiksi", false, [&] {
        os::createFolder(kansio);
        for (const QString& nimi : os::plainFiles(vanha))
            if (kuuluuKopioon(vanha, nimi)) jet::backupFile(polku(vanha, nimi), polku(kansio, nimi), lukonOdotus());
        const QString kirjanpito = fe_PaljasTiedosto(ilmanLoppuerottimia(vanha)) + QStringLiteral(".kvo");
        os::replaceFile(polku(kansio, kirjanpito), polku(kansio, fe_PaljasTiedosto(uusi) + QStringLiteral(".kvo")));
        return true;
    });
}

void kirjoitaMerkinta(const QString& tiedosto, const QString& vanha, const QString& uusi)
{
    const QDateTime nyt = vb::Now();
    se_IniKirjoita(tiedosto, {}, QStringLiteral("TÄMÄON"), QStringLiteral("EUROMUUNNOSLOKI"));
    se_IniKirjoita(tiedosto, {}, QStringLiteral("LÄHDEHAKEMISTO"), ilmanLoppuerottimia(vanha) + QDir::separator());
    se_IniKirjoita(tiedosto, {}, QStringLiteral("KOHDEHAKEMISTO"), uusi);
    se_IniKirjoita(tiedosto, {}, QStringLiteral("PÄIVÄMÄÄRÄ"), vb::dateText(QDateTime(nyt.date(), QTime())));
    se_IniKirjoita(tiedosto, {}, QStringLiteral("KELLO"), nyt.time().toString(QStringLiteral("H:mm:ss")));
    se_IniKirjoita(tiedosto, {}, QStringLiteral("TILA"), QStringLiteral("valmis"));
}

// The markka company's mark as this conversion leaves it, ready in the work folder under its own
// name once it is whole: the sign that the conversion did its work.
bool valmisteleMerkinta(LaterReport& ilmoitus, const QString& vanha, const QString& uusi, const QString& tyo)
{
    return ilmoitus.trapped(4006, moduuli, "KopioiEuroiksi", false, [&] {
        const QString kesken = polku(tyo, QStringLiteral("merkinta.kesken"));
        if (QFileInfo::exists(polku(vanha, merkinta))) os::copyFile(polku(vanha, merkinta), kesken, true);
        kirjoitaMerkinta(kesken, vanha, uusi);
        os::replaceFile(kesken, polku(tyo, merkinta));
        return true;
    });
}

// The new company in the place of its reserved folder, still kept out of the company list by the
// work folder, and then the markka company's mark; without its mark the new company goes back
// into the work. A kill between the two is finished by the next clean-up.
bool otaKayttoon(LaterReport& ilmoitus, const QString& tyo, const QString& vanha, const QString& kansio,
                 const QString& uusi)
{
    return ilmoitus.trapped(4006, moduuli, "KopioiEuroiksi", false, [&] {
        os::replaceEmptyFolder(kansio, uusi);
        try {
            os::replaceFile(polku(tyo, merkinta), polku(vanha, merkinta));
        } catch (const vb::Error&) {
            os::replaceEmptyFolder(uusi, kansio);
            throw;
        }
        return true;
    });
}

// What a conversion that ended before its work folder went left there, finished while the folder is
// held: with its mark ready the conversion had done its work, and its new company takes its place
// and the markka company its mark; without, the reserved folder goes. The work folder goes after
// this, as until then it keeps the new folder out of the company list.
bool viimeisteleKeskenJaanyt(const QString& tyo)
{
    const QFileInfo kansio(tyo);
    const QString nimi = kansio.fileName().mid(1).chopped(keskenPaate.size());
    const QString uusi = kansio.dir().filePath(nimi);
    const QString valmis = polku(tyo, merkinta);
    if (!QFileInfo::exists(valmis)) {
        poistaVarattuKansio(uusi);
        return true;
    }
    try {
        if (QFileInfo::exists(polku(tyo, nimi))) os::replaceEmptyFolder(polku(tyo, nimi), uusi);
        const QString vanha = fe_LueAsetus(valmis, {}, QStringLiteral("LÄHDEHAKEMISTO"));
        if (os::isFolder(vanha)) os::replaceFile(valmis, polku(vanha, merkinta));
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

bool kysy(const QString& teksti, int kuvake, const QString& otsikko)
{
    return ui::MsgBox(teksti, ui::vbYesNo | kuvake, otsikko) == ui::vbYes;
}

}  // namespace

QString EuroHakemistoEhdotus()
{
    QString ehdotus = fe_PaljasTiedosto(ilmanLoppuerottimia(gYrityksenHakemisto)).left(4) + QStringLiteral("euro");
    for (int yritys = 1; QFileInfo::exists(polku(gJuurenPolku, ehdotus)); ++yritys) {
        if (yritys > 9) return {};
        ehdotus.replace(ehdotus.size() - 1, 1, QString::number(yritys));
    }
    return ehdotus;
}

QString varaaEuroHakemisto(const QString& nimi)
{
    static const QRegularExpression kelpaava(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    if (nimi.isEmpty()) return QStringLiteral("Syötä hakemistonimi");
    if (!kelpaava.match(nimi).hasMatch())
        return QStringLiteral("Hakemiston nimessä saa olla vain kirjaimia a–z, A–Z ja numeroita, enintään 8 merkkiä.");
    const QString kansio = polku(gJuurenPolku, nimi);
    const QString olemassa = QStringLiteral("Hakemisto on jo olemassa. Anna hakemistolle toinen nimi.");
    const QString eiVoiLuoda =
        QStringLiteral("Hakemistoa ") + kansio + QStringLiteral(" ei voi luoda.\nAnna hakemistolle toinen nimi.");
    if (QFileInfo::exists(kansio)) return olemassa;
    tyokansio().reset();
    try {
        // First the hidden folder: a kill before the visible one is made leaves nothing in sight.
        tyokansio() = std::make_shared<os::WorkFolder>(os::nativePath(gJuurenPolku), keskenMuoto(), nimi);
    } catch (const vb::Error&) {
        return eiVoiLuoda;
    }
    const UusiHakemisto luonti = luoUusiHakemisto(kansio);
    if (luonti == UusiHakemisto::Luotu) return {};
    tyokansio().reset();
    return luonti == UusiHakemisto::OnJo ? olemassa : eiVoiLuoda;
}

void poistaKeskenJaaneetMuunnokset()
{
    os::removeAbandonedWorkFolders(os::nativePath(gJuurenPolku), keskenMuoto(), viimeisteleKeskenJaanyt);
}

bool onKeskenOlevaMuunnos(const QString& kansio)
{
    const QFileInfo yritys(kansio);
    return QFileInfo(yritys.dir().filePath(keskenNimi(yritys.fileName()))).isDir();
}

bool MuunnaYritysEuroiksi(const QString& vanha, const QString& uusi)
{
    // Hidden from the company list while it is put together, and gone with what is left of it when
    // the conversion ends.
    std::shared_ptr<os::WorkFolder> tyo = std::move(tyokansio());
    const bool valmis = trapped(4006, moduuli, "KopioiEuroiksi", false, [&] {
        if (!tyo) tyo = std::make_shared<os::WorkFolder>(os::nativePath(gJuurenPolku), keskenMuoto(), fe_PaljasTiedosto(uusi));
        return true;
    });
    const QString kansio = valmis ? polku(tyo->path(), fe_PaljasTiedosto(uusi)) : QString();
    LaterReport ilmoitus;
    bool muunnettu = false;
    {
        // The markka company is copied as one state of it: not in the middle of a restore's swap.
        std::vector<std::unique_ptr<Tiedostovaihto>> pito;
        muunnettu = valmis && pidaYrityksenTiedostot(vanha, Vaihtotyo::Euromuunnos, pito)
            && kopioiYritys(ilmoitus, vanha, uusi, kansio)
            && muunnaTietokannat(ilmoitus, 4002, "MuunnaOstoreskontratietokannat", kansio, QStringLiteral("*.kvo"),
                                 kirjanpidonSummat)
            && vaihdaPolut(ilmoitus, vanha, uusi, kansio) && valmisteleMerkinta(ilmoitus, vanha, uusi, tyo->path())
            && otaKayttoon(ilmoitus, tyo->path(), vanha, kansio, uusi);
    }
    if (!muunnettu) poistaVarattuKansio(uusi);
    ilmoitus.report();
    return muunnettu;
}

void KopioiEuroiksi(const QString& nimi, const QString& hakemisto)
{
    gYrityksenNimi = nimi;
    gYrityksenHakemisto = ilmanLoppuerottimia(hakemisto) + QDir::separator();
    if (!kysy(QStringLiteral("Huomautus!\nJotta ostoreskontra-aineiston voi kopioida euroiksi\n(1) alkuperäisen "
                             "aineiston tulee olla markoissa\n(2) samalla istunnolla ei saa olla käyty\n    "
                             "muokkaamassa ostoreskontra-aineistoa\n    (tarvittaessa sulje ostoreskontraohjelma ja\n"
                             "    käynnistä se uudelleen)\nKopioidaanko yrityksen '")
                  + nimi + QStringLiteral("' ostoreskontra-aineisto nyt euroiksi?"),
              ui::vbInformation, QStringLiteral("Ostoreskontra-aineiston kopiointi euroiksi")))
        return;
    poistaKeskenJaaneetMuunnokset();
    const std::optional<QString> nimiUusi = kysyEuroHakemisto(EuroHakemistoEhdotus());
    if (!nimiUusi) return;
    const QString uusi = polku(gJuurenPolku, *nimiUusi);
    const QString vanha = ilmanLoppuerottimia(hakemisto);
    if (!kysy(QStringLiteral("Muunnetaan euroiksi yrityksen \n") + nimi
                  + QStringLiteral(" ostoreskontra-aineisto.\n\nKopioidaan hakemiston \n") + vanha
                  + QStringLiteral("\naineisto hakemistoon\n") + uusi + QStringLiteral("\n ja muunnetaan se euroiksi."),
              ui::vbQuestion, QStringLiteral("Muunnetaan ostoreskontra-aineisto euroiksi"))) {
        poistaVarattuKansio(uusi);
        tyokansio().reset();
        return;
    }
    const ui::BusyCursor tiimalasi;
    if (MuunnaYritysEuroiksi(vanha, uusi))
        ui::MsgBox(QStringLiteral("Muunnettu!"), ui::vbExclamation,
                   QStringLiteral("Ostoreskontra-aineiston muuntaminen euroiksi"));
}

void MuunnaOstoreskontratietokannat(const QString& hakemisto)
{
    LaterReport ilmoitus;
    muunnaTietokannat(ilmoitus, 4002, "MuunnaOstoreskontratietokannat", hakemisto, QStringLiteral("*.kvo"), kirjanpidonSummat);
    ilmoitus.report();
}

void VaihdaPerustietojenHakemistopolku(const QString& vanha, const QString& uusi)
{
    LaterReport ilmoitus;
    vaihdaPolut(ilmoitus, vanha, uusi, uusi);
    ilmoitus.report();
}

void MuunnaAsiakaskortistot(const QString& hakemisto)
{
    LaterReport ilmoitus;
    muunnaTietokannat(ilmoitus, 4004, "MuunnaAsiakaskortistot", hakemisto, QStringLiteral("*.qak"), asiakkaidenSummat);
    ilmoitus.report();
}

void MuunnaTuotekortistot(const QString& hakemisto)
{
    LaterReport ilmoitus;
    muunnaTietokannat(ilmoitus, 4003, "MuunnaTuotekortistot", hakemisto, QStringLiteral("*.qtk"), tuotteidenSummat);
    ilmoitus.report();
}

#include "backup/zavaloitus_levyke.h"

#include "backup/euroyht2.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/tiedostot.h"
#include "core/tyokansio.h"
#include "core/vaihto.h"
#include "platform/hold.h"
#include "platform/jet/database.h"
#include "platform/jet/maintenance.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/os/nameform.h"
#include "platform/os/runlock.h"
#include "platform/os/szdd.h"
#include "platform/resettable.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>
#include <vector>

namespace {

const char* const moduuli = "ZavAloitus";
constexpr int levyTaynna = 61;
constexpr int levyEiValmiina = 71;
constexpr int eiOikeutta = 70;
// What fitted on the largest diskette: a file above it may never fit on one.
constexpr double levykkeenKoko = 1455616;
const QString tietoja = QStringLiteral("tietoja.txt");
const QString huomautus = QStringLiteral("Huomautus");
const QString keskeytetty =
    QStringLiteral("Varmuuskopiointi keskeytetty.\nKaikkia tiedostoja ei ole varmuuskopioitu.");
const QString eiVoiKirjoittaa = QStringLiteral(
    "Levykkeelle ei voi kirjoittaa.\n\nTarkista että asemassa on tyhjä, formatoitu levy ja kokeile sitten uudestaan.\n");

Levykekopioija& kopioijaPaikka()
{
    static platform::Resettable<Levykekopioija> kopioija;
    return *kopioija;
}

// A medium that is missing or cannot be written to is not ready.
void varmistaLevyke(const QString& asema)
{
    const QFileInfo kansio(os::nativePath(asema));
    if (asema.isEmpty() || !kansio.isDir() || !kansio.isWritable()) vb::raise(levyEiValmiina);
}

// The medium a backup writes is held by it from its first look at the medium to its last file, so
// that a second backup, of another company maybe, never writes its files among them: the run lock
// of a file of the program's own name on the medium. The user is asked nothing while it is held (the
// medium may even be changed meanwhile): the hold is let go first, and the look that decides the
// next write is made again once the medium is held again. Only a backup running holds its medium.
class Levykkeenpito {
public:
    Levykkeenpito() { nykyinen() = this; }
    ~Levykkeenpito()
    {
        paasta();
        nykyinen() = nullptr;
    }
    Levykkeenpito(const Levykkeenpito&) = delete;
    Levykkeenpito& operator=(const Levykkeenpito&) = delete;

    // The hold of the backup running now, none outside a backup.
    static Levykkeenpito*& nykyinen()
    {
        static Levykkeenpito* pito = nullptr;
        return pito;
    }

    // Holds the medium unless held already: 71 when it cannot be written, KansioKaytossa while
    // another backup holds it.
    void ota(const QString& asema)
    {
        if (pito_) return;
        varmistaLevyke(asema);
        const QString lukko = QDir(os::nativePath(asema)).filePath(QStringLiteral(".varmuuskopio.kaytossa"));
        // A lock file that no run holds was left by one that a kill ended.
        if (!lukko_.take(lukko, false) && !lukko_.takeNew(lukko)) {
            const QFileInfo loydetty(lukko);
            if (!loydetty.exists() && !loydetty.isSymLink()) vb::raise(levyEiValmiina);
            throw KansioKaytossa(70, QStringLiteral("Asemaan tai kansioon ") + asema
                                         + QStringLiteral(" tehdään parhaillaan toista varmuuskopiota toisessa "
                                                          "ohjelmassa.\nYritä uudelleen, kun se on valmis."));
        }
        pito_.emplace();
    }
    // The medium keeps no trace of the hold.
    void paasta()
    {
        pito_.reset();
        lukko_.removeAndRelease();
    }
    bool pidetty() const { return pito_.has_value(); }

private:
    os::RunLock lukko_;
    std::optional<platform::Hold> pito_;
};

void pidaLevyke(const QString& asema)
{
    if (Levykkeenpito* pito = Levykkeenpito::nykyinen()) pito->ota(asema);
}

bool levykePidetty()
{
    const Levykkeenpito* pito = Levykkeenpito::nykyinen();
    return !pito || pito->pidetty();
}

// Every box of the backup is shown with the medium let go.
int kysy(const QString& teksti, int liput, const QString& otsikko = {})
{
    if (Levykkeenpito* pito = Levykkeenpito::nykyinen()) pito->paasta();
    return ui::MsgBox(teksti, liput, otsikko);
}

// The information file lists the files its backup wrote onto the medium, so that a later backup
// removes and a restore takes nothing else: one line after those older versions write and read,
// the names parted by the one character no file's name holds.
const QString tiedostotAvain = QStringLiteral("TIEDOSTOT = ");
constexpr QChar listanErotin = u'/';

// What this backup wrote onto the medium in the drive, and what it writes onto its media in all.
QStringList& kirjoitetut()
{
    static platform::Resettable<QStringList> nimet;
    return *nimet;
}

QStringList& varmuuskopionNimet()
{
    static platform::Resettable<QStringList> nimet;
    return *nimet;
}

// A name a backup may list as its own: a plain name of the medium with an ending of the files a
// backup writes, not a hidden file (the hold's lock among them). An information file written by
// anything else names nothing else for removal.
bool voiOllaVarmuuskopion(const QString& nimi)
{
    static const QStringList paatteet{QStringLiteral("kv_"), QStringLiteral("kvo"), QStringLiteral("qm_"),
                                      QStringLiteral("qmk"), QStringLiteral("om_"), QStringLiteral("oma"),
                                      QStringLiteral("lo_"), QStringLiteral("lom")};
    const qsizetype piste = nimi.lastIndexOf(u'.');
    return os::isPlainName(nimi) && piste > 0 && paatteet.contains(nimi.mid(piste + 1), Qt::CaseInsensitive);
}

// The names the information file of the medium lists as its backup's; none when it lists nothing,
// as those of older versions do.
std::optional<QStringList> listatut(const QString& asema)
{
    for (const QString& rivi : settingsLines(asema + tietoja)) {
        if (!rivi.startsWith(tiedostotAvain, Qt::CaseInsensitive)) continue;
        QStringList nimet = rivi.mid(tiedostotAvain.size()).split(listanErotin, Qt::SkipEmptyParts);
        nimet.removeIf([](const QString& nimi) { return !voiOllaVarmuuskopion(nimi); });
        return nimet;
    }
    return std::nullopt;
}

// Removes the file that the path names, of a name the backup gives its files, and nothing else.
void poistaOma(const QString& tiedosto)
{
    const QString nimi = fe_TiedostonNimiOsa(tiedosto);
    os::removeOwnFile(os::nativePath(fe_HakemistoOsa(tiedosto)), os::NameForm().text(nimi), nimi);
}

// The same on the medium, where what is not a file (a link, a pipe, a folder) is no backup's, and
// stays.
void poistaVarmuuskopionTiedosto(const QString& asema, const QString& nimi)
{
    try {
        poistaOma(asema + nimi);
    } catch (const vb::Error& virhe) {
        if (virhe.number() != 75) throw;
    }
}

void kopioiLevykkeelle(const QString& lahde, const QString& kohde)
{
    varmistaLevyke(fe_HakemistoOsa(kohde));
    if (kopioijaPaikka()) kopioijaPaikka()(lahde, kohde);
    else os::copyFile(lahde, kohde, true);
}

QByteArray lueKokonaan(const QString& tiedosto)
{
    const QString paikallinen = os::nativePath(tiedosto);
    QFile lahde;
    os::openRegularFileOrRaise(lahde, paikallinen);
    QByteArray tavut = lahde.readAll();
    if (lahde.error() != QFileDevice::NoError) os::raiseReadError(paikallinen);
    return tavut;
}

QString kellonaika(const QDateTime& hetki)
{
    return vb::dateText(QDateTime(QDate(1899, 12, 30), hetki.time()));
}

QString paivays(const QDateTime& hetki)
{
    return vb::dateText(QDateTime(hetki.date(), QTime()));
}

QString koko(const QString& tiedosto)
{
    return QString::number(qint64(fe_TiedostonKoko(tiedosto)));
}

void eiVarmuuskopioitu(const QString& tiedosto)
{
    kysy(QStringLiteral("Tiedostoa ") + tiedosto + QStringLiteral(" ei varmuuskopioitu."), ui::vbExclamation, huomautus);
}

void keskeyta()
{
    ui::restorePointer();
    kysy(keskeytetty, ui::vbExclamation, huomautus);
    gPeruttu = true;
}

// The information file as the stage leaves it, with the files this backup wrote onto the medium.
void kirjoitaTiedot(short vaihe)
{
    const QDateTime nyt = vb::Now();
    QStringList rivit{QStringLiteral("HAKEMISTO = ") + gYrityksenHakemisto,
                      QStringLiteral("TUNNISTE = ") + gVarmuuskopioTunniste,
                      QStringLiteral("PÄIVÄMÄÄRÄ = ") + paivays(nyt), QStringLiteral("KELLONAIKA = ") + kellonaika(nyt),
                      QStringLiteral("LEVYKE = ") + QString::number(gLevykkeenNumero)};
    if (vaihe == 0) rivit << QStringLiteral("VIIMEINENLEVYKE = TRUE");
    rivit << tiedostotAvain + kirjoitetut().join(listanErotin);
    varmistaLevyke(fe_HakemistoOsa(gTietojaTiedosto));
    writeSettingsLines(gTietojaTiedosto, rivit);
}

// An old backup on the medium as it was seen: overwritten when the user agrees (`korvattava` then
// is what was seen), else another medium is asked for. False when the user gives up.
bool saakoKorvata(const os::FileSeen& nahty, os::FileSeen& korvattava)
{
    if (kysy(QStringLiteral("Levykkeelle on jo tallennettu varmuuskopio.\nKorvataanko vanha varmuuskopio?"),
             ui::vbYesNo, QStringLiteral("LEVYKKEELLÄ ON JO VARMUUSKOPIO"))
        == ui::vbYes) {
        gKorvaaAina = true;
        korvattava = nahty;
        return true;
    }
    gKorvaaAina = false;
    const QString otsikko = QStringLiteral("VAIHDA UUSI LEVYKE");
    if (kysy(QStringLiteral("Vaihda asemaan uusi levyke"), ui::vbOKCancel, otsikko) != ui::vbOK) {
        kysy(QStringLiteral("Varmuuskopiointi keskeytetty"), ui::vbOKOnly, otsikko);
        gPeruttu = true;
        return false;
    }
    return true;
}

// The name a file of the medium gets in the company when the choice takes it: a compressed file
// ("…_") its original ending, in the letter case of the name, a plain one its own name.
std::optional<QString> palautusnimi(const QString& nimi, const Palautettavat& valinta)
{
    struct Paate {
        QString pakattu;
        QString tavallinen;
        bool Palautettavat::*valittu;
    };
    static const Paate paatteet[] = {{QStringLiteral("kv_"), QStringLiteral("kvo"), &Palautettavat::ostoreskontra},
                                     {QStringLiteral("qm_"), QStringLiteral("qmk"), &Palautettavat::myyjat},
                                     {QStringLiteral("om_"), QStringLiteral("oma"), &Palautettavat::maaritykset},
                                     {QStringLiteral("lo_"), QStringLiteral("lom"), &Palautettavat::lomakkeet}};
    for (const Paate& paate : paatteet) {
        if (!(valinta.*paate.valittu)) continue;
        if (nimi.endsWith(paate.pakattu, Qt::CaseInsensitive)) {
            const QChar kirjain = paate.tavallinen.back();
            return nimi.chopped(1) + (nimi[nimi.size() - 2].isUpper() ? kirjain.toUpper() : kirjain);
        }
        if (nimi.endsWith(paate.tavallinen, Qt::CaseInsensitive)) return nimi;
    }
    return std::nullopt;
}

// A backup that takes a medium from an older one first removes the older one's files, so that none
// of them is restored beside the new backup's files: those the older one's information file lists
// as its own, or, when it lists none, those of the names the new backup writes. The medium is a
// folder the user may keep anything in.
QStringList vanhanVarmuuskopionTiedostot()
{
    return listatut(fe_HakemistoOsa(gTietojaTiedosto)).value_or(varmuuskopionNimet());
}

void poistaVanhaVarmuuskopio(const QStringList& nimet)
{
    for (const QString& nimi : nimet) poistaVarmuuskopionTiedosto(fe_HakemistoOsa(gTietojaTiedosto), nimi);
}

// Looks at the medium while it is held and writes the information file as the stage leaves it. A
// question lets the medium go: the look is made again once it is held again, and an old backup the
// user agreed to overwrite is overwritten only when it is the one that was asked about. False when
// the look is to be made again.
bool katsoJaKirjoita(short& vaihe, const QString& tapa, os::FileSeen& korvattava)
{
    pidaLevyke(fe_HakemistoOsa(gTietojaTiedosto));
    const QString polku = os::nativePath(gTietojaTiedosto);
    const bool oli = QFileInfo(polku).isFile();
    if (vaihe == -1) {
        if (oli && fe_LueIni(gTietojaTiedosto, {}, QStringLiteral("TUNNISTE")) == gVarmuuskopioTunniste) return true;
        ++gLevykkeenNumero;
        vaihe = 1;
    }
    if (vaihe == 1 && oli && tapa != kAinaPaalle && os::lookAt(polku) != korvattava)
        return !saakoKorvata(os::lookAt(polku), korvattava);
    const std::optional<QStringList> vanhat =
        vaihe == 1 && oli ? std::optional(vanhanVarmuuskopionTiedostot()) : std::nullopt;
    if (vaihe == 1) kirjoitetut().clear();
    // Written first: a backup that a kill ends here leaves a medium that says it is unfinished.
    kirjoitaTiedot(vaihe);
    if (vanhat) poistaVanhaVarmuuskopio(*vanhat);
    return true;
}

void tallennaTiedot(const QString& asema, short vaihe, const QString& tapa)
{
    if (vaihe != -1) gTietojaTiedosto = asema + tietoja;
    if (vaihe == 1 || gVarmuuskopioTunniste.isEmpty()) {
        const QDateTime nyt = vb::Now();
        gVarmuuskopioTunniste = paivays(nyt) + u' ' + kellonaika(nyt);
        gLevykkeenNumero = 1;
    }
    if (tapa == kAinaPaalle) gKorvaaAina = true;
    os::FileSeen korvattava;
    for (;;) {
        try {
            if (katsoJaKirjoita(vaihe, tapa, korvattava) || gPeruttu) return;
        } catch (const vb::Error& virhe) {
            // A medium that is not ready may be changed and tried again.
            if (virhe.number() != levyEiValmiina) throw;
            if (kysy(eiVoiKirjoittaa, ui::vbOKCancel, vb::errorText(levyEiValmiina)) != ui::vbOK) {
                keskeyta();
                return;
            }
        }
    }
}

// The medium's information file names a file as this backup's before any of it is written there.
void listaaKirjoitettava(const QString& nimi)
{
    if (kirjoitetut().contains(nimi)) return;
    kirjoitetut() << nimi;
    kirjoitaTiedot(1);
}

// After a question the medium is held again, and looked at again, before anything more is written.
void pidaLevykeTaas(const QString& asema)
{
    if (!levykePidetty()) TallennaVarmuuskopionTiedot(asema, -1, {});
}

// The question of a failed copy of the file read from `luettava`, with its title; the partial copy of
// a full medium is removed first.
std::pair<QString, QString> epaonnistuminen(const vb::Error& virhe, const QString& tiedosto, const QString& luettava,
                                            const QString& kohde)
{
    const QString kokoTeksti = koko(luettava);
    if (virhe.number() == levyTaynna) {
        poistaVarmuuskopionTiedosto(fe_HakemistoOsa(kohde), fe_TiedostonNimiOsa(kohde));
        if (fe_TiedostonKoko(luettava) > levykkeenKoko)
            return {QStringLiteral("Tiedosto: ") + tiedosto + QStringLiteral(", koko ") + kokoTeksti
                        + QStringLiteral(" tavua\non (ehkä) liian suuri kopioitavaksi.\nVaihda asemaan isompi levy tai "
                                         "kopioi tämä tiedosto muuten.\n\nKopioidaanko tiedosto ")
                        + tiedosto + QStringLiteral(" uudelle levylle?"),
                    QStringLiteral("TIEDOSTO LIIAN SUURI KOPIOITAVAKSI LEVYKKEELLE")};
        return {QStringLiteral("Levyke on täynnä. Vaihda levyke.\n(tiedosto: ") + tiedosto + QStringLiteral(", koko ")
                    + kokoTeksti + QStringLiteral(" tavua)\n\nKopioidaanko tiedosto ") + tiedosto
                    + QStringLiteral(" uudelle levylle ?"),
                QStringLiteral("LEVYKE TÄYNNÄ")};
    }
    if (virhe.number() == levyEiValmiina)
        return {eiVoiKirjoittaa + QStringLiteral("Kopioidaanko tiedosto ") + tiedosto + QStringLiteral(" uudestaan?"),
                virhe.description()};
    return {QStringLiteral("Tiedoston kopiointi ei onnistu.\n") + tiedosto + QStringLiteral(" -> ") + kohde
                + QStringLiteral("\nTiedoston koko: ") + kokoTeksti + QStringLiteral(" tavua.\nVirhenumero: ")
                + QString::number(virhe.number()) + QStringLiteral("\nVirheteksti: ") + virhe.description()
                + QStringLiteral("\n\nKokeillaanko uudestaan?"),
            QStringLiteral("Pulma")};
}

QString nimiIlmanPaatetta(const QString& kansio)
{
    return fe_PaljasTiedosto(ilmanLoppuerottimia(kansio));
}

// A file of the backup: the company's file the user is told of (a compressed one by the name the
// media give it), and what goes onto the media in its place, taken while the company was held.
struct Otos {
    QString tiedosto;
    QString luettava;
};

// The database compressed in the work folder, made from a consistent copy of it, the work copy
// "<company>.tmp" beside it: nothing of the run's work lies in the company folder, where another
// workstation's backup would meet it.
Otos pakattu(const QString& kansio, const QString& nimi, const QString& pakattuNimi, const QDir& tyo)
{
    const QString lahde = kansio + nimi;
    const QString valikopio = tyo.filePath(nimiIlmanPaatetta(kansio) + QStringLiteral(".tmp"));
    jet::backupFile(os::nativePath(lahde), valikopio, lukonOdotus());
    const QByteArray tavut = lueKokonaan(valikopio);
    poistaOma(valikopio);
    const QString kohde = tyo.filePath(pakattuNimi);
    os::writeWholeFile(kohde, os::szddCompress(tavut, lahde.back().toLatin1()));
    return {kansio + pakattuNimi, kohde};
}

// Every file of the backup as one state of the company, in the work folder: the media are changed
// and the user asked while the company is let go.
std::vector<Otos> otaKopiot(const QString& kansio, const QString& tyokansio)
{
    const QDir tyo(tyokansio);
    const QString perus = nimiIlmanPaatetta(kansio);
    std::vector<Otos> otokset{pakattu(kansio, perus + QStringLiteral(".kvo"), perus + QStringLiteral(".kv_"), tyo),
                              pakattu(kansio, QStringLiteral("myyja.qmk"), QStringLiteral("myyja.qm_"), tyo)};
    for (const QString& peite : {QStringLiteral("*.oma"), QStringLiteral("*.lom")})
        for (const QString& nimi : os::plainFiles(kansio, peite)) {
            jet::backupFile(os::nativePath(kansio + nimi), tyo.filePath(nimi), lukonOdotus());
            otokset.push_back({kansio + nimi, tyo.filePath(nimi)});
        }
    return otokset;
}

// Writes the backup's files onto the media with their information files, each medium held while it
// is written; false when the backup was not finished.
bool kirjoitaLevykkeille(const QString& asema, const QString& tapa, const std::vector<Otos>& otokset)
{
    const Levykkeenpito pito;
    TallennaVarmuuskopionTiedot(asema, 1, tapa);
    if (gPeruttu) {
        gPeruttu = false;
        return false;
    }
    os::removeAbandonedCopies(os::nativePath(asema));
    for (const Otos& otos : otokset) {
        KopioiTiedostoLevykkeelle(otos.tiedosto, asema, otos.luettava);
        // A backup the user broke off is not finished on the medium nor told as done.
        if (gPeruttu) return false;
    }
    pidaLevykeTaas(asema);
    if (!gPeruttu) TallennaVarmuuskopionTiedot(asema, 0, tapa);
    return !gPeruttu;
}

void vieLevykkeille(const QString& asema, const QString& tapa, const std::vector<Otos>& otokset)
{
    varmuuskopionNimet().clear();
    for (const Otos& otos : otokset) varmuuskopionNimet() << fe_TiedostonNimiOsa(otos.tiedosto);
    if (!kirjoitaLevykkeille(asema, tapa, otokset)) return;
    ui::restorePointer();
    ui::MsgBox(QStringLiteral("Varmuuskopiointi suoritettu.\nKirjoita levykkeen päälle päivämäärä ja järjestysnumero"),
               ui::vbInformation);
}

void teeVarmuuskopio(const QString& asema, const QString& tapa)
{
    const QString kansio = gYrityksenHakemisto;
    const std::unique_ptr<os::WorkFolder> tyo = uusiTyokansio();
    std::vector<Otos> otokset;
    {
        std::vector<std::unique_ptr<Tiedostovaihto>> pito;
        if (!pidaYrityksenTiedostot(kansio, Vaihtotyo::Varmuuskopiointi, pito)) return;
        otokset = otaKopiot(kansio, tyo->path());
    }
    vieLevykkeille(asema, tapa, otokset);
}

// A medium that is, lies inside or holds the data root or a company folder would have the
// backup's clean-up remove the company's own files.
bool eiAineistoon(const QString& asema)
{
    if (!osuuAineistoon(asema, gYrityksenHakemisto)) return true;
    ui::restorePointer();
    ui::MsgBox(QStringLiteral("En voi tehdä varmuuskopiota kansioon ") + asema
                   + QStringLiteral(", koska se on ohjelman tietokansio tai yrityksen kansio, tai sellaisen sisällä "
                                    "tai sisältää sellaisen.\nValitse varmuuskopiolle toinen asema tai kansio."),
               ui::vbExclamation, huomautus);
    return false;
}

void aloitaVarmuuskopio(const char* rutiini, const QString& asema, const QString& tapa)
{
    trapped(14, moduuli, rutiini, [&] {
        gPeruttu = false;
        gVarmuuskopioTunniste.clear();
        const ui::BusyCursor tiimalasi;
        if (eiAineistoon(asema)) teeVarmuuskopio(asema, tapa);
    });
}

// The name among the names that is the same whatever its letter case, one of the same case first:
// on a disk that tells case apart, "Abc.kvo" and "abc.kvo" would be two files of one company.
std::optional<QString> samanniminen(const QString& nimi, const QStringList& nimet)
{
    if (nimet.contains(nimi)) return nimi;
    for (const QString& toinen : nimet)
        if (toinen.compare(nimi, Qt::CaseInsensitive) == 0) return toinen;
    return std::nullopt;
}

// No backup onto a medium wrote a folder without the information file: it is a copy of a
// company's folder.
bool onKansionKopio(const QString& asema)
{
    return !QFileInfo(os::nativePath(asema + tietoja)).isFile();
}

// The files of the medium to restore: those its information file lists as its backup's. In a copy
// of a company's folder, a compressed file beside the
// file it expands to is a work file that a backup onto a medium left in the company, made earlier
// from that same file: the file itself is the company's.
QStringList levykkeenTiedostot(const QString& asema)
{
    QStringList nimet = os::plainFiles(asema);
    if (!onKansionKopio(asema)) {
        // A medium of an older version lists nothing: all of it is taken, as then.
        if (const std::optional<QStringList> omat = listatut(asema))
            nimet.removeIf([&omat](const QString& nimi) { return !omat->contains(nimi); });
        return nimet;
    }
    const QStringList kaikki = nimet;
    nimet.removeIf([&kaikki](const QString& nimi) {
        if (!nimi.endsWith(u'_')) return false;
        const std::optional<QString> palautus = palautusnimi(nimi, Palautettavat{});
        return palautus && samanniminen(*palautus, kaikki);
    });
    return nimet;
}

const QString palautusOtsikko = QStringLiteral("Varmuuskopion palautus");
const os::NameForm& palautuskansio()
{
    static const os::NameForm muoto = os::NameForm().text(QStringLiteral(".palautus-")).random(6);
    return muoto;
}

void eiPalautettu(const QString& syy)
{
    ui::restorePointer();
    ui::MsgBox(syy + QStringLiteral("\n\nVarmuuskopiota ei palautettu. Yrityksen tiedostoihin ei ole tehty muutoksia."),
               ui::vbExclamation, palautusOtsikko);
}

// A restore stopped where its files could not all be put back: the swap's plan finishes it.
void palautusKesken(const QString& syy)
{
    ui::restorePointer();
    ui::MsgBox(syy + QStringLiteral("\n\nVarmuuskopion palautus jäi kesken. Se viimeistellään, kun yrityksen "
                                    "tiedostoja seuraavan kerran käytetään."),
               ui::vbExclamation, palautusOtsikko);
}

// Reads the chosen files of the medium whole, expanded, into the holding folder under the names
// the restore gives them. False, after telling the user, when a file cannot be read or when a file
// of the same name, whatever its letter case, was already read. A backup leaves on a later medium
// what an older backup had there, so the same file may come twice; which of them is the right one
// only the user can tell.
bool lueLevyke(const QString& asema, const Palautettavat& valinta, const QDir& valmistelu)
{
    const ui::BusyCursor tiimalasi;
    QString tiedosto = asema;
    if (QFileInfo::exists(keskenerainenKopio(asema))) {
        eiPalautettu(
            QStringLiteral("Kansion ") + asema
            + QStringLiteral(" varmuuskopio on keskeneräinen: sen kopiointi keskeytyi tai kaikkia tiedostoja ei "
                             "voitu kopioida, ja kansiossa voi olla kahden varmuuskopion tiedostoja sekaisin."));
        return false;
    }
    try {
        if (!QFileInfo(os::nativePath(asema)).isDir()) vb::raise(levyEiValmiina);
        for (const QString& nimi : levykkeenTiedostot(asema)) {
            const std::optional<QString> palautus = palautusnimi(nimi, valinta);
            if (!palautus) continue;
            tiedosto = asema + nimi;
            if (const auto luettu = samanniminen(*palautus, valmistelu.entryList(QDir::Files))) {
                eiPalautettu(QStringLiteral("Varmuuskopiolevyn tiedosto ") + tiedosto
                             + QStringLiteral(" palautuisi tiedostoksi ") + *luettu
                             + QStringLiteral(", joka on jo luettu toisesta varmuuskopion tiedostosta."));
                return false;
            }
            const QByteArray tavut = lueKokonaan(tiedosto);
            os::writeWholeFile(valmistelu.filePath(*palautus), nimi.endsWith(u'_') ? os::szddExpand(tavut) : tavut);
        }
        return true;
    } catch (const vb::Error& virhe) {
        eiPalautettu(QStringLiteral("Varmuuskopiolevyn tiedostoa ") + tiedosto + QStringLiteral(" ei voi lukea:\n")
                     + virhe.description());
        return false;
    }
}

bool onTietokanta(const QString& nimi)
{
    return nimi.endsWith(QStringLiteral(".kvo"), Qt::CaseInsensitive)
        || nimi.endsWith(QStringLiteral(".qmk"), Qt::CaseInsensitive);
}

bool onEhjaTietokanta(const QString& polku)
{
    try {
        return jet::isDatabaseFile(polku) && jet::checkIntegrity(polku).ok;
    } catch (const vb::Error&) {
        // A file cut short may not even open.
        return false;
    }
}

// A ledger or register that is not a whole database is not put in the place of one.
bool tietokannatEheat(const QDir& valmistelu)
{
    for (const QString& nimi : valmistelu.entryList(QDir::Files, QDir::Name)) {
        if (!onTietokanta(nimi)) continue;
        if (!onEhjaTietokanta(valmistelu.filePath(nimi))) {
            eiPalautettu(QStringLiteral("Varmuuskopion tietokanta ") + nimi + QStringLiteral(" on vioittunut."));
            return false;
        }
    }
    return true;
}

// Why the restore stops, and whether the company's files are as they were.
struct Esto {
    QString syy;
    bool ennallaan = true;
};

// The files of the holding folder put to wait for the swap, each under the name of the company's
// file of its name whatever the letter case; where one could not be put, why.
struct Odottavat {
    QStringList nimet;
    std::optional<Tiedostovaihto::Keskeytys> keskeytys;
};

Odottavat odottamaan(Tiedostovaihto& vaihto, const QDir& valmistelu, const QString& kansio)
{
    const QStringList yrityksen = QDir(os::nativePath(kansio)).entryList(QDir::Files);
    Odottavat odottavat;
    for (const QString& luettu : valmistelu.entryList(QDir::Files, QDir::Name)) {
        const QString nimi = samanniminen(luettu, yrityksen).value_or(luettu);
        try {
            os::replaceFile(valmistelu.filePath(luettu), vaihto.odottava(nimi));
            odottavat.nimet << nimi;
        } catch (const vb::Error& virhe) {
            // What waits already goes with the next swap of the folder.
            odottavat.keskeytys = {virhe, QDir(os::nativePath(kansio)).filePath(nimi)};
            break;
        }
    }
    return odottavat;
}

// Replaces the company's files with those of the holding folder, all of them or none: why none, or
// nothing. The names are matched while the swap holds the company, after a swap a killed run left
// is finished.
std::optional<Esto> otaKayttoon(Tiedostovaihto& vaihto, const QDir& valmistelu, const QString& kansio)
{
    Odottavat odottavat = odottamaan(vaihto, valmistelu, kansio);
    std::optional<Tiedostovaihto::Keskeytys> keskeytys = std::move(odottavat.keskeytys);
    if (!keskeytys) keskeytys = vaihto.vaihda(odottavat.nimet);
    if (!keskeytys) return std::nullopt;
    return Esto{QStringLiteral("Yrityksen tiedostoa ") + keskeytys->tiedosto + QStringLiteral(" ei voi korvata:\n")
                    + keskeytys->virhe.description(),
                keskeytys->ennallaan};
}

const QString poistuEnsin = QStringLiteral(
    "Varmuuskopiota ei voi palauttaa yritykseen, joka on auki toisessa ohjelmassa: poistu ensin yrityksestä "
    "kaikissa ohjelmissa.");

// A company that another program has open would go on writing into the files the restore
// replaces: its busy marker, or its presence in one of the company's files (every program inside a
// company keeps its time-stamp database open), or a lock on one of its databases, tells so. Why,
// or nothing.
std::optional<Esto> toisellaAuki(const QString& kansio)
{
    const QString merkki = kansio + (gVarattuTiedosto.isEmpty() ? QStringLiteral("~varattu.txt") : gVarattuTiedosto);
    if (QFileInfo(os::nativePath(merkki)).isFile())
        return Esto{QStringLiteral("Yritys on varattu toiselle käyttäjälle (") + fe_LueEnsimmainenRivi(merkki)
                    + QStringLiteral(").\n") + poistuEnsin
                    + QStringLiteral("\nJos kukaan ei ole yrityksessä, poista yrityksen kansiosta tiedosto ")
                    + fe_TiedostonNimiOsa(merkki) + QStringLiteral(" ja kokeile uudelleen.")};
    for (const QString& nimi : os::plainFiles(kansio))
        if (jet::isInUse(os::nativePath(kansio + nimi), onTietokanta(nimi) ? lukonOdotus() : std::chrono::milliseconds(0)))
            return Esto{QStringLiteral("Yrityksen tietokanta ") + kansio + nimi
                        + QStringLiteral(" on käytössä toisessa ohjelmassa.\n") + poistuEnsin};
    return std::nullopt;
}

// The company held for the restore's work with it (none: only its look), while no other program
// holds it nor has it open; the user is told why not only once the company is let go, as no
// workstation may wait meanwhile. False when the restore stops.
bool pidettyna(const QString& kansio, const std::function<std::optional<Esto>(Tiedostovaihto&)>& tyo = {})
{
    std::optional<Esto> esto;
    try {
        Tiedostovaihto vaihto(kansio, Vaihtotyo::Palautus);
        esto = toisellaAuki(kansio);
        if (!esto && tyo) esto = tyo(vaihto);
    } catch (const KansioKaytossa& kaytossa) {
        esto = Esto{kaytossa.description()};
    }
    if (esto && esto->ennallaan) eiPalautettu(esto->syy);
    if (esto && !esto->ennallaan) palautusKesken(esto->syy);
    return !esto;
}

bool aloitetaankoPalautus()
{
    return ui::MsgBox(QStringLiteral("Varmuuskopion palauttaminen onnistuu parhaiten seuraavasti:\n(1) poistutaan "
                                     "ohjelmasta\n(2) käynnistetään ohjelma\n(3) valitaan yritys\n(4) valitaan "
                                     "Tiedosto|Palauta varmuuskopio\n\nAloitetaanko varmuuskopion palauttaminen?\n"),
                      ui::vbInformation | ui::vbYesNo, QStringLiteral("Palautetaan varmuuskopio"))
        == ui::vbYes;
}

// The backup the medium belongs to, as its information file names it.
QString levykkeenVarmuuskopio(const QString& asema)
{
    return fe_LueIni(asema + tietoja, {}, QStringLiteral("TUNNISTE"));
}

// A medium of another backup would mix two backups in the company.
bool samaVarmuuskopio(const QString& asema, const QString& ensimmaisen)
{
    const QString taman = levykkeenVarmuuskopio(asema);
    if (taman == ensimmaisen) return true;
    eiPalautettu(QStringLiteral("Asemassa oleva levyke on eri varmuuskopiosta kuin ensimmäinen levyke.\n"
                                "Ensimmäisen levykkeen varmuuskopio: ")
                 + ensimmaisen + QStringLiteral("\nTämän levykkeen varmuuskopio: ") + taman);
    return false;
}

bool onkoLisaaLevykkeita()
{
    return ui::MsgBox(QStringLiteral("Onko varmuuskopiolevyjä vielä lisää?"), ui::vbYesNo,
                      QStringLiteral("Levyke kopioitu"))
        == ui::vbYes
        && ui::MsgBox(QStringLiteral("Vaihda asemaan seuraava varmuuskopiolevy."), ui::vbOKCancel,
                      QStringLiteral("Vaihda levyke"))
        == ui::vbOK;
}

// The last medium of a backup that was written to its end says so in its information file, in
// whatever order the media are read. Of a backup that a kill or the user broke off no medium says
// so, and files of two backups may lie side by side on its media. A medium without the file (a
// folder copy) has its own mark of an unfinished copy.
bool paattaaVarmuuskopion(const QString& asema)
{
    return onKansionKopio(asema)
        || fe_LueIni(asema + tietoja, {}, QStringLiteral("VIIMEINENLEVYKE")).compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

bool eiLopullinen()
{
    eiPalautettu(QStringLiteral("Mikään luetuista levykkeistä ei ole varmuuskopion viimeinen levyke: niiden tiedostosta ")
                 + tietoja
                 + QStringLiteral(" puuttuu merkintä VIIMEINENLEVYKE = TRUE.\nJos varmuuskopiossa on vielä levykkeitä, "
                                  "palauta myös ne. Muuten varmuuskopiointi on keskeytynyt, ja levykkeillä voi olla "
                                  "kahden varmuuskopion tiedostoja sekaisin."));
    return false;
}

// Every medium read into the holding folder; false when the restore stops.
bool lueLevykkeet(const QString& asema, const Palautettavat& valinta, const QDir& valmistelu)
{
    const QString varmuuskopio = levykkeenVarmuuskopio(asema);
    bool loppuu = false;
    for (;;) {
        if (!lueLevyke(asema, valinta, valmistelu)) return false;
        loppuu = loppuu || paattaaVarmuuskopion(asema);
        if (!onkoLisaaLevykkeita()) return loppuu || eiLopullinen();
        if (!samaVarmuuskopio(asema, varmuuskopio)) return false;
    }
}

}  // namespace

void poistaKeskenJaaneetPalautukset()
{
    os::removeAbandonedWorkFolders(os::nativePath(gJuurenPolku), palautuskansio());
}

void asetaLevykekopioija(Levykekopioija kopioija)
{
    kopioijaPaikka() = std::move(kopioija);
}

void TeeLevykevarmuuskopio(const QString& tapa)
{
    TeeVarmuuskopioUusi(tapa);
}

void TeeVarmuuskopioUusi(const QString& tapa)
{
    aloitaVarmuuskopio("TeeVarmuuskopioUusi", os::removableMedium(), tapa);
}

void TeeVarmuuskopio(const QString& hakemisto, const QString& nimi)
{
    if (hakemisto.isEmpty()) {
        const auto& valittu = core::hooks().selectedCompany;
        if (!valittu) return;
        const auto [valittuNimi, valittuHakemisto] = valittu();
        if (!valittuHakemisto.isEmpty()) TeeVarmuuskopio(valittuHakemisto, valittuNimi);
        return;
    }
    gYrityksenHakemisto = ilmanLoppuerottimia(hakemisto) + QDir::separator();
    const std::optional<QString> kohde = kysyVarmuuskopionKohde(QStringLiteral("Varmuuskopioidaan yrityksen ") + nimi
                                                                + QStringLiteral(" Ostoreskontra-aineisto "));
    if (!kohde) return;
    aloitaVarmuuskopio("TeeVarmuuskopio", *kohde, {});
}

void TeeVarmuuskopio2()
{
    TeeVarmuuskopio({}, {});
}

void TallennaVarmuuskopionTiedot(const QString& asema, short vaihe, const QString& tapa)
{
    try {
        tallennaTiedot(asema, vaihe, tapa);
    } catch (const KansioKaytossa& kaytossa) {
        ui::restorePointer();
        kysy(kaytossa.description() + QStringLiteral("\n\n") + keskeytetty, ui::vbExclamation, huomautus);
        gPeruttu = true;
    } catch (...) {
        if (Levykkeenpito* pito = Levykkeenpito::nykyinen()) pito->paasta();
        reportTrapped(4010, "ZavAloitus:TallennaVarmuuskopionTiedot", gTietojaTiedosto.toUtf8().constData(), nullptr);
        // What was reported stops the backup, which would otherwise go on as if the medium were known.
        gPeruttu = true;
    }
}

void KopioiTiedostoLevykkeelle(const QString& tiedosto, const QString& asema, const QString& luettava)
{
    const QString lahde = luettava.isEmpty() ? tiedosto : luettava;
    const QString kohde = asema + fe_TiedostonNimiOsa(tiedosto);
    for (;;) {
        pidaLevykeTaas(asema);
        if (gPeruttu) return;
        if (!gKorvaaAina && QFileInfo(os::nativePath(kohde)).isFile()) {
            const int vastaus = kysy(
                QStringLiteral("Tiedosto ") + tiedosto
                    + QStringLiteral(" on jo levyllä.\nUusi kopioituu vanhan päälle.\nVaihda tarvittaessa tyhjä levyke "
                                     "asemaan.\nKopioidaanko tiedosto ")
                    + tiedosto + u'?',
                ui::vbQuestion | ui::vbYesNo, QStringLiteral("TIEDOSTO ON JO LEVYLLÄ"));
            TallennaVarmuuskopionTiedot(asema, -1, {});
            if (gPeruttu) return;
            if (vastaus == ui::vbNo) {
                eiVarmuuskopioitu(tiedosto);
                return;
            }
        }
        try {
            // A copy taken earlier is never put over the file itself, nor over what changed in it since.
            if (lahde != tiedosto && os::isSameFile(os::nativePath(tiedosto), os::nativePath(kohde)))
                vb::raise(eiOikeutta);
            listaaKirjoitettava(fe_TiedostonNimiOsa(kohde));
            kopioiLevykkeelle(lahde, kohde);
            return;
        } catch (const vb::Error& virhe) {
            const auto [teksti, otsikko] = epaonnistuminen(virhe, tiedosto, lahde, kohde);
            const int vastaus = kysy(teksti, ui::vbYesNoCancel | ui::vbInformation, otsikko);
            if (vastaus == ui::vbCancel) {
                keskeyta();
                return;
            }
            if (vastaus == ui::vbNo) eiVarmuuskopioitu(tiedosto);
            TallennaVarmuuskopionTiedot(asema, -1, {});
            if (vastaus == ui::vbNo || gPeruttu) return;
        }
    }
}

void PalautaVarmuuskopio(const QString& hakemisto)
{
    trapped(12, moduuli, "PalautaVarmuuskopio", [&] {
        const QString kansio = ilmanLoppuerottimia(hakemisto) + QDir::separator();
        if (!aloitetaankoPalautus()) return;
        const QString vastaus = ui::InputBox(QStringLiteral("Palautetaan varmuuskopio yritykseen ") + kansio
                                                 + QStringLiteral(". Mihin asemaan olet asettanut varmuuskopiolevyn?"),
                                             palautusOtsikko, os::removableMedium());
        if (vastaus.isEmpty()) return;
        const QString asema = loppuerottimella(vastaus);
        if (osuuAineistoon(asema, kansio)) {
            eiPalautettu(QStringLiteral("Kansiosta ") + asema
                         + QStringLiteral(" ei voi palauttaa varmuuskopiota, koska se on ohjelman tietokansio tai "
                                          "yrityksen kansio, tai sellaisen sisällä tai sisältää sellaisen."));
            return;
        }
        const std::optional<Palautettavat> valinta = kysyPalautettavat();
        if (!valinta) return;
        // A company another program has is told before any medium is read; the company is held
        // again only for the swap, as the reading asks for the media.
        if (!pidettyna(kansio)) return;
        // Hidden from the company list, and gone with whatever it holds when the restore ends.
        poistaKeskenJaaneetPalautukset();
        const os::WorkFolder valmistelu(os::nativePath(gJuurenPolku), palautuskansio());
        const QDir kansioKesken(valmistelu.path());
        if (!lueLevykkeet(asema, *valinta, kansioKesken) || !tietokannatEheat(kansioKesken)) return;
        const ui::BusyCursor tiimalasi;
        // Another program may have entered or held the company while the media were read.
        pidettyna(kansio, [&](Tiedostovaihto& vaihto) { return otaKayttoon(vaihto, kansioKesken, kansio); });
    });
}

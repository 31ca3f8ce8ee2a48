#include "core/vaihto.h"

#include "platform/jet/database.h"
#include "platform/os/files.h"
#include "platform/os/nameform.h"
#include "platform/os/runlock.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

const QString suunnitelma = QStringLiteral(".vaihto.suunnitelma");
const QString kaytossa = QStringLiteral(".vaihto.kaytossa");

void poistaSuunnitelma(const QDir& kansio)
{
    os::removeOwnFile(kansio.path(), os::NameForm().text(suunnitelma), suunnitelma);
}

// The names of a new file waiting for its place and of an old one moved aside.
const os::NameForm& uusiMuoto()
{
    static const os::NameForm muoto = os::NameForm().text(QStringLiteral(".")).given().text(QStringLiteral(".uusi"));
    return muoto;
}

const os::NameForm& vanhaMuoto()
{
    static const os::NameForm muoto = os::NameForm().text(QStringLiteral(".")).given().text(QStringLiteral(".vanha"));
    return muoto;
}

struct Paikka {
    QString kohde;
    QString uusi;
    QString vanha;
};

Paikka paikka(const QDir& kansio, const QString& nimi)
{
    return {kansio.filePath(nimi), kansio.filePath(uusiMuoto().make(nimi)), kansio.filePath(vanhaMuoto().make(nimi))};
}

bool onOlemassa(const QString& polku)
{
    return QFileInfo(polku).exists() || QFileInfo(polku).isSymLink();
}

// A file of a swap's own form, named after the file `nimi` of the folder, with what SQLite keeps
// beside it.
void poistaVaihdettava(const QDir& kansio, const os::NameForm& muoto, const QString& nimi)
{
    jet::removeOwnDatabaseFile(kansio.path(), muoto, muoto.make(nimi));
}

// The old file kept under its aside name, then the new one put in its place by one rename, so that
// the name never stands empty: a program that opens it meanwhile finds the old file or the new one,
// both held by the swap, and waits for the hold. A name whose new file has taken its place already
// is done; a waiting name that is still the new file's second name (a swap put back halfway) goes.
void siirraPaikalleen(const QDir& kansio, const QString& nimi)
{
    const Paikka p = paikka(kansio, nimi);
    if (!onOlemassa(p.uusi)) return;
    if (onOlemassa(p.kohde) && os::isSameFile(p.kohde, p.uusi)) {
        poistaVaihdettava(kansio, uusiMuoto(), nimi);
        return;
    }
    if (onOlemassa(p.kohde) && !onOlemassa(p.vanha)) jet::keepDatabaseAs(p.kohde, p.vanha);
    jet::replaceDatabaseFile(p.kohde, p.uusi, false);
}

// The old file of a name goes, or stays for the next swap to remove: false then.
bool poistaVanha(const QDir& kansio, const QString& nimi)
{
    try {
        poistaVaihdettava(kansio, vanhaMuoto(), nimi);
    } catch (const vb::Error&) {
        // Still open somewhere, say.
    }
    return !onOlemassa(paikka(kansio, nimi).vanha);
}

// Back as it was, the new file to its waiting name before the old one to its place, so that the
// plan still finishes the swap from any moment between; a name that had a file never stands empty.
void palautaEnnalleen(const QDir& kansio, const QString& nimi)
{
    const Paikka p = paikka(kansio, nimi);
    if (onOlemassa(p.uusi)) {
        // Not yet in its place: the old file still has its name.
        if (onOlemassa(p.vanha)) poistaVaihdettava(kansio, vanhaMuoto(), nimi);
        return;
    }
    if (!onOlemassa(p.kohde)) return;
    if (!onOlemassa(p.vanha)) {
        // The name was free before the swap.
        os::replaceFile(p.kohde, p.uusi);
        return;
    }
    jet::keepDatabaseAs(p.kohde, p.uusi);
    jet::replaceDatabaseFile(p.kohde, p.vanha, false);
}

// A new file that waits for its place is one the swap wrote there: a regular file, no link.
bool odottaaItse(const QString& uusi)
{
    const QFileInfo tiedosto(uusi);
    return !tiedosto.isSymLink() && (tiedosto.isFile() || !tiedosto.exists());
}

// The names of the files the plan swaps. Anyone who can write the shared folder can put a file
// under the plan's name: only a regular file of plain names of the folder, whose waiting files are
// the swap's own, is a plan; none for anything else.
std::optional<QStringList> suunnitellut(const QDir& kansio, const QString& polku)
{
    QFile tiedosto;
    if (QFileInfo(polku).isSymLink() || !os::openRegularFile(tiedosto, polku)) return std::nullopt;
    const QStringList nimet = QString::fromUtf8(tiedosto.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& nimi : nimet)
        if (!os::isPlainName(nimi) || !odottaaItse(paikka(kansio, nimi).uusi)) return std::nullopt;
    return nimet;
}

// The swap's hold on every file it replaces, puts in place or keeps aside, taken before its plan
// and its first rename and kept after the last: a program that opens one of them meanwhile waits,
// and finds the folder wholly old or wholly new; a program of any kind in a write transaction on a
// database among them is waited for, and one that stays in refuses the swap, as nothing it
// commits may be lost under a file put in its place. A file this program has open itself is
// refused as well. On the error of the first name that cannot be held, `tiedosto` is its file, and
// nothing is replaced.
using Pidot = std::vector<std::unique_ptr<jet::WholeFileHold>>;

// The names the file under the name has besides those of the swap's own (the old file kept aside,
// a new file already in its place): none for a file of its own.
nlink_t muitaNimia(const Paikka& p)
{
    struct stat tila {};
    if (::lstat(QFile::encodeName(p.kohde).constData(), &tila) != 0 || !S_ISREG(tila.st_mode)) return 0;
    nlink_t omia = 1;
    for (const QString& oma : {p.uusi, p.vanha})
        if (onOlemassa(oma) && os::isSameFile(p.kohde, oma)) ++omia;
    return tila.st_nlink > omia ? tila.st_nlink - omia : 0;
}

// A name that is a link, or a file that has other names too, is not swapped: a new file renamed
// into its place would leave the link and the other names leading to the old one, and the company
// would have two ledgers. Refused before anything is replaced, naming the link.
void eiLinkkeja(const Paikka& p)
{
    const bool linkki = QFileInfo(p.kohde).isSymLink();
    if (!linkki && muitaNimia(p) == 0) return;
    const QString mika = linkki ? QStringLiteral("on linkki tiedostoon %1").arg(QFileInfo(p.kohde).symLinkTarget())
                                : QStringLiteral("on samalla toisenkin nimen (kiinteän linkin) tiedosto");
    throw vb::Error(70, QStringLiteral("Tiedostoa %1 ei voi vaihtaa: se %2, ja vaihto jättäisi linkin vanhaan "
                                       "tiedostoon.\nTiedostoihin ei ole tehty muutoksia.")
                            .arg(QDir::toNativeSeparators(p.kohde), mika));
}

Pidot pidaKaikki(const QDir& kansio, const QStringList& nimet, QString& tiedosto)
{
    Pidot pidot;
    for (const QString& nimi : nimet) {
        const Paikka p = paikka(kansio, nimi);
        tiedosto = p.kohde;
        eiLinkkeja(p);
        for (const QString& polku : {p.kohde, p.uusi, p.vanha}) pidot.push_back(std::make_unique<jet::WholeFileHold>(polku));
        jet::refuseHeldFile(p.kohde);
    }
    return pidot;
}

// Every name back as it was, last first, and the swap's traces gone: true when all is as it was.
// Where putting back fails, the plan stays, and the next swap or entry finishes the swap from it.
bool palautaKaikki(const QDir& kansio, const QStringList& nimet)
{
    try {
        for (auto nimi = nimet.rbegin(); nimi != nimet.rend(); ++nimi) palautaEnnalleen(kansio, *nimi);
        poistaSuunnitelma(kansio);
        for (const QString& nimi : nimet) poistaVaihdettava(kansio, uusiMuoto(), nimi);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

QString vieraanSuunnitelmanTeksti(const QString& kansio)
{
    return QStringLiteral("Yrityksen %1 tiedostoja ei voi nyt käyttää: kansion tiedosto %2 ei ole ohjelman "
                          "kirjoittama tiedostojen vaihdon suunnitelma.\nTiedostoihin ei ole tehty muutoksia.")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(kansio)), suunnitelma);
}

// Finishes the swap that the plan tells of. Without a plan, a swap that a kill ended (its lock file
// left) had moved nothing yet, or had put everything back: only new files waiting for their places
// are left, and go. A folder where no swap was killed keeps every file, whatever its name. A plan
// that is not the program's is left as it is, and the folder is not taken.
void viimeistele(const QDir& kansio, bool lukkoJatetty)
{
    const QString polku = kansio.filePath(suunnitelma);
    if (onOlemassa(polku)) {
        const std::optional<QStringList> luetut = suunnitellut(kansio, polku);
        if (!luetut) throw KansioKaytossa(70, vieraanSuunnitelmanTeksti(kansio.path()));
        const QStringList& nimet = *luetut;
        QString tiedosto;
        const Pidot pidot = pidaKaikki(kansio, nimet, tiedosto);
        for (const QString& nimi : nimet) siirraPaikalleen(kansio, nimi);
        for (const QString& nimi : nimet) poistaVaihdettava(kansio, vanhaMuoto(), nimi);
        poistaSuunnitelma(kansio);
    } else if (lukkoJatetty) {
        os::removeAbandonedFiles(kansio.path(), uusiMuoto());
    }
    // The partial copies a killed swap was writing (its plan, an old file kept aside by a copy).
    if (lukkoJatetty) os::removeAbandonedCopies(kansio.path());
}

// The work of a holder, written into the lock file for those who find it held.
struct Tyonimi {
    Vaihtotyo tyo;
    const char* nimi;
};
constexpr Tyonimi tyonimet[] = {{Vaihtotyo::Palautus, "palautus"},
                                {Vaihtotyo::Varmuuskopiointi, "varmuuskopiointi"},
                                {Vaihtotyo::Euromuunnos, "euromuunnos"}};

QByteArray tyonNimi(Vaihtotyo tyo)
{
    for (const Tyonimi& nimi : tyonimet)
        if (nimi.tyo == tyo) return nimi.nimi;
    return {};
}

// What the holder of the lock file said it does; a holder that has not said it yet does some
// other work.
Vaihtotyo haltijanTyo(const QString& lukko)
{
    QFile tiedosto;
    if (!os::openRegularFile(tiedosto, lukko)) return Vaihtotyo::Muu;
    const QByteArray nimi = tiedosto.read(64);
    for (const Tyonimi& tunnettu : tyonimet)
        if (nimi == tunnettu.nimi) return tunnettu.tyo;
    return Vaihtotyo::Muu;
}

QString kaytossaTeksti(const QString& kansio, Vaihtotyo tyo)
{
    const QString yritys = QDir::toNativeSeparators(QDir::cleanPath(kansio));
    switch (tyo) {
    case Vaihtotyo::Palautus:
        return QStringLiteral("Yrityksen %1 varmuuskopiota palautetaan parhaillaan toisessa ohjelmassa.\n"
                              "Yritä uudelleen, kun palautus on valmis.")
            .arg(yritys);
    case Vaihtotyo::Varmuuskopiointi:
        return QStringLiteral("Yritystä %1 varmuuskopioidaan parhaillaan toisessa ohjelmassa.\n"
                              "Yritä uudelleen, kun varmuuskopiointi on valmis.")
            .arg(yritys);
    case Vaihtotyo::Euromuunnos:
        return QStringLiteral("Yritystä %1 kopioidaan parhaillaan euroiksi toisessa ohjelmassa.\n"
                              "Yritä uudelleen, kun kopiointi on valmis.")
            .arg(yritys);
    case Vaihtotyo::Muu: break;
    }
    return QStringLiteral("Yrityksen %1 tiedostoja käsitellään parhaillaan toisessa ohjelmassa.\n"
                          "Yritä hetken kuluttua uudelleen.")
        .arg(yritys);
}

}  // namespace

Tiedostovaihto::Tiedostovaihto(const QString& kansio, Vaihtotyo tyo) : kansio_(os::nativePath(kansio))
{
    const QDir hakemisto(kansio_);
    const QString lukko = hakemisto.filePath(kaytossa);
    if (!QFileInfo(kansio_).isDir()) vb::raise(76, kansio_);
    if (!QFileInfo(kansio_).isWritable()) vb::raise(70, kansio_);
    // A lock file that no run holds was left by one that a kill ended.
    const bool jatetty = lukko_.take(lukko, false);
    if (!jatetty && !lukko_.takeNew(lukko)) throw KansioKaytossa(70, kaytossaTeksti(kansio_, haltijanTyo(lukko)));
    lukko_.tell(tyonNimi(tyo));
    try {
        viimeistele(hakemisto, jatetty);
    } catch (const KansioKaytossa&) {
        // The folder is left as it was found.
        if (jatetty) lukko_.release();
        else lukko_.removeAndRelease();
        throw;
    }
}

// The folder keeps no trace of the swap.
Tiedostovaihto::~Tiedostovaihto()
{
    lukko_.removeAndRelease();
}

QString Tiedostovaihto::odottava(const QString& nimi) const
{
    return paikka(QDir(kansio_), nimi).uusi;
}

std::optional<Tiedostovaihto::Keskeytys> Tiedostovaihto::vaihda(const QStringList& nimet)
{
    const QDir kansio(kansio_);
    QString tiedosto;
    Pidot pidot;
    try {
        pidot = pidaKaikki(kansio, nimet, tiedosto);
    } catch (const vb::Error& virhe) {
        // Refused before anything was replaced.
        for (const QString& nimi : nimet) poistaVaihdettava(kansio, uusiMuoto(), nimi);
        return Keskeytys{virhe, tiedosto, true};
    }
    const QString suunnitelmanPolku = kansio.filePath(suunnitelma);
    // A link put under the plan's name is not written through: the plan is the folder's own file.
    os::writeWholeFile(suunnitelmanPolku, nimet.join(u'\n').toUtf8(), nullptr, [](const QString&) { return false; });
    os::flushToDisk(suunnitelmanPolku);
    try {
        for (const QString& nimi : nimet) {
            tiedosto = paikka(kansio, nimi).kohde;
            siirraPaikalleen(kansio, nimi);
        }
    } catch (const vb::Error& virhe) {
        return Keskeytys{virhe, tiedosto, palautaKaikki(kansio, nimet)};
    }
    // The swap is done; an old file that cannot be removed goes at the next swap, by the plan.
    bool vanhatPoissa = true;
    for (const QString& nimi : nimet) vanhatPoissa = poistaVanha(kansio, nimi) && vanhatPoissa;
    if (vanhatPoissa) poistaSuunnitelma(kansio);
    return std::nullopt;
}

void viimeisteleVaihto(const QString& kansio)
{
    const QDir hakemisto(os::nativePath(kansio));
    if (!onOlemassa(hakemisto.filePath(kaytossa)) && !onOlemassa(hakemisto.filePath(suunnitelma))) return;
    const Tiedostovaihto valmis(kansio);
}

bool pidaYrityksenTiedostot(const QString& kansio, Vaihtotyo tyo, std::vector<std::unique_ptr<Tiedostovaihto>>& pidot)
{
    if (!QFileInfo(os::nativePath(kansio)).isWritable()) return true;
    try {
        pidot.push_back(std::make_unique<Tiedostovaihto>(kansio, tyo));
        return true;
    } catch (const KansioKaytossa& kaytossa) {
        pidot.clear();
        kerroKansioKaytossa(kaytossa);
        return false;
    }
}

void kerroKansioKaytossa(const KansioKaytossa& kaytossa)
{
    ui::restorePointer();
    ui::MsgBox(kaytossa.description(), ui::vbExclamation, QStringLiteral("Yritys on toisen ohjelman käytössä"));
}

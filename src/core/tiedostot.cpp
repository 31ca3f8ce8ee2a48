/*
 * Path splitting, file and folder work, file dialogs and program starts for the rest of the
 * program. Path helpers work on the text alone and accept both separators, while disk and process
 * work goes to the os layer. Failures take one of three ways: a neutral value through
 * ilmanVirhetta, a report through trapped, or the removal box shown from poistaen. The dialog
 * routines turn their start text into a DialoginAlku, build a ui::FileDialog from it and hand that
 * to ui::prompts(). The state kept between calls is the pending names of fe_dir, the
 * folder-creation hook and the installed file viewer, each in a function-local Resettable.
 */
#include "core/tiedostot.h"

#include "core/errortrap.h"
#include "platform/jet/database.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/resettable.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaProperty>
#include <QProcess>

#include <algorithm>

namespace {

const char* const moduuli = "Tiedostot";

// The shell's result numbers: above 32 when started, else the reason.
constexpr int kaynnistyi = 42;
constexpr int eiLoydy = 2;
constexpr int eiOhjelmaa = 31;

bool onErotin(QChar merkki)
{
    return merkki == QLatin1Char('\\') || merkki == QLatin1Char('/');
}

// The later of the two separators wins, so mixed paths work: "C:\a/b.txt" gives 4. Without a
// separator both searches give -1, and callers that add 1 then start at 0.
qsizetype viimeinenErotin(const QString& polku)
{
    return std::max(polku.lastIndexOf(QLatin1Char('\\')), polku.lastIndexOf(QLatin1Char('/')));
}

// A colon separates only a drive letter; elsewhere it is part of a name.
qsizetype hakemistonLoppu(const QString& polku)
{
    // For "C:data.txt" there is no separator, so the colon at 1 ends the folder part. A separator
    // after the drive has a higher index and wins.
    return std::max(viimeinenErotin(polku), os::startsWithDrive(polku) ? qsizetype(1) : qsizetype(-1));
}

QString ilmanLoppuerotinta(QString polku)
{
    // One separator at most is dropped: "a//" becomes "a/", and a lone "/" becomes empty.
    // ilmanLoppuerottimia removes the whole run.
    if (!polku.isEmpty() && onErotin(polku.back())) polku.chop(1);
    return polku;
}

QString liita(const QString& hakemisto, const QString& nimi)
{
    // An empty folder must give the bare name; adding "/" to it would turn a relative name into a
    // rooted one.
    return hakemisto.isEmpty() || onErotin(hakemisto.back()) ? hakemisto + nimi : hakemisto + QLatin1Char('/') + nimi;
}

// The neutral result in place of any failure, for the routines that report nothing.
template <class R, class F>
R ilmanVirhetta(R neutraali, F&& runko)
{
    // The type of the neutral value fixes the result type, so the body's result must convert to
    // it. Exceptions of every type end here, unreported.
    try {
        return runko();
    } catch (...) {
        return neutraali;
    }
}

// The next folder up in the creation walk; a rooted path ends at its root.
QString ylempiHakemisto(const QString& polku)
{
    const QString ylempi = fe_PaljasHakemisto(polku);
    // For "/a" the part before the separator is empty, so the root "/" is given instead. The size
    // test lets "/" itself go on to empty; without it the walk in se_LuoKokoPolku could stay at
    // the root for good.
    if (ylempi.isEmpty() && polku.size() > 1 && onErotin(polku[0])) return polku.left(1);
    return ylempi;
}

void naytaYlivuoto()
{
    ui::MsgBox(QStringList{QStringLiteral("Overflow"), QStringLiteral("Pulma 6"),
                           QStringLiteral("Käytä hakemistopolkun erottimena kauttaviivaa /"),
                           QStringLiteral("Sen sijaan suhteellinen polku ei toimi"),
                           QStringLiteral("eikä ilman kauttaviivaa syötetty polku.")}
                   .join(QLatin1Char('\n')));
}

void naytaPoistonPulma(const QString& tiedosto)
{
    // Reads the shared error object, so the exception must already have been captured into it, as
    // poistaen does before calling this.
    const vb::ErrObject& virhe = vb::Err();
    ui::MsgBox(QStringLiteral("Tiedoston ") + tiedosto + QStringLiteral(" poistaminen ei onnistunut\nsyy:")
                   + virhe.Description + QStringLiteral(" (") + QString::number(virhe.Number) + QLatin1Char(')'),
               ui::vbExclamation, QStringLiteral("TIEDOSTON POISTO EI ONNISTU"));
}

QStringList& odottavatNimet()
{
    static platform::Resettable<QStringList> nimet;
    return *nimet;
}

QStringList maskinTiedostot(const QString& peite)
{
    const QFileInfo maski(os::nativePath(peite));
    // A mask that ends in a separator, such as "data/", has no file name and lists every plain
    // file of that folder.
    const QString nimi = maski.fileName().isEmpty() ? QStringLiteral("*") : maski.fileName();
    return os::plainFiles(maski.path(), nimi);
}

// Dialog start texts: "?path" proposes a file in its folder, "*name\" a name with no folder.
struct DialoginAlku {
    QString hakemisto;
    QString nimi;
};

DialoginAlku tulkitseAlku(const QString& alku)
{
    if (alku.startsWith(QLatin1Char('?'))) {
        const QString polku = alku.mid(1);
        return {fe_PaljasHakemisto(polku), fe_PaljasTiedosto(polku)};
    }
    // The name is what stands before the last separator, so the closing one is required: "*lasku\"
    // gives "lasku", while "*lasku" gives an empty name.
    if (alku.startsWith(QLatin1Char('*'))) return {QString(), fe_PaljasHakemisto(alku.mid(1))};
    return {alku, QString()};
}

QString rakennettuSuodatin(const QString& suodatinNimi, const QString& paate)
{
    // "Teksti" and "txt" give "Teksti (*.txt)|*.txt||".
    return suodatinNimi + QStringLiteral(" (*.") + paate + QStringLiteral(")|*.") + paate + QStringLiteral("||");
}

QString suodatinTaiKokonainen(const QString& suodatinNimi, const QString& paate)
{
    // A bar cannot be part of a plain extension here, so it marks a complete filter, and
    // suodatinNimi is then ignored.
    return paate.contains(QLatin1Char('|')) ? paate : rakennettuSuodatin(suodatinNimi, paate);
}

ui::FileDialog dialogi(const DialoginAlku& alku, const QString& otsikko, const QString& suodatin)
{
    ui::FileDialog d;
    d.title = otsikko;
    d.folder = os::nativePath(alku.hakemisto);
    d.fileName = alku.nimi;
    d.filter = suodatin;
    return d;
}

// A name typed without an extension is saved with the one the filter offers.
// The extension the dialog adds to a name typed without one; a wildcard ("*" of "all files") means
// none, so that no file is ever named with one.
QString oletuspaate(const QString& paate)
{
    return os::hasWildcards(paate) ? QString() : paate;
}

ui::FileDialog tallennusDialogi(const DialoginAlku& alku, const QString& otsikko, const QString& suodatinNimi,
                                const QString& paate)
{
    // The extension serves both the filter and the default extension, so unlike the open dialogs
    // this one does not take a whole filter in its place.
    ui::FileDialog d = dialogi(alku, otsikko, rakennettuSuodatin(suodatinNimi, paate));
    d.defaultExtension = oletuspaate(paate);
    return d;
}

// A text box holding a whole path proposes that file in its own folder, as the dialog shows it.
DialoginAlku laatikonAlku(const QString& teksti, const QString& alkuhakemisto)
{
    if (viimeinenErotin(teksti) < 0) return {alkuhakemisto, teksti};
    return {fe_PaljasHakemisto(teksti), fe_PaljasTiedosto(teksti)};
}

enum class Dialogi { Avaa, Tallenna };

void valitseLaatikkoon(const char* rutiini, Dialogi laji, QObject* tekstilaatikko, const QString& alkuhakemisto,
                       const QString& otsikko, const QString& suodatinNimi, const QString& paate,
                       const QString& oletusPaate = {})
{
    trapped(0, moduuli, rutiini, [&] {
        // The text is reached through the control's Qt user property, so this works with different
        // control classes without naming one. The same property receives the answer.
        const QMetaProperty teksti = tekstilaatikko->metaObject()->userProperty();
        ui::FileDialog d = dialogi(laatikonAlku(teksti.read(tekstilaatikko).toString(), alkuhakemisto), otsikko,
                                   suodatinTaiKokonainen(suodatinNimi, paate));
        d.defaultExtension = oletuspaate(oletusPaate);
        const QString valittu = laji == Dialogi::Avaa ? ui::prompts().openFile(d) : ui::prompts().saveFile(d);
        // An empty answer means cancel; writing it would wipe what the box held.
        if (!valittu.isEmpty()) teksti.write(tekstilaatikko, valittu);
    });
}

// Callers compare the number with 32, so every failure must map to 32 or less. Failed leaves the
// switch and shares the final return.
int tulosnumero(os::LaunchResult tulos)
{
    switch (tulos) {
    case os::LaunchResult::Started: return kaynnistyi;
    case os::LaunchResult::NotFound: return eiLoydy;
    case os::LaunchResult::Failed: break;
    }
    return eiOhjelmaa;
}

// The parameter text of a program start as arguments: a text naming an existing file or
// folder is one argument even with blanks in it; any other text splits as a command line does.
QStringList parametriLista(const QString& parametrit)
{
    const QString teksti = parametrit.trimmed();
    if (teksti.isEmpty()) return {};
    const QString polku = os::nativePath(teksti);
    // This test must come before the splitting: an existing "C:/My Files/a.txt" stays one
    // argument, where splitCommand would make two of it at the blank. A relative text is looked up
    // from the current folder.
    if (!polku.isEmpty() && QFileInfo::exists(polku)) return {polku};
    return QProcess::splitCommand(teksti);
}

}  // namespace

bool fe_OnkoTiedosto(const QString& tiedosto)
{
    return ilmanVirhetta(false, [&] {
        const QFileInfo polku(os::nativePath(tiedosto));
        // Only the last part of the path is searched for wildcards. A mask is true when at least
        // one plain file matches it.
        if (os::hasWildcards(polku.fileName())) return !maskinTiedostot(tiedosto).isEmpty();
        return os::isPlainFile(tiedosto);
    });
}

bool fe_OnkoHakemisto(const QString& hakemisto)
{
    return os::isFolder(hakemisto);
}

bool fe_LuoHakemisto(QString& hakemisto)
{
    // Done outside the guarded part, so the caller's text is shortened even when the result is
    // false.
    hakemisto = ilmanLoppuerotinta(hakemisto);
    return ilmanVirhetta(false, [&] {
        os::createFolder(hakemisto);
        return os::isFolder(hakemisto);
    });
}

UusiHakemisto luoUusiHakemisto(const QString& hakemisto)
{
    const QString polku = os::nativePath(ilmanLoppuerotinta(hakemisto));
    // Runs outside the try block, so an exception from the hook reaches the caller instead of
    // being read as a failed creation.
    if (ennenHakemistonLuontia()) ennenHakemistonLuontia()(polku);
    try {
        os::createFolder(polku);
        return UusiHakemisto::Luotu;
    } catch (const vb::Error&) {
        const QFileInfo nimi(polku);
        // The look at the disk comes after the failure and only sorts it. exists() follows links
        // and is false for a link whose target is gone, so isSymLink() is needed to see that such
        // a name is taken.
        return nimi.exists() || nimi.isSymLink() ? UusiHakemisto::OnJo : UusiHakemisto::EiLuotu;
    }
}

std::function<void(const QString& hakemisto)>& ennenHakemistonLuontia()
{
    static platform::Resettable<std::function<void(const QString& hakemisto)>> koukku;
    return *koukku;
}

void se_LuoKokoPolku(const QString& polku)
{
    QStringList puuttuvat;
    // Climbs until a folder can be entered, collecting the missing ones outermost first. With
    // "C:/a/b/c" where only "C:/a" exists, the list becomes "C:/a/b", "C:/a/b/c", the order in
    // which they must be made.
    for (QString nykyinen = ilmanLoppuerotinta(polku); !fe_VoikoSiirtyaHakemistoon(nykyinen);
         nykyinen = ylempiHakemisto(nykyinen)) {
        // The walk ran out of path without finding a folder to start from. Nothing has been
        // created yet at this point.
        if (nykyinen.isEmpty()) {
            naytaYlivuoto();
            return;
        }
        puuttuvat.prepend(nykyinen);
    }
    trapped(0, moduuli, "se_LuoKokoPolku", [&] {
        // A failure ends the loop, since the deeper folders would have no parent; those already
        // made stay.
        for (const QString& hakemisto : puuttuvat) os::createFolder(hakemisto);
    });
}

bool fe_VoikoSiirtyaHakemistoon(const QString& hakemisto)
{
    return os::canEnterFolder(hakemisto);
}

QString fe_HakemistoOsa(const QString& polku)
{
    // This and fe_TiedostonNimiOsa cut at the same place, so joining their results gives the path
    // back: "C:data.txt" is "C:" and "data.txt".
    return polku.left(hakemistonLoppu(polku) + 1);
}

QString fe_TiedostonNimiOsa(const QString& polku)
{
    return polku.mid(hakemistonLoppu(polku) + 1);
}

QString fe_PaljasHakemisto(const QString& polku)
{
    const qsizetype erotin = viimeinenErotin(polku);
    // The drive colon does not count here: "C:data.txt" has an empty folder. "/a" gives an empty
    // text too, so the result alone cannot tell a rooted path from a bare name.
    return erotin < 0 ? QString() : polku.left(erotin);
}

QString fe_PaljasTiedosto(const QString& polku)
{
    return polku.mid(viimeinenErotin(polku) + 1);
}

QString ilmanLoppuerottimia(QString polku)
{
    while (!polku.isEmpty() && onErotin(polku.back())) polku.chop(1);
    return polku;
}

QString loppuerottimella(QString polku)
{
    if (polku.isEmpty() || !onErotin(polku.back())) polku += QDir::separator();
    return polku;
}

QString fe_eiext(const QString& polku)
{
    const qsizetype piste = polku.lastIndexOf(QLatin1Char('.'));
    // The dot must lie after the folder part: "C:/v1.2/lue" has its last dot at 5 and its
    // separator at 7, so it stays whole. Only the last extension goes, "a.tar.gz" giving "a.tar",
    // and a name like ".conf" becomes empty.
    return piste > hakemistonLoppu(polku) ? polku.left(piste) : polku;
}

void se_KopioiTiedosto(const QString& lahde, const QString& kohde)
{
    // Names both files for the error report; trapped gets its address, so it must live until that
    // call returns.
    const QString vaihe = lahde + QStringLiteral("->") + kohde;
    trapped(
        0, moduuli, "se_KopioiTiedosto", [&] { os::copyFile(lahde, kohde, true); }, &vaihe);
}

void se_KopioiTiedosto2(const QString& lahde, const QString& kohde, bool korvaa)
{
    const QString vaihe = lahde + QStringLiteral("->") + kohde;
    trapped(
        2346, moduuli, "se_KopioiTiedosto2", [&] { os::copyFile(lahde, kohde, korvaa); }, &vaihe);
}

void se_KopioiHakemisto(const QString& lahde, const QString& kohde)
{
    const QString vaihe = lahde + QStringLiteral("->") + kohde;
    trapped(
        2004, moduuli, "se_KopioiHakemisto",
        [&] {
            // Each file goes through se_KopioiTiedosto with its own trap and replaces a file of
            // the same name. The target folder is not created here.
            for (const QString& nimi : os::plainFiles(lahde)) se_KopioiTiedosto(liita(lahde, nimi), liita(kohde, nimi));
        },
        &vaihe);
}

namespace {

// Runs the removal of the file when there is one to remove; a failure shows its box unless quiet.
bool poistaen(const QString& tiedosto, short hiljaa, const std::function<void()>& poista)
{
    try {
        // A missing file skips the removal and counts as success.
        if (os::isPlainFile(tiedosto)) poista();
        return true;
    } catch (...) {
        // Must come before the box, which takes its text and number from the error object.
        vb::captureCurrentException();
        // Only the value 1 silences the box; the result is false either way.
        if (hiljaa != 1) naytaPoistonPulma(tiedosto);
        return false;
    }
}

}  // namespace

bool fe_PoistaTiedosto(const QString& kansio, const os::NameForm& muoto, const QString& nimi, short hiljaa)
{
    // The joined path serves the existence test and the failure box, while the removal itself gets
    // folder, form and name separately.
    return poistaen(loppuerottimella(kansio) + nimi, hiljaa, [&] { os::removeOwnFile(kansio, muoto, nimi); });
}

bool fe_PoistaValittuTiedosto(const QString& tiedosto, short hiljaa)
{
    return poistaen(tiedosto, hiljaa, [&] {
        // Must precede the removal: an exception thrown here leaves the file in place and is
        // handled like any other removal failure.
        jet::refuseHeldFile(os::nativePath(tiedosto));
        os::removeChosenFile(tiedosto);
    });
}

QString fe_dir(const QString& peite)
{
    QString nimi;
    const QString vaihe = QStringLiteral("peite:") + peite;
    trapped(
        0, moduuli, "fe_dir",
        [&] {
            // The whole listing is taken at once, so files may be removed while the caller walks
            // it. There is one list for the program: a new mask discards the names still pending,
            // so a listing started inside another one's loop ends the outer one.
            if (!peite.isEmpty()) odottavatNimet() = maskinTiedostot(peite);
            if (!odottavatNimet().isEmpty()) nimi = odottavatNimet().takeFirst();
        },
        &vaihe);
    return nimi;
}

double fe_TiedostonKoko(const QString& tiedosto)
{
    // A result of 0 means either an empty file or a size that could not be read.
    return ilmanVirhetta(0.0, [&] { return static_cast<double>(os::fileSize(tiedosto)); });
}

QString fe_AvaaTiedosto(const QString& alku, const QString& otsikko, const QString& suodatinNimi, const QString& paate)
{
    return trapped(0, moduuli, "fe_AvaaTiedosto", QString(), [&] {
        return ui::prompts().openFile(dialogi(tulkitseAlku(alku), otsikko, suodatinTaiKokonainen(suodatinNimi, paate)));
    });
}

QString fe_TallennaNimella(const QString& alku, const QString& otsikko, const QString& suodatinNimi,
                           const QString& paate)
{
    return trapped(0, moduuli, "fe_TallennaNimella", QString(), [&] {
        return ui::prompts().saveFile(tallennusDialogi(tulkitseAlku(alku), otsikko, suodatinNimi, paate));
    });
}

QString fe_TallennaTiedosto(const QString& ehdotettuNimi, const QString& alkuhakemisto, const QString& otsikko,
                            const QString& suodatinNimi, const QString& paate)
{
    return trapped(0, moduuli, "fe_TallennaTiedosto", QString(), [&] {
        // Folder and name are passed as they are, without tulkitseAlku, so a leading "?" or "*"
        // has no special meaning here.
        return ui::prompts().saveFile(tallennusDialogi({alkuhakemisto, ehdotettuNimi}, otsikko, suodatinNimi, paate));
    });
}

void se_ValitseTiedosto(QObject* tekstilaatikko, const QString& alkuhakemisto, const QString& otsikko,
                        const QString& suodatinNimi, const QString& paate, const QString& oletusPaate)
{
    valitseLaatikkoon("se_ValitseTiedosto", Dialogi::Avaa, tekstilaatikko, alkuhakemisto, otsikko, suodatinNimi, paate,
                      oletusPaate);
}

void se_SyotaTiedosto(QObject* tekstilaatikko, const QString& alkuhakemisto, const QString& otsikko,
                      const QString& suodatinNimi, const QString& paate)
{
    valitseLaatikkoon("se_SyotaTiedosto", Dialogi::Tallenna, tekstilaatikko, alkuhakemisto, otsikko, suodatinNimi,
                      paate);
}

int fe_AvaaAsiakirja(const QString& asiakirja)
{
    return tulosnumero(os::openDocument(asiakirja));
}

int fe_SuoritaOhjelma(const QString& ohjelma, const QString& parametrit)
{
    // The list form of the argument picks the other overload, which does the start.
    return fe_SuoritaOhjelma(ohjelma, parametriLista(parametrit));
}

int fe_SuoritaOhjelma(const QString& ohjelma, const QStringList& argumentit)
{
    return tulosnumero(os::startProgram(ohjelma, argumentit));
}

void se_AvaaResurssienhallinta(const QString& hakemisto)
{
    // The folder is opened the way a document is, and the launch result is not passed on.
    os::openDocument(hakemisto);
}

namespace {

std::function<void(const QString&)>& tiedostonNayttaja()
{
    static platform::Resettable<std::function<void(const QString&)>> nayttaja;
    return *nayttaja;
}

}  // namespace

void se_NaytaTiedosto(const QString& tiedosto)
{
    // An empty std::function tests false, which is how "no viewer installed" is expressed.
    if (tiedostonNayttaja())
        tiedostonNayttaja()(tiedosto);
    else
        os::startProgram(QStringLiteral("NOTEPAD"), {os::nativePath(tiedosto)});
}

void se_NaytaTiedostoOhjelmalla(const QString& tiedosto, bool)
{
    se_NaytaTiedosto(tiedosto);
}

void asetaTiedostonNayttaja(std::function<void(const QString&)> nayttaja)
{
    tiedostonNayttaja() = std::move(nayttaja);
}

QString fe_AnsiOemiksi(const QString& teksti)
{
    // The round trip leaves ordinary Unicode text, but a character the code page lacks has already
    // been replaced, so the caller sees what the written file will hold. Trimming follows and
    // takes only plain blanks, not tabs.
    QString oem = os::decode(os::encode(teksti, os::CodePage::Dos850), os::CodePage::Dos850);
    while (oem.endsWith(QLatin1Char(' '))) oem.chop(1);
    return oem;
}

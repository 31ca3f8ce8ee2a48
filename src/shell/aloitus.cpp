/*
 * Settles what must be known before the ledger opens: whether another instance goes on instead,
 * where the data root is, whether the path and the date format suit the program, and whether the
 * user may start. The data root is searched for on the first call of fe_apppath and then kept in
 * gApppath; the search can also change the process's current directory. Debug mode lives in a
 * marker file, with gDebug as its copy in memory. SaaKaynnistaa tries the stored password line
 * without a password before it asks for one, and gSalasana follows the line in the file when that
 * is rewritten as a hash.
 */
#include "shell/aloitus.h"

#include "common/tekstit.h"
#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/instance.h"
#include "platform/os/nameform.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "shell/frmkayttajakohtainenlevyasema.h"
#include "shell/frmsalasana.h"
#include "shell/zavaloitus.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

const QString versio = QStringLiteral("23.10.2024");

// "*" names the user's documents folder: the first of its usual names that exists.
QString dokumenttikansio()
{
    const QString profiili = GetEnvVar(QStringLiteral("USERPROFILE"));
    for (const QString& nimi :
         {QStringLiteral("\\Omat tiedostot"), QStringLiteral("\\My documents"), QStringLiteral("\\Mina dokument")})
        if (os::isFolder(profiili + nimi)) return profiili + nimi;
    // Reached when the profile has none of the three names. If the system's documents folder does
    // not exist either, the profile folder itself serves.
    const QString jarjestelman = os::documentsFolder();
    return os::isFolder(jarjestelman) ? jarjestelman : profiili;
}

QString profiilinKansio(const QString& loppu)
{
    // Makes sure that exactly one place joins the two parts: "Data", " Data" and "\Data" all end
    // as the profile folder followed by "\Data".
    QString kansio = loppu.trimmed();
    if (!kansio.startsWith(u'\\') && !kansio.startsWith(u'/')) kansio.prepend(u'\\');
    return GetEnvVar(QStringLiteral("USERPROFILE")) + kansio;
}

QString juuriehdokas(const QString& rivi)
{
    // The order of the tests counts: a lone "*" must be caught before the general "*name" case,
    // and a line starting with "*" never gets its %NAMES% expanded.
    if (rivi.trimmed() == QStringLiteral("*")) return dokumenttikansio();
    if (rivi.startsWith(u'*')) return profiilinKansio(rivi.mid(1));
    if (rivi.contains(u'%')) return fe_MuodostaHakemistopolkuEnv(rivi);
    return rivi;
}

QString etsiDatajuuri()
{
    const QString ohjelmakansio = QDir::toNativeSeparators(os::programFolder());
    const QString rivi = fe_LueEnsimmainenRivi(QDir(ohjelmakansio).filePath(QStringLiteral("ainehake.oma")));
    const QString ehdokas = juuriehdokas(rivi);
    // A missing or empty line and a folder that does not exist both fall back to the program
    // folder, and the current directory then stays as it was.
    if (rivi.isEmpty() || !os::isFolder(ehdokas)) return ohjelmakansio;
    // Entering the folder and reading the current path back turns a relative line into an absolute
    // path. Error 76 is Visual Basic's "Path not found".
    if (!QDir::setCurrent(os::nativePath(ehdokas))) vb::raise(76);
    return QDir::toNativeSeparators(QDir::currentPath());
}

const QString debugNimi = QStringLiteral("debug.oma");

QString debugKansio()
{
    return fe_LokaaliLevyasema() + QStringLiteral("\\ravarade");
}

QString debugTiedosto()
{
    return debugKansio() + u'\\' + debugNimi;
}

}  // namespace

bool jatketaankoEdellisenRinnalla(os::InstanceGuard& vahti)
{
    // A guard that cannot listen leaves the next start without the question, nothing worse.
    if (!vahti.otherRunning()) {
        // Later starts find this instance only once it listens, so both branches that go on call
        // listen() before returning true.
        vahti.listen();
        return true;
    }
    const int vastaus =
        ui::MsgBox(QStringLiteral("Kelvio Ostoreskontra on jo käynnissä\r\nSiirrytäänkö siihen?\r\n\r\n"
                                  "Kyllä = siirrytään aiempaan, sammutetaan tämä\r\n"
                                  "Ei = sammutetaan aiempi/aiemmat, jatketaan tällä\r\nPeruuta = sammutetaan tämä\r\n"),
                   ui::vbYesNoCancel | ui::vbQuestion,
                   QStringLiteral("KELVIO OSTORESKONTRA ON JO KÄYNNISSÄ. SIIRRYTÄÄNKÖ SIIHEN? "));
    // Yes and Cancel both end this start; the only difference is that Yes first brings the other
    // instance to the front.
    if (vastaus == ui::vbYes) vahti.requestFront();
    if (vastaus != ui::vbNo) return false;
    // The running instances are asked to close first, and only then does this one take over the
    // listening.
    vahti.requestClose();
    vahti.listen();
    return true;
}

QString fe_apppath()
{
    // An empty gApppath means "not searched yet", so a later change to ainehake.oma has no effect
    // during the run.
    if (gApppath.isEmpty()) gApppath = etsiDatajuuri();
    return gApppath;
}

QString fe_MuodostaHakemistopolkuEnv(const QString& polku)
{
    QString tulos;
    // Splitting at "%" puts plain text in the odd fields and variable names in the even ones:
    // "%APPDATA%\Oma" gives "", "APPDATA" and "\Oma". Text after the tenth field is dropped.
    for (int kentta = 1; kentta <= 10; ++kentta) {
        const QString osa = fe_Kentta(polku, kentta, QStringLiteral("%"));
        tulos += kentta % 2 == 0 ? GetEnvVar(osa) : osa;
    }
    // Settings are written with "\" separators; the file system and the user see "/".
    return tulos.replace(u'\\', u'/');
}

QString GetEnvVar(const QString& nimi)
{
    return os::environmentVariable(nimi);
}

void se_TarkistaAsennuspolku()
{
    // Each pair holds the text to look for and the row shown for it. The second one looks for two
    // backslashes in a row, as at the start of a network path.
    static const std::pair<QString, QString> merkit[] = {
        {QStringLiteral(" "), QStringLiteral("   välilyönti")},
        {QStringLiteral("\\\\"), QStringLiteral("   \\\\")},
        {QStringLiteral("["), QStringLiteral("   [")},
        {QStringLiteral("]"), QStringLiteral("   ]")},
        {QStringLiteral("'"), QStringLiteral("   heittomerkki '")},
    };
    const QString juuri = fe_apppath();
    QString loydetyt;
    for (const auto& [merkki, rivi] : merkit)
        if (juuri.contains(merkki)) loydetyt += rivi + u'\n';
    if (loydetyt.isEmpty()) return;
    ui::MsgBox(QStringLiteral("Ohjelma on asennettu polkuun, jossa on seuraavia merkkejä:\n") + loydetyt
               + QStringLiteral("Ne voivat aiheuttaa pulmaa ohjelman toiminnassa.\n")
               + QStringLiteral("Asenna ohjelma mieluummin esimerkiksi kansioon c:\\") + os::programName().toLower());
}

void se_TarkistaPvmMuoto()
{
    const QDate tanaan = QDate::currentDate();
    // Today's date is compared as text, not the format pattern. On 5 March 2024 both "5.3.2024"
    // and "05.03.2024" pass, while "05.03.24" brings the warning.
    const QString jarjestelman = QLocale().toString(tanaan, QLocale::ShortFormat).trimmed();
    const QString suositus = tanaan.toString(QStringLiteral("d.M.yyyy"));
    if (jarjestelman == suositus || jarjestelman == tanaan.toString(QStringLiteral("dd.MM.yyyy"))) return;
    ui::MsgBox(
        QStringLiteral("Tietokoneen päivämäärämuoto on nyt ") + jarjestelman
            + QStringLiteral("\nMuuta päivämäärämuoto maa-asetuksista muotoon ") + suositus
            + QStringLiteral("\n\nKelvio toimii parhaiten, kun päivämäärämuoto on P.K.VVVV.\n\n"
                             "Alueasetukset: valitse päivämäärien muodoksi Suomi, tai käynnistä ohjelma "
                             "kieliasetuksella LC_TIME=fi_FI.UTF-8. Lyhyt päivämäärä on silloin ")
            + suositus + QStringLiteral("\n\n"),
        ui::vbExclamation, QStringLiteral("Aseta käyttöjärjestelmän asetuksista päivämäärän muodoksi P.K.VVVV"));
}

void se_AsetaVersio()
{
    gVersio = versio;
    gDebug = fe_DebugTila();
}

bool fe_DebugTila()
{
    return fe_OnkoTiedosto(debugTiedosto());
}

void se_TallennaDebugTila(bool paalla)
{
    if (paalla) {
        // Only the file's existence counts when the mode is read back; its content is not looked
        // at.
        se_KirjoitaTiedosto(debugTiedosto(), QStringLiteral("True"));
        return;
    }
    // Debug mode only decorates captions; a marker that stays is no harm, and no box tells of it.
    fe_PoistaTiedosto(debugKansio(), os::NameForm().text(debugNimi), debugNimi, 1);
}

void se_VaihdaDebugTila()
{
    gDebug = !gDebug;
    se_TallennaDebugTila(gDebug);
    ui::MsgBox(QStringLiteral("Debug mode = ") + (gDebug ? QStringLiteral("True") : QStringLiteral("False")));
}

namespace {

// A line of the older scrambling is replaced by a hash once it has let the user in; a file that
// cannot be written keeps the old line, which is then checked the old way again next time.
void paivitaTiivisteeksi(const QString& rivi, const QString& salasana)
{
    // A line that is already a hash is left alone, so the file is rewritten only once.
    if (onTiiviste(rivi)) return;
    try {
        // gSalasana changes only after the file has been written. If hashing or writing throws,
        // both still hold the old line.
        const QString tiiviste = salasananTiiviste(salasana);
        kirjoitaSalasanarivi(tiiviste);
        gSalasana = tiiviste;
    } catch (...) {}
}

bool kysySalasana(const QString& rivi)
{
    ui::restorePointer();
    frmSalasana kysely;
    kysely.exec();
    // The password is copied out before unohda() is called on the dialog, since it is needed for
    // the check and for the hash.
    const QString annettu = kysely.annettu();
    kysely.unohda();
    // The check must come before the rewriting; otherwise a wrong password would be hashed and
    // stored as the new one.
    if (!salasanaKelpaa(rivi, annettu)) return false;
    paivitaTiivisteeksi(rivi, annettu);
    return true;
}

}  // namespace

bool SaaKaynnistaa()
{
    return trapped(110202, "Aloitus", "SaaKaynnistaa", false, [] {
        if (!fe_OnkoTiedosto(kaynnistysasetukset())) {
            ui::MsgBox(QStringLiteral("En löydä tiedostoa 'kvtalma.oma'. En voi käynnistää ohjelmaa."),
                       ui::vbExclamation);
            return false;
        }
        const QString rivi = lueSalasanarivi();
        // A new installation has no password to check: gSalasana is emptied and the start goes on
        // without a question.
        if (onUusiAsennus(rivi)) {
            gSalasana.clear();
            return true;
        }
        // Set before the checks, because paivitaTiivisteeksi may replace it with the new hash;
        // setting it later would bring the old line back.
        gSalasana = rivi;
        // Tried first, so that a user who has set no password never sees the dialog. An old line
        // of this kind is turned into a hash as well.
        if (salasanaKelpaa(rivi, eiSalasanaa)) {
            paivitaTiivisteeksi(rivi, eiSalasanaa);
            return true;
        }
        // There is one attempt only: a wrong or cancelled answer leads to the message and ends the
        // start.
        if (kysySalasana(rivi)) return true;
        ui::MsgBox(QStringLiteral("Väärä salasana. En voi käynnistää ohjelmaa."), ui::vbExclamation);
        return false;
    });
}

// Database maintenance of the euro module: rebuilding, deleting a company folder, and the
// whole-table changes.
#include "common/euro.h"
#include "common/tietokannan_pelastus.h"
#include "common/tyotiedostot.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "core/tietokanta.h"
#include "core/virheraportti.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/maintenance.h"
#include "platform/jet/ownnames.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/os/nameform.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <optional>
#include <vector>

namespace {

const char* const moduuli = "euro";

// ---- rebuild ---------------------------------------------------------------------------------

bool tyotaulu(const QString& taulu, bool tyotaulutMukaan)
{
    return taulu.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)
        || (!tyotaulutMukaan && taulu.startsWith(QLatin1String("zz"), Qt::CaseInsensitive));
}

// Scratch tables are made anew when they are needed; a rebuilt database starts without them.
void poistaTyotaulut(const QString& tietokanta, bool tyotaulutMukaan)
{
    jet::Database kanta = jet::Database::open(tietokanta);
    for (const QString& taulu : kanta.tableNames())
        if (tyotaulu(taulu, tyotaulutMukaan)) kanta.execute(QStringLiteral("DROP TABLE ") + kanta.quotedTable(taulu));
    kanta.close();
}

void kerroMenetetyt(const QString& lahde, const jet::RebuildReport& raportti)
{
    if (!raportti.lostAnything()) return;
    QStringList rivit;
    for (auto it = raportti.skippedRows.begin(); it != raportti.skippedRows.end(); ++it)
        if (*it > 0) rivit << it.key() + QStringLiteral(": ") + QString::number(*it) + QStringLiteral(" riviä");
    for (const QString& taulu : raportti.uncountedLosses) rivit << taulu + QStringLiteral(": tuntematon määrä rivejä");
    ui::MsgBox(QStringLiteral("Tietokannasta ") + lahde
                   + QStringLiteral(" ei voitu lukea kaikkia rivejä. Ne puuttuvat uudesta tietokannasta:\n")
                   + rivit.join(QLatin1Char('\n')),
               ui::vbOKOnly | ui::vbExclamation, QStringLiteral("TIETOKANNAN UUDELLEENRAKENNUS"));
}

// True when the target holds every table and every row that could be read.
bool pelasta(const QString& lahde, const QString& kohde)
{
    return trapped(0, moduuli, "se_PelastaTietokanta", false, [&] {
        pelastaTietokanta(lahde, kohde, false);
        return true;
    });
}

// ---- company deletion ------------------------------------------------------------------------

// Only a company's own folder may go: one of the data root's folders, named as new companies
// are named, and no link to somewhere else.
bool onYrityskansio(const QString& kansio)
{
    static const QRegularExpression nimisaanto(QStringLiteral("^[0-9A-Za-z]{1,8}$"));
    const QFileInfo tiedot(os::nativePath(ilmanLoppuerottimia(kansio)));
    const QString juuri = QFileInfo(os::nativePath(gJuurenPolku)).canonicalFilePath();
    return !tiedot.isSymLink() && nimisaanto.match(tiedot.fileName()).hasMatch() && !juuri.isEmpty()
        && QFileInfo(tiedot.absolutePath()).canonicalFilePath() == juuri;
}

bool vahvistettu(const QString& kysymys, const QString& otsikko)
{
    if (ui::MsgBox(kysymys, ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2, otsikko) == ui::vbYes) return true;
    ui::MsgBox(QStringLiteral("Ei poistettu"), ui::vbInformation, QStringLiteral("EI POISTETTU"));
    return false;
}

// The company folder as it is now, after the questions: its real path (links and ".." resolved
// by the file system, not by reading the text) must be a folder directly in the real data root,
// named as companies are. Gives its name in the root.
std::optional<QString> yrityskansionNimiNyt(const QString& kansio)
{
    static const QRegularExpression nimisaanto(QStringLiteral("^[0-9A-Za-z]{1,8}$"));
    const QString polku = os::nativePath(ilmanLoppuerottimia(kansio));
    const QFileInfo todellinen(QFileInfo(polku).canonicalFilePath());
    const QString juuri = QFileInfo(os::nativePath(gJuurenPolku)).canonicalFilePath();
    if (QFileInfo(polku).isSymLink() || juuri.isEmpty() || !todellinen.isDir() || todellinen.path() != juuri
        || !nimisaanto.match(todellinen.fileName()).hasMatch())
        return std::nullopt;
    return todellinen.fileName();
}

// Every database of the folder held as a step that removes it whole holds it: a program of any
// kind writing in one (a user's own SQLite tool too) is waited for, and one that stays in keeps
// the company, the error naming its file.
std::vector<std::unique_ptr<jet::WholeFileHold>> pidaTietokannat(const QString& kansio)
{
    std::vector<std::unique_ptr<jet::WholeFileHold>> pidot;
    for (const QFileInfo& tiedosto : QDir(kansio).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
        if (jet::isDatabaseFile(tiedosto.filePath()))
            pidot.push_back(std::make_unique<jet::WholeFileHold>(tiedosto.filePath()));
    return pidot;
}

// A workstation inside the company has its ledger open: the folder goes only while none is, and
// none comes in meanwhile. False when something of the folder stays.
bool poistaKansioJossaEiOleKetaan(const QString& nimiJuuressa)
{
    const QString juuri = QFileInfo(os::nativePath(gJuurenPolku)).canonicalFilePath();
    const jet::ExclusiveUse sisalla(
        QDir(juuri).filePath(nimiJuuressa + QLatin1Char('/') + nimiJuuressa + QStringLiteral(".kvo")));
    const auto tietokannat = pidaTietokannat(QDir(juuri).filePath(nimiJuuressa));
    return os::removeChosenFolderWithFiles(juuri, nimiJuuressa);
}

void eiYrityskansio(const QString& kansio, const QString& otsikko)
{
    ui::MsgBox(QStringLiteral("hakemisto '") + kansio + QStringLiteral("' ei ole yrityksen kansio, ei poisteta"),
               ui::vbOKOnly | ui::vbExclamation, otsikko);
}

void raportoiPoistonVirhe(const QString& kansio, QString vaihe)
{
    vb::captureCurrentException();
    ui::restorePointer();
    QString ohje;
    if (vb::Err().Number == 75 || vb::Err().Number == 70) {
        // A file in use (70) says so itself, naming the file.
        if (vb::Err().Number == 75) vaihe += QStringLiteral(" (todennäköisesti alihakemistoja)");
        ohje = QStringLiteral(
                   "\rYrityksen poistaminen ei onnistunut\nKäynnistä ohjelma ja kokeile uudestaan.\n"
                   "Jos ei sitenkään onnistu, poista yrityksen kansio '")
            + kansio + QStringLiteral("' resurssienhallinnalla");
    }
    se_VirheRaportti(0,
                     QStringLiteral("Yrityksen hakemiston ") + kansio + QStringLiteral(" poistaminen ei onnistunut.\n")
                         + QStringLiteral("Poista hakemisto ") + kansio
                         + QStringLiteral(" resurssienhallintaohjelmalla."),
                     QStringLiteral("euro:se_PoistaYritys\n") + vaihe, ohje);
}

// ---- whole-table changes ---------------------------------------------------------------------

// A piece of a statement and the values bound to its placeholders: what the user typed never
// becomes SQL text.
struct Lauseke {
    QString sql;
    QVariantList arvot;
};

const Lauseke tyhja{QStringLiteral("Null"), {}};

// A typed number: grouping blanks dropped and a decimal comma read as a point; anything else is
// no number (error 13).
Lauseke luku(const QString& teksti)
{
    bool onLuku = false;
    const double arvo = fe_yleisValString(teksti).toDouble(&onLuku);
    if (!onLuku) vb::raise(13);
    return {QStringLiteral("?"), {arvo}};
}

Lauseke teksti(const QString& teksti)
{
    return {QStringLiteral("?"), {teksti}};
}

Lauseke yhtasuuri(const QString& sarake, const Lauseke& arvo)
{
    return {sarake + QStringLiteral(" = ") + arvo.sql, arvo.arvot};
}

Lauseke tyhjaTaiNull(const QString& sarake, const QString& vanha, const Lauseke& arvo)
{
    Lauseke ehto = yhtasuuri(sarake, arvo);
    if (vanha.isEmpty()) ehto.sql += QStringLiteral(" OR ") + sarake + QStringLiteral(" Is Null");
    return ehto;
}

using Ehto = Lauseke (*)(const QString& sarake, const QString& vanha);
using Arvo = Lauseke (*)(const QString& uusi);

void muuta(const char* rutiini, const QString& tietokanta, const QString& taulu, const QString& kentta,
           const QString& vanha, const QString& uusi, Ehto ehto, Arvo arvo)
{
    trapped(0, moduuli, rutiini, [&] {
        jet::Database kanta = jet::Database::open(os::nativePath(tietokanta));
        const QString sarake = kanta.quotedField(taulu, kentta);
        const Lauseke asetus = arvo(uusi);
        const Lauseke valinta = ehto(sarake, vanha);
        kanta.execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4")
                          .arg(kanta.quotedTable(taulu), sarake, asetus.sql, valinta.sql),
                      asetus.arvot + valinta.arvot);
        kanta.close();
    });
}

Lauseke tekstiEhto(const QString& sarake, const QString& vanha)
{
    return tyhjaTaiNull(sarake, vanha, teksti(vanha));
}

Lauseke paivamaara(const QString& teksti)
{
    return teksti.isEmpty() ? tyhja : Lauseke{QStringLiteral("DateValue(?)"), {teksti}};
}

// An empty typed date or whole number can equal no stored value: it stands for an empty field.
Lauseke nullTaiYhtasuuri(const QString& sarake, const QString& vanha, Arvo arvo)
{
    return vanha.isEmpty() ? Lauseke{sarake + QStringLiteral(" Is Null"), {}} : yhtasuuri(sarake, arvo(vanha));
}

Lauseke paivamaaraEhto(const QString& sarake, const QString& vanha)
{
    return nullTaiYhtasuuri(sarake, vanha, paivamaara);
}

Lauseke lukuTaiNull(const QString& teksti)
{
    return teksti.isEmpty() ? tyhja : luku(teksti);
}

Lauseke kokonaislukuEhto(const QString& sarake, const QString& vanha)
{
    return nullTaiYhtasuuri(sarake, vanha, luku);
}

Lauseke desimaalilukuEhto(const QString& sarake, const QString& vanha)
{
    return tyhjaTaiNull(sarake, vanha, luku(vanha));
}

}  // namespace

void pelastaTietokanta(const QString& lahde, const QString& kohde, bool tyotaulutMukaan)
{
    const ui::BusyCursor kello;
    const QString kohdePolku = os::nativePath(kohde);
    if (os::isSameFile(os::nativePath(lahde), kohdePolku)) jet::raise(jet::errFileInUse, kohdePolku);
    // The target may still be the source under a name no check can tell (another mount of its
    // folder), so it is replaced only by a finished rebuild and never removed before.
    const std::unique_ptr<os::WorkFolder> kansio = jet::workFolderBeside(kohdePolku);
    const QString uusi = QDir(kansio->path()).filePath(QFileInfo(kohdePolku).fileName());
    const jet::RebuildReport raportti = jet::rebuildDatabase(os::nativePath(lahde), uusi);
    poistaTyotaulut(uusi, tyotaulutMukaan);
    jet::replaceDatabaseFile(kohdePolku, uusi, false);
    kerroMenetetyt(lahde, raportti);
}

void se_PelastaTietokanta(const QString& lahde, const QString& kohde)
{
    pelasta(lahde, kohde);
}

void se_PelastaTietokantaPaikallaan(const QString& tietokanta)
{
    trapped(0, moduuli, "se_PelastaTietokanta", false, [&] {
        const ui::BusyCursor kello;
        // Rebuilt beside the database and written into its own file only when finished; the file as
        // it was stays beside it.
        const jet::InPlaceResult tulos = jet::rebuildInPlace(
            os::nativePath(tietokanta), [](const QString& uusi) { poistaTyotaulut(uusi, false); });
        kerroMenetetyt(tietokanta, tulos.report);
        return true;
    });
}

void se_PoistaYritys(const QString& nimi, const QString& kansio)
{
    const QString otsikko = QStringLiteral("POISTETAAN '") + nimi + QStringLiteral("' KANSIO ") + kansio;
    if (kansio.size() <= 4) {
        ui::MsgBox(QStringLiteral("hakemisto '") + kansio + QStringLiteral("' tyhjä, ei poisteta"), ui::vbOKOnly,
                   otsikko);
        return;
    }
    if (!onYrityskansio(kansio)) {
        eiYrityskansio(kansio, otsikko);
        return;
    }
    QString vaihe;
    try {
        if (!vahvistettu(QStringLiteral("Poistetaan yrityksen \n") + nimi + QStringLiteral("\naineisto hakemistosta ")
                             + kansio + QLatin1Char('\n'),
                         otsikko))
            return;
        if (!vahvistettu(
                QStringLiteral("VAROITUS:\nPOISTAMINEN ON LOPULLINEN\nPOISTETTUA AINEISTOA EI VOI PALAUTTAA\n\n"
                               "Poistetaanko yrityksen\n")
                    + nimi + QStringLiteral("\naineisto hakemistosta ") + kansio + QLatin1Char('\n'),
                otsikko))
            return;
        // The folder may have changed while the questions were open.
        const std::optional<QString> nimiJuuressa = yrityskansionNimiNyt(kansio);
        if (!nimiJuuressa) {
            eiYrityskansio(kansio, otsikko);
            return;
        }
        vaihe = QStringLiteral("Tiedostoja ei voinut poistaa");
        const QString alku = QStringLiteral("Yrityksen ") + nimi + QStringLiteral(" hakemisto ") + kansio;
        if (!poistaKansioJossaEiOleKetaan(*nimiJuuressa)) {
            ui::MsgBox(alku + QStringLiteral(" poistaminen ei onnistunut !"), ui::vbInformation,
                       QStringLiteral("Poista hakemisto Resurssienhallinnalla"));
            return;
        }
        ui::MsgBox(alku + QStringLiteral(" poistettu !"), ui::vbInformation, QStringLiteral("HAKEMISTO POISTETTU"));
    } catch (...) {
        raportoiPoistonVirhe(kansio, vaihe);
    }
}

bool fe_PoistaHakemisto(const QString& kansio)
{
    try {
        const QFileInfo polku(os::nativePath(ilmanLoppuerottimia(kansio)));
        // Exactly the folder the caller names, and only while it holds nothing.
        return !polku.filePath().isEmpty()
            && os::removeOwnEmptyFolder(polku.absolutePath(), os::NameForm().text(polku.fileName()), polku.fileName());
    } catch (...) {
        return false;
    }
}

void kopioiRivi(const jet::Recordset& lahde, jet::Recordset& kohde)
{
    kohde.addNew();
    for (int i = 0; i < lahde.fieldCount() && i < kohde.fieldCount(); ++i) kohde.setValue(i, lahde.value(i));
    kohde.update();
}

void se_RsKaannaDKJosSummaNeg(jet::Recordset& rs)
{
    trapped(7156, moduuli, "se_RsKaannaDKJosSummaNeg", [&] {
        if (rs.recordCount() == 0) return;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const double summa = fe_NullNollaksi(rs.value(QStringLiteral("summa")));
            if (summa >= 0) continue;
            const QString debet = rs.value(QStringLiteral("debet")).toString();
            const QString kredit = rs.value(QStringLiteral("kredit")).toString();
            rs.edit();
            rs.setValue(QStringLiteral("debet"), kredit);
            rs.setValue(QStringLiteral("kredit"), debet);
            rs.setValue(QStringLiteral("summa"), -summa);
            rs.update();
        }
    });
}

void se_RsMuutaString(const QString& tietokanta, const QString& taulu, const QString& kentta, const QString& vanha,
                      const QString& uusi)
{
    muuta("se_RsMuutaString", tietokanta, taulu, kentta, vanha, uusi, tekstiEhto, teksti);
}

void se_RsMuutaDate(const QString& tietokanta, const QString& taulu, const QString& kentta, const QString& vanha,
                    const QString& uusi)
{
    muuta("se_RsMuutaDate", tietokanta, taulu, kentta, vanha, uusi, paivamaaraEhto, paivamaara);
}

void se_RsMuutaInteger(const QString& tietokanta, const QString& taulu, const QString& kentta, const QString& vanha,
                       const QString& uusi)
{
    muuta("se_RsMuutaInteger", tietokanta, taulu, kentta, vanha, uusi, kokonaislukuEhto, lukuTaiNull);
}

void se_RsMuutaDouble(const QString& tietokanta, const QString& taulu, const QString& kentta, const QString& vanha,
                      const QString& uusi)
{
    muuta("se_RsMuutaDouble", tietokanta, taulu, kentta, vanha, uusi, desimaalilukuEhto, lukuTaiNull);
}

bool fe_OnkoAutonumerokentta(int attribuutit)
{
    return attribuutit == (jet::dbFixedField | jet::dbAutoIncrField | jet::dbUpdatableField);
}

void se_PalautaTauluAakkostettunaOletus(const QString& tietokanta, const QString& kohdetaulu, const QString& lahdetaulu,
                                        const QString& kentta, const QString& jarjestys)
{
    se_PalautaTauluAakkostettuna(tietokanta, kohdetaulu, lahdetaulu, kentta, QString(), jarjestys);
}

bool fp_OllaanLisaysrivillaTrueDBG(const ui::RecordsetModel& data, int grdRivi)
{
    return trapped(0, moduuli, "fp_OllaanLisaysrivillaTrueDBG", false, [&] {
        const jet::Recordset& rs = *data.recordset();
        if (!rs.hasCurrentRecord()) return true;
        const auto kopio = rs.clone();
        kopio->setBookmark(rs.bookmark());
        kopio->moveNext();
        return kopio->eof() && data.rowCount() == grdRivi + 1;
    });
}

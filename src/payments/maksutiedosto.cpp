/*
 * Holds the steps that payment-file runs share around the writing itself: checking the reference
 * date, settling what happens to an existing target, reserving the ledger rows and recording the
 * payments afterwards. A look at the target is taken before any question and travels with the
 * answer in Kohdetiedosto until the file is put in place. A reservation is a work folder in the
 * company folder with a list of row ids; runs read each other's lists under the ledger's write
 * lock. It lasts until kysyJaTallennaMaksut releases it or the Maksuvaraus object ends.
 */
#include "payments/maksutiedosto.h"

#include "core/globals.h"
#include "ledger/ostolaskut.h"
#include "payments/lmp.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

// Raises the flag for the object's lifetime, so that it falls also when an error is thrown. It is
// a plain flag, not a count: the end of a nested object would clear it for the outer one.
MaksutiedostoKaynnissa::MaksutiedostoKaynnissa()
{
    gMaksutiedostoKaynnissa = true;
}

MaksutiedostoKaynnissa::~MaksutiedostoKaynnissa()
{
    gMaksutiedostoKaynnissa = false;
}

// Checks in order, each only if the one before passed: the text is a date, its year is plausible
// or confirmed, and the hook accepts it.
bool vertailupaivaKelpaa(const QString& pvm, const QString& otsikko)
{
    if (!vb::IsDate(pvm)) {
        ui::MsgBox(QStringLiteral("Anna eräpäivä"), ui::vbInformation, otsikko);
        return false;
    }
    const int vuosi = vb::CDate(pvm).date().year();
    // The years 1900 and 2900 themselves pass unasked; 3024 is asked about, with No as the default
    // button.
    if ((vuosi < 1900 || vuosi > 2900)
        && ui::MsgBox(QStringLiteral("Onko vertailupäivän vuosiluku %1 oikein?").arg(vuosi),
                      ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Tarkista vuosiluku"))
            == ui::vbNo) {
        return false;
    }
    const auto& tarkistus = lmpKytkennat().tarkistaPvmEro;
    // An unset hook accepts the date.
    return !tarkistus || tarkistus(pvm, QStringLiteral("suoritus"));
}

Kohdetiedosto maksutiedostonKohde(const QString& tiedosto, const QString& otsikko)
{
    const QString polku = os::nativePath(tiedosto);
    // Taken before the questions, so that a file saved by someone else while they are open differs
    // from what was seen.
    const os::FileSeen nahty = os::lookAt(polku);
    if (!QFileInfo::exists(polku)) return {MaksutiedostonKohde::Uusi, nahty};
    const int kysymys = ui::vbYesNo | ui::vbInformation;
    if (ui::MsgBox(
            QStringLiteral("Tiedosto ") + tiedosto + QStringLiteral(" on jo levyllä. Tallennetaanko vanhan päälle?"),
            kysymys, otsikko)
        == ui::vbYes) {
        return {MaksutiedostonKohde::Korvataan, nahty};
    }
    // Asked only after No to replacing; a second No cancels.
    if (ui::MsgBox(QStringLiteral("Tallennetaanko tiedoston ") + tiedosto + QStringLiteral(" jatkeeksi?"), kysymys,
                   otsikko)
        == ui::vbYes) {
        return {MaksutiedostonKohde::Jatketaan, nahty};
    }
    return {MaksutiedostonKohde::Peruttu, nahty};
}

// The same answer without questions, for a run whose caller has already decided. Appending is
// returned even when the file does not exist.
Kohdetiedosto kohdeAlussa(const QString& tiedosto, bool jatketaan)
{
    const os::FileSeen nahty = os::lookAt(os::nativePath(tiedosto));
    if (jatketaan) return {MaksutiedostonKohde::Jatketaan, nahty};
    return {nahty.exists ? MaksutiedostonKohde::Korvataan : MaksutiedostonKohde::Uusi, nahty};
}

bool sijoitaMaksutiedosto(const QString& tiedosto, const QString& otsikko, Kohdetiedosto kohde,
                          const std::function<bool(const Kohdetiedosto&)>& sijoita)
{
    // A false from sijoita means the target is no longer as kohde describes it. Each round takes a
    // fresh look and a fresh answer, so a replacement may turn into an append, and a target that
    // has vanished meanwhile is tried as new without a question. The loop ends when the file is
    // placed or the user cancels.
    while (!sijoita(kohde)) {
        ui::restorePointer();
        kohde = maksutiedostonKohde(tiedosto, otsikko);
        if (kohde.tapa == MaksutiedostonKohde::Peruttu) {
            ui::MsgBox(QStringLiteral("Tiedostoa ") + tiedosto
                           + QStringLiteral(" ei tallennettu, koska samalla nimellä tallennettiin tällä välin toinen "
                                            "tiedosto. Tämän tiedoston maksuja ei tallennettu maksetuiksi."),
                       ui::vbExclamation, otsikko);
            return false;
        }
    }
    return true;
}

namespace {

const QString varauksenRivit = QStringLiteral("rivit");

const os::NameForm& varauksenNimi()
{
    static const os::NameForm muoto = os::NameForm().text(QStringLiteral("maksuvaraus-")).random(6);
    return muoto;
}

// The rows the other runs going on have reserved, those of ended runs left out. The run's own
// reservation is known by its mark, never by a lock test.
QSet<QString> toistenVaraukset(const os::WorkFolder& oma)
{
    // Cleared first, so that what ended runs left behind is not gone through below.
    os::removeAbandonedWorkFolders(gYrityksenHakemisto, varauksenNimi());
    QSet<QString> varatut;
    const QDir yritys(gYrityksenHakemisto);
    for (const QString& nimi : yritys.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString kansio = yritys.filePath(nimi);
        if (!varauksenNimi().matches(nimi) || oma.isThisFolder(kansio) || !os::workFolderInUse(kansio)) continue;
        QFile rivit;
        // A folder may have no list yet: the constructor makes the folder before it waits for the
        // lock. Such a run reads this run's rows when its own turn comes.
        if (os::openOwnFile(rivit, kansio, varauksenRivit) != os::OwnFile::Opened) continue;
        // Each id ends in a line feed, so the last piece of the split is empty and is skipped.
        for (const QByteArray& rivi : rivit.readAll().split('\n'))
            if (!rivi.isEmpty()) varatut.insert(QString::fromUtf8(rivi));
    }
    return varatut;
}

}  // namespace

// If varaa throws, the members already built are destroyed, and the work folder object with them.
Maksuvaraus::Maksuvaraus(const QStringList& rivit)
{
    if (gYrityksenHakemisto.isEmpty() || !QFileInfo(gYrityksenHakemisto).isDir()) {
        // Without a company folder there is nowhere to see other runs: every row counts as
        // reserved and toisten stays empty.
        kaikki_ = true;
        return;
    }
    try {
        kansio_ = std::make_unique<os::WorkFolder>(gYrityksenHakemisto, varauksenNimi());
    } catch (const vb::Error&) {
        // A company folder the run cannot write into holds no reservation: the run writes its file
        // as it would without one.
        kaikki_ = true;
        return;
    }
    varaa(rivit);
}

void Maksuvaraus::varaa(const QStringList& rivit)
{
    // The ledger's write lock lets one run at a time see the others' rows and add its own.
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    // Filled inside the try but declared outside it, because the lock has to last until the row
    // list has been written at the end.
    std::optional<jet::Transaction> vuoro;
    try {
        vuoro.emplace(kanta, jet::Transaction::Mode::Immediate);
    } catch (const vb::Error& virhe) {
        // Turned into errFileInUse, which varaaTaulunRivit tells the user about instead of passing
        // it on.
        if (virhe.number() != jet::errCouldNotLock) throw;
        // Without the lock no other run's rows can be known: a file written now might pay them too.
        jet::raise(jet::errFileInUse, QDir::toNativeSeparators(os::nativePath(gOstoreskontraKanta)));
    }
    const QSet<QString> varatut = toistenVaraukset(*kansio_);
    QByteArray omat;
    // With rows 11, 12 and 13 and 12 held elsewhere, toisten_ gets 12, and 11 and 13 go into omat_
    // and the list. Rows without an id arrive as empty text and are in neither.
    for (const QString& rivi : rivit) {
        if (rivi.isEmpty()) continue;
        if (varatut.contains(rivi)) {
            toisten_ += rivi;
            continue;
        }
        omat_.insert(rivi);
        omat += rivi.toUtf8() + '\n';
    }
    // Nothing of the ledger changes: the lock is let go with the transaction's end. The others read
    // the rows only while this run lasts.
    os::writeWholeRunRecord(QDir(kansio_->path()).filePath(varauksenRivit), omat);
}

// Defined here, where os::WorkFolder is a complete type, as deleting it through the unique_ptr
// requires.
Maksuvaraus::~Maksuvaraus() = default;

bool Maksuvaraus::varattu(const QString& rivi) const
{
    return kaikki_ || omat_.contains(rivi);
}

// Afterwards varattu is false for every row, also when kaikki_ had been set.
void Maksuvaraus::vapauta()
{
    kansio_.reset();
    omat_.clear();
    kaikki_ = false;
}

void kerroVaratut(const QStringList& nimet)
{
    if (nimet.isEmpty()) return;
    const QString lf = QStringLiteral("\n");
    ui::MsgBox(QStringLiteral("Näitä laskuja ei otettu tähän tiedostoon, koska ne ovat toisella työasemalla tai "
                              "toisessa ikkunassa tehdyssä maksutiedostossa, jonka maksuja ei ole vielä tallennettu:")
                   + lf + lf + nimet.join(lf),
               ui::vbExclamation);
}

void kysyJaTallennaMaksut(const QString& vertailupaiva, const QStringList& maksetut, const NaytetytMaksut& luetut,
                          Maksuvaraus* varaus)
{
    const bool tallennetaan = ui::MsgBox(QStringLiteral("Tallennetaanko maksut?"), ui::vbYesNo) == ui::vbYes;
    if (!tallennetaan) {
        // Released at once, so that other runs may take these rows into a file of their own.
        if (varaus) varaus->vapauta();
        return;
    }
    NaytetytMaksut tiedostossa;
    // Only rows that went into the file are passed on, each with its values as read when the table
    // was built.
    for (const QString& rivi : maksetut) tiedostossa.insert(rivi, luetut.value(rivi));
    TallennaMaksutLmp(vertailupaiva, tiedostossa);
    // Only after the recording: released earlier, the rows could be picked up by another run while
    // still unrecorded.
    if (varaus) varaus->vapauta();
    const auto& suljeLista = lmpKytkennat().suljeRuudulleMaksulista;
    if (suljeLista) suljeLista();
}

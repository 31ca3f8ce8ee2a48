#include "einvoice/finvoice.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/maintenance.h"
#include "platform/jet/ownnames.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "register/koastuote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>

namespace {

const QString myyjat = QStringLiteral("Myyjät");

bool vanhaRakenne(const jet::Database& kanta)
{
    const QList<jet::FieldDef> kentat = kanta.fields(myyjat);
    const QString viimeinen = kentat.isEmpty() ? QString() : kentat.last().name;
    return viimeinen == QLatin1String("Vapaa5") || viimeinen == QLatin1String("SellerPartyIdentifier")
        || viimeinen == QLatin1String("Kieli");
}

bool vanhaRakenne(const QString& rekisteri)
{
    return vanhaRakenne(jet::Database::open(rekisteri, jet::OpenMode::ReadOnly));
}

// The backup of the register: the path with its last three characters replaced by the first free
// number from 001, the register copied there byte for byte through its exclusive connection (a
// descriptor of the copy's own would drop the locks SQLite holds on the file). The last backup
// serves again when it holds the register as it is: one that a widening ended by a kill left, so
// that widenings killed over and over do not fill the folder with copies (and use up the numbers).
QString varakopio(const jet::Database& lukittu)
{
    const QString rekisteri = os::nativePath(lukittu.path());
    const QString runko = rekisteri.left(rekisteri.size() - 3);
    QString edellinen;
    for (int n = 1; n <= 999; ++n) {
        const QString nimi = runko + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (QFileInfo::exists(nimi)) {
            edellinen = nimi;
            continue;
        }
        if (!edellinen.isEmpty() && jet::holdsDatabaseBytes(lukittu, edellinen)) return edellinen;
        jet::copyDatabaseBytes(lukittu, nimi);
        return nimi;
    }
    if (jet::holdsDatabaseBytes(lukittu, edellinen)) return edellinen;
    vb::raise(58, rekisteri);
}

QStringList kayttajanTaulut(const jet::Database& kanta)
{
    QStringList taulut;
    for (const QString& taulu : kanta.tableNames())
        if (!taulu.toLower().startsWith(QLatin1String("msys"))) taulut << taulu;
    return taulut;
}

// Every table of the register into the new file: the sellers into the current layout by field
// name, other tables whole in their own layout.
void kopioiTaulut(jet::Database& uusi, const QString& rekisteri, const QStringList& taulut)
{
    const QString lahde = QStringLiteral(" IN ") + jet::quoteText(rekisteri);
    jet::Transaction tapahtuma(uusi);
    for (const QString& taulu : taulut) {
        const QString nimi = jet::quoteIdentifier(taulu);
        if (taulu.compare(myyjat, Qt::CaseInsensitive) == 0)
            uusi.createTableFrom(myyjat, myyjienKentat(), rekisteri, taulu);
        else
            uusi.execute(QStringLiteral("SELECT %1.* INTO %1 FROM %1").arg(nimi) + lahde);
    }
    tapahtuma.commit();
}

qint64 riveja(jet::Database& kanta, const QString& taulu)
{
    return kanta
        .openRecordset(QStringLiteral("SELECT Count(*) FROM ") + kanta.quotedTable(taulu), jet::RecordsetType::Snapshot)
        ->value(0)
        .toLongLong();
}

void vertaaRivimaarat(jet::Database& rekisteri, jet::Database& uusi, const QStringList& taulut)
{
    for (const QString& taulu : taulut)
        if (riveja(rekisteri, taulu) != riveja(uusi, taulu))
            vb::raise(3197, QStringLiteral("Taulun %1 rivit eivät siirtyneet uuteen kortistoon.").arg(taulu));
}

// The register held exclusively, opened as the file under its name when the hold was had: a file
// that another workstation's update put in its place while this one waited is opened anew.
jet::Database pidaYksin(const QString& rekisteri)
{
    constexpr int kertoja = 3;
    for (int kerta = 1;; ++kerta) {
        const os::FileSeen ennen = os::lookAt(rekisteri);
        jet::Database kanta = jet::Database::open(rekisteri, jet::OpenMode::Exclusive);
        const os::FileSeen nyt = os::lookAt(rekisteri);
        if (nyt.device == ennen.device && nyt.inode == ennen.inode) return kanta;
        if (kerta == kertoja) vb::raise(jet::errOpenedExclusively, rekisteri);
    }
}

// Under the register's exclusive hold: the layout looked at again, the backup, the widened copy
// built at `levennetty` and its rows counted against the register's. Gives what was under the
// register's name, for the copy to replace only that; none when another workstation did the
// update first.
std::optional<os::FileSeen> rakennaLevennetty(const QString& rekisteri, const QString& levennetty)
{
    jet::Database lukittu = pidaYksin(rekisteri);
    if (!vanhaRakenne(lukittu)) return std::nullopt;
    const QString kopio = varakopio(lukittu);
    const QStringList taulut = kayttajanTaulut(lukittu);
    // Built without waiting for the disk at each commit; the copy put in place is flushed once.
    jet::CreateOptions tyokanta;
    tyokanta.scratch = true;
    jet::Database uusi = jet::Database::create(levennetty, tyokanta);
    // The rows come from the backup, the same file as the register under the hold, which no
    // second connection can read while it lasts.
    kopioiTaulut(uusi, kopio, taulut);
    vertaaRivimaarat(lukittu, uusi, taulut);
    return os::lookAt(rekisteri);
}

// The update from its look at the layout under the hold to the widened register in its place, all
// in the turn of the update: a second workstation that found the older layout too waits for the
// turn, and then finds the update done and makes no second backup. The widened register is built
// beside the register in a folder of the run's own and takes its name as the database layer puts
// a database in place. False when the register changed after the update looked at it (a seller
// written on another workstation): the older register stays, with what was written.
bool paivitaVuorollaan(const QString& rekisteri)
{
    const os::SettingsLock vuoro(rekisteri);
    const std::unique_ptr<os::WorkFolder> kansio = jet::workFolderBeside(rekisteri);
    const QString levennetty = QDir(kansio->path()).filePath(QFileInfo(rekisteri).fileName());
    const std::optional<os::FileSeen> nahty = rakennaLevennetty(rekisteri, levennetty);
    return !nahty || jet::placeDatabaseUnlessChanged(rekisteri, levennetty, *nahty);
}

}  // namespace

// Two workstations entering the company at once both find the older layout: the second waits for
// the first one's turn and then finds the update done. The widened register takes the register's
// name only while it still holds the file the update was made from. The user is told after the
// turn is let go.
void LisaaKentatMyyjakortistoon()
{
    trapped(0, "Finvoice", "LisaaKentatMyyjakortistoon", [] {
        const QString polku = Myyjakortisto();
        if (polku.isEmpty()) return;
        const QString rekisteri = os::nativePath(polku);
        if (!vanhaRakenne(rekisteri)) return;
        if (paivitaVuorollaan(rekisteri) || !vanhaRakenne(rekisteri)) return;
        ui::MsgBox(QStringLiteral("Myyjäkortistoa ei päivitetty uuteen muotoon, koska toinen työasema kirjoitti "
                                  "kortistoon samaan aikaan. Päivitys tehdään, kun yritykseen siirrytään "
                                  "seuraavan kerran."),
                   ui::vbInformation);
    });
}

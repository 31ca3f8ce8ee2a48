// What every journal shares: the hand-over table and its file, the target check, the line writer,
// the fill of empty sides, the chart's names and the closing steps.
#include "reports/paivakirjat.h"

#include "common/euro.h"
#include "common/tyotiedostot.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "ledger/tilikartta.h"
#include "platform/jet/ownnames.h"
#include "platform/jet/recordset.h"
#include "platform/jet/types.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/resettable.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "register/koastuote.h"
#include "reports/paivakirjat_internal.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

const QString laskupaivakirjanTaulu = QStringLiteral("pvk01_laskupäiväkirja");

namespace {

const QString tahdet = QStringLiteral("****");

// The same file, however the path is spelled; a missing file is no other file's.
bool samaTiedosto(const QString& a, const QString& b)
{
    const QString polkuA = QFileInfo(os::nativePath(a)).canonicalFilePath();
    return !polkuA.isEmpty() && polkuA == QFileInfo(os::nativePath(b)).canonicalFilePath();
}

// A database whose only table is the journal table: a journal written earlier.
bool onPaivakirja(const QString& polku, const QString& taulu)
{
    try {
        const QStringList taulut = jet::Database::open(polku, jet::OpenMode::ReadOnly).tableNames();
        return taulut.size() == 1 && taulut.first().compare(taulu, Qt::CaseInsensitive) == 0;
    } catch (const vb::Error&) {
        return false;
    }
}

// A side without an account; Null counts as empty.
bool tyhjaPuoli(const QVariant& arvo)
{
    return arvo.toString().trimmed().isEmpty();
}

// An empty side of the current row becomes "****".
void taytaPuoli(jet::Recordset& rs, int kentta)
{
    if (!tyhjaPuoli(rs.value(kentta))) return;
    rs.edit();
    rs.setValue(kentta, tahdet);
    rs.update();
}

}  // namespace

void TaytaTyhjatTilit(jet::Recordset& rs)
{
    if (rs.recordCount() == 0) return;
    const int debet = rs.fieldIndex(QStringLiteral("Debet"));
    const int kredit = rs.fieldIndex(QStringLiteral("Kredit"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        taytaPuoli(rs, debet);
        taytaPuoli(rs, kredit);
    }
}

qint32 ensimmainenTositenumero(const QString& teksti)
{
    const double luku = vb::Fix(fe_yleisval(teksti));
    if (luku < std::numeric_limits<qint32>::min() || luku > std::numeric_limits<qint32>::max()) vb::raise(6);
    return qint32(luku);
}

void paivakirjanLopetus(const QString& tiedosto, const QString& taulu, Paivakirjatuloste tulosta, const QString& alku,
                        const QString& loppu)
{
    ui::restorePointer();
    {
        jet::Database kanta = jet::Database::open(os::nativePath(tiedosto), jet::OpenMode::ReadOnly);
        se_RsRuudullePvk(kanta.openRecordset(taulu, jet::RecordsetType::Snapshot));
    }
    if (gPeruttu) return;
    ui::BusyCursor odota;
    tulosta(tiedosto, alku, loppu);
}

namespace paivakirja {

QString taulunLuonti(const QString& taulu, const QString& summa)
{
    return QStringLiteral("CREATE TABLE [") + taulu
        + QStringLiteral(
               "] (Tositenumero LONG, Paivamaara TEXT (11), Tositelaji TEXT (8), Kustannuspaikka TEXT (8), "
               "Laskunnumero TEXT (8), Selite1 TEXT (30), Selite2 TEXT (30), Debet TEXT (8), Kredit TEXT (8), ")
        + summa + QStringLiteral(" DOUBLE, Tunniste TEXT(1))");
}

std::optional<os::FileSeen> kohdeKelpaa(const QString& kohde, const QString& oletusnimi, const QString& taulu)
{
    if (samaTiedosto(kohde, gOstoreskontraKanta) || samaTiedosto(kohde, Myyjakortisto())) {
        ui::MsgBox(QStringLiteral("Tiedostoon ") + kohde + QStringLiteral(" ei voi kirjoittaa päiväkirjaa."));
        return std::nullopt;
    }
    const QString polku = os::nativePath(kohde);
    // Opened before the look: a write into the earlier file that a crash ended (the bookkeeping
    // program's, say) left its journal beside it, which is rolled back into that file now, and
    // not into the new journal that takes its name.
    const bool paivakirja = onPaivakirja(polku, taulu);
    const os::FileSeen nahty = os::lookAt(polku);
    if (!QFileInfo::exists(polku) || samaTiedosto(kohde, gYrityksenHakemisto + oletusnimi) || paivakirja)
        return nahty;
    if (ui::MsgBox(QStringLiteral("Tiedosto ") + kohde
                       + QStringLiteral(" on jo olemassa eikä se ole päiväkirjatiedosto. Korvataanko se?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("KORVATAANKO TIEDOSTO?"))
        != ui::vbYes)
        return std::nullopt;
    return nahty;
}

UusiTiedosto::UusiTiedosto(const QString& kohde, const QString& taulu, const os::FileSeen& nahty)
    : kohde_(os::nativePath(kohde)), nahty_(nahty), taulu_(taulu)
{
    if (kohde_.isEmpty()) vb::raise(76, kohde);
    const QFileInfo tiedosto(kohde_);
    kansio_ = jet::workFolderBeside(kohde_);
    // Nothing of ours in the schema: the bookkeeping program opens the file with its own engine.
    // Built without waiting for the disk at each commit; flushed once before it takes the
    // journal's name.
    jet::CreateOptions vertaiselle;
    vertaiselle.finnishCollation = false;
    vertaiselle.scratch = true;
    kanta_ = jet::Database::create(QDir(kansio_->path()).filePath(tiedosto.fileName()), vertaiselle);
    kanta_.execute(taulunLuonti(taulu));
}

UusiTiedosto::~UusiTiedosto()
{
    try {
        // The folder goes with the file when this object goes: the file must be let go first.
        kanta_.close();
    } catch (...) {
        // The failure that brought us here is the one to report.
    }
}

bool UusiTiedosto::valmis()
{
    const QString uusi = kanta_.path();
    kanta_.close();
    if (ennenPaikalleen()) ennenPaikalleen()();
    if (jet::placeDatabaseUnlessChanged(kohde_, uusi, nahty_)) return true;
    ui::MsgBox(QStringLiteral("Toinen työasema kirjoitti tiedoston ") + kohde_
                   + QStringLiteral(" sillä välin. Tätä päiväkirjaa ei tallennettu sen tilalle."),
               ui::vbExclamation, QStringLiteral("PÄIVÄKIRJAA EI TALLENNETTU"));
    return false;
}

std::function<void()>& UusiTiedosto::ennenPaikalleen()
{
    static platform::Resettable<std::function<void()>> hook;
    return *hook;
}

jet::Database ryhmittelytiedosto(const QString& nimi, const QString& taulu)
{
    jet::Database kanta = uusiTyokanta(nimi);
    kanta.execute(taulunLuonti(taulu, QStringLiteral("Summ")));
    return kanta;
}

Kirjoittaja::Kirjoittaja(const jet::Database& kanta, const QString& taulu, const QString& summa)
    : taulu_(kanta, taulu,
             {QStringLiteral("Tositenumero"), QStringLiteral("Paivamaara"), QStringLiteral("Tositelaji"),
              QStringLiteral("Kustannuspaikka"), QStringLiteral("Laskunnumero"), QStringLiteral("Selite1"),
              QStringLiteral("Selite2"), QStringLiteral("Debet"), QStringLiteral("Kredit"), summa})
{}

void Kirjoittaja::kirjoita(const Rivi& r)
{
    taulu_.append({r.tositenumero, r.paivamaara, r.tositelaji, r.kustannuspaikka, r.laskunnumero, r.selite1, r.selite2,
                   r.debet, r.kredit, r.summa});
}

void taytaTyhjat(Rivi& rivi)
{
    for (QVariant* puoli : {&rivi.debet, &rivi.kredit})
        if (tyhjaPuoli(*puoli)) *puoli = tahdet;
}

void viimeistele(Rivi& rivi)
{
    taytaTyhjat(rivi);
    // A stored amount that is not below zero stays as it is; only a turned one goes through its text.
    if (rivi.summa.typeId() == QMetaType::Double && rivi.summa.toDouble() >= 0) return;
    const double summa = fe_NullNollaksi(rivi.summa);
    if (summa >= 0) return;
    std::swap(rivi.debet, rivi.kredit);
    rivi.summa = -summa;
}

QString katkaise(const QVariant& arvo, int n)
{
    return arvo.isNull() ? QString() : arvo.toString().left(n);
}

QString lisaysRyhmista(const QString& taulu, const QString& sarakkeet, const QString& ryhmittely, const QString& ehto,
                       const QString& ryhmat)
{
    return QStringLiteral("INSERT INTO [") + taulu + QStringLiteral("] SELECT ") + sarakkeet
        + QStringLiteral(", Sum([Summ]) AS Summa FROM [") + taulu + QStringLiteral("] IN ")
        + jet::quoteText(tyotiedosto(ryhmittely)) + (ehto.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ehto)
        + QStringLiteral(" GROUP BY ") + ryhmat + QStringLiteral(" ORDER BY ") + ryhmat;
}

void summatTileittain(jet::Database& kanta, const QString& taulu, const QString& ryhmittely)
{
    // Only the sides with an account: a value ("Is Not Null") whose number is not 0.
    for (const QString& puoli : {QStringLiteral("Debet"), QStringLiteral("Kredit")}) {
        kanta.execute(lisaysRyhmista(
            taulu, puoli, ryhmittely,
            puoli + QStringLiteral(" Is Not Null AND Val('' & [") + puoli + QStringLiteral("]) <> 0"), puoli));
    }
}

std::optional<Tilikartta> Tilikartta::lue()
{
    const QString polku = tilikartanPolku();
    if (!fe_OnkoTiedosto(polku)) return std::nullopt;
    Tilikartta kartta;
    jet::Database kanta = jet::Database::open(os::nativePath(polku), jet::OpenMode::ReadOnly);
    const auto rs = kanta.openRecordset(QStringLiteral("Tilikartta"), jet::RecordsetType::Snapshot);
    const int numero = rs->fieldIndex(QStringLiteral("Tilinumero"));
    const int nimi = rs->fieldIndex(QStringLiteral("Tilinnimi"));
    const int alvTunnus = rs->fieldIndex(QStringLiteral("ALVtunnus"));
    for (int rivi = 0; rivi < rs->recordCount(); ++rivi) {
        const QString tili = rs->valueAt(rivi, numero).toString();
        if (kartta.tilit_.contains(tili)) continue;
        kartta.tilit_.insert(tili,
                             Tili{rs->valueAt(rivi, nimi).toString(),
                                  alvTunnus < 0 ? QString() : rs->valueAt(rivi, alvTunnus).toString()});
    }
    return kartta;
}

const Tilikartta::Tili* Tilikartta::etsi(const QString& numero) const
{
    const auto loytynyt = tilit_.constFind(numero);
    return loytynyt == tilit_.constEnd() ? nullptr : &*loytynyt;
}

void asetaTositeJaPaiva(jet::Database& kanta, const QString& taulu, qint32 tositenumero, const QString& loppu)
{
    const QString paivitys = QStringLiteral("UPDATE ") + kanta.quotedTable(taulu) + QStringLiteral(" SET ");
    kanta.execute(paivitys + QStringLiteral("Tositenumero = ?"), {tositenumero});
    kanta.execute(paivitys + QStringLiteral("Paivamaara = ?"), {loppu.left(11)});
}

void nimeaTilit(jet::Database& kanta, const QString& taulu, const Tilikartta& kartta, Tilinvalinta tili)
{
    const auto rs = kanta.openRecordset(taulu, jet::RecordsetType::Table);
    if (rs->recordCount() == 0) return;
    const int debet = rs->fieldIndex(QStringLiteral("Debet"));
    const int kredit = rs->fieldIndex(QStringLiteral("Kredit"));
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QString valittu = tili(rs->value(debet).toString(), rs->value(kredit).toString());
        const Tilikartta::Tili* loytynyt = valittu.isEmpty() ? nullptr : kartta.etsi(valittu);
        if (!loytynyt) continue;
        rs->edit();
        rs->setValue(QStringLiteral("Selite1"), loytynyt->nimi.left(30));
        rs->update();
    }
}

}  // namespace paivakirja

#include "register/kotiedosto.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/ownnames.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "register/koastuote.h"
#include "register/osakortisto.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const char* const moduuli = "KoTiedosto";
const QString zzRajattu = QStringLiteral("zzRajattu");
const QString eiTauluja = QStringLiteral("En voi avata. Tietokannassa ei tauluja.");

KortistonKehys& kehys()
{
    static KortistonKehys annettu;
    return annettu;
}

jet::Database avaa(const QString& tiedosto)
{
    return jet::Database::open(os::nativePath(tiedosto));
}

// The file dialogs of the register's file commands: from the data root, filtered by the mode's
// register word and extension, a name taken as typed. An empty text when cancelled.
QString valitseTiedosto(bool tallennus, const QString& otsikko)
{
    ui::FileDialog valinta;
    valinta.title = otsikko;
    valinta.folder = gJuurenPolku;
    valinta.filter = gKortistoSana + QStringLiteral("kortisto (*.") + gKortistoPaate + QStringLiteral(")|*.")
        + gKortistoPaate + QStringLiteral("||");
    return tallennus ? ui::prompts().saveFile(valinta) : ui::prompts().openFile(valinta);
}

// The chooser's first entry: the mode's default table, else the first.
int oletustaulunKohta(const QStringList& taulut)
{
    return std::max(0, static_cast<int>(taulut.indexOf(gKortistoOletustaulu)));
}

bool tarjotaan(Taulunvalinta valinta, const QString& taulu)
{
    if (taulu.startsWith(QLatin1String("MSys"))) return false;
    return valinta == Taulunvalinta::Kortisto || !taulu.startsWith(QLatin1String("zz"));
}

// The file's tables the chooser offers; a "zzRajattu" left in the file is deleted.
QStringList tarjottavatTaulut(const QString& tiedosto, Taulunvalinta valinta)
{
    jet::Database kanta = avaa(tiedosto);
    QStringList taulut;
    for (const QString& taulu : kanta.tableNames()) {
        if (taulu == zzRajattu)
            kanta.execute(QStringLiteral("DROP TABLE ") + jet::quoteIdentifier(taulu));
        else if (tarjotaan(valinta, taulu))
            taulut << taulu;
    }
    return taulut;
}

// A database file the user agreed to replace. Held open by this program or another it is
// refused, and stays as it was.
void poistaKorvattava(const QString& tiedosto)
{
    if (!QFileInfo::exists(tiedosto)) return;
    try {
        jet::Database::open(tiedosto, jet::OpenMode::Exclusive).close();
    } catch (const vb::Error& virhe) {
        // A file of another kind is no database anyone can be using.
        if (virhe.number() != jet::errUnrecognizedFormat) throw;
    }
    jet::removeChosenDatabaseFile(tiedosto);
}

// The engine's rule for a table name: 1 to 64 characters, none of . ! ` [ ], no control
// character, no leading blank.
void tarkistaTaulunNimi(const QString& nimi)
{
    const bool kelpaa = !nimi.isEmpty() && nimi.size() <= 64 && !nimi.startsWith(QLatin1Char(' '))
        && std::none_of(nimi.begin(), nimi.end(), [](QChar merkki) {
               return merkki.category() == QChar::Other_Control || QStringLiteral(".!`[]").contains(merkki);
           });
    if (!kelpaa) vb::raise(3125, QStringLiteral("'%1' ei kelpaa taulun nimeksi.").arg(nimi));
}

// Saves the rows of a table of the file `lahdekanta` (those the condition selects) as a table of a
// new file, named as the user types.
void tallennaToiseksi(const QString& otsikko, const QString& lahdekanta, const QString& lahdetaulu, const QString& ehto)
{
    const QString tiedosto = os::nativePath(valitseTiedosto(true, otsikko));
    if (tiedosto.isEmpty()) return;
    const QString taulu =
        ui::InputBox(QStringLiteral("Minkänimisen taulun luon tietokantaan?"), otsikko, gKortistoOletustaulu);
    if (taulu.isEmpty()) {
        ui::MsgBox(QStringLiteral("En tallentanut."), ui::vbInformation);
        return;
    }
    const ui::BusyCursor kursori;
    const jet::ChosenFile valittu(tiedosto);
    poistaKorvattava(tiedosto);
    jet::Database uusi = jet::Database::create(tiedosto);
    tarkistaTaulunNimi(taulu);
    QString lause = QStringLiteral("SELECT %1.* INTO %2 FROM %1 IN %3")
                        .arg(jet::quoteIdentifier(lahdetaulu), jet::quoteIdentifier(taulu), jet::quoteText(lahdekanta));
    if (!ehto.isEmpty()) lause += QStringLiteral(" WHERE ") + ehto;
    uusi.execute(lause);
}

}  // namespace

void asetaKortistonKehys(KortistonKehys annettu)
{
    kehys() = std::move(annettu);
}

QMdiArea* kortistonIkkunaAlue()
{
    return kehys().ikkunaAlue ? kehys().ikkunaAlue() : nullptr;
}

void OtaKortistoKayttoon(bool rsAvoinna)
{
    trapped(0, moduuli, "OtaKortistoKayttoon", [&] {
        jet::Database kanta = avaa(gKortistoKanta);
        if (!rsAvoinna) avaaKortistonRs(kanta, gKortistoTaulu);
        luoRajattuTyhjana();
        NaytaLapsiIkkunat();
    });
}

bool SaaSulkea()
{
    return trapped(0, moduuli, "SaaSulkea", false, [] {
        if (gKortistoKanta.isEmpty()) return true;
        return ui::MsgBox(QStringLiteral("Suljenko nykyisen kortiston?"), ui::vbYesNo | ui::vbDefaultButton2)
            == ui::vbYes;
    });
}

void TiedostoAvaa()
{
    trapped(0, moduuli, "TiedostoAvaa", [] {
        if (SaaSulkea()) AvaaKortisto();
    });
}

void AvaaKortisto()
{
    trapped(0, moduuli, "AvaaKortisto", [] {
        const QString tiedosto = os::nativePath(
            valitseTiedosto(false, QStringLiteral("Avaa ") + gKortistoSana + QStringLiteral("kortisto")));
        if (tiedosto.isEmpty()) return;
        KoPoistaLapsiIkkunat();
        const AvoinKortisto edellinen{gKortistoKanta, gKortistoTaulu};
        gKortistoKanta = tiedosto;
        valitseKortistonTaulu(Taulunvalinta::Kortisto, edellinen);
    });
}

void valitseKortistonTaulu(Taulunvalinta valinta, const AvoinKortisto& edellinen)
{
    ui::prompts().setBusy(true);
    const QStringList taulut = tarjottavatTaulut(gKortistoKanta, valinta);
    ui::prompts().setBusy(false);
    if (taulut.isEmpty()) {
        ui::MsgBox(eiTauluja, ui::vbInformation);
        gKortistoKanta.clear();
        return;
    }
    if (naytaAvaaTaulu(taulut, oletustaulunKohta(taulut))) {
        const ui::BusyCursor kursori;
        OtaKortistoKayttoon(false);
        return;
    }
    gKortistoKanta = edellinen.kanta;
    if (edellinen.kanta.isEmpty()) return;
    gKortistoTaulu = edellinen.taulu;
    OtaKortistoKayttoon(false);
}

void TiedostoUusi()
{
    trapped(0, moduuli, "TiedostoUusi", [] {
        if (SaaSulkea()) UusiKortisto();
    });
}

void UusiKortisto()
{
    trapped(0, moduuli, "UusiKortisto", [] {
        const QString tiedosto = os::nativePath(
            valitseTiedosto(true, QStringLiteral("Luo uusi ") + gKortistoSana + QStringLiteral("kortisto")));
        if (tiedosto.isEmpty()) return;
        const ui::BusyCursor kursori;
        const jet::ChosenFile valittu(tiedosto);
        poistaKorvattava(tiedosto);
        KoPoistaLapsiIkkunat();
        // LuoUusiTietokanta reports its own failure; only a success opens a new recordset.
        const auto edellinenRs = gKortistoRs;
        LuoUusiTietokanta(tiedosto);
        if (gKortistoRs == edellinenRs) return;
        gKortistoKanta = tiedosto;
        luoRajattuTyhjana();
        NaytaLapsiIkkunat();
    });
}

void YhdistaKortisto()
{
    trapped(0, moduuli, "YhdistaKortisto", [] {
        const QString tiedosto = os::nativePath(valitseTiedosto(false, QStringLiteral("Yhdistä kortisto")));
        if (tiedosto.isEmpty()) return;
        QStringList taulut;
        for (const QString& taulu : avaa(tiedosto).tableNames())
            if (!taulu.startsWith(QLatin1String("MSys"))) taulut << taulu;
        if (taulut.isEmpty()) {
            ui::MsgBox(eiTauluja, ui::vbInformation);
            return;
        }
        gYhdistettavaTaulu.clear();
        naytaYhdistaTaulu(taulut, oletustaulunKohta(taulut));
        if (gYhdistettavaTaulu.isEmpty()) return;

        const ui::BusyCursor kursori;
        jet::Database kanta = avaa(gKortistoKanta);
        kanta.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 IN %3")
                          .arg(kanta.quotedTable(gKortistoTaulu), jet::quoteIdentifier(gYhdistettavaTaulu),
                               jet::quoteText(tiedosto)));
        avaaKortistonRs(kanta, gKortistoTaulu);
        sidoKortistonIkkunat();
    });
}

void TallennaToiseksiKortistoksi()
{
    trapped(0, moduuli, "TallennaToiseksiKortistoksi", [] {
        tallennaToiseksi(QStringLiteral("Tallenna osakortisto toiseksi kortistoksi"), rajatunKanta(), zzRajattu,
                         QString());
    });
}

void TallennaHakutulosKortistoksi()
{
    trapped(0, moduuli, "TallennaHakutulosKortistoksi", [] {
        tallennaToiseksi(QStringLiteral("Tallenna hakutulos toiseksi kortistoksi"), os::nativePath(gKortistoKanta),
                         gKortistoTaulu, gKortistoRs ? gKortistoRs->filter() : QString());
    });
}

void TiedostoLopeta()
{
    trapped(0, moduuli, "TiedostoLopeta", [] {
        if (kehys().lopeta) kehys().lopeta();
    });
}

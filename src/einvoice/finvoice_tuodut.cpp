// The import's result list: one line per message read, shown as a text file when the import ends.
#include "einvoice/finvoice.h"

#include "common/leikepoyta.h"
#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/virheraportti.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

#include <memory>

namespace {

// Gathers the list in a work database behind one static pointer that the functions share.
// DbTuodutAlusta creates it, lisaaTuotuLasku adds to it, and DbTuodutTulosta commits, shows and
// drops it, while DbTuodutSulje drops it unshown. The remaining functions build the paths of
// settings files and read two import options from them.
const QString taulu = QStringLiteral("[Tuodut Finvoice laskut]");

// The list's database, written in one transaction from its start to its showing: nobody else
// reads it meanwhile, and a list of many invoices is written at once.
struct Tuodut {
    explicit Tuodut(jet::Database uusi) : kanta(std::move(uusi)), kirjoitus(kanta) {}
    jet::Database kanta;
    // Declared after kanta because it is built on it: members are destroyed in reverse order, so
    // the transaction ends before its database goes.
    jet::Transaction kirjoitus;
};

// An empty pointer means that no list is open.
std::unique_ptr<Tuodut>& tuodut()
{
    static std::unique_ptr<Tuodut> lista;
    return lista;
}

const QString tuotujenNimi = QStringLiteral("~finvtu2.tmp");

// Runs the steps, counting them for the report of a failure.
template <class F>
void vaiheittain(int paikka, const QString& rutiini, F&& vaiheet)
{
    // The steps get this by reference, so the handler sees the last one reached: "DbTuodutAlusta,
    // paikka = 2" means that creating the table failed. The exception ends here, and the caller
    // carries on.
    int vaihe = 0;
    try {
        vaiheet(vaihe);
    } catch (...) {
        vb::captureCurrentException();
        ui::restorePointer();
        se_VirheRaportti(paikka, QStringLiteral("Finvoice"), rutiini + QString::number(vaihe));
    }
}

}  // namespace

void DbTuodutAlusta()
{
    vaiheittain(9388, QStringLiteral("DbTuodutAlusta, paikka = "), [](int& vaihe) {
        vaihe = 1;
        // An earlier list is let go first, since the new one uses the same file name.
        tuodut().reset();
        vaihe = 2;
        jet::Database kanta = uusiTyokanta(tuotujenNimi);
        // The insert names no columns, so their order here must match the order of its values. All
        // are text, so dates and sums are kept as given.
        kanta.execute(QStringLiteral("CREATE TABLE [Tuodut Finvoice laskut] (") + QStringLiteral("Myyjä TEXT(255),")
                      + QStringLiteral("Ostaja TEXT(255),") + QStringLiteral("Laskunnumero TEXT(255),")
                      + QStringLiteral("[Laskun pvm] TEXT(255),") + QStringLiteral("Summa TEXT(255))"));
        vaihe = 3;
        tuodut() = std::make_unique<Tuodut>(std::move(kanta));
    });
}

void lisaaTuotuLasku(const TuotuLasku& rivi)
{
    // Without an open list, as after a failed start, the row is dropped quietly and the import
    // goes on.
    if (!tuodut()) return;
    tuodut()->kanta.execute(QStringLiteral("INSERT INTO ") + taulu + QStringLiteral(" VALUES (?, ?, ?, ?, ?)"),
                            {rivi.myyja, rivi.ostaja, rivi.laskunnumero, rivi.laskunPvm, rivi.summa});
}

void DbTuodutSulje()
{
    tuodut().reset();
}

void DbTuodutTulosta()
{
    vaiheittain(9389, QStringLiteral("DbTuodutTulosta, paikka = "), [](int& vaihe) {
        vaihe = 1;
        // Raised inside the steps, so a missing list is reported as step 1.
        if (!tuodut()) vb::raise(91);
        // The headings follow the table's column order, which SELECT * returns.
        const QStringList otsikot{va(QStringLiteral("Myyjä"), 25), va(QStringLiteral("Ostaja"), 25),
                                  va(QStringLiteral("Laskunnumero"), 15), va(QStringLiteral("Laskun pvm"), 15),
                                  oi(QStringLiteral("Summa"), 15)};
        vaihe = 2;
        tuodut()->kirjoitus.commit();
        const auto rs =
            tuodut()->kanta.openRecordset(QStringLiteral("SELECT * FROM ") + taulu + QStringLiteral(" ORDER BY Ostaja"),
                                          jet::RecordsetType::Snapshot);
        vaihe = 3;
        se_RsRuudulleMuistioonTab(
            *rs, tyotiedosto(QStringLiteral("~finvtu3.tmp")), QStringLiteral("Sisäänluetut Finvoice-verkkolaskut"),
            QStringLiteral("Kelvio Ostoreskontra"), std::nullopt, otsikot, QStringLiteral("NOTEPAD"));
        vaihe = 4;
        // The recordset is closed before the database it reads from is dropped. If an earlier step
        // fails, the list stays open until the next start or DbTuodutSulje.
        rs->close();
        tuodut().reset();
    });
}

QString finvpasOma()
{
    // Joined without a separator, so the folder variable has to end in one; the same goes for the
    // root path below.
    return gYrityksenHakemisto + QStringLiteral("finvpas.oma");
}

QString fintpselOma()
{
    return gJuurenPolku + QStringLiteral("fintpsel.oma");
}

void lueTiedostojenAsetukset(FinvoiceAsetukset& asetukset)
{
    const auto valittu = [](const QString& tiedosto, const QString& avain) {
        // Any value but "True", in whatever letter case, counts as not chosen.
        return fe_LueAsetus(tiedosto, QString(), avain).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    };
    // This option is read from under the root path, the next one from the company's own folder.
    asetukset.tiliointipohjanSelite = valittu(fintpselOma(), QStringLiteral("optTiliointipohjanSelite"));
    asetukset.epiInstructedAmount =
        valittu(gYrityksenHakemisto + QStringLiteral("fvtark.oma"), QStringLiteral("OptEpiInstructedAmount"));
}

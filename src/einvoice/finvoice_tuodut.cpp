// The import's result list: one line per message read, shown as a text file when the import ends.
#include "einvoice/finvoice.h"

#include "common/leikepoyta.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/virheraportti.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

#include <memory>

namespace {

const QString taulu = QStringLiteral("[Tuodut Finvoice laskut]");

std::unique_ptr<jet::Database>& tuodut()
{
    static std::unique_ptr<jet::Database> kanta;
    return kanta;
}

QString tuotujenPolku()
{
    return os::nativePath(gJuurenPolku + QStringLiteral("~finvtu2.tmp"));
}

// Runs the steps, counting them for the report of a failure.
template <class F>
void vaiheittain(int paikka, const QString& rutiini, F&& vaiheet)
{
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
        tuodut().reset();
        jet::removeDatabaseFile(tuotujenPolku());
        vaihe = 2;
        auto kanta = std::make_unique<jet::Database>(jet::Database::create(tuotujenPolku()));
        kanta->execute(QStringLiteral("CREATE TABLE [Tuodut Finvoice laskut] (") + QStringLiteral("Myyjä TEXT(255),")
                       + QStringLiteral("Ostaja TEXT(255),") + QStringLiteral("Laskunnumero TEXT(255),")
                       + QStringLiteral("[Laskun pvm] TEXT(255),") + QStringLiteral("Summa TEXT(255))"));
        vaihe = 3;
        tuodut() = std::move(kanta);
    });
}

void lisaaTuotuLasku(const TuotuLasku& rivi)
{
    if (!tuodut()) return;
    tuodut()->execute(QStringLiteral("INSERT INTO ") + taulu + QStringLiteral(" VALUES (?, ?, ?, ?, ?)"),
                      {rivi.myyja, rivi.ostaja, rivi.laskunnumero, rivi.laskunPvm, rivi.summa});
}

void DbTuodutTulosta()
{
    vaiheittain(9389, QStringLiteral("DbTuodutTulosta, paikka = "), [](int& vaihe) {
        vaihe = 1;
        if (!tuodut()) vb::raise(91);
        const QStringList otsikot{va(QStringLiteral("Myyjä"), 25), va(QStringLiteral("Ostaja"), 25),
                                  va(QStringLiteral("Laskunnumero"), 15), va(QStringLiteral("Laskun pvm"), 15),
                                  oi(QStringLiteral("Summa"), 15)};
        vaihe = 2;
        const auto rs = tuodut()->openRecordset(QStringLiteral("SELECT * FROM ") + taulu + QStringLiteral(" ORDER BY Ostaja"),
                                                jet::RecordsetType::Snapshot);
        vaihe = 3;
        se_RsRuudulleMuistioonTab(*rs, gJuurenPolku + QStringLiteral("~finvtu3.tmp"),
                                  QStringLiteral("Sisäänluetut Finvoice-verkkolaskut"), QStringLiteral("Kelvio Ostoreskontra"),
                                  std::nullopt, otsikot, QStringLiteral("NOTEPAD"));
        vaihe = 4;
        rs->close();
        tuodut().reset();
    });
}

QString finvpasOma()
{
    return gYrityksenHakemisto + QStringLiteral("finvpas.oma");
}

QString fintpselOma()
{
    return gJuurenPolku + QStringLiteral("fintpsel.oma");
}

void lueTiedostojenAsetukset(FinvoiceAsetukset& asetukset)
{
    const auto valittu = [](const QString& tiedosto, const QString& avain) {
        return fe_LueAsetus(tiedosto, QString(), avain).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    };
    asetukset.tiliointipohjanSelite = valittu(fintpselOma(), QStringLiteral("optTiliointipohjanSelite"));
    asetukset.epiInstructedAmount =
        valittu(gYrityksenHakemisto + QStringLiteral("fvtark.oma"), QStringLiteral("OptEpiInstructedAmount"));
}

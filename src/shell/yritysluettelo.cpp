#include "shell/yritysluettelo.h"

#include "backup/euromuunnos.h"
#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "core/vaihto.h"
#include "platform/jet/collation.h"
#include "platform/jet/errors.h"
#include "platform/jet/ownnames.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/os/runlock.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QChar erotin = QDir::separator();

struct Yritys {
    QString nimi;
    QString hakemisto;
    QString rahayksikko;
    bool muunnettu = false;

    // Converted companies come last; within each group the order of the names.
    QString jarjestys() const
    {
        const QChar valimerkki(0x00FF);
        return (muunnettu ? QStringLiteral("ööö") : QString()) + nimi + valimerkki + hakemisto + valimerkki
            + rahayksikko;
    }
};

// A swap a killed restore left is finished before the company's files are read: its settings
// and ledger may wait beside their places. One that another program holds is shown as it is. The
// folders in which killed runs built a database beside its place (a new ledger already placed, say)
// go too, those of runs still at work staying.
void viimeisteleKeskenJaaneet(const QString& kansio)
{
    try {
        viimeisteleVaihto(kansio);
        os::removeAbandonedWorkFolders(os::nativePath(kansio), jet::besideForm());
    } catch (const vb::Error&) {
    }
}

QList<Yritys> yrityskansiot()
{
    QList<Yritys> yritykset;
    const QStringList kansiot = QDir(os::nativePath(gJuurenPolku)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& kansio : kansiot) {
        Yritys yritys;
        yritys.hakemisto = gJuurenPolku + kansio;
        if (onKeskenOlevaMuunnos(os::nativePath(yritys.hakemisto))) continue;
        viimeisteleKeskenJaaneet(yritys.hakemisto);
        const QString perus = yritys.hakemisto + erotin + QStringLiteral("perus.oma");
        yritys.nimi = fe_LueAsetus(perus, {}, QStringLiteral("txtNimi"));
        yritys.rahayksikko = fe_LueAsetus(perus, {}, QStringLiteral("lstRahayksikko"));
        yritys.muunnettu =
            !fe_LueAsetus(yritys.hakemisto + erotin + QStringLiteral("muunnett.oma"), {}, QStringLiteral("TILA"))
                 .isEmpty();
        yritykset << yritys;
    }
    std::sort(yritykset.begin(), yritykset.end(),
              [](const Yritys& a, const Yritys& b) { return jet::compareFinnish(a.jarjestys(), b.jarjestys()) < 0; });
    return yritykset;
}

QString paivamaaranaTekstina(const QVariant& arvo)
{
    if (arvo.isNull()) return {};
    if (arvo.typeId() == QMetaType::QDateTime) return vb::dateText(arvo.toDateTime());
    if (arvo.typeId() == QMetaType::Double) return vb::dateText(vb::fromDateSerial(arvo.toDouble()));
    return arvo.toString();
}

QString vanhinAvoinErapaiva(const QString& reskontra)
{
    if (!QFileInfo(os::nativePath(reskontra)).isFile()) return {};
    // A ledger that cannot be read is reported and leaves its company's date empty; the other
    // companies stay listed.
    return trapped(0, "frmYritykset", "Form_Load", QString(), [&] {
        jet::Database kanta = jet::Database::open(os::nativePath(reskontra), jet::OpenMode::ReadOnly);
        const auto rs = kanta.openRecordset(
            QStringLiteral(
                "SELECT MIN(CDATE([Eräpäivä])) FROM Ostolaskut WHERE (Avoinna > 0) AND (Tila = '1' OR Tila = '2') "
                "AND IIF(ISDATE([Eräpäivä]), TRUE, FALSE)"),
            jet::RecordsetType::Snapshot);
        return rs->eof() ? QString() : paivamaaranaTekstina(rs->value(0));
    });
}

QString reskontranPolku(const QString& hakemisto)
{
    return hakemisto + erotin + fe_PaljasTiedosto(hakemisto) + QStringLiteral(".kvo");
}

jet::Database luoLuettelo(const QString& nimi)
{
    poistaTyokanta(nimi);
    jet::Database kanta = jet::Database::create(tyotiedosto(nimi));
    kanta.execute(
        QStringLiteral("CREATE TABLE Yritysluettelo ([Yrityksen nimi] TEXT(255), Hakemisto TEXT(255), "
                       "Rahayksikko TEXT(255), [Vanhin avoin eräpäivä] TEXT(255))"));
    return kanta;
}

// "yrlu0000.tmp" of the run's own work folder, or the next number when the run still holds a list
// it built before: a program starting on another workstation builds its list in a folder of its own.
jet::Database luoLuettelokanta()
{
    for (int numero = 0; numero <= 9999; ++numero) {
        try {
            return luoLuettelo(QStringLiteral("yrlu%1.tmp").arg(numero, 4, 10, QLatin1Char('0')));
        } catch (const vb::Error& virhe) {
            if (virhe.number() != 75 && virhe.number() != 70 && virhe.number() != jet::errDatabaseExists) throw;
        }
    }
    vb::raise(75, tyotiedosto(QStringLiteral("yrlu9999.tmp")));
}

void lisaaRivit(jet::Database& kanta, const QList<Yritys>& yritykset)
{
    const auto rs = kanta.openRecordset(QStringLiteral("Yritysluettelo"), jet::RecordsetType::Table);
    for (const Yritys& yritys : yritykset) {
        rs->addNew();
        rs->setValue(0, yritys.nimi);
        rs->setValue(1, yritys.hakemisto);
        rs->setValue(2, yritys.rahayksikko);
        rs->setValue(3, vanhinAvoinErapaiva(reskontranPolku(yritys.hakemisto)));
        rs->update();
    }
}

}  // namespace

Yritysluettelo rakennaYritysluettelo()
{
    const QList<Yritys> yritykset = yrityskansiot();
    Yritysluettelo luettelo{luoLuettelokanta(), yritykset.size()};
    lisaaRivit(luettelo.kanta, yritykset);
    return luettelo;
}

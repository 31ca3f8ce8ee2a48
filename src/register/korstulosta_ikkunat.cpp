// The own printouts' definition dialog and the address-label dialog, with the recordsets they
// print.
#include "register/korstulosta.h"

#include "common/euro.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "register/frmomatuloste.h"
#include "register/frmrajattu.h"
#include "register/frmrivitila.h"
#include "register/osakortisto.h"

#include <QAction>

#include <limits>

namespace {

QString omanTulosteenTiedosto(int n)
{
    return gYrityksenHakemisto + QStringLiteral("aktulos%1.oma").arg(n);
}

// A copy of the subset as the subset window shows it, or of the table when the window is closed.
std::shared_ptr<jet::Recordset> osakortisto()
{
    if (const frmRajattu* rajattu = frmRajattu::ladattu(); rajattu && rajattu->rsRajattu())
        return rajattu->rsRajattu()->clone();
    jet::Database kanta = avaaRajattu();
    return kanta.openRecordset(QStringLiteral("zzRajattu"), jet::RecordsetType::Dynaset);
}

// The register in its current order from the row view, the subset from anywhere else.
std::shared_ptr<jet::Recordset> tulostettavat(const QString& ikkuna)
{
    return ikkuna == u"frmRivitila" ? gKortistoRs->clone() : osakortisto();
}

// The caption of own printout n in the register windows' menus.
void nimeaOmaTuloste(int n, const QString& nimi)
{
    const QString kohta = QStringLiteral("mnuOmatulosteAk1_%1").arg(n);
    QList<QWidget*> ikkunat{frmRivitila::ladattu(), frmRajattu::ladattu()};
    for (QWidget* ikkuna : ikkunat)
        if (ikkuna)
            if (auto* tuloste = ikkuna->findChild<QAction*>(kohta)) tuloste->setText(nimi);
}

// The font size as the nearest whole number, as a 16-bit value.
qint16 fonttikoko(const QString& teksti)
{
    const qint32 koko = vb::CLng(fe_yleisval(teksti));
    if (koko < std::numeric_limits<qint16>::min() || koko > std::numeric_limits<qint16>::max()) vb::raise(6);
    return qint16(koko);
}

}  // namespace

void OmaTuloste(const QString& tiedosto, const std::function<void(const QString&)>& nimea,
                const std::function<std::shared_ptr<jet::Recordset>()>& tulostettavat)
{
    for (;;) {
        frmOmatuloste maaritys;
        se_LueLomakkeenOletukset(tiedosto, &maaritys);
        maaritys.exec();
        if (gPeruttu) return;
        se_TallennaLomakkeenOletukset(tiedosto, &maaritys);
        if (maaritys.Tag() == u"tallenna") return;
        nimea(maaritys.txtMenuNimi());
        const auto lahde = tulostettavat();
        const bool testi = maaritys.Tag() == u"testituloste";
        se_RsOmaPaperille(*lahde, maaritys.txtPaaotsikko(), maaritys.txtOtsikko2(), maaritys.txtOtsikko3(),
                          maaritys.kentat(), maaritys.otsikot(), maaritys.leveydet(), maaritys.muodot(),
                          testi ? QStringLiteral("testituloste") : QString(), fonttikoko(maaritys.txtFonttikoko()),
                          QString());
        if (!testi) return;
    }
}

void OmatulosteAk(const QString& ikkuna, int n)
{
    trapped(0, "KoRsTulosta", "OmatulosteAk", [&] {
        OmaTuloste(
            omanTulosteenTiedosto(n), [n](const QString& nimi) { nimeaOmaTuloste(n, nimi); },
            [&ikkuna] { return tulostettavat(ikkuna); });
    });
}

void AkTarrat(int sarakkeita, int riveja)
{
    trapped(0, "KoRsTulosta", "AkTarrat", [&] {
        const auto lahde = frmRajattu::ladattu() || !gKortistoRs ? osakortisto() : gKortistoRs->clone();
        TarratPaperille(*lahde, sarakkeita, riveja);
    });
}

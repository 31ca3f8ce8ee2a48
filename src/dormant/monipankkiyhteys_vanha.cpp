/*
 * Runs a bank fetch for several companies: it prepares the fetch dialog, turns the choices into a
 * positional parameter list, starts the external program and waits for its ready marker. The
 * folders under the data root supply the companies that can be named.
 */
#include "dormant/monipankkiyhteys_vanha.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "dormant/frmmonipankkinoutotaloyhtiot.h"
#include "payments/monipankkiyhteys.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"

#include <QDir>
#include <QPointer>

namespace dormant {

// Looks only at folders directly under the root, sorted by name without regard to case; the
// company's name comes from the txtNimi setting in its perus.oma.
QStringList noudettavatYhtiot()
{
    QStringList yhtiot;
    const QDir juuri(os::nativePath(gJuurenPolku));
    for (const QString& kansio : juuri.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        const QString hakemisto = gJuurenPolku + kansio + QDir::separator();
        const QString ytunnus = monipankki::kansionYtunnus(hakemisto);
        if (!monipankki::onYtunnus(ytunnus)) continue;
        yhtiot << ytunnus + u'/' + fe_LueAsetus(hakemisto + QStringLiteral("perus.oma"), {}, QStringLiteral("txtNimi"));
    }
    return yhtiot;
}

// The routine traps nothing: an error goes to its caller's trap.
QString fe_MonipankkiNoutoVanha(const QString& laji)
{
    ui::BusyCursor odota;
    const QString leima = monipankki::aikaleima(vb::Now());
    const monipankki::Noutolaji tiedot = monipankki::noutolaji(laji);
    frmMonipankkiNoutoTaloyhtiot::pura();
    QPointer<frmMonipankkiNoutoTaloyhtiot> dialogi = frmMonipankkiNoutoTaloyhtiot::lataa();
    dialogi->valmistele(tiedot.otsikko, monipankki::noutotiedosto({tiedot.lyhyt, leima}));
    ui::restorePointer();
    dialogi->exec();
    // The QPointer becomes null if the dialog is destroyed while it is open, so it is tested
    // before any choice is read.
    if (gPeruttu || !dialogi) return {};
    ui::prompts().setBusy(true);
    // All choices are copied out before pura(), after which the dialog is not touched.
    const QString yhtiot = dialogi->valitutYtunnukset();
    const QString pankit = dialogi->pankit();
    const QString tulos = dialogi->tulostiedosto();
    const QStringList kentat{pankit,        tiedot.pitka, dialogi->tila(),       dialogi->ytunnus(yhtiot),
                             QStringLiteral("nouto"), tulos, gQYProjekti, dialogi->alkaen(), dialogi->paattyen()};
    frmMonipankkiNoutoTaloyhtiot::pura();
    if (yhtiot.isEmpty() || pankit.isEmpty()) return {};
    return monipankki::kaynnistaJaOdota(kentat, tulos + QStringLiteral(".valmis"))
        ? monipankki::noudonTulos(tulos, gEiAineistoja)
        : QString();
}

}  // namespace dormant

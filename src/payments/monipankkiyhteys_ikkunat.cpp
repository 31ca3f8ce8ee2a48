// The send and the fetch: their dialogs, the parameter string, the start of the multi-bank
// program and the wait for its file with the wait window shown.
#include "payments/monipankkiyhteys.h"

#include "common/tekstit.h"
#include "common/tulosteapu.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "payments/frmmonipankinodotusviesti.h"
#include "payments/frmmonipankkilahetayksiyritys.h"
#include "payments/frmmonipankkinoutoyksiyritys.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"

namespace {

constexpr const char* moduuli = "monipankkiyhteys";

// The wait window for the length of a wait.
class Odotusviesti {
public:
    explicit Odotusviesti(const QString& parametrit)
    {
        se_OdotusviestinTiedot(parametrit);
        frmMonipankinOdotusviesti::ladattu()->nayta();
    }
    ~Odotusviesti() { frmMonipankinOdotusviesti::pura(); }
    Odotusviesti(const Odotusviesti&) = delete;
    Odotusviesti& operator=(const Odotusviesti&) = delete;
};

// A ";" in a path would shift the parameter string's fields.
QString puolipisteessa()
{
    ui::restorePointer();
    ui::MsgBox(monipankki::puolipisteviesti);
    return {};
}

bool ytunnusPuuttuu(const QString& ytunnus)
{
    return !monipankki::onYtunnus(ytunnus);
}

QString lahetys(const QString& laji, const QString& tiedosto)
{
    ui::BusyCursor odota;
    const QString leima = monipankki::aikaleima(vb::Now());
    if (!monipankki::kelpaaPoluksi(tiedosto)) return puolipisteessa();
    QString pankki = fe_AsiakastiedotArvo(monipankki::asiakastiedot(), QStringLiteral("Pankki"));
    if (laji == u"pain") pankki = monipankki::painTiedostonPankki(tiedosto, pankki);
    const QString ytunnus = monipankki::yrityksenYtunnus();
    if (ytunnusPuuttuu(ytunnus)) {
        ui::MsgBox(QStringLiteral("Määritä perustietoihin Y-tunnus"));
        return {};
    }
    const QString merkki = monipankki::vaihtokansio() + u'~' + ytunnus + u'_' + laji.section(u'*', 0, 0) + u'_' + leima
        + QStringLiteral(".txt");
    if (!monipankki::kelpaaPoluksi(merkki)) return puolipisteessa();
    frmMonipankkiLahetaYksiYritys::pura();
    QPointer<frmMonipankkiLahetaYksiYritys> dialogi = frmMonipankkiLahetaYksiYritys::lataa();
    dialogi->valmistele(QStringLiteral("SEPA XML-maksuaineiston lähetys Kelvio Monipankilla"), tiedosto, pankki);
    ui::restorePointer();
    dialogi->exec();
    if (gPeruttu || !dialogi) return {};
    ui::prompts().setBusy(true);
    const QStringList kentat{dialogi->pankki(),
                             monipankki::lahetettavaAineisto(laji),
                             tiedosto,
                             dialogi->ytunnus(ytunnus),
                             QStringLiteral("lähetys"),
                             merkki,
                             gQYProjekti};
    frmMonipankkiLahetaYksiYritys::pura();
    return monipankki::kaynnistaJaOdota(kentat, merkki) ? merkki : QString();
}

QString nouto(const QString& laji)
{
    ui::BusyCursor odota;
    const QString leima = monipankki::aikaleima(vb::Now());
    const monipankki::Noutolaji tiedot = monipankki::noutolaji(laji);
    const QString ytunnus = gNoutoYritysluettelosta ? QString() : monipankki::yrityksenYtunnus();
    if (!gNoutoYritysluettelosta && ytunnusPuuttuu(ytunnus)) {
        ui::restorePointer();
        ui::MsgBox(QStringLiteral("Nouto monipankilla peruutettu\nY-tunnus puuttuu\nMääritä perustietoihin Y-tunnus"),
                   ui::vbOKOnly, QStringLiteral("Monipankkinouto peruutettu"));
        return {};
    }
    frmMonipankkiNoutoYksiYritys::pura();
    QPointer<frmMonipankkiNoutoYksiYritys> dialogi = frmMonipankkiNoutoYksiYritys::lataa();
    dialogi->valmistele(tiedot.otsikko, monipankki::noutotiedosto({ytunnus, tiedot.lyhyt, leima}));
    ui::restorePointer();
    dialogi->exec();
    if (gPeruttu || !dialogi) return {};
    ui::prompts().setBusy(true);
    const QString tulos = dialogi->tulostiedosto();
    const QStringList kentat{dialogi->pankit(),       tiedot.pitka, dialogi->tila(), dialogi->ytunnus(ytunnus),
                             QStringLiteral("nouto"), tulos,        gQYProjekti,     dialogi->alkaen(),
                             dialogi->paattyen()};
    frmMonipankkiNoutoYksiYritys::pura();
    return monipankki::kaynnistaJaOdota(kentat, tulos + QStringLiteral(".valmis"))
        ? monipankki::noudonTulos(tulos, gEiTuotavaa)
        : QString();
}

}  // namespace

namespace monipankki {

bool kaynnistaJaOdota(const QStringList& kentat, const QString& odotettava)
{
    if (!onOlemassa()) {
        eiLoydyViesti();
        return false;
    }
    const QString parametrit = kentat.join(u';');
    bool tuli = false;
    {
        const Odotusviesti odotus(parametrit);
        fe_SuoritaOhjelma(sijainti(), QStringList{parametrit});
        tuli = odotaTiedostoa(odotettava);
    }
    if (!tuli) aikakatkaisuViesti();
    return tuli;
}

// The first line of the result tells whether the program found anything. A ready marker without
// its result file brings nothing, as a wait that ran out does.
QString noudonTulos(const QString& tulos, bool& eiMitaan)
{
    if (!os::isPlainFile(tulos)) return {};
    if (fe_KorjaaUTF8(tulosteapu::lueAnsiRivit(tulos).value(0)) == eiLoytynyt) eiMitaan = true;
    return tulos;
}

}  // namespace monipankki

QString fe_MonipankkiLahetys(const QString& laji, const QString& tiedosto)
{
    return trapped(0, moduuli, "fe_MonipankkiLahetys", QString(), [&] { return lahetys(laji, tiedosto); });
}

QString fe_MonipankkiNouto(const QString& laji)
{
    return trapped(0, moduuli, "fe_MonipankkiNouto", QString(), [&] { return nouto(laji); });
}

// The register windows in the frame and the table choosers of the file commands.
#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "register/frmavaataulu.h"
#include "register/frmkohakutulos.h"
#include "register/frmrajattu.h"
#include "register/frmrivitila.h"
#include "register/frmselaustila.h"
#include "register/frmyhdistataulu.h"
#include "register/kortistoikkuna.h"
#include "register/kotiedosto.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <array>
#include <functional>
#include <numeric>

namespace {

// The register windows, in the order they are shown; unloaded in the reverse order.
const QStringList kortistonIkkunat{QStringLiteral("frmRajattu"), QStringLiteral("frmSelaustila"),
                                   QStringLiteral("frmRivitila")};

QList<QMdiSubWindow*> ikkunatJarjestyksessa(QMdiArea* alue)
{
    QList<QMdiSubWindow*> ikkunat;
    for (const QString& nimi : kortistonIkkunat)
        for (QMdiSubWindow* lapsi : alue->subWindowList())
            if (lapsi->widget() && lapsi->widget()->objectName() == nimi) ikkunat << lapsi;
    return ikkunat;
}

}  // namespace

namespace {

// The width of a column of the card view's fields in its child window; none for the others.
int sarakkeelle(const QMdiSubWindow* ikkuna)
{
    const auto* kortti = qobject_cast<const frmSelaustila*>(ikkuna->widget());
    return kortti ? kortti->sarakkeenLeveys() + ikkuna->sizeHint().width() - kortti->sizeHint().width() : 0;
}

// What each window needs: what it wants (the card view its fields whole) where the wants of all
// fit, else the card view a column of its fields where that fits, else each its least (the row
// views what their menus need to show on their menu bars).
QList<int> ikkunoidenTarpeet(const QList<QMdiSubWindow*>& ikkunat, int kokoLeveys)
{
    const std::array<std::function<int(const QMdiSubWindow*)>, 3> tasot{
        [](const QMdiSubWindow* ikkuna) { return ikkuna->sizeHint().width(); }, sarakkeelle,
        [](const QMdiSubWindow*) { return 0; }};
    QList<int> tarpeet;
    for (const auto& taso : tasot) {
        tarpeet.clear();
        for (const QMdiSubWindow* ikkuna : ikkunat) tarpeet << qMax(ikkuna->minimumSizeHint().width(), taso(ikkuna));
        if (std::accumulate(tarpeet.cbegin(), tarpeet.cend(), 0) <= kokoLeveys) break;
    }
    return tarpeet;
}

// Equal shares of the width, except that a window needing more than its share gets what it needs
// and the others share the rest.
QList<int> sarakkeidenLeveydet(const QList<QMdiSubWindow*>& ikkunat, int kokoLeveys)
{
    const QList<int> tarpeet = ikkunoidenTarpeet(ikkunat, kokoLeveys);
    QList<int> leveydet(ikkunat.size(), 0);
    int jaljella = kokoLeveys;
    qsizetype jakamatta = ikkunat.size();
    for (bool muuttui = true; muuttui && jakamatta > 0;) {
        muuttui = false;
        const int osuus = jaljella / static_cast<int>(jakamatta);
        for (qsizetype i = 0; i < ikkunat.size(); ++i) {
            if (leveydet[i] > 0 || tarpeet[i] <= osuus) continue;
            leveydet[i] = tarpeet[i];
            jaljella -= tarpeet[i];
            --jakamatta;
            muuttui = true;
        }
    }
    const int osuus = jakamatta > 0 ? qMax(0, jaljella / static_cast<int>(jakamatta)) : 0;
    for (int& leveys : leveydet)
        if (leveys == 0) leveys = osuus;
    return leveydet;
}

}  // namespace

void sijoitaSarakkeiksi(QMdiArea* alue)
{
    QList<QMdiSubWindow*> ikkunat;
    for (QMdiSubWindow* lapsi : alue->subWindowList())
        if (lapsi->isVisible() && !lapsi->isMinimized()) ikkunat << lapsi;
    if (ikkunat.isEmpty()) return;
    const QRect tila = alue->viewport()->rect();
    // The card view lays its fields out down its height: its width is measured at the new height.
    for (QMdiSubWindow* ikkuna : ikkunat) {
        ikkuna->showNormal();
        ikkuna->resize(ikkuna->width(), tila.height());
    }
    const QList<int> leveydet = sarakkeidenLeveydet(ikkunat, tila.width());
    int vasen = 0;
    for (int i = 0; i < ikkunat.size(); ++i) {
        ikkunat[i]->setGeometry(vasen, 0, leveydet[i], tila.height());
        vasen += leveydet[i];
    }
}

namespace {

// A maximised frame reaches its full size only once the window manager has shown it, after the
// register's windows were tiled: while they stand where the tiling put them, the windows are tiled
// again over the work area as it grows, as "Vierekkäin" would tile them.
class Laattaus : public QObject {
public:
    // Follows the tiling just made in the area, in place of one followed before.
    explicit Laattaus(QMdiArea* alue) : QObject(alue), alue_(alue)
    {
        delete alue->findChild<QObject*>(nimi(), Qt::FindDirectChildrenOnly);
        setObjectName(nimi());
        alue->viewport()->installEventFilter(this);
        muista();
    }

protected:
    bool eventFilter(QObject*, QEvent* tapahtuma) override
    {
        if (tapahtuma->type() != QEvent::Resize) return false;
        if (paikat_ != nykyiset()) {
            deleteLater();
            return false;
        }
        sijoitaSarakkeiksi(alue_);
        muista();
        return false;
    }

private:
    static QString nimi() { return QStringLiteral("laattaus"); }
    QList<QRect> nykyiset() const
    {
        QList<QRect> paikat;
        for (const QMdiSubWindow* ikkuna : ikkunatJarjestyksessa(alue_)) paikat << ikkuna->geometry();
        return paikat;
    }
    void muista() { paikat_ = nykyiset(); }

    QMdiArea* alue_;
    QList<QRect> paikat_;
};

template <class Valitsin>
bool nayta(const QStringList& taulut, int valittu)
{
    Valitsin valitsin(taulut, valittu, QApplication::activeWindow());
    return valitsin.exec() == QDialog::Accepted;
}

}  // namespace

void NaytaLapsiIkkunat()
{
    trapped(0, "KoTiedosto", "NaytaLapsiIkkunat", [] {
        QMdiArea* alue = kortistonIkkunaAlue();
        if (!alue) return;
        frmRajattu::lataa();
        frmSelaustila::lataa();
        frmRivitila::lataa();
        const QList<QMdiSubWindow*> ikkunat = ikkunatJarjestyksessa(alue);
        for (QMdiSubWindow* ikkuna : ikkunat) ikkuna->show();
        sijoitaSarakkeiksi(alue);
        new Laattaus(alue);
        if (!ikkunat.isEmpty()) alue->setActiveSubWindow(ikkunat.last());
    });
}

void KoPoistaLapsiIkkunat()
{
    trapped(0, "KoTiedosto", "KoPoistaLapsiIkkunat", [] {
        frmRivitila::pura();
        frmSelaustila::pura();
        frmRajattu::pura();
        QMdiArea* alue = kortistonIkkunaAlue();
        if (!alue) return;
        QList<QMdiSubWindow*> ikkunat = ikkunatJarjestyksessa(alue);
        std::reverse(ikkunat.begin(), ikkunat.end());
        for (QMdiSubWindow* ikkuna : ikkunat) {
            ikkuna->hide();
            alue->removeSubWindow(ikkuna);
            ikkuna->deleteLater();
        }
    });
}

bool lisaaKortistoalueelle(QWidget* ikkuna)
{
    QMdiArea* alue = kortistonIkkunaAlue();
    if (!alue) return false;
    alue->addSubWindow(ikkuna);
    return true;
}

void puraKortistoikkuna(QWidget* ikkuna)
{
    if (auto* kehys = qobject_cast<QMdiSubWindow*>(ikkuna->parentWidget())) {
        kehys->hide();
        kehys->deleteLater();
    }
}

void ilmoitaTallennusvirheet(ui::RecordsetModel* malli, QWidget* ikkuna)
{
    QObject::connect(malli, &ui::RecordsetModel::storeFailed, ikkuna, [](int numero, const QString& kuvaus) {
        ui::MsgBox(QStringLiteral("%1 (%2)").arg(kuvaus).arg(numero), ui::vbExclamation);
    });
}

void sidoKortistonIkkunat()
{
    if (frmRivitila* rivitila = frmRivitila::ladattu()) rivitila->sido();
    if (frmSelaustila* selaustila = frmSelaustila::ladattu()) selaustila->sido();
    if (frmRajattu* rajattu = frmRajattu::ladattu()) rajattu->paivita();
}

bool naytaAvaaTaulu(const QStringList& taulut, int valittu)
{
    return nayta<frmAvaaTaulu>(taulut, valittu);
}

bool naytaYhdistaTaulu(const QStringList& taulut, int valittu)
{
    return nayta<frmYhdistaTaulu>(taulut, valittu);
}

std::shared_ptr<jet::Recordset> kortistonLahde(const QString& lahde)
{
    if (lahde == QLatin1String("rivitila")) return gKortistoRs;
    if (lahde == QLatin1String("rajattu") && frmRajattu::ladattu()) return frmRajattu::ladattu()->rsRajattu();
    if (lahde == QLatin1String("hakutulos") && frmKoHakutulos::ladattu()) return frmKoHakutulos::ladattu()->tulos();
    return nullptr;
}

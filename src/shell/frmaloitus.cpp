/*
 * Builds the start-up splash as three nested panels, raised, sunken and raised, around a column of
 * centred labels. The constructor works from the outside in, and the innermost panel gets the
 * layout that holds the texts. The version label starts empty; the caller fills it through
 * lblVersioPvm() before showing the window.
 */
#include "shell/frmaloitus.h"

#include "platform/ui/window_helpers.h"
#include "shell/aloitus.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QFrame* paneeli(QWidget* vanhempi, const QString& nimi, QFrame::Shadow varjo)
{
    auto* kehys = ui::control<QFrame>(vanhempi, nimi);
    kehys->setFrameStyle(QFrame::Panel | varjo);
    kehys->setLineWidth(2);
    return kehys;
}

QLabel* keskitetty(QWidget* vanhempi, QLayout* asettelu, const QString& nimi, const QString& teksti)
{
    auto* nimio = ui::control<QLabel>(vanhempi, nimi, teksti);
    nimio->setAlignment(Qt::AlignCenter);
    asettelu->addWidget(nimio);
    return nimio;
}

// Each panel sits inside the one before it with a margin, so the raised and sunken edges show
// as the splash's frame.
QFrame* sisaan(QFrame* ulompi, const QString& nimi, QFrame::Shadow varjo, int reunus)
{
    // The new layout becomes the outer panel's own, and a widget can have just one, so a panel can
    // be passed as the outer one once.
    auto* asettelu = new QVBoxLayout(ulompi);
    asettelu->setContentsMargins(reunus, reunus, reunus, reunus);
    QFrame* sisempi = paneeli(ulompi, nimi, varjo);
    asettelu->addWidget(sisempi);
    return sisempi;
}

}  // namespace

frmAloitus::frmAloitus(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAloitus"));
    auto* asettelu = new QVBoxLayout(this);
    asettelu->setContentsMargins(0, 0, 0, 0);
    QFrame* ulompi = paneeli(this, QStringLiteral("SSPanel1"), QFrame::Raised);
    asettelu->addWidget(ulompi);
    QFrame* keski = sisaan(ulompi, QStringLiteral("SSPanel2"), QFrame::Sunken, 8);
    QFrame* sisin = sisaan(keski, QStringLiteral("SSPanel3"), QFrame::Raised, 6);

    auto* tekstit = new QVBoxLayout(sisin);
    tekstit->setContentsMargins(36, 28, 36, 24);
    tekstit->setSpacing(10);
    QLabel* otsikko = keskitetty(sisin, tekstit, QStringLiteral("lblOhjelma"), QStringLiteral("KELVIO OSTORESKONTRA"));
    // font() gives a copy, so the change takes effect only when it is handed back with setFont.
    // Scaling from the label's own size follows the user's settings: 10 points become 22.
    QFont suuri = otsikko->font();
    suuri.setPointSizeF(suuri.pointSizeF() * 2.2);
    suuri.setBold(true);
    otsikko->setFont(suuri);
    keskitetty(sisin, tekstit, QStringLiteral("lblYmparisto"), QStringLiteral("Windows-ympäristöön"));
    tekstit->addSpacing(12);
    // Kept in a member because its text arrives after construction; the other labels are fixed.
    lblVersioPvm_ = keskitetty(sisin, tekstit, QStringLiteral("lblVersioPvm"), QString());
    tekstit->addSpacing(12);
    keskitetty(sisin, tekstit, QStringLiteral("lblTekija"),
               QStringLiteral("Ostoreskontra pienyrityksille. Kaikki oikeudet pidätetään."));

    se_DebugOtsikko(this);
}

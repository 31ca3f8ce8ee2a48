// The window and control placement routines of the file module: the only ones that need widgets.
#include "core/tiedostot.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

int pikseleina(int twipsit, int dpi)
{
    return qRound(twipsit * dpi / 1440.0);
}

// Stretches the control to the container's right and bottom edges when more room than the
// required margins is left, keeping its left and top; the bottom keeps the given distance.
void sovitaSailioon(QWidget* kontrolli, QWidget* sailio, int vaadittuX, int vaadittuY, int alavara)
{
    const QRect sisa = sailio->contentsRect();
    const QPoint paikka = kontrolli->mapTo(sailio, QPoint());
    const int leveys = sisa.x() + sisa.width() - paikka.x();
    const int korkeus = sisa.y() + sisa.height() - paikka.y();
    if (leveys > vaadittuX && korkeus > vaadittuY) kontrolli->resize(leveys, korkeus - alavara);
}

void keskita(QWidget* lomake)
{
    const QRect ruutu = QGuiApplication::primaryScreen()->geometry();
    const QRect ikkuna = lomake->frameGeometry();
    lomake->move(ruutu.x() + (ruutu.width() - ikkuna.width()) / 2, ruutu.y() + (ruutu.height() - ikkuna.height()) / 2);
}

// A window not shown yet has not its size: its layout sets that as it shows, after the loading
// has chosen which controls show. So it is centred as it shows, once.
class KeskitaNaytettaessa : public QObject {
public:
    explicit KeskitaNaytettaessa(QWidget* lomake) : QObject(lomake) { lomake->installEventFilter(this); }

protected:
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override
    {
        if (tapahtuma->type() == QEvent::Show) {
            keskita(static_cast<QWidget*>(kohde));
            kohde->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

int fe_NayttojenMaara()
{
    return static_cast<int>(QGuiApplication::screens().size());
}

void se_KeskitaLomake(QWidget* lomake)
{
    if (fe_NayttojenMaara() != 1) return;
    if (lomake->isVisible())
        keskita(lomake);
    else
        new KeskitaNaytettaessa(lomake);
}

void se_SovitaKontrolli(QWidget* kontrolli, QWidget* sailio)
{
    sovitaSailioon(kontrolli, sailio, 0, 0, 0);
}

void se_VenytaKontrolli(QWidget* kontrolli, QWidget* sailio)
{
    constexpr int vara = 420;
    const int vaakavara = pikseleina(vara, sailio->logicalDpiX());
    const int pystyvara = pikseleina(vara, sailio->logicalDpiY());
    sovitaSailioon(kontrolli, sailio, vaakavara, pystyvara, pystyvara);
}

#pragma once
// The register windows live as children of the frame's window area, one of each at a time.
#include <QPointer>

class QWidget;

// Shows the window in the frame's register area; false while no frame is loaded.
bool lisaaKortistoalueelle(QWidget* ikkuna);
// Unloads a register window (nullptr: nothing) with the child frame it stands in.
void puraKortistoikkuna(QWidget* ikkuna);

// The loaded window, built by luo and shown in the register area when none is loaded; nullptr
// while no frame is loaded.
template <class W, class Luo>
W* lataaKortistoikkuna(QPointer<W>& ladattu, Luo luo)
{
    if (ladattu) return ladattu.data();
    W* uusi = luo();
    if (!lisaaKortistoalueelle(uusi)) {
        delete uusi;
        return nullptr;
    }
    ladattu = uusi;
    return uusi;
}

template <class W>
void puraKortistoikkuna(QPointer<W>& ladattu)
{
    puraKortistoikkuna(ladattu.data());
    ladattu.clear();
}

#pragma once
// The register windows live as children of the frame's window area.
class QWidget;

// Shows the window in the frame's register area; false while no frame is loaded.
bool lisaaKortistoalueelle(QWidget* ikkuna);
// Takes the child frame the register window stands in away with the window.
void puraKortistoikkuna(QWidget* ikkuna);

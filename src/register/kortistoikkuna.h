#pragma once
// The register windows live as children of the frame's window area.
class QWidget;
namespace ui {
class RecordsetModel;
}

// Shows the window in the frame's register area; false while no frame is loaded.
bool lisaaKortistoalueelle(QWidget* ikkuna);
// Takes the child frame the register window stands in away with the window.
void puraKortistoikkuna(QWidget* ikkuna);
// Tells the user of a value the database refused to store from the window's grid; the cell keeps
// what is stored.
void ilmoitaTallennusvirheet(ui::RecordsetModel* malli, QWidget* ikkuna);

#pragma once
// Small routines of the family-shared module VezuVuvYhteinen: the system version number,
// dialling, a document opened, a colour chosen, a record deleted after a question, a row
// inserted into a table in memory, and read-only flags cleared. Nothing in this program calls
// them.
#include "platform/ui/form_state.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace jet {
class Recordset;
}

namespace dormant {

// A two-dimensional table in memory with the bounds it was made with: the first index the
// column, the second the row.
class Taulukko {
public:
    Taulukko(int ensimmainenSarake, int viimeinenSarake, int ensimmainenRivi, int viimeinenRivi);
    int ensimmainenSarake() const { return sarakkeet_.first; }
    int viimeinenSarake() const { return sarakkeet_.second; }
    int ensimmainenRivi() const { return rivit_.first; }
    int viimeinenRivi() const { return rivit_.second; }
    // Error 9 outside the bounds.
    QVariant& operator()(int sarake, int rivi);

private:
    std::pair<int, int> sarakkeet_;
    std::pair<int, int> rivit_;
    std::vector<QVariant> solut_;
};

// The kernel's major.minor as a number in the current locale's form ("6,1").
QString fe_WindowsVersionumero();
// Dials through the desktop's "tel:" handler: 0 when it took the number, -1 otherwise; a blank
// number is told and gives 0.
int fe_SoitaNumeroon(const QString& numero, const QString& nimi);
// The document with the desktop's program for it; above 32 when started.
int fe_AvaaAsiakirjaMaksimoituna(const QString& asiakirja);
// The colour dialog from the control's back colour; the choice becomes its back colour.
void se_ValitseVari(ui::Control kontrolli);
// Deletes the current record after "Poistetaanko tietue …" is answered Yes.
bool fe_PoistaTietueKysyen(jet::Recordset& rs);
// Inserts an empty row at the row, pushing the rows below down; the last row is lost after a
// question for each of its filled cells.
void se_TauLisaaEteen(Taulukko& taulukko, int rivi);
// Clears the read-only flag of the files of the data root and of its folders one level down.
void se_PoistaKirjoitussuojaus();

}  // namespace dormant

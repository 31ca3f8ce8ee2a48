/*
 * Gives each register field a list of source fields on the Kenttakartta base and reports the
 * chosen list positions. All the lists hold the same entries, and lahteet() returns their indexes
 * in the order of the constructor's field list.
 */
#include "dormant/frmmelviokentat.h"

#include "core/globals.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/strings.h"

#include <QComboBox>

namespace dormant {

frmMelvioKentat::frmMelvioKentat(const QString& otsikko, const QStringList& kentat, QWidget* parent)
    : Kenttakartta(QStringLiteral("frmMelvioKentat"), otsikko, {QStringLiteral("Melvion kenttä")}, QString(), parent)
{
    QStringList lahteet{QStringLiteral("(ei tuoda)")};
    // The entry for no import takes index 0, so gMelvioKentat's first field gets index 1.
    for (const QString& nimi : gMelvioKentat) lahteet << vb::RTrim(nimi);
    for (int i = 0; i < kentat.size(); ++i) {
        auto* lista = ui::arrayControl<QComboBox>(rivienAlue(), QStringLiteral("lstMelvioKentat"), i);
        lista->addItems(lahteet);
        lisaaRivi(i, kentat[i], {lista});
        lstMelvioKentat_ << lista;
    }
    sovitaKorkeus();
}

QList<int> frmMelvioKentat::lahteet() const
{
    QList<int> lahteet;
    for (const QComboBox* lista : lstMelvioKentat_) lahteet << lista->currentIndex();
    return lahteet;
}

}  // namespace dormant

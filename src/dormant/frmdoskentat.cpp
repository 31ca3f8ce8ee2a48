/*
 * Builds one row of three number boxes for each register field on the Kenttakartta base and turns
 * what was typed into DOSkentta values. The constructor hands the boxes to the base's grid and
 * keeps their pointers in rivit_. kartta() reads the same boxes later, so its result follows the
 * order of the field list given to the constructor.
 */
#include "dormant/frmdoskentat.h"

#include "platform/ui/window_helpers.h"
#include "platform/vb/numbers.h"

#include <QLineEdit>

namespace dormant {
namespace {

QLineEdit* numerolaatikko(QWidget* vanhempi, const QString& nimi, int i)
{
    auto* laatikko = ui::arrayControl<QLineEdit>(vanhempi, nimi, i);
    laatikko->setMaxLength(5);
    // Room for the five characters setMaxLength allows, measured in the box's own font, plus 16
    // pixels for frame and margins.
    laatikko->setFixedWidth(laatikko->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    return laatikko;
}

int luku(const QLineEdit* laatikko)
{
    // Val gives 0 for text that begins with no number, so an empty box needs no case of its own.
    return vb::CLng(vb::Val(laatikko->text()));
}

}  // namespace

frmDOSkentat::frmDOSkentat(const QStringList& kentat, int rivit, QWidget* parent)
    : Kenttakartta(QStringLiteral("frmDOSkentat"), QStringLiteral("DOS-kortiston kentät"),
                   {QStringLiteral("Rivi"), QStringLiteral("Alkaen"), QStringLiteral("Merkkejä")},
                   QStringLiteral("Kortin rivit ovat 1–%1. Rivi tyhjä: kenttää ei tuoda.\n"
                                  "Alkaen tai merkkejä tyhjä: koko rivi.")
                       .arg(rivit),
                   parent)
{
    for (int i = 0; i < kentat.size(); ++i) {
        const Rivi rivi{numerolaatikko(rivienAlue(), QStringLiteral("txtDOSkentta"), i),
                        numerolaatikko(rivienAlue(), QStringLiteral("txtAlkaen"), i),
                        numerolaatikko(rivienAlue(), QStringLiteral("txtMerkkia"), i)};
        lisaaRivi(i, kentat[i], {rivi.txtDOSkentta, rivi.txtAlkaen, rivi.txtMerkkia});
        rivit_ << rivi;
    }
    // Comes after the last row, because the base measures the finished grid.
    sovitaKorkeus();
}

QList<DOSkentta> frmDOSkentat::kartta() const
{
    QList<DOSkentta> kartta;
    for (const Rivi& rivi : rivit_)
        kartta << DOSkentta{luku(rivi.txtDOSkentta), luku(rivi.txtAlkaen), luku(rivi.txtMerkkia)};
    return kartta;
}

}  // namespace dormant

/*
 * Offers four correction reasons as radio buttons and gives the code line of the chosen one. The
 * constructor makes the buttons from a table and stores each with its code in perusteet_, which
 * valittuRivi() searches after the dialog has closed.
 */
#include "dormant/frmoikaisuperuste.h"

#include "platform/ui/handler_trap.h"
#include "platform/ui/window_helpers.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dormant {

frmOikaisuperuste::frmOikaisuperuste(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOikaisuperuste"));
    ui::setCaption(this, QStringLiteral("Oikaisun peruste"));
    auto* asettelu = new QVBoxLayout(this);
    // A new reason needs only a row here: the loop below makes its button and its code pair.
    const struct {
        const char* nimi;
        const char* teksti;
        const char* rivi;
    } vaihtoehdot[] = {
        {"optLaskuvirhe", "Laskuvirhe", "332:1"},
        {"optVerotarkastus", "Verotarkastus", "333:1"},
        {"optOikeuskaytannonMuutos", "Oikeuskäytännön muutos", "334:1"},
        {"optLaintulkintavirhe", "Laintulkintavirhe", "335:1"},
    };
    for (const auto& vaihtoehto : vaihtoehdot) {
        // The shown texts contain ä and need UTF-8; the object names are plain ASCII.
        auto* nappi = ui::control<QRadioButton>(this, QString::fromLatin1(vaihtoehto.nimi), QString::fromUtf8(vaihtoehto.teksti));
        asettelu->addWidget(nappi);
        perusteet_.append({nappi, QString::fromLatin1(vaihtoehto.rivi)});
    }
    auto* ok = ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    ok->setDefault(true);
    ui::onClicked(ok, this, &QDialog::accept);
    asettelu->addLayout(ui::buttonRow({ok}));
}

QString frmOikaisuperuste::valittuRivi() const
{
    // Radio buttons with the same parent exclude one another, so the first checked one is the only
    // one.
    for (const auto& [nappi, rivi] : perusteet_)
        if (nappi->isChecked()) return rivi;
    return {};
}

}  // namespace dormant

#include "ledger/frmmaaritatiliointinettobrutto.h"

#include "core/asetukset.h"
#include "core/tiedostot.h"
#include "ledger/tiliointi.h"
#include "platform/ui/window_helpers.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

frmMaaritaTiliointiNettoBrutto::frmMaaritaTiliointiNettoBrutto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMaaritaTiliointiNettoBrutto"));
    ui::setCaption(this, QStringLiteral("Määritä tiliöinti netto/bruttokirjauksin"));
    auto* ohje = ui::control<QLabel>(
        this, QStringLiteral("Label1"),
        QStringLiteral("Tässä ikkunassa tekemäsi valinta vaikuttaa ostolaskua lisättäessä/korjattaessa tapahtuvaan "
                       "tiliöintiin. Bruttokirjauksessa ohjelma ehdottaa uudelle riville ostolaskun summaa, kun taas "
                       "nettokirjauksessa nollaa, jolloin nettokirjaus toimii näppärämmin."));
    ohje->setWordWrap(true);
    auto* kehys = ui::control<QGroupBox>(this, QStringLiteral("Frame1"),
                                         QStringLiteral("Tiliöin arvonlisäverolliset ostolaskut enimmäkseen"));
    auto* optBrutto =
        ui::control<QRadioButton>(kehys, QStringLiteral("optBrutto"), QStringLiteral("&bruttokirjauksin"));
    auto* optNetto = ui::control<QRadioButton>(kehys, QStringLiteral("optNetto"), QStringLiteral("&nettokirjauksin"));
    auto* valinnat = new QVBoxLayout(kehys);
    valinnat->addWidget(optBrutto);
    valinnat->addWidget(optNetto);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmMaaritaTiliointiNettoBrutto::cmdOK_Click);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(ohje);
    asettelu->addWidget(kehys);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    resize(420, sizeHint().height());

    optBrutto->setChecked(true);
    const QString tiedosto = tiliointi::polku(tiliointi::nettoTiedosto);
    if (fe_OnkoTiedosto(tiedosto)) se_LueLomakkeenOletukset(tiedosto, this);
}

void frmMaaritaTiliointiNettoBrutto::nayta(QWidget* parent)
{
    frmMaaritaTiliointiNettoBrutto ikkuna(parent);
    ikkuna.exec();
}

void frmMaaritaTiliointiNettoBrutto::cmdOK_Click()
{
    se_TallennaLomakkeenOletukset(tiliointi::polku(tiliointi::nettoTiedosto), this);
    accept();
}
